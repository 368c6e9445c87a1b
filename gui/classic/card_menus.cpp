#include "gui/classic/card_menus.h"

#include "gui/shell/appframe.h"
#include "gui/shell/qrmhelp.h"
#include "platform/ndtk/ndwin.h"

namespace {
constexpr int kMenuMode = 101, kMenuHelp = 111, kMenuAbout = 112;
}  // namespace

namespace classic {

void CaptureMenu(NDWin* win, int id) {
  switch (id) {
    case kMenuMode:
      ShowMessage(
          "You have to close the capture window first and then open the mode window from the "
          "setup menu.",
          "Ok");
      AppFrame::SetCursorAll(false);
      break;
    case kMenuHelp:
      ShowHelpOnWin(*win);
      break;
    case kMenuAbout:
      TheFrame->PopUp(WinKind::About);
      break;
    default:
      break;
  }
}

}  // namespace classic
