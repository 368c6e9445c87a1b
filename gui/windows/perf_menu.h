// Menu items and tool bar buttons that the performance windows share: the run control of the
// performance measurement, and the items each program adds (help, about).
#pragma once

#include <span>

class NDWin;

struct PerfMenuItem {
  int id;
  void (*action)(NDWin* win);
};
// Runs the item of that id; false when the table has none.
bool RunPerfMenuItem(std::span<const PerfMenuItem> items, NDWin* win, int id);

// The items the performance report and display windows have at the same ids: loading
// performance data, saving the trace, the set-up window and the run control. False for
// any other id.
enum PerfWindowMenu : int {
  kPerfMenuLoad = 101,
  kPerfMenuSaveWaveform = 102,
  kPerfMenuSetup = 111,
  kPerfMenuStart = 121,
  kPerfMenuStop = 122,
  kPerfMenuResults = 123,
};
bool RunPerfWindowMenuItem(int id);

// The run control of all performance windows: the set-up window's handle (WinKind::TraceSet)
// gives it.
class PerfRunControl {
 public:
  // Through the main window.
  virtual void StartPerformance() = 0;
  virtual void StopPerformance() = 0;
  // The results of the last run into the report.
  virtual void LoadResults() = 0;

 protected:
  ~PerfRunControl() = default;
};

// The run control of the performance windows, through the set-up window's handle.
void StartPerformanceRun();
void StopPerformanceRun();
void LoadPerformanceResults();

// Tool bar buttons of the performance windows: IButStart, IButStop, IButLoad (the run
// control) and IButPrint (the window's print), in the window's tool bar panel.
void BindPerfToolBar(NDWin* win, void (*print)(NDWin* win));
