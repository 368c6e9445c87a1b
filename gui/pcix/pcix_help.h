// vornx's help object: topics ("HelpContents", "HelpOnHelp", ...) are looked up under their own
// names; windows and widgets behind the card's second name, as in the shell.
#pragma once

#include "gui/shell/qrmhelp.h"
#include "gui/shell/standard_menu.h"

// The menu bar of several vornx windows: the window's help page and the about window.
inline constexpr StandardMenu kHelpAboutMenu{.help = 101, .about = 102};

class PcixHelp : public QrmHelp {
 protected:
  std::string SearchKey(const std::string& name) const override;
};
