// The performance monitor's build of the validation framework: its
// settings-file header, its value rules and its property table.
#include "perfmon/perfkeys.h"
#include "validation/core/include/propglobal.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/core/include/tvktestcard.h"

namespace {

using namespace perf;

// The PCI-X model only perf knows.
constexpr TVKModelFamily kOwnPcixFamilies[] = {{"T4466A_DEEP", ::TVKTestCard::CT_PCIX}};
// Joins the shared model lists with perf's own. The policy below takes only a bare pointer to the
// result, so the joined table has to live as long as the program.
constexpr auto kModelFamilies =
    JoinModelFamilies(kClassicModelFamilies, kPcixModelFamilies, kOwnPcixFamilies);

// The property definition refers to this list by pointer alone, without a length, so the row with
// the null name marks its end; that row's 0 is no value, since Comma has 0 as well. The default
// "1" of the report separator selects Tab.
constexpr PropStrList kSeparatorNames[] = {{"Comma", 0}, {"Tab", 1}, {"Space", 2}, {nullptr, 0}};
// The default "0" selects New, so an existing report is kept only when the settings say so.
constexpr PropStrList kHowfileNames[] = {{"New", 0}, {"KeepExisting", 1}, {nullptr, 0}};
// The default "0" selects BarGraph.
constexpr PropStrList kCharttypeNames[] = {{"BarGraph", 0}, {"History", 1}, {nullptr, 0}};
// The default "0" selects Snapshot.
constexpr PropStrList kValuesNames[] = {{"Snapshot", 0}, {"Accumulative", 1}, {nullptr, 0}};

// The measure types' range record; perf checks no ranges.
constexpr PropParamInfo MeasureTypeRange() {
  PropParamInfo info{};
  // The largest 32-bit value, so no measure type that fits a DWORD lies above the limit.
  info.max = 0xFFFFFFFF;
  return info;
}
// One record serves all six measure type definitions, which point to it; a limit changed here
// changes for both sequencers.
constexpr PropParamInfo kMeasureType = MeasureTypeRange();

// Shared by the four sequencer settings, whose definitions differ in key and default but not in
// this text.
constexpr char kSeqText[] = "The string for the sequencer";

// clang-format off
constexpr PropDefEntry kCardNumberDefs[] = {
    {pCardNum, pt_STRING, ct_CHOICE, 0x800001, nullptr, nullptr, "Card Number", "The number displayed on the card", "#000", 0, 0},
};
// The units perf may do without, the measurements and the program's options.
constexpr PropDefEntry kMeasureDefs[] = {
    {pUseTracememory, pt_BOOL, ct_CHECK, 0x1800000, nullptr, nullptr, "Use Trace Memory", "Use the trace memory?", "False", 0, 0},
    {pUseObserver, pt_BOOL, ct_CHECK, 0x1800000, nullptr, nullptr, "Use Protocol Checker", "Use the Protocol Checker?", "False", 0, 0},
    {pMeasureCardUtil, pt_BOOL, ct_CHECK, 0x1800000, nullptr, nullptr, "Use Protocol Checker", "Use the Protocol Checker?", "True", 0, 0},
    {pMeasureSettingSeqACtrA, pt_STRING, ct_SHOW, 0x800002, nullptr, nullptr, "SeqACtrA", kSeqText, "obs0", 0, 0},
    {pMeasureSettingSeqACtrB, pt_STRING, ct_SHOW, 0x800002, nullptr, nullptr, "SeqACtrA", kSeqText, "!obs3", 0, 0},
    {pMeasureSettingSeqBCtrA, pt_STRING, ct_SHOW, 0x800002, nullptr, nullptr, "SeqACtrA", kSeqText, "obs0 && !obs1", 0, 0},
    {pMeasureSettingSeqBCtrB, pt_STRING, ct_SHOW, 0x800002, nullptr, nullptr, "SeqACtrA", kSeqText, "!obs3 && !obs1", 0, 0},
    {pMeasureTypeSeqA1, pt_DWORD, ct_EDIT, 0x1800001, &kMeasureType, nullptr, "TypeSeqA1", "Type of measure", "7", 0, 0},
    {pMeasureTypeSeqA2, pt_DWORD, ct_EDIT, 0x1800001, &kMeasureType, nullptr, "TypeSeqA2", "Type of measure", "6", 0, 0},
    {pMeasureTypeSeqA3, pt_DWORD, ct_EDIT, 0x1800001, &kMeasureType, nullptr, "TypeSeqA3", "Type of measure", "5", 0, 0},
    {pMeasureTypeSeqB1, pt_DWORD, ct_EDIT, 0x1800001, &kMeasureType, nullptr, "TypeSeqB1", "Type of measure", "2", 0, 0},
    {pMeasureTypeSeqB2, pt_DWORD, ct_EDIT, 0x1800001, &kMeasureType, nullptr, "TypeSeqB2", "Type of measure", "1", 0, 0},
    {pMeasureTypeSeqB3, pt_DWORD, ct_EDIT, 0x1800001, &kMeasureType, nullptr, "TypeSeqB3", "Type of measure", "0", 0, 0},
    {pOptionsMeasureInterval, pt_DWORD, ct_EDIT, 0x1100000, nullptr, nullptr, "UpdateInterval", "Update Interval", "250", 0, 0},
    {pOptionsReportCreate, pt_BOOL, ct_EDIT, 0x1100000, nullptr, nullptr, "ReportCreate", "Report File Creation", "0", 0, 0},
    {pOptionsReportFilename, pt_STRING, ct_EDIT, 0x1100000, nullptr, nullptr, "ReportFileName", "Report File Name", "Report.qsl", 0, 0},
    {pOptionsReportTimestamp, pt_BOOL, ct_EDIT, 0x1100000, nullptr, nullptr, "ReportTimeStamp", "Report Time Stamp", "0", 0, 0},
    {pOptionsReportSeparator, pt_ENUM, ct_EDIT, 0x1100000, nullptr, kSeparatorNames, "ReportSeparator", "Separator", "1", 0, 0},
    {pOptionsReportHowfile, pt_ENUM, ct_EDIT, 0x1100000, nullptr, kHowfileNames, "WhoReportFile", "Report new or not", "0", 0, 0},
    {pOptionsDisplayCharttype, pt_ENUM, ct_EDIT, 0x1100000, nullptr, kCharttypeNames, "Display Charttype", "Report display charttype", "0", 0, 0},
    {pOptionsDisplayValues, pt_ENUM, ct_EDIT, 0x1100000, nullptr, kValuesNames, "Display Values", "Report display values", "0", 0, 0},
};
// clang-format on

constexpr auto kGlobalPropDefs =
    JoinPropDefs(kSetupDefs, kRunDefs, kCardIdentityDefs, kCardNumberDefs, kUsePerformanceDefs,
                 kMeasureDefs, kUseTrigIODefs, kAnalyzerDefs);

}  // namespace

// Supplies the framework with perf's choices. The object is built on the first call, and later
// calls return a reference to the same one, so callers may keep it.
const TVKBuildPolicy& TVKPolicy() {
  // The values are matched to the fields by position alone. The two neighbouring flags have the
  // same type, so swapping them would still compile. Taking numbers for enums fits the table
  // above, whose enum defaults are written as "0" and "1" instead of names.
  static const TVKBuildPolicy policy = {
      "# Marvole Ratemon GUI Settings File",  // settingsHeader
      ".cpp",                                 // assertSourceSuffix
      true,                                   // enumTakesNumber
      true,                                   // poolIsRoot
      kModelFamilies.data(),                  // modelFamilies
  };
  return policy;
}

// Defines the framework's static member for this program, so the framework's property table is the
// one joined above. It is a bare pointer into an array with static lifetime and stays valid
// throughout. A new group of properties has to be added to the JoinPropDefs call to be reached
// from here.
const PropDefEntry* const CPropDef::ms_GlobalPropDefs = kGlobalPropDefs.data();
