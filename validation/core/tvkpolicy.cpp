// The validation library's build of the framework: its settings-file header,
// its value rules and its global definition table.
#include "validation/core/include/tvkpolicy.h"

#include "validation/core/include/propglobal.h"
#include "validation/core/include/tvktestcard.h"
#include "validation/core/include/tvkversion.h"

namespace {

// The PCI-X models only the validation library knows.
constexpr TVKModelFamily kOwnPcixFamilies[] = {
    {"T4467A", TVKTestCard::CT_PCIX},
    {"T4467B", TVKTestCard::CT_PCIX},
    {"T4466B", TVKTestCard::CT_PCIX},
};
// Joins the shared families with those of this library into one table at compile time. It stands
// at namespace scope because TVKPolicy() gives out a bare pointer to its rows, which must stay
// valid for the whole run. A row added to kOwnPcixFamilies gets in without further change.
constexpr auto kModelFamilies =
    JoinModelFamilies(kClassicModelFamilies, kPcixModelFamilies, kOwnPcixFamilies);

}  // namespace

// Returns the one policy object, a local static built on the first call, so callers in other files
// do not depend on the order in which files are initialised. The values are matched by position:
// they must follow the order of the fields in TVKBuildPolicy, and swapping the two neighbouring
// bools would still compile.
const TVKBuildPolicy& TVKPolicy() {
  static const TVKBuildPolicy policy = {
      "# Marvole T4492A/93A Kelvaro Settings File",  // settingsHeader
      "",                                            // assertSourceSuffix
      false,                                         // enumTakesNumber
      false,                                         // poolIsRoot
      kModelFamilies.data(),                         // modelFamilies
  };
  return policy;
}

namespace {

// Ties each function name to its number, 0 to 14. The number is written beside the name, so moving
// a row does not change it. kTestDefs refers to the table without giving a length, so the null row
// marks the end and must stay last; a new name goes in front of it.
constexpr PropStrList kFunctionNames[] = {
    {pSysMemRead, 0},      {pPeer2Peer, 1},      {pMaster2Target, 2},
    {pBusload, 3},         {pCpu2Card, 4},       {pCard2SysMem, 5},
    {pCpuCard2SysMem, 6},  {pProtocolCheck, 7},  {pConfigScan, 8},
    {pCard2SysMemUser, 9}, {pCardTest, 10},      {pPostTest, 11},
    {pMCTTest, 12},        {pInterruptTest, 13}, {pCpu2Card_Card2SysMem, 14},
    {nullptr, 0}};
// Used by two rows of kTestDefs, pAddress and pAddressSpace, so a change here reaches both. The
// null row ends it, as in kFunctionNames.
constexpr PropStrList kAddressSpaceNames[] = {{"mem", 0}, {"io", 1}, {nullptr, 0}};
// Starts at 1, which puts a duration of 0 outside the limits; the upper end is the largest 32-bit
// value. The default of "60" in kTestDefs has to stay in between.
constexpr PropParamInfo kDurationLimits = PropLimits(1, 0xFFFFFFFF);
// The default of "100" in kTestDefs sits right on the upper limit, so whoever lowers the limit
// must lower the default too.
constexpr PropParamInfo kBandwidthLimits = PropLimits(0, 100);

// clang-format off
constexpr PropDefEntry kVersionDefs[] = {
    {pVersionTvk, pt_STRING, ct_SHOW, 0x100002, nullptr, nullptr, "TVK Version", "", kTVKLibraryVersionText.data(), 0, 0},
};
// Defaults are written as text whatever the type: "4096" for a number, "false" for a bool, a name
// from the row's own name table for the function and the address space. A default must therefore
// change along with its table or limits. The rows with a last column other than 0 are exactly
// those with the flag word 0x80400001; keep the two together when adding such a row.
constexpr PropDefEntry kTestDefs[] = {
    {pDescription, pt_STRING, ct_EDIT, 0x400000, nullptr, nullptr, "Description", "User defined description of this Test", "", 0, 0},
    {pFunction, pt_STRING, ct_FUNCTION, 0x400001, nullptr, kFunctionNames, "Function", "Function called in this Test", pSysMemRead, 0, 0},
    {pStartTimeOffset, pt_DWORD, ct_EDIT, 0x1400001, nullptr, nullptr, "Start Time", "Number of seconds after TVK starts before this test is started", "0", 0, 0},
    {pDuration, pt_DWORD, ct_EDIT, 0x1400001, &kDurationLimits, nullptr, "Duration", "Length of Test in seconds", "60", 0, 0},
    {pAddress, pt_ADDRESS, ct_ADDRESS, 0x400001, nullptr, kAddressSpaceNames, "Address?", "Address used in Test", "<MEM:000b8000\\h>", 0, 0},
    {pSize, pt_DWORD, ct_EDIT, 0x440001, nullptr, nullptr, "Size", "Number of bytes to transfer", "4096", 0, 0},
    {pAddressSpace, pt_ENUM, ct_CHOICE, 0x1400000, nullptr, kAddressSpaceNames, "Address Space", "Address Space used in Test", "mem", 0, 0},
    {pAddressPrefetch, pt_BOOL, ct_CHECK, 0x400000, nullptr, nullptr, "Address Prefetch?", "Prefetch Address in Test", "false", 0, 0},
    {pBandwidth, pt_DWORD, ct_EDIT, 0x400001, &kBandwidthLimits, nullptr, "Bandwidth", "Maximum Bus Bandwidth used in Test", "100", 0, 0},
    {pDeviceNumber, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "Device Number", "Device Number of the IUT", "10", 0, 0x20},
    {pPMStateDelay, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "PM State Delay", "Delay in ms for the state transactions in PM test", "100", 0, 0x20},
    {pBAR0Data, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "BAR0 Data", "Data for BAR0", "0", 0, 0x40},
    {pBAR0Mask, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "BAR0 Mask", "Mask for BAR0", "0", 0, 0x40},
    {pBAR1Data, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "BAR1 Data", "Data for BAR1", "0", 0, 0x40},
    {pBAR1Mask, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "BAR1 Mask", "Mask for BAR1", "0", 0, 0x40},
    {pBAR2Data, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "BAR2 Data", "Data for BAR2", "0", 0, 0x40},
    {pBAR2Mask, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "BAR2 Mask", "Mask for BAR2", "0", 0, 0x40},
    {pBAR3Data, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "BAR3 Data", "Data for BAR3", "0", 0, 0x40},
    {pBAR3Mask, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "BAR3 Mask", "Mask for BAR3", "0", 0, 0x40},
    {pBAR4Data, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "BAR4 Data", "Data for BAR4", "0", 0, 0x40},
    {pBAR4Mask, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "BAR4 Mask", "Mask for BAR4", "0", 0, 0x40},
    {pBAR5Data, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "BAR5 Data", "Data for BAR5", "0", 0, 0x40},
    {pBAR5Mask, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "BAR5 Mask", "Mask for BAR5", "0", 0, 0x40},
    {pCommandData, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "Command Register Data", "Data for the Command Register", "0", 0, 0x40},
    {pCommandMask, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "Command Register Mask", "Mask for the Command Register", "0", 0, 0x40},
    {pInterruptPin, pt_DWORD, ct_EDIT, 0x80400001, nullptr, nullptr, "Interrupt Pin", "Interrupt Pin", "0", 0, 0x80},
};
// The units' switches beside performance and trigger I/O.
constexpr PropDefEntry kUnitDefs[] = {
    {pUseTracememory, pt_BOOL, ct_CHECK, 0x1800000, nullptr, nullptr, "Use Trace Memory", "Use the trace memory?", "True", 0, 0},
    {pUseObserver, pt_BOOL, ct_CHECK, 0x1800000, nullptr, nullptr, "Use Protocol Checker", "Use the Protocol Checker?", "True", 0, 0},
    {pUseMaster, pt_BOOL, ct_CHECK, 0x1800000, nullptr, nullptr, "Use Master", "Use as master?", "True", 0, 0},
    {pUseTarget, pt_BOOL, ct_CHECK, 0x1800000, nullptr, nullptr, "Use Target", "Use as target?", "True", 0, 0},
    {pUseZqt, pt_BOOL, ct_CHECK, 0x1800000, nullptr, nullptr, "Use ZQT", "Use the ZQT library?", "True", 0, 0},
};
// The sense is reversed compared with kUnitDefs: setting this one turns the interface off. The
// default "False" thus leaves it in use, which the unit switches express with "True".
constexpr PropDefEntry kFsiDefs[] = {
    {pInhibitFsi, pt_BOOL, ct_CHECK, 0x800000, nullptr, nullptr, "Inhibit FSI", "Inhibit using the Frontside Interface", "False", 0, 0},
};
// All rows share the flag bits 0x1800010. The two master rows add 0x20 and the target attribute
// row adds 0x40, so a new row should take its flag word from a row of the same kind.
constexpr PropDefEntry kZqtDefs[] = {
    {pZqtMasterBlockReport, pt_BOOL, ct_CHECK, 0x1800030, nullptr, nullptr, "ZQT Report (Master Block)", "Generate a master block ZQT report?", "True", 0, 0},
    {pZqtMasterAttrReport, pt_BOOL, ct_CHECK, 0x1800030, nullptr, nullptr, "ZQT Report (Master Attribute)", "Generate a master attribute report?", "True", 0, 0},
    {pZqtTargetAttrReport, pt_BOOL, ct_CHECK, 0x1800050, nullptr, nullptr, "ZQT Report (Target Attribute)", "Generate a target attribute report?", "True", 0, 0},
    {pZqtReport, pt_BOOL, ct_CHECK, 0x1800010, nullptr, nullptr, "ZQT Report", "Generate a ZQT report?", "True", 0, 0},
    {pZqtReportFile, pt_STRING, ct_EDIT, 0x1800010, nullptr, nullptr, "ZQT Report File", "Report file name", "", 0, 0},
};
// clang-format on

constexpr auto kGlobalPropDefs =
    JoinPropDefs(kSetupDefs, kVersionDefs, kRunDefs, kTestDefs, kCardIdentityDefs,
                 kUsePerformanceDefs, kUnitDefs, kUseTrigIODefs, kFsiDefs, kAnalyzerDefs, kZqtDefs);

}  // namespace

// Hands the joined table to CPropDef as a bare pointer, which holds for the whole run because the
// table has static storage. A new group of definitions takes effect only when it is also named in
// the JoinPropDefs call above.
const PropDefEntry* const CPropDef::ms_GlobalPropDefs = kGlobalPropDefs.data();
