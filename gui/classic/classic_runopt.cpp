/*
 * Describes the run options window as a table of check boxes, each tied to a card property, a unit
 * and a row, and leaves the handling to the base class. What is decided here is which of analyzer
 * and performance can be chosen, and how the error clearing box is labelled.
 */
#include "gui/classic/classic_runopt.h"

#include "gui/classic/classic_capture.h"
#include "gui/classic/classic_winmain.h"
#include "gui/shell/appframe.h"

namespace {

using Unit = RunoptWinRunOpt::Unit;

// In the order the settings are read; the master's two boxes share a row.
// clang-format off
constexpr RunoptWinRunOpt::Option kOptions[] = {
    {"CButAnalyzer",       "RunOptions.Analyzer.Enabled",          true,  Unit::Analyzer,    0},
    {"CButPerformance",    "RunOptions.Performance.Enabled",       true,  Unit::Performance, 1},
    {"CButMaster",         "RunOptions.Master.Enabled",            true,  Unit::Exerciser,   2},
    {"CButRespectArbiter", "RunOptions.RespectArbiter.Enabled",    false, Unit::Exerciser,   3},
    {"CButMasterInfinite", "RunOptions.MasterInfiniteRun.Enabled", false, Unit::Exerciser,   2},
    {"CButTarget",         "RunOptions.Target.Enabled",            true,  Unit::Exerciser,   4},
    {"CButClearErr",       "RunOptions.ClearProtErrors.Enabled",   true,  Unit::Analyzer,    5},
};
// clang-format on

const RunoptWinRunOpt::Form kRunOptForm{
    .options = kOptions,
    .menu = ClassicRunOpt::kMenu,
    .clearHelp =
        "If checked, the protocol and timing errors are cleared,\nwhen starting the analyzer",
    .respectArbiterHelp = "If checked, master will release bus on demand",
};

// The card's performance measurement is a trigger mode of its analyzer.

}  // namespace

ClassicRunOpt::ClassicRunOpt() : RunoptWinRunOpt(kRunOptForm) {}

// Without the trigger mode capability both units are offered as the frame reports them. With it at
// most one is: performance if that mode is set and enabled, otherwise the analyzer, so two enabled
// units in standard mode give {true, false}.
std::pair<bool, bool> ClassicRunOpt::AnalyzerAndPerformanceAvailable() {
  AppFrame& f = *TheFrame;
  const bool analyzer = f.IsAnalyzerEnabled(), performance = f.IsPerformanceEnabled();
  if (!f.hw.Capability(kCapabilityTriggerModes)) return {analyzer, performance};
  if (f.QueryTriggerMode() == AppFrame::kTriggerPerformance && performance) return {false, true};
  return {analyzer, false};
}

// Shares the main window's wording, so box and start text agree on whether timing errors are
// cleared too.
std::string ClassicRunOpt::ClearLabel() { return ClassicWinMain::ClearErrorsText(); }
