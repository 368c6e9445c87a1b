/*
 * Starts the frame over, dropping the old state before the hardware facts are reread.
 */
#include "gui/shell/reset_hardware.h"

#include "gui/shell/appframe.h"

void ResetNewHardware() {
  AppFrame& f = *TheFrame;
  f.loadedWaveformFile.clear();
  f.CloseTopLevelWins();
  f.SendCommand("reset_new_hw()");
  f.ReadHwInfo();
  f.RefreshMainMenus();
}
