// vornx's help object: topics ("HelpContents", "HelpOnHelp", ...) are looked up under their own
// names; windows and widgets behind the card's second name, as in the shell.
#pragma once

#include "gui/shell/qrmhelp.h"

class PcixHelp : public QrmHelp {
 protected:
  std::string SearchKey(const std::string& name) const override;
};
