/*
 * Registers an Init handler that runs the default handling first and then sets the title through
 * the frame.
 */
#include "gui/classic/pabout_win.h"

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndnotify.h"

P_aboutWinPAbout::P_aboutWinPAbout() : NDWin("p_about", "WinPAbout", nullptr) {
  GetNamedWgt("TAreaCopyPerform");
  SetWgtNfyHandler(this, NDNfy::Init, [this](NDWgt* w, NDEvent* ev) {
    DefNfy(w, NDNfy::Init, ev);
    TheFrame->SetWinTitle(this, 0);
  });
}
