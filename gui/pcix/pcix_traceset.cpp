/*
 * Fills in the set-up family that the shared performance window works from: command lists, page
 * numbers, the prompt, a two-entry menu and the factories for the sets. The factories ignore the
 * handle they are given, and every call makes a new source that belongs to the caller.
 */
#include "gui/pcix/pcix_traceset.h"

#include "gui/shell/appframe.h"
#include "gui/shell/qrmhelp.h"
#include "gui/windows/perf_sets.h"
#include "platform/ndtk/ndwin.h"

namespace {

std::unique_ptr<RangeSetSource> MakeCompleters(WinTraceSetHandle&) {
  return std::make_unique<CompleterSetSource>();
}
std::unique_ptr<IdSetSource> MakeRequesters(WinTraceSetHandle&) {
  return std::make_unique<RequesterSetSource>();
}

void ShowHelp(NDWin* win) { ShowHelpOnWin(*win); }
void ShowAbout(NDWin*) { TheFrame->PopUp(WinKind::About); }

constexpr PerfMenuItem kMenu[] = {{121, ShowHelp}, {122, ShowAbout}};

}  // namespace

// clang-format off
const PerfSetupFamily kPcixPerfSetup = {
    MakeCompleters, MakeRequesters, kCompleterList, kRequesterList, kPcixEndCommands,
    /*pairPage*/ 2, /*settingsPage*/ 3, "Enter an address range to identify completers.",
    /*samplesWrittenOnFocusLoss*/ false, /*switches*/ {}, /*repeats*/ false,
    /*keepsResultsFlag*/ false, /*triggerModel*/ nullptr, kMenu,
};
// clang-format on
