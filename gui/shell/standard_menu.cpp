/*
 * Compares the chosen id with the window's ids in turn and runs the first match.
 */
#include "gui/shell/standard_menu.h"

#include "gui/shell/appframe.h"
#include "gui/shell/mode_win.h"
#include "gui/shell/qrmhelp.h"
#include "platform/ndtk/ndwin.h"

bool ChooseStandardMenu(NDWin& win, const StandardMenu& menu, int id) {
  // 0 marks an absent entry, so it would otherwise match the first one missing.
  if (id == 0) return false;
  if (id == menu.close)
    win.RequestTerminate();
  else if (id == menu.help)
    ShowHelpOnWin(win);
  else if (id == menu.about)
    TheFrame->PopUp(WinKind::About);
  else if (id == menu.mode)
    ModeWinMode::Open(ModeWinMode::kAnalyzer);
  else
    return false;
  return true;
}
