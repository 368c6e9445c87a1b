// The about window: the program's version and build, and the connected card's product, serial
// number, firmware, core and card library versions, as the program's AboutForm lists them.
#pragma once

#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class NDMTEd;

class AbouWinAbout : public NDWin {
 public:
  // Creates the window, places it and runs it modally.
  static void Run();

 private:
  AbouWinAbout();
  void OnInit(NDWgt*, NDEvent*);
  // label, " ", the command's answer ("------" when it failed or answered nothing), "\n".
  void AppendHwInfo(NDMTEd* edit, const char* command, const char* label);
};

// An open about window is raised; else one runs modally.
class WinAboutHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;

 protected:
  NDWin* Open() override {
    AbouWinAbout::Run();
    return nullptr;
  }
};
