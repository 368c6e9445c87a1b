#include "gui/pcix/exe_menu.h"

#include "gui/shell/appframe.h"
#include "gui/shell/qrmhelp.h"
#include "platform/ndtk/ndwin.h"

void ExerciserWindowMenu(NDWin* win, int id) {
  switch (id) {
    case kMenuClose:
      win->RequestTerminate();
      break;
    case kMenuHelpOnWin:
      ShowHelpOnWin(*win);
      break;
    case kMenuAbout:
      TheFrame->PopUp(WinKind::About);
      break;
    default:
      break;
  }
}
