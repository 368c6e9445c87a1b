// vorn2's run options: the analyzer, the performance measurement, the master (once or without
// end, respecting the arbiter or not), the target initialisation and the error clearing. On
// cards whose performance measurement is a trigger mode of the analyzer, that mode decides which
// of the two can run.
#pragma once

#include "gui/shell/runopt_win.h"

class ClassicRunOpt : public RunoptWinRunOpt {
 public:
  static constexpr StandardMenu kMenu{.about = 103};
  ClassicRunOpt();

 protected:
  std::pair<bool, bool> AnalyzerAndPerformanceAvailable() override;
  std::string ClearLabel() override;
};
