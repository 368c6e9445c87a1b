#include "platform/ndtk/ndapp.h"

#include <QApplication>
#include <memory>

#include "platform/ndtk/ndwin.h"

namespace {
std::unique_ptr<QApplication> app;
bool running = false;
}  // namespace

void ToolkitInit(int& argc, char** argv) { app = std::make_unique<QApplication>(argc, argv); }

void ToolkitRun() {
  if (!NDWin::GetNthTopLevelWin(0)) return;
  running = true;
  QApplication::exec();
  running = false;
  // A quit Qt posted when its last window closed belongs to the loop that has ended; left in
  // the queue it would end the next loop, a modal window's or a popup menu's.
  QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::Quit);
}

bool ToolkitRunning() { return running; }

void ToolkitTerm() {
  while (NDWin* w = NDWin::GetNthTopLevelWin(0)) w->Terminate();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.reset();
}
