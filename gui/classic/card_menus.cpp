/*
 * Lets callers pass any menu id: all but kCaptureMenuMode return without a message.
 */
#include "gui/classic/card_menus.h"

#include "gui/shell/appframe.h"

void ShowCaptureMenuMode(int id) {
  if (id != kCaptureMenuMode) return;
  ShowMessage(
      "You have to close the capture window first and then open the mode window from the setup "
      "menu.",
      "Ok");
  AppFrame::SetCursorAll(false);
}
