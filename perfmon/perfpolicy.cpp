// The performance monitor's build of the validation framework: its
// settings-file header, its value rules and its property table.
#include "perfmon/perfkeys.h"
#include "validation/core/include/propdef.h"
#include "validation/core/include/tvkpolicy.h"

const TVKBuildPolicy& TVKPolicy() {
  static const TVKBuildPolicy policy = {
      "# Marvole Ratemon GUI Settings File",  // settingsHeader
      ".cpp",                                 // assertSourceSuffix
      true,                                   // enumTakesNumber
      true,                                   // poolIsRoot
  };
  return policy;
}

namespace {

using namespace perf;

constexpr PropStrList kIdentifierNames[] = {
    {"Connection", 0}, {"Serial Number", 1}, {"serialnumber", 1}, {"Location (Bus/Slot)", 2},
    {"location", 2},   {"Model Number", 3},  {"model", 3},        {nullptr, 0}};
constexpr PropStrList kActionOnErrorNames[] = {{"Stop", 0}, {"Continue", 1}, {nullptr, 0}};
constexpr PropStrList kSeparatorNames[] = {{"Comma", 0}, {"Tab", 1}, {"Space", 2}, {nullptr, 0}};
constexpr PropStrList kHowfileNames[] = {{"New", 0}, {"KeepExisting", 1}, {nullptr, 0}};
constexpr PropStrList kCharttypeNames[] = {{"BarGraph", 0}, {"History", 1}, {nullptr, 0}};
constexpr PropStrList kValuesNames[] = {{"Snapshot", 0}, {"Accumulative", 1}, {nullptr, 0}};

// The measure types' range record; perf checks no ranges.
constexpr PropParamInfo MeasureTypeRange() {
  PropParamInfo info{};
  info.max = 0xFFFFFFFF;
  return info;
}
constexpr PropParamInfo kMeasureType = MeasureTypeRange();

constexpr char kSeqText[] = "The string for the sequencer";

}  // namespace

// clang-format off
const PropDefEntry CPropDef::ms_GlobalPropDefs[] = {
    {pTitle, pt_STRING, ct_EDIT, 0x1100000, nullptr, nullptr, "Title", "Your title of this TVK", "Title", 0, 0},
    {pSubject, pt_STRING, ct_EDIT, 0x1100000, nullptr, nullptr, "Subject", "User defined subject", "None", 0, 0},
    {pPurpose, pt_STRING, ct_EDIT, 0x1100000, nullptr, nullptr, "Purpose", "User defined purpose", "None", 0, 0},
    {pLogfile, pt_STRING, ct_EDIT, 0x1100000, nullptr, nullptr, "Log file name", "name of standard log file", "tvklog.txt", 0, 0},
    {pReportStaticSoftwareinfo, pt_BOOL, ct_CHECK, 0x1100000, nullptr, nullptr, "Report SW Info?", "Include Software Information on Report?", "true", 0, 0},
    {pReportStaticSysteminfo, pt_BOOL, ct_CHECK, 0x1100000, nullptr, nullptr, "Report Sys Info?", "Include System Information on Report?", "true", 0, 0},
    {pReportStaticScenario, pt_BOOL, ct_CHECK, 0x1100000, nullptr, nullptr, "Report on Scenarios?", "Include Scenario Information on Report?", "true", 0, 0},
    {pReportStaticTest, pt_BOOL, ct_CHECK, 0x1100000, nullptr, nullptr, "Report Test Details?", "Include Test Parameter Information on Report?", "true", 0, 0},
    {pReportStaticTestcard, pt_BOOL, ct_CHECK, 0x1100000, nullptr, nullptr, "Report Testcard Details?", "Include Testcard Information on Report?", "true", 0, 0},
    {pItemList, pt_STRING, ct_EDIT, 0x700001, nullptr, nullptr, "Items", "Comma-delimited list of the items included", "Item0", 0, 0},
    {pOffline, pt_BOOL, ct_CHECK, 0x100002, nullptr, nullptr, "Offline?", "Run TVK in Offline Mode?", "false", 0, 0},
    {pIdentifier, pt_ENUM, ct_CHOICE, 0x1100000, nullptr, kIdentifierNames, "Identify Cards by", "How Testcards are referenced", "Connection", 0, 0},
    {pActionOnError, pt_ENUM, ct_CHOICE, 0x1100000, nullptr, kActionOnErrorNames, "Action on Error", "Behavior when errors are found", "Stop", 0, 0},
    {pIntervalQuery, pt_DWORD, ct_EDIT, 0x1100000, nullptr, nullptr, "Query Interval", "Number of seconds between querying status", "3", 0, 0},
    {pConnectionPortnum, pt_DWORD, ct_CHOICE, 0x800001, nullptr, nullptr, "Port Number", "The port number the Testcard is connected to", "1", 0, 0},
    {pCardSerialnumber, pt_STRING, ct_SHOW, 0x800002, nullptr, nullptr, "Serial Number", "The Testcard Serial Number", "xxx", 0, 0},
    {pCardModel, pt_STRING, ct_SHOW, 0x800002, nullptr, nullptr, "Model", "The Testcard Model", "T4474A", 0, 0},
    {pCardLocation, pt_STRING, ct_SHOW, 0x800002, nullptr, nullptr, "Location", "The Testcard's location", "xxx", 0, 0},
    {pCardNum, pt_STRING, ct_CHOICE, 0x800001, nullptr, nullptr, "Card Number", "The number displayed on the card", "#000", 0, 0},
    {pUsePerformance, pt_BOOL, ct_CHECK, 0x1800000, nullptr, nullptr, "Use Performance", "Use the performance counters?", "True", 0, 0},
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
    {pUseTrigIO, pt_BOOL, ct_CHECK, 0x1800000, nullptr, nullptr, "Use Trigger I/O", "Use the Trigger I/O lines for tracememory?", "false", 0, 0},
    {pUploadTrace, pt_BOOL, ct_CHECK, 0x1800100, nullptr, nullptr, "Upload Trace on Trigger", "Upload Tracememory to file when trigger occurred", "False", 0, 0},
    {pUploadTraceFile, pt_STRING, ct_EDIT, 0x800100, nullptr, nullptr, "Trace Upload filename", "Filename for tracememory upload", "tracemem", 0, 0},
    {pTraceTriggerProterr, pt_BOOL, ct_CHECK, 0x1800100, nullptr, nullptr, "Trigger on protocol error", "Trigger tracememory when protocol error occurs", "True", 0, 0},
    {pTraceTriggerDatacmp, pt_BOOL, ct_CHECK, 0x1800100, nullptr, nullptr, "Trigger on data error", "Trigger tracememory when data compare error occurs", "True", 0, 0},
    {pTraceTriggerBushang, pt_BOOL, ct_CHECK, 0x1800100, nullptr, nullptr, "Trigger on bus hang", "Trigger tracememory when possible bushang occurs", "False", 0, 0},
    {pTraceTriggerSpliterr, pt_BOOL, ct_CHECK, 0x1800100, nullptr, nullptr, "Trigger on split error", "Trigger tracememory when split error occurs", "True", 0, 0},
    {pRuleMaskLo, pt_DWORD, ct_EDIT, 0x1800100, nullptr, nullptr, "Protocol Rule Mask Lo", "Masking of protocol rules 0-31", "0", 0, 0},
    {pRuleMaskHi, pt_DWORD, ct_EDIT, 0x1800100, nullptr, nullptr, "Protocol Rule Mask Hi", "Masking of protocol rules 32-63", "0", 0, 0},
    {pRuleMaskWord3, pt_DWORD, ct_EDIT, 0x1800100, nullptr, nullptr, "Protocol Rule Mask 96", "Masking of protocol rules 64-95", "0", 0, 0},
    {pRulesCount, pt_DWORD, ct_EDIT, 0x1800100, nullptr, nullptr, "Protocol Rule Mask Count", "Mask protocol rules after x occurrences", "3", 0, 0},
    {nullptr, static_cast<EPropType>(-1), 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
};
// clang-format on
