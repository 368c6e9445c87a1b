// vornx's run options: clear the protocol errors, start the analyzer or the performance
// measurement (each excludes the other), start the exerciser.
#pragma once

#include "gui/pcix/pcix_help.h"
#include "gui/shell/runopt_win.h"

class PcixRunOpt : public RunoptWinRunOpt {
 public:
  static constexpr StandardMenu kMenu = kHelpAboutMenu;
  PcixRunOpt();

 protected:
  std::string ClearLabel() override { return "Clears protocol errors"; }
};
