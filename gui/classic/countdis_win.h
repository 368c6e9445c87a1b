// The performance counter display of the classic card: starts and stops the counters of the
// two hardware measurements, reads them at each update (an alarm on the toolkit clock, every
// PerfCtrSetup.Settings.Update seconds), shows the last values and the last 100 updates in two
// charts, and can log every update to a result file. Values are percentages of counter A over
// counter B (relative mode) or the counts themselves (event mode).
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class NDChart;

// Default titles of measurement m (0 or 1) and of its counter k (0 or 1): "Measure 1",
// "Counter A" ... "Counter D".
std::string DefaultMeasureTitle(int m);
std::string DefaultCounterTitle(int m, int k);

class CountdisWinCountDis : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int { kMenuClose = 101, kMenuPrint = 102, kMenuSetup = 111 };
  static constexpr const char* kFullName = "countdis.WinCountDis";
  static constexpr int kHistoryRows = 100;
  CountdisWinCountDis();

  bool Running() const { return running_; }
  uint32_t Updates() const { return updates_; }
  const std::array<double, 5>& Snapshot() const { return snapshot_; }
  // Row r of the time chart (0 the oldest), value v.
  double History(int r, int v) const { return history_[size_t(r * values_ + v)]; }

  // Starts the counters; nothing while running, or when a setting cannot be read.
  void Start();
  void Tick();
  // Halt, then the counters' stop command.
  void Stop();
  // No more updates; the result file is closed.
  void Halt();

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  // The mode setting: relative or event, and the charts' shape; false when it cannot be read.
  bool ReadMode();
  bool StartMeasure(int m, double busWidth);
  void GiveChartsData();

  NDChart* snap_;
  NDChart* time_;
  std::array<std::array<uint64_t, 3>, 2> counters_{};  // A, B, reference of each measurement
  std::array<bool, 2> accumulate_{};
  std::array<double, 2> divisor_{1.0, 1.0};
  bool relative_ = true;
  int values_ = 2;  // per update: 2 relative, 5 event
  std::array<double, 5> snapshot_{};
  std::array<double, 5 * kHistoryRows> history_{};
  uint32_t updates_ = 0;
  bool running_ = false;
  std::ofstream result_;
};

class WinCountDisHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  // A running display is stopped and started again, to take up changed settings.
  void RestartIfRunning();

 protected:
  NDWin* Open() override;
};
