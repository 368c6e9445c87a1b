// The help window ("help.WinHelp"): one window that shows the program's HTML help pages.
#pragma once

#include <string>

#include "platform/ndtk/ndwin.h"

class HelpWinHelp : public NDWin {
 public:
  // Shows the page (a host file name) in the open help window, or a new one, at the anchor named
  // by the context number (0: the top); false when the page cannot be read.
  static bool ShowPage(const std::string& file, int context);
  // The page shown and the anchor it was shown at ("" for the top).
  std::string Source() const;
  std::string Anchor() const { return anchor_; }

 private:
  HelpWinHelp();
  std::string anchor_;
};
