#include "gui/windows/perf_menu.h"

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwin.h"

bool RunPerfMenuItem(std::span<const PerfMenuItem> items, NDWin* win, int id) {
  for (const PerfMenuItem& item : items)
    if (item.id == id) {
      item.action(win);
      return true;
    }
  return false;
}

namespace {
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

bool RunPerfWindowMenuItem(int id) {
  enum {
    kLoad = 101,
    kSaveWaveform = 102,
    kSetup = 111,
    kStart = 121,
    kStop = 122,
    kResults = 123
  };
  switch (id) {
    case kLoad:
      TheFrame->LoadPerformanceData(1, 1);
      return true;
    case kSaveWaveform:
      TheFrame->SaveWaveformFile();
      return true;
    case kSetup:
      TheFrame->PopUp(WinKind::TraceSet);
      return true;
    case kStart:
      StartPerformanceRun();
      return true;
    case kStop:
      StopPerformanceRun();
      return true;
    case kResults:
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
  win->SetWgtNfyHandler(win->GetNamedWgt("IButPrint"), NDNfy::Pressed,
                        [win, print](NDWgt*, NDEvent*) { print(win); });
}
