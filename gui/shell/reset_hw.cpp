/*
 * Starts the frame over, checking the reset command's outcome and restoring the cursor before the
 * hardware facts are reread.
 */
#include "gui/shell/reset_hw.h"

#include "gui/shell/appframe.h"

void ResetNewHardware() {
  TheFrame->loadedWaveformFile.clear();
  TheFrame->CloseTopLevelWins();
  TheFrame->SendCommand("reset_new_hw()", 1);
  TheFrame->CheckCmdError();
  AppFrame::SetCursorAll(false);
  TheFrame->ReadHwInfo();
  TheFrame->RefreshMainMenus();
}
