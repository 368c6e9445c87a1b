// The hidden settings window, opened by the main window's access word: the hidden GUI
// features, the developers' unreleased features (the program's settings for them,
// ShellVariant::unreleasedKeys) and the debug output. Its switches act at once.
#pragma once

#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class MysecWinMySec : public NDWin {
 public:
  // Each call opens a further window.
  static MysecWinMySec* Open();

 private:
  MysecWinMySec();
  void OnInit(NDWgt*, NDEvent*);
  void OnLooks(NDWgt*, NDEvent*);
  void OnUnreleasedFeatures(NDWgt*, NDEvent*);
  void OnReport(NDWgt*, NDEvent*);
};

// The frame's handle: every PopUp opens a further window.
class MysecHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  NDWin* Window() const override { return nullptr; }

 protected:
  NDWin* Open() override { return MysecWinMySec::Open(); }
};
