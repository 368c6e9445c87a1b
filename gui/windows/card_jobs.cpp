/*
 * Gathers the task functions of several windows into one job table and forwards the waveform range
 * question to the save selection dialog.
 */
#include "gui/windows/card_jobs.h"

#include "gui/shell/appframe.h"
#include "gui/windows/blister_win.h"
#include "gui/windows/savesel_win.h"
#include "gui/windows/xlister_win.h"

namespace {

constexpr ProgressJob kJobs[] = {
    {AppFrame::kPerformanceResetTask,
     [](ProcessWinProcess* w) { return TheFrame->RunPerformanceReset(w); }},
    {kXListerTask, XListerRunTask},
    {kBListerSearchTask, BListerSearchTask},
    {kBListerExportTask, BListerExportTask},
};

}  // namespace

// The span points into a constant table of static storage, so callers may keep it.
std::span<const ProgressJob> CardWindowJobs() { return kJobs; }

int ChooseWaveformRange(int* choice, long* from, long* to, int noSelection, long lower,
                        long upper) {
  return SaveselWinSaveSel::Run(choice, from, to, noSelection, lower, upper, 0);
}
