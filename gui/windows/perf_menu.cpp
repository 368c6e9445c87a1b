/*
 * Turns menu ids and tool bar buttons of the performance windows into actions. Menu items and
 * buttons for start, stop and results meet in the same three functions, which ask RunControl for
 * the set-up window's handle at each call.
 */
#include "gui/windows/perf_menu.h"

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwin.h"

// The first item with the id wins, so ids in a table should be unique.
bool RunPerfMenuItem(std::span<const PerfMenuItem> items, NDWin* win, int id) {
  for (const PerfMenuItem& item : items)
    if (item.id == id) {
      item.action(win);
      return true;
    }
  return false;
}

namespace {
// Null when the handle does not also implement PerfRunControl; the callers then do nothing.
PerfRunControl* RunControl() {
  return dynamic_cast<PerfRunControl*>(TheFrame->Handle(WinKind::TraceSet));
}
}  // namespace

void StartPerformanceRun() {
  if (PerfRunControl* h = RunControl()) h->StartPerformance();
}

void StopPerformanceRun() {
  if (PerfRunControl* h = RunControl()) h->StopPerformance();
}

void LoadPerformanceResults() {
  if (PerfRunControl* h = RunControl()) h->LoadResults();
}

// True means that the id belongs here, not that the action succeeded: a start without run control
// returns true as well.
bool RunPerfWindowMenuItem(int id) {
  switch (id) {
    case kPerfMenuLoad:
      TheFrame->LoadPerformanceData(1, 1);
      return true;
    case kPerfMenuSaveWaveform:
      TheFrame->SaveWaveformFile();
      return true;
    case kPerfMenuSetup:
      TheFrame->PopUp(WinKind::TraceSet);
      return true;
    case kPerfMenuStart:
      StartPerformanceRun();
      return true;
    case kPerfMenuStop:
      StopPerformanceRun();
      return true;
    case kPerfMenuResults:
      LoadPerformanceResults();
      return true;
    default:
      return false;
  }
}

void BindPerfToolBar(NDWin* win, void (*print)(NDWin* win)) {
  win->SetWgtNfyHandler(win->GetNamedWgt("IButStart"), NDNfy::Pressed,
                        [](NDWgt*, NDEvent*) { StartPerformanceRun(); });
  win->SetWgtNfyHandler(win->GetNamedWgt("IButStop"), NDNfy::Pressed,
                        [](NDWgt*, NDEvent*) { StopPerformanceRun(); });
  win->SetWgtNfyHandler(win->GetNamedWgt("IButLoad"), NDNfy::Pressed,
                        [](NDWgt*, NDEvent*) { LoadPerformanceResults(); });
  // Only printing depends on the window, so this handler captures it, along with the function to
  // call.
  win->SetWgtNfyHandler(win->GetNamedWgt("IButPrint"), NDNfy::Pressed,
                        [win, print](NDWgt*, NDEvent*) { print(win); });
}
