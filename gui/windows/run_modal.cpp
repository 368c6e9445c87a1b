/*
 * Runs a window modally and holds its result in a local, because Terminate comes before the
 * return.
 */
#include "gui/windows/run_modal.h"

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndwin.h"

void* RunModal(NDWin* win) {
  win->Init();
  AppFrame::PlaceWin(win);
  void* result = win->ModalProcess();
  win->Terminate();
  return result;
}
