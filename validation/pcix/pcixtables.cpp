/*
 * Holds the constant data behind kPcixPorts and kPcixDynamicDefs. The last two columns of a
 * dynamic definition give a parameter group and an id in it: HandOverLists walks all rows, takes
 * those of the group it was asked for and passes the property's text to that group's list call
 * under the id. A row with the wrong group therefore reaches the wrong call, or none. The row
 * count is fixed in the header at 36 and must change with the rows, as missing rows would be
 * filled with empty entries. The header must stay included, since its extern declarations give
 * these const objects external linkage.
 */
#include "validation/pcix/pcixtables.h"

#include <iterator>

#include "permute/zqt_ids.h"
#include "platform/cardapix/cardapix.h"
#include "service/bstring.h"

namespace {

// Each command has three spellings with one number, the PCI-X bus command code, so a setting may
// use the short name or either constant name: "MemWriteBlock" and the property's default
// "VX_BUSCMD_MEM_WRITEBLOCK" both stand for 15. The property definition receives only a pointer to
// this table, without a count, so the row with the null name has to stay last and new commands go
// above it. If a spelling is renamed, the default text in kPcixDynamicDefs must still match one of
// the rows.
constexpr PropStrList kBlockWriteCommands[] = {
    {"MemWrite", 7},
    {"VX_BUSCMD_MEM_WRITE", 7},
    {"VX_RIBLK_BUSCMD_MEM_WRITE", 7},
    {"MemWriteBlock", 15},
    {"VX_BUSCMD_MEM_WRITEBLOCK", 15},
    {"VX_RIBLK_BUSCMD_MEM_WRITEBLOCK", 15},
    {"AliasMemWriteBlock", 9},
    {"VX_BUSCMD_ALIAS_MEM_WRITEBLOCK", 9},
    {"VX_RIBLK_BUSCMD_ALIAS_MEM_WRITEBLOCK", 9},
    {nullptr, 0},
};
// The read counterparts, kept in a table of their own so that the read property offers no write
// command. Each code is one below that of its write partner: 6 and 7 for the plain accesses, 14
// and 15 for the blocks, 8 and 9 for the aliases. The default "VX_BUSCMD_MEM_READBLOCK" gives 14.
// The permuted command list pZqtRIBlkBuscmdList uses the same short names but does not point at
// these tables; its text goes to the permutation library as it is.
constexpr PropStrList kBlockReadCommands[] = {
    {"MemReadDWord", 6},
    {"VX_BUSCMD_MEM_READDWORD", 6},
    {"VX_RIBLK_BUSCMD_MEM_READDWORD", 6},
    {"MemReadBlock", 14},
    {"VX_BUSCMD_MEM_READBLOCK", 14},
    {"VX_RIBLK_BUSCMD_MEM_READBLOCK", 14},
    {"AliasMemReadBlock", 8},
    {"VX_BUSCMD_ALIAS_MEM_READBLOCK", 8},
    {"VX_RIBLK_BUSCMD_ALIAS_MEM_READBLOCK", 8},
    {nullptr, 0},
};

// Only the SPLITLATENCY list in kPcixDynamicDefs points at these limits; the other rows have null
// in that column. The row stores the address, so this object must keep static storage and cannot
// become a temporary in the row.
constexpr PropParamInfo kSplitLatencyLimits = PropLimits(3, 8);

}  // namespace

namespace {

// The port kinds only the validation driver names.
constexpr PropStrList kOwnPortNames[] = {
    {"Parallel", VX_PORT_PARALLEL},
    {"PCI I/O", VX_PORT_PCI_IO},
    {"Production", VX_PORT_PRODUCTION},
};
// kOwnPortNames has no closing row of its own, unlike the command tables above: the end is handed
// to the join as kPortNamesEnd. It is needed because the joined table is passed on through data(),
// without its size. The join is done at compile time, so the pointers taken from it do not depend
// on the order in which files are initialized.
constexpr auto kPortNames = JoinTables(kPortNamesEnd, kPcixPortNameRows, kOwnPortNames);
// Built on the same joined table that kPcixPorts hands out, so the names in the property's value
// list and those in the port table cannot drift apart. The count in kPcixPorts is one less than
// the size of kPcixPortPreference, which drops that array's last entry; the offline port must
// therefore stay last there.
constexpr PropDefEntry kConnectionPortDef = PcixConnectionPortDef(kPortNames.data());

}  // namespace

// The validation driver does not fall back to the offline port.
const PcixPortTable kPcixPorts = {kPortNames.data(), &kConnectionPortDef,
                                  std::size(kPcixPortPreference) - 1};

// clang-format off
const PropDefEntry kPcixDynamicDefs[kPcixDynamicDefCount] = {
    {pExerciserBreak, pt_BOOL, ct_CHECK, 0x1800020, nullptr, nullptr, "Break Exerciser", "Break Exerciser if it won't stop", "1", 0, 0},
    {pMasterAddressInternal, pt_DWORD, ct_EDIT, 0x1800000, nullptr, nullptr, "Requester Internal Address", "Offset into internal data memory", "0", VX_PARAM_RIBLK, VX_RIBLK_INTADDR},
    {pMasterBlockCmdWrite, pt_ENUM, ct_CHOICE, 0x1800020, nullptr, kBlockWriteCommands, "Memory Write Command", "PCI command to use for block memory writes (no-ZQT accesses)", "VX_BUSCMD_MEM_WRITEBLOCK", 0, 0},
    {pMasterBlockCmdRead, pt_ENUM, ct_CHOICE, 0x1800020, nullptr, kBlockReadCommands, "Memory Read Command", "PCI command to use for block memory read access (no-ZQT accesses)", "VX_BUSCMD_MEM_READBLOCK", 0, 0},
    {pZqtRIBlkBuscmdList, pt_LIST, ct_EDIT, 0x1830830, nullptr, nullptr, "BUSCMD List (RI ZQT Block)", "List of ri buscmd to use", "MemReadBlock,MemWriteBlock,MemReadDWord,MemWrite", VX_PARAM_ZQT_RIBLK, VXZQT_RIBLK_BUSCMD},
    {pZqtRIBlkBytenList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "BYTEN List (RI ZQT Block)", "List of ri byten to use", nullptr, VX_PARAM_ZQT_RIBLK, VXZQT_RIBLK_BYTEN},
    {pZqtRIBlkAlignList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "ALIGN List (RI ZQT Block)", "List of ri align to use", nullptr, VX_PARAM_ZQT_RIBLK, VXZQT_RIBLK_ALIGN},
    {pZqtRIBlkNumbytesList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "NUMBYTES List (RI ZQT Block)", "List of ri numbytes to use", nullptr, VX_PARAM_ZQT_RIBLK, VXZQT_RIBLK_NUMBYTES},
    {pZqtRIBlkRelaxorderList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "RELAXORDER List (RI ZQT Block)", "List of ri relaxorder to use", nullptr, VX_PARAM_ZQT_RIBLK, VXZQT_RIBLK_RELAXORDER},
    {pZqtRIBlkNosnoopList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "NOSNOOP List (RI ZQT Block)", "List of ri nosnoop to use", nullptr, VX_PARAM_ZQT_RIBLK, VXZQT_RIBLK_NOSNOOP},
    {pZqtRIBehBytecountList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "BYTECOUNT List (RI ZQT Behavior)", "List of ri bytecount to use", nullptr, VX_PARAM_ZQT_RIBEH, VX_RIBEH_BYTECOUNT},
    {pZqtRIBehDisconnectList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "DISCONNECT List (RI ZQT Behavior)", "List of ri disconnect to use", nullptr, VX_PARAM_ZQT_RIBEH, VX_RIBEH_DISCONNECT},
    {pZqtRIBehDelayList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "DELAY List (RI ZQT Behavior)", "List of ri DELAYs to use", nullptr, VX_PARAM_ZQT_RIBEH, VX_RIBEH_DELAY},
    {pZqtRIBehStepsList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "STEPS List (RI ZQT Behavior)", "List of ri STEPSs to use", nullptr, VX_PARAM_ZQT_RIBEH, VX_RIBEH_STEPS},
    {pZqtRIBehReq64List, pt_LIST, ct_EDIT, 0x1830030, nullptr, nullptr, "REQ64 List (RI ZQT Behavior)", "List of ri REQ64s to use", nullptr, VX_PARAM_ZQT_RIBEH, VX_RIBEH_REQ64},
    {pZqtRIBehRelreqList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "RELREQ List (RI ZQT Behavior)", "List of ri release requests to use", nullptr, VX_PARAM_ZQT_RIBEH, VX_RIBEH_RELREQ},
    {pZqtRTBehDecspeedList, pt_LIST, ct_EDIT, 0x1830030, nullptr, nullptr, "DECSPEED List (RT ZQT Behavior)", "List of behavior DECSPEED to use", nullptr, VX_PARAM_ZQT_RTBEH, VX_RTBEH_DECSPEED},
    {pZqtRTBehAck64List, pt_LIST, ct_EDIT, 0x1830030, nullptr, nullptr, "ACK64 List (RT ZQT Behavior)", "List of behavior ACK64 to use", nullptr, VX_PARAM_ZQT_RTBEH, VX_RTBEH_ACK64},
    {pZqtRTBehInitialList, pt_LIST, ct_EDIT, 0x1830830, nullptr, nullptr, "INITIAL List (RT ZQT Behavior)", "List of behavior INITIAL to use", "Accept", VX_PARAM_ZQT_RTBEH, VX_RTBEH_INITIAL},
    {pZqtRTBehLatencyList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "LATENCY List (RT ZQT Behavior)", "List of behavior LATENCY to use", nullptr, VX_PARAM_ZQT_RTBEH, VX_RTBEH_LATENCY},
    {pZqtRTBehSubseqList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "SUBSEQ List (RT ZQT Behavior)", "List of behavior SUBSEQ to use", nullptr, VX_PARAM_ZQT_RTBEH, VX_RTBEH_SUBSEQ},
    {pZqtRTBehSubseqphaseList, pt_LIST, ct_EDIT, 0x1820030, nullptr, nullptr, "SUBSEQPHASE List (RT ZQT Behavior)", "List of behavior SUBSEQPHASE to use", "0", VX_PARAM_ZQT_RTBEH, VX_RTBEH_SUBSEQPHASE},
    {pZqtCIBehPartitionList, pt_LIST, ct_EDIT, 0x1820050, nullptr, nullptr, "PARTITION List (CI ZQT Behavior)", "List of ci partition to use", nullptr, VX_PARAM_ZQT_CIBEH, VX_CIBEH_PARTITION},
    {pZqtCIBehErrmessageList, pt_LIST, ct_EDIT, 0x1820050, nullptr, nullptr, "ERRMESSAGE List (CI ZQT Behavior)", "List of ci errmessage to use", nullptr, VX_PARAM_ZQT_CIBEH, VX_CIBEH_ERRMESSAGE},
    {pZqtCIBehDelayList, pt_LIST, ct_EDIT, 0x1820050, nullptr, nullptr, "DELAY List (CI ZQT Behavior)", "List of ci DELAYs to use", nullptr, VX_PARAM_ZQT_CIBEH, VX_CIBEH_DELAY},
    {pZqtCIBehStepsList, pt_LIST, ct_EDIT, 0x1820050, nullptr, nullptr, "STEPS List (CI ZQT Behavior)", "List of ci STEPSs to use", nullptr, VX_PARAM_ZQT_CIBEH, VX_CIBEH_STEPS},
    {pZqtCIBehReq64List, pt_LIST, ct_EDIT, 0x1830050, nullptr, nullptr, "REQ64 List (CI ZQT Behavior)", "List of ci REQ64s to use", nullptr, VX_PARAM_ZQT_CIBEH, VX_CIBEH_REQ64},
    {pZqtCIBehRelreqList, pt_LIST, ct_EDIT, 0x1820050, nullptr, nullptr, "RELREQ List (CI ZQT Behavior)", "List of ci release requests to use", nullptr, VX_PARAM_ZQT_CIBEH, VX_CIBEH_RELREQ},
    {pZqtCTBehDecspeedList, pt_LIST, ct_EDIT, 0x1830050, nullptr, nullptr, "DECSPEED List (CT ZQT Behavior)", "List of behavior DECSPEED to use", nullptr, VX_PARAM_ZQT_CTBEH, VX_CTBEH_DECSPEED},
    {pZqtCTBehAck64List, pt_LIST, ct_EDIT, 0x1830050, nullptr, nullptr, "ACK64 List (CT ZQT Behavior)", "List of behavior ACK64 to use", nullptr, VX_PARAM_ZQT_CTBEH, VX_CTBEH_ACK64},
    {pZqtCTBehInitialList, pt_LIST, ct_EDIT, 0x1830850, nullptr, nullptr, "INITIAL List (CT ZQT Behavior)", "List of behavior INITIAL to use", "Accept,Single,Retry", VX_PARAM_ZQT_CTBEH, VX_CTBEH_INITIAL},
    {pZqtCTBehLatencyList, pt_LIST, ct_EDIT, 0x1820050, nullptr, nullptr, "LATENCY List (CT ZQT Behavior)", "List of behavior LATENCY to use", nullptr, VX_PARAM_ZQT_CTBEH, VX_CTBEH_LATENCY},
    {pZqtCTBehSubseqList, pt_LIST, ct_EDIT, 0x1830050, nullptr, nullptr, "SUBSEQ List (CT ZQT Behavior)", "List of behavior SUBSEQ to use", nullptr, VX_PARAM_ZQT_CTBEH, VX_CTBEH_SUBSEQ},
    {pZqtCTBehSubseqphaseList, pt_LIST, ct_EDIT, 0x1820850, nullptr, nullptr, "SUBSEQPHASE List (CT ZQT Behavior)", "List of behavior SUBSEQPHASE to use", "0", VX_PARAM_ZQT_CTBEH, VX_CTBEH_SUBSEQPHASE},
    {pZqtCTBehSplitlatencyList, pt_LIST, ct_EDIT, 0x1832050, &kSplitLatencyLimits, nullptr, "SPLITLATENCY List (CT ZQT Behavior)", "List of behavior SPLITLATENCY to use", nullptr, VX_PARAM_ZQT_CTBEH, VX_CTBEH_SPLITLATENCY},
    {pZqtCTBehSplitenableList, pt_LIST, ct_EDIT, 0x1830050, nullptr, nullptr, "SPLITENABLE List (CT ZQT Behavior)", "List of behavior SPLITENABLE to use", nullptr, VX_PARAM_ZQT_CTBEH, VX_CTBEH_SPLITENABLE},
};
// clang-format on
