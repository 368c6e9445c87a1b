#include "platform/ndtk/ndapp.h"

#include <QApplication>
#include <memory>

#include "platform/ndtk/ndwin.h"

namespace {
std::unique_ptr<QApplication> app;
}

void ToolkitInit(int& argc, char** argv) { app = std::make_unique<QApplication>(argc, argv); }

void ToolkitRun() {
  if (NDWin::GetNthTopLevelWin(0)) QApplication::exec();
}

void ToolkitTerm() {
  while (NDWin* w = NDWin::GetNthTopLevelWin(0)) w->Terminate();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.reset();
}
