// vorn2's testcard configuration: PCI by BIOS number, RS232, parallel, Fast Host Interface or
// offline, with the classic card library's port numbers; besides the connection, which units of
// the board the program uses and whether the card sits in the host or in a remote system.
#pragma once

#include <cstdint>

#include "gui/shell/cardconf_win.h"

struct vx_device_data;

extern const CardConfigForm kClassicCardConfig;

class ClassicCardConfig : public CardconfWinCardConfig {
 public:
  // Port kinds as the classic card library numbers them.
  enum Kind { kRS232 = 0, kParallel = 1, kFHIF = 2, kPCI = 3, kOffline = 5 };

  ClassicCardConfig();

 protected:
  void Initialised() override;
  void PortRechecked() override;
  void Applied() override;

 private:
  // The unit boxes the chosen board offers are enabled (the others cleared); at the init they
  // show the frame's settings, afterwards every offered one is on.
  void RefreshOptions();
  // Outside offline mode a unit box snaps back, with a word why.
  void OptionPressed(NDWgt* box);
};

// The classic card library's scan of every port, in the PCI-X records the port scan window
// shows.
bool ClassicPortScan(uint32_t* count, vx_device_data** records);
