/*
 * Centres and titles the window on Init and ends it from its alarm, which Open starts only after
 * Show with the delay kShowMs.
 */
#include "gui/shell/splash_win.h"

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndnotify.h"

StatusWinStatus::StatusWinStatus() : NDWin("status", "WinStatus", nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, [this](NDWgt*, NDEvent*) {
    AppFrame::CenterWin(this);
    TheFrame->SetWinTitle(this, 0);
  });
  SetWgtNfyHandler(this, NDNfy::Alarm, [this](NDWgt*, NDEvent*) { Terminate(); });
}

StatusWinStatus* StatusWinStatus::Open() {
  auto* w = new StatusWinStatus;
  w->Show();
  w->StartAlarm(0, kShowMs);
  return w;
}
