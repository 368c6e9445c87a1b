// The setup overview window: the test set-up drawn as host, testcard with its units and the
// PCI bus, joined by arrows that follow the port kind and the units present. Its buttons open
// the connection, unit overview and bus windows. vorn2's menus open it; vornx's only its handle.
#pragma once

#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class SetupWinSetup : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int { kMenuClose = 101, kMenuCardConfig = 111, kMenuMode = 112, kMenuAbout = 121 };
  SetupWinSetup();
  // Arrows, buttons and labels from the port, the units present and the card's bus.
  void Fill();

 private:
  void OnMenu(NDWgt*, NDEvent*);
};

// Registers the arrow class before the first window is built; refreshed by the frame after the
// settings changed.
class WinSetupHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  void Refresh() override;

 protected:
  NDWin* Open() override;
};
