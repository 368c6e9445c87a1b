// vornx's status window in its three modes (exerciser, analyzer, card status): a read-only
// report that Update reads again and Clear clears the mode's errors for. Each mode has its own
// frame handle, so all three can be open at once.
#pragma once

#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class RunoptWinCompareStatus : public NDWin {
 public:
  enum Mode { kExerciser = 0, kAnalyzer = 1, kCard = 2 };
  static RunoptWinCompareStatus* Open(int mode);
  // Clears the text and writes the mode's report.
  void Fill();

 private:
  explicit RunoptWinCompareStatus(int mode);
  void OnInit(NDWgt*, NDEvent*);
  void OnTerminate(NDWgt*, NDEvent*);
  void OnClear(NDWgt*, NDEvent*);

  int mode_;
};

class CompareStatusHandle : public WinHandle {
 public:
  CompareStatusHandle(WinKind kind, const char* fullName) : WinHandle(kind, fullName) {}
  NDWin* Window() const override;
  void Forget() { win_ = nullptr; }

 protected:
  NDWin* Open() override;

 private:
  RunoptWinCompareStatus* win_ = nullptr;
};
