// A build of the framework with another policy, as the performance
// monitor's: its own header and table, numbers taken for enumerations,
// assertion sources with their extension, pools owning the root's keys.
#include "validation/core/include/propdef.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/core/include/tvktestcard.h"

namespace {

constexpr auto kModelFamilies = JoinModelFamilies(kPcixModelFamilies);

}  // namespace

const TVKBuildPolicy& TVKPolicy() {
  static const TVKBuildPolicy policy = {"# Marvole Ratemon GUI Settings File", ".cpp", true, true,
                                        kModelFamilies.data()};
  return policy;
}

namespace {

constexpr PropStrList kSeparators[] = {{"Comma", 0}, {"Tab", 1}, {"Space", 2}, {nullptr, 0}};

// clang-format off
constexpr PropDefEntry kGlobalPropDefs[] = {
    {"options.report.separator", pt_ENUM,  ct_EDIT,  0x1100000, nullptr, kSeparators, "ReportSeparator", "Separator", "1", 0, 0},
    {"options.measure.interval", pt_DWORD, ct_EDIT,  0x1100000, nullptr, nullptr, "UpdateInterval", "Update Interval", "250", 0, 0},
    {"offline",                  pt_BOOL,  ct_CHECK, 0x100002,  nullptr, nullptr, "Offline?", "Run TVK in Offline Mode?", "false", 0, 0},
    {"use.performance",          pt_BOOL,  ct_CHECK, 0x1800000, nullptr, nullptr, "Use Performance", "Use the performance counters?", "True", 0, 0},
    {nullptr, static_cast<EPropType>(-1), 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0},
};
// clang-format on

}  // namespace

const PropDefEntry* const CPropDef::ms_GlobalPropDefs = kGlobalPropDefs;
