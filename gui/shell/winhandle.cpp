/*
 * Finds its window by name at each request instead of storing a pointer, so a closed window simply
 * counts as absent. PopUp raises the window it finds or else calls the virtual Open, and turns an
 * exception from there into a message and a null result. The main window's handle builds on this:
 * it passes run and analyzer requests on to the open MainWin and answers 0 or an empty string when
 * there is none.
 */
#include "gui/shell/winhandle.h"

#include <stdexcept>

#include "gui/shell/appframe.h"
#include "gui/shell/main_win.h"
#include "platform/ndtk/ndwin.h"

WinHandle::WinHandle(WinKind kind, std::string fullName)
    : kind_(kind), fullName_(std::move(fullName)) {}

WinHandle::~WinHandle() = default;

NDWin* WinHandle::Window() const { return AppFrame::FindTopLevelWin(fullName_); }

// A window whose layout cannot be loaded is said so, and does not open.
NDWin* WinHandle::PopUp() {
  if (NDWin* w = Window()) {
    w->Restore();
    w->SelfPopToFront();
    return w;
  }
  try {
    return Open();
  } catch (const std::exception& e) {
    ShowMessage(std::string("ERROR: ") + e.what(), "OK");
    AppFrame::SetCursorAll(false);
    return nullptr;
  }
}

void WinHandle::Close() {
  if (NDWin* w = Window()) w->RequestTerminate();
}

void MainWinHandle::SetStatusLine(const std::string& text, const NDColor* colour) {
  Source(1).SetValue(text);
  if (colour)
    for (NDWgt* view : Source(1).QueryViews()) view->SetBackground(*colour);
}

// The cast gives null both when no window is found and when the one found is not a MainWin, so
// callers need one null test only.
MainWin* MainWinHandle::OpenWindow() const { return dynamic_cast<MainWin*>(Window()); }

void MainWinHandle::RefreshMenus() {
  if (MainWin* main = OpenWindow()) main->RefreshMenus();
}

int MainWinHandle::RunStart() {
  MainWin* main = OpenWindow();
  return main ? main->RunStart() : 0;
}

int MainWinHandle::RunStop() {
  MainWin* main = OpenWindow();
  return main ? main->RunStop() : 0;
}

std::string MainWinHandle::RunStartText() {
  MainWin* main = OpenWindow();
  return main ? main->RunStartText() : "";
}

std::string MainWinHandle::RunStopText() {
  MainWin* main = OpenWindow();
  return main ? main->RunStopText() : "";
}

int MainWinHandle::StartAnalyzer() {
  MainWin* main = OpenWindow();
  return main ? main->StartAnalyzer() : 0;
}

int MainWinHandle::StopAnalyzer() {
  MainWin* main = OpenWindow();
  return main ? main->StopAnalyzer() : 0;
}

int MainWinHandle::StartPerformance() {
  MainWin* main = OpenWindow();
  return main ? main->StartPerformance() : 0;
}

int MainWinHandle::StopPerformance() {
  MainWin* main = OpenWindow();
  return main ? main->StopPerformance() : 0;
}

int MainWinHandle::OpenMainWin() {
  if (const char* mismatch = TheFrame->Variant().versionCheck()) {
    // The text is copied before the message box runs, so that it no longer depends on the buffer
    // the check returned.
    const std::string text = mismatch;
    ShowMessage(text.c_str(), "OK");
    return 0;
  }
  // A null from PopUp stays null through the cast, so a window that failed to open also gives 0.
  auto* main = dynamic_cast<MainWin*>(PopUp());
  if (!main) return 0;
  if (TheFrame->IsBatch()) main->StartBatch();
  // A batch run that failed at once has closed the window already.
  return main->IsTerminated() ? 0 : 1;
}

NDWin* MainWinHandle::Open() { return TheFrame->Variant().openMainWin(); }
