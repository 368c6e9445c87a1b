// The records of the global definition table that the validation library's
// and the performance monitor's builds of the framework share, in the groups
// each build's table places between its own records
// (validation/core/tvkpolicy.cpp, perfmon/perfpolicy.cpp).
#pragma once

#include "validation/core/include/propdef.h"

// Two names may share a value, and the order of the pairs decides which one is shown. GetEnumVal
// takes the first pair whose name matches ignoring case, so "Serial Number" and "serialnumber"
// both give 1. GetEnumKey takes the first pair with the value, so 1 turns back into "Serial
// Number". Keep the caption form ahead of its short form, or the short one will be displayed. The
// null name ends the list for every reader, so new pairs go before it.
inline constexpr PropStrList kIdentifierNames[] = {
    {"Connection", 0}, {"Serial Number", 1}, {"serialnumber", 1}, {"Location (Bus/Slot)", 2},
    {"location", 2},   {"Model Number", 3},  {"model", 3},        {nullptr, 0}};
// The default text of the pActionOnError record, "Stop", has to remain one of these names, since
// an enum's value is looked up here by name. Case doesn't matter: "continue" gives 1, while a name
// outside the list raises es_UNDEFPROP.
inline constexpr PropStrList kActionOnErrorNames[] = {{"Stop", 0}, {"Continue", 1}, {nullptr, 0}};

// clang-format off
// The set-up's title, log and static report switches, its items and the offline switch.
inline constexpr PropDefEntry kSetupDefs[] = {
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
};
// How cards are identified, what an error does, how often the status is asked.
inline constexpr PropDefEntry kRunDefs[] = {
    {pIdentifier, pt_ENUM, ct_CHOICE, 0x1100000, nullptr, kIdentifierNames, "Identify Cards by", "How Testcards are referenced", "Connection", 0, 0},
    {pActionOnError, pt_ENUM, ct_CHOICE, 0x1100000, nullptr, kActionOnErrorNames, "Action on Error", "Behavior when errors are found", "Stop", 0, 0},
    {pIntervalQuery, pt_DWORD, ct_EDIT, 0x1100000, nullptr, nullptr, "Query Interval", "Number of seconds between querying status", "3", 0, 0},
};
// The card's connection number and its identity.
inline constexpr PropDefEntry kCardIdentityDefs[] = {
    {pConnectionPortnum, pt_DWORD, ct_CHOICE, 0x800001, nullptr, nullptr, "Port Number", "The port number the Testcard is connected to", "1", 0, 0},
    {pCardSerialnumber, pt_STRING, ct_SHOW, 0x800002, nullptr, nullptr, "Serial Number", "The Testcard Serial Number", "xxx", 0, 0},
    {pCardModel, pt_STRING, ct_SHOW, 0x800002, nullptr, nullptr, "Model", "The Testcard Model", "T4474A", 0, 0},
    {pCardLocation, pt_STRING, ct_SHOW, 0x800002, nullptr, nullptr, "Location", "The Testcard's location", "xxx", 0, 0},
};
// The flags 0x1800000 are fm_DEFAULT (0x1000000) plus fm_TESTCARD (0x800000), so a CPropDef built
// for test cards takes the record, one built for the root object (0x100000) does not, and the
// objects' Default resets the value. A single record is still an array because JoinPropDefs
// deduces each group's length: joined with the 11 records of kSetupDefs it makes 11 + 1 + 1 = 13
// entries, the last being the end record. Don't put a null key in a group, as it would end the
// joined table there and hide every later group.
inline constexpr PropDefEntry kUsePerformanceDefs[] = {
    {pUsePerformance, pt_BOOL, ct_CHECK, 0x1800000, nullptr, nullptr, "Use Performance", "Use the performance counters?", "True", 0, 0},
};
// Unlike the kAnalyzerDefs records (0x1800100), this one lacks fm_ANALYZER (0x100), although its
// text speaks of trace memory. A GetNextApplicable walk that passes fm_ANALYZER in none therefore
// still returns it, and one that passes it in all skips it. Its place among the joined groups sets
// its position in the card's definitions, which are kept in the order they were added. A build
// that joins this group must not define the same key again for test cards, because PropDefTable
// refuses a second definition with an assertion.
inline constexpr PropDefEntry kUseTrigIODefs[] = {
    {pUseTrigIO, pt_BOOL, ct_CHECK, 0x1800000, nullptr, nullptr, "Use Trigger I/O", "Use the Trigger I/O lines for tracememory?", "false", 0, 0},
};
// The trace upload, the trigger conditions and the protocol rule masks.
inline constexpr PropDefEntry kAnalyzerDefs[] = {
    {pUploadTrace, pt_BOOL, ct_CHECK, 0x1800100, nullptr, nullptr, "Upload Trace on Trigger", "Upload Tracememory to file when trigger occurred", "False", 0, 0},
    {pUploadTraceFile, pt_STRING, ct_EDIT, 0x800100, nullptr, nullptr, "Trace Upload filename", "Filename for tracememory upload", "tracemem", 0, 0},
    {pTraceTriggerProterr, pt_BOOL, ct_CHECK, 0x1800100, nullptr, nullptr, "Trigger on protocol error", "Trigger tracememory when protocol error occurs", "True", 0, 0},
    {pTraceTriggerDatacmp, pt_BOOL, ct_CHECK, 0x1800100, nullptr, nullptr, "Trigger on data error", "Trigger tracememory when data compare error occurs", "True", 0, 0},
    {pTraceTriggerBushang, pt_BOOL, ct_CHECK, 0x1800100, nullptr, nullptr, "Trigger on bus hang", "Trigger tracememory when possible bushang occurs", "False", 0, 0},
    {pTraceTriggerSpliterr, pt_BOOL, ct_CHECK, 0x1800100, nullptr, nullptr, "Trigger on split error", "Trigger tracememory when split error occurs", "True", 0, 0},
    {pRuleMaskLo, pt_DWORD, ct_EDIT, 0x1800100, nullptr, nullptr, "Protocol Rule Mask Lo", "Masking of protocol rules 0-31", "0", 0, 0},
    {pRuleMaskHi, pt_DWORD, ct_EDIT, 0x1800100, nullptr, nullptr, "Protocol Rule Mask Hi", "Masking of protocol rules 32-63", "0", 0, 0},
    {pRuleMask96, pt_DWORD, ct_EDIT, 0x1800100, nullptr, nullptr, "Protocol Rule Mask 96", "Masking of protocol rules 64-95", "0", 0, 0},
    {pRulesCount, pt_DWORD, ct_EDIT, 0x1800100, nullptr, nullptr, "Protocol Rule Mask Count", "Mask protocol rules after x occurrences", "3", 0, 0},
};
// clang-format on
