/*
 * Defines the card's settings as constant tables; nothing here runs. A record ties a property key
 * to its type, flags, labels and default text, and an enum record also points to one of the name
 * lists above it, which pair a choice's name with its number. Those lists are private to this
 * source and are reached through the records. The header must stay included: a const object at
 * namespace scope has internal linkage unless an extern declaration came first, so without it the
 * two tables could not be linked from elsewhere.
 */
#include "validation/pci/pciprops.h"

namespace {

// clang-format off
constexpr PropStrList kPorts[] = {
    {"RS232", 0}, {"serial", 0}, {"Fast Host", 2}, {"Fasthost", 2}, {"PCI", 3},
    {"PCI Config", 3}, {"Offline", 5}, {"Parallel", 1}, {"PCI I/O", 4}, {nullptr, 0},
};
// The numbers are the PCI bus command codes, 0111b for a memory write and 1111b for write and
// invalidate, so they have gaps and cannot be replaced by positions in the list. The default text
// of pMasterBlockCmdWrite, "B_CMD_MEM_WRITE", stands for 7. The row with the null name ends the
// list, here and in the other lists, so new choices go before it.
constexpr PropStrList kWriteCmds[] = {
    {"B_CMD_MEM_WRITE", 7}, {"B_CMD_MEM_WRITEINVALIDATE", 15}, {nullptr, 0},
};
// PCI command codes again: 0110b, 1100b and 1110b. Bit 0 of a PCI command tells writes from reads,
// which is why these are even and the write codes odd. Reads and writes have separate lists so
// that pMasterBlockCmdRead offers no write command and the other way round.
constexpr PropStrList kReadCmds[] = {
    {"B_CMD_MEM_READ", 6}, {"B_CMD_MEM_READMULTIPLE", 12}, {"B_CMD_MEM_READLINE", 14},
    {nullptr, 0},
};
// Choices for pZqtMasterBlockAlg. That record's default is given as text, "BZQT_ALG_PERM", which
// stands for 0 here; renaming an entry means changing the default with it.
constexpr PropStrList kBlockAlgs[] = {
    {"BZQT_ALG_PERM", 0}, {"BZQT_ALG_RAND", 1}, {"BZQT_ALG_RECOMM", 2}, {"BZQT_ALG_VORN", 3},
    {nullptr, 0},
};
// Shared by pPerformanceMeasure and pPerformanceCardmeasure, whose numbers PerformanceSetup hands
// to ProgramMeasure as the measure to program. The defaults differ, 4 for the first and 5 for the
// second, and have to: ProgramMeasure starts by setting the measure back to its defaults, so with
// one number for both the card's measure would replace the bus measure.
constexpr PropStrList kPerfMeasures[] = {
    {"B_PERFMEAS_0", 0}, {"B_PERFMEAS_1", 1}, {"B_PERFMEAS_2", 2}, {"B_PERFMEAS_3", 3},
    {"B_PERFMEAS_4", 4}, {"B_PERFMEAS_5", 5}, {"B_PERFMEAS_6", 6}, {"B_PERFMEAS_7", 7},
    {nullptr, 0},
};
// clang-format on

}  // namespace

// clang-format off
const PropDefEntry kPCIPortDef = {pConnectionPort, pt_ENUM, 64, 0x800000, nullptr, kPorts, "Port", "Port", "RS232", 0, 0};

// Columns are matched by position, so a value left out shifts the rest of its row. Enum rows carry
// a name list and a default spelled as in that list; DWORD and LIST rows have a null pointer
// there. Many attribute lists have a null default text, so readers must expect one. Rows that look
// alike can differ in their flags: the master WAITS row has 0x1812030, TRYBACK and REQ64 have
// 0x1810030, and DELAY has 0x1800030. Check them when copying a row. The record with the null key
// must stay last, as it marks the end.
const PropDefEntry kPCIOpenDefs[] = {
    {pMasterBlockCmdWrite, pt_ENUM, 1, 0x1800020, nullptr, kWriteCmds, "Memory Write Command", "Memory Write Command", "B_CMD_MEM_WRITE", 0, 0},
    {pMasterBlockCmdRead, pt_ENUM, 1, 0x1800020, nullptr, kReadCmds, "Memory Read Command", "Memory Read Command", "B_CMD_MEM_READ", 0, 0},
    {pMasterAddressInternal, pt_DWORD, 1, 0x1800000, nullptr, nullptr, "Master Internal Address", "Master Internal Address", "0", 1, 3},
    {pMasterBlockpage, pt_DWORD, 1, 0x1800000, nullptr, nullptr, "Master Block Page No.", "Master Block Page No.", "1", 0, 0},
    {pZqtMasterBlockAlg, pt_ENUM, 64, 0x1800030, nullptr, kBlockAlgs, "Block Algorithm (Master ZQT)", "Block Algorithm (Master ZQT)", "BZQT_ALG_PERM", 0, 0},
    {pZqtMasterBlockAlignList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "Block Alignment List (Master ZQT)", "Block Alignment List (Master ZQT)", "(%32=0), (%32=4)", 0, 0},
    {pMasterAttrpageMemory, pt_DWORD, 1, 0x1800000, nullptr, nullptr, "Master Attribute Page (memory)", "Master Attribute Page (memory)", "1", 0, 0},
    {pMasterAttrpageIo, pt_DWORD, 1, 0x1800000, nullptr, nullptr, "Master Attribute Page (i/o)", "Master Attribute Page (i/o)", "1", 0, 0},
    {pTargetAttrpage, pt_DWORD, 1, 0x1800040, nullptr, nullptr, "Target Attribute Page Number", "Target Attribute Page Number", "2", 0, 0},
    {pPerformanceMeasure, pt_ENUM, 1, 0x1800880, nullptr, kPerfMeasures, "Performance Measure", "Performance Measure", "B_PERFMEAS_4", 0, 0},
    {pPerformanceCardmeasure, pt_ENUM, 64, 0x1800880, nullptr, kPerfMeasures, "Performance Card Measurement", "Performance Card Measurement", "B_PERFMEAS_5", 0, 0},
    {pZqtMasterBlockSizeList, pt_LIST, 1, 0x1800830, nullptr, nullptr, "Block Size List (Master ZQT)", "Block Size List (Master ZQT)", "4,8,32,128", 1, 4},
    {pZqtMasterBlockBytenList, pt_LIST, 1, 0x1800830, nullptr, nullptr, "Block Byte Enable List  (Master ZQT)", "Block Byte Enable List  (Master ZQT)", "dword0, word0, byte0, byte1, byte2", 1, 2},
    {pZqtMasterBlockCmdsList, pt_LIST, 1, 0x1800830, nullptr, nullptr, "Block Commands List (Master ZQT)", "Block Commands List (Master ZQT)", "mem_read, mem_write, mem_writeinvalidate, mem_readline, mem_readmultiple", 1, 1},
    {pZqtMasterAttrLastList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "Burst Length List (Master ZQT Attribute)", "Burst Length List (Master ZQT Attribute)", "0", 2, 2},
    {pZqtTargetAttrTermList, pt_LIST, 1, 0x1800850, nullptr, nullptr, "TERM List (Target ZQT Attribute)", "TERM List (Target ZQT Attribute)", "32*noterm,  2*retry,  disconnect", 11, 1},
    {pZqtMasterAttrWaitsList, pt_LIST, 1, 0x1812030, nullptr, nullptr, "WAITS List (Master ZQT Attribute)", "WAITS List (Master ZQT Attribute)", nullptr, 2, 1},
    {pZqtMasterAttrRreqList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "RELREQ List (Master ZQT Attribute)", "RELREQ List (Master ZQT Attribute)", nullptr, 2, 3},
    {pZqtMasterAttrDperrList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "DPERR List (Master ZQT Attribute)", "DPERR List (Master ZQT Attribute)", nullptr, 2, 4},
    {pZqtMasterAttrDserrList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "DSERR List (Master ZQT Attribute)", "DSERR List (Master ZQT Attribute)", nullptr, 2, 5},
    {pZqtMasterAttrAperrList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "APERR List (Master ZQT Attribute)", "APERR List (Master ZQT Attribute)", nullptr, 2, 6},
    {pZqtMasterAttrDwpList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "DWRPAR List (Master ZQT Attribute)", "DWRPAR List (Master ZQT Attribute)", nullptr, 2, 7},
    {pZqtMasterAttrAwpList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "AWRPAR List (Master ZQT Attribute)", "AWRPAR List (Master ZQT Attribute)", nullptr, 2, 8},
    {pZqtMasterAttrWaitmodeList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "WAITMODE List (Master ZQT Attribute)", "WAITMODE List (Master ZQT Attribute)", nullptr, 2, 9},
    {pZqtMasterAttrStepmodeList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "STEPMODE List (Master ZQT Attribute)", "STEPMODE List (Master ZQT Attribute)", nullptr, 2, 10},
    {pZqtMasterAttrStepsList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "STEPS List (Master ZQT Attribute)", "STEPS List (Master ZQT Attribute)", nullptr, 2, 12},
    {pZqtMasterAttrTrybackList, pt_LIST, 1, 0x1810030, nullptr, nullptr, "TRYBACK List (Master ZQT Attribute)", "TRYBACK List (Master ZQT Attribute)", nullptr, 2, 13},
    {pZqtMasterAttrDelayList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "DELAY List (Master ZQT Attribute)", "DELAY List (Master ZQT Attribute)", nullptr, 2, 14},
    {pZqtMasterAttrReq64List, pt_LIST, 1, 0x1810030, nullptr, nullptr, "REQ64 List (Master ZQT Attribute)", "REQ64 List (Master ZQT Attribute)", nullptr, 2, 15},
    {pZqtMasterAttrAwp64List, pt_LIST, 1, 0x1800030, nullptr, nullptr, "AWRPAR64 List (Master ZQT Attribute)", "AWRPAR64 List (Master ZQT Attribute)", nullptr, 2, 16},
    {pZqtMasterAttrDacwpList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "DACWRPAR List (Master ZQT Attribute)", "DACWRPAR List (Master ZQT Attribute)", nullptr, 2, 17},
    {pZqtMasterAttrDacwp64List, pt_LIST, 1, 0x1800030, nullptr, nullptr, "DACWRPAR64 List (Master ZQT Attribute)", "DACWRPAR64 List (Master ZQT Attribute)", nullptr, 2, 18},
    {pZqtMasterAttrDacperrList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "DACPERR List (Master ZQT Attribute)", "DACPERR List (Master ZQT Attribute)", nullptr, 2, 19},
    {pZqtMasterAttrDwp64List, pt_LIST, 1, 0x1800030, nullptr, nullptr, "DWRPAR64 List (Master ZQT Attribute)", "DWRPAR64 List (Master ZQT Attribute)", nullptr, 2, 20},
    {pZqtMasterAttrResumedelayList, pt_LIST, 1, 0x1800030, nullptr, nullptr, "RESUMEDELAY List (Master ZQT Attribute)", "RESUMEDELAY List (Master ZQT Attribute)", nullptr, 2, 23},
    {pZqtTargetAttrWaitsList, pt_LIST, 1, 0x1812050, nullptr, nullptr, "WAITS List (Target ZQT Attribute)", "WAITS List (Target ZQT Attribute)", nullptr, 11, 2},
    {pZqtTargetAttrDperrList, pt_LIST, 1, 0x1800050, nullptr, nullptr, "DPERR List (Target ZQT Attribute)", "DPERR List (Target ZQT Attribute)", nullptr, 11, 3},
    {pZqtTargetAttrDserrList, pt_LIST, 1, 0x1800050, nullptr, nullptr, "DSERR List (Target ZQT Attribute)", "DSERR List (Target ZQT Attribute)", nullptr, 11, 4},
    {pZqtTargetAttrAperrList, pt_LIST, 1, 0x1800050, nullptr, nullptr, "APERR List (Target ZQT Attribute)", "APERR List (Target ZQT Attribute)", nullptr, 11, 5},
    {pZqtTargetAttrWpList, pt_LIST, 1, 0x1800050, nullptr, nullptr, "WRPAR List (Target ZQT Attribute)", "WRPAR List (Target ZQT Attribute)", nullptr, 11, 6},
    {pZqtTargetAttrAck64List, pt_LIST, 1, 0x1810050, nullptr, nullptr, "ACK64 List (Target ZQT Attribute)", "ACK64 List (Target ZQT Attribute)", nullptr, 11, 7},
    {pZqtTargetAttrDacperrList, pt_LIST, 1, 0x1800050, nullptr, nullptr, "DACPERR List (Target ZQT Attribute)", "DACPERR List (Target ZQT Attribute)", nullptr, 11, 8},
    {pZqtTargetAttrWp64List, pt_LIST, 1, 0x1800050, nullptr, nullptr, "WRPAR64 List (Target ZQT Attribute)", "WRPAR64 List (Target ZQT Attribute)", nullptr, 11, 9},
    {nullptr, static_cast<EPropType>(-1), 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
};
// clang-format on
