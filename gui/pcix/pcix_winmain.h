// vornx's main window: the status texts of the exerciser, the analyzer, the performance
// measurement and the run over the status line, on the shared init and close.
#pragma once

#include "gui/shell/vorn2_winmain.h"

class PcixWinMain : public Vorn2WinMain {
 public:
  PcixWinMain();
  void RefreshMenus() override;
  // "Hardware: <name>,  Connection: <port>" into the status line.
  void UpdateStatusLine();

 private:
  void Opened() override;
  void Closed() override;
  void OnMenu(NDWgt*, NDEvent*);
};
