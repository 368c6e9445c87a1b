// vornx's run options window: what the main window's RUN and STOP start and stop (clear the
// protocol errors, the analyzer or the performance measurement, the exerciser), with its own
// RUN and STOP buttons. Each box writes its card setting at once.
#pragma once

#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class NDButton;

class RunoptWinRunOpt : public NDWin {
 public:
  RunoptWinRunOpt();
  // Reads the settings into the boxes, shows the boxes of the units present and lays them out.
  void Fill();

 private:
  // Enables the box of an available option; an unavailable one is disabled, cleared and its
  // setting written FALSE.
  void SetOptionAvailable(NDButton* box, bool available, const char* name);
  void UpdateRunStopHelp();
  // A box's setting written from its state; the analyzer and performance boxes exclude each
  // other.
  void Clicked(NDButton* box);
  void OnMenu(NDWgt*, NDEvent*);

  NDButton *analyzer_, *performance_, *master_, *clearErr_;
};

// Refreshed by the frame after the card settings changed as a whole.
class WinRunOptHandle : public WinClassHandle<RunoptWinRunOpt> {
 public:
  using WinClassHandle::WinClassHandle;
  void Refresh() override {
    if (auto* w = dynamic_cast<RunoptWinRunOpt*>(Window())) w->Fill();
  }
};
