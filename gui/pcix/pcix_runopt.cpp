/*
 * Describes the run options window as a table of check boxes, each tied to its stored property and
 * its unit. The analyzer and performance rows name each other, which makes them exclusive, so
 * renaming one control means changing both rows.
 */
#include "gui/pcix/pcix_runopt.h"

namespace {

using Unit = RunoptWinRunOpt::Unit;

// clang-format off
constexpr RunoptWinRunOpt::Option kOptions[] = {
    {"CButAnalyzer",    "RunOptions.Analyzer.Enabled",        true, Unit::Analyzer,    0, "CButPerformance"},
    {"CButPerformance", "RunOptions.Performance.Enabled",     true, Unit::Performance, 1, "CButAnalyzer"},
    {"CButMaster",      "RunOptions.Master.Enabled",          true, Unit::Exerciser,   2},
    {"CButClearErr",    "RunOptions.ClearProtErrors.Enabled", true, Unit::Analyzer,    3},
};
// clang-format on

const RunoptWinRunOpt::Form kRunOptForm{
    .options = kOptions,
    .menu = PcixRunOpt::kMenu,
    .clearHelp = "If checked, the protocol errors are cleared by the Start/Run button",
};

}  // namespace

PcixRunOpt::PcixRunOpt() : RunoptWinRunOpt(kRunOptForm) {}
