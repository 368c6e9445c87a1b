/*
 * Sends messages and beeps to the program's hooks, looked up at each call, so one may be installed
 * at any time.
 */
#include "gui/widgets/gridhost.h"

#include <QApplication>

#include "platform/ndtk/ndalrtw.h"
#include "platform/ndtk/ndsys.h"
#include "platform/ndtk/ndwin.h"

GridHost& TheGridHost() {
  static GridHost host;
  return host;
}

void GridMessage(const std::string& text, const std::string& button) {
  if (TheGridHost().message) {
    TheGridHost().message(text, button);
    return;
  }
  NDAlrtWInfo info;
  if (!button.empty()) info.labels.push_back(button);
  NDAlrtW(info).Process(text);
  // Runs until the index passes the last top-level window, which yields null.
  for (int i = 0; NDWin* w = NDWin::GetNthTopLevelWin(i); ++i) NDCursor::ArrowCursor(w);
}

void GridBeep() {
  if (TheGridHost().beep)
    TheGridHost().beep();
  else
    QApplication::beep();
}
