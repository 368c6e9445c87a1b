#include "gui/pcix/pcix_help.h"

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndwin.h"

namespace {

constexpr int kMenuHelpOnWin = 101, kMenuAbout = 102;

}  // namespace

void HelpAboutMenu(NDWin* win, int id) {
  if (id == kMenuHelpOnWin) ShowHelpOnWin(*win);
  if (id == kMenuAbout) TheFrame->PopUp(WinKind::About);
}

std::string PcixHelp::SearchKey(const std::string& name) const {
  return name.starts_with("Help") ? name : QrmHelp::SearchKey(name);
}
