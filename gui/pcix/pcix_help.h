// vornx's help object: topics ("HelpContents", "HelpOnHelp", ...) are looked up under their own
// names; windows and widgets behind the card's second name, as in the shell.
#pragma once

#include "gui/shell/qrmhelp.h"

class NDWin;

// The menu bar of several vornx windows: 101 the window's help page, 102 the about window.
void HelpAboutMenu(NDWin* win, int id);

class PcixHelp : public QrmHelp {
 protected:
  std::string SearchKey(const std::string& name) const override;
};
