// The performance chart window: the chart arrays of the last evaluated measurement for the
// pair chosen in the set-up, each chart on a copy of what the session handed out (its arrays
// live only until the next request). Proportion charts keep every slice visible, and show
// their figures in a tool tip or a label; the pages name the pair and its title.
//
// What differs between the programs is the handle's PerfChartFamily: the charts asked for, in
// order, their treatment, and the pair labels.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "gui/shell/winhandle.h"
#include "gui/windows/perf_menu.h"
#include "platform/ndtk/ndwin.h"

struct PerfChart {
  enum Show { kValues, kToolTip, kLabel };
  int kind;  // the session's chart kind
  const char* widget;
  Show show;
  // kToolTip, kLabel: the text, with the figures (times 100) of the values in this order.
  const char* format = nullptr;
  int order[4] = {};
  const char* columnLabels = nullptr;  // ';'-separated
};

struct PerfChartFamily {
  std::span<const PerfChart> charts;
  int pairLabels;         // "TAreaMTPair1" ... and "TAreaHeader1" ...
  bool twoLinePairFirst;  // the first pair label in two lines
};
extern const PerfChartFamily kClassicCharts;

// The minimum slices of the proportion charts (kinds 0 and 2), on a copy of their values.
void MinimumSlices(int kind, std::span<double> values);
// The tool tip or label of a chart that shows its figures, from the values the session gave.
std::string ChartFigures(const PerfChart& chart, std::span<const double> values);

class WinPDisplayHandle : public WinHandle {
 public:
  WinPDisplayHandle(WinKind kind, const char* fullName, const PerfChartFamily& family,
                    std::span<const PerfMenuItem> menu)
      : WinHandle(kind, fullName), family_(family), menu_(menu) {}
  void Refresh() override;
  void Reload(int) override { Refresh(); }

 protected:
  NDWin* Open() override;

 private:
  const PerfChartFamily& family_;
  std::span<const PerfMenuItem> menu_;
};

class P_displWinPDisplay : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int { kMenuPrint = 103, kMenuClose = 104 };
  static constexpr const char* kFullName = "p_displ.WinPDisplay";
  P_displWinPDisplay(const PerfChartFamily& family, std::span<const PerfMenuItem> menu);
  ~P_displWinPDisplay() override;

  void ShowCharts();
  void ShowPairLabels();
  // The values chart i of the family shows; empty without data.
  const std::vector<double>& Values(size_t i) const { return values_[i]; }

 private:
  void OnInit(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);
  void FreeArrays();
  void ShowChart(size_t i);

  const PerfChartFamily& family_;
  std::span<const PerfMenuItem> menu_;
  std::vector<std::vector<double>> values_;
};

class ClassicPDisplayHandle : public WinPDisplayHandle {
 public:
  static const PerfMenuItem kMenu[1];
  ClassicPDisplayHandle(WinKind kind, const char* fullName)
      : WinPDisplayHandle(kind, fullName, kClassicCharts, kMenu) {}
};
