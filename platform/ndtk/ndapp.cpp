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
}

bool ToolkitRunning() { return running; }

void ToolkitTerm() {
  while (NDWin* w = NDWin::GetNthTopLevelWin(0)) w->Terminate();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.reset();
}
