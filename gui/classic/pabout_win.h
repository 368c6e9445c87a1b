// The performance about window of the classic program: texts and image of its layout.
#pragma once

#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class P_aboutWinPAbout : public NDWin {
 public:
  static constexpr const char* kFullName = "p_about.WinPAbout";
  P_aboutWinPAbout();
};

class WinPAboutHandle : public WinClassHandle<P_aboutWinPAbout> {
 public:
  using WinClassHandle::WinClassHandle;
};
