// vornx's testcard configuration: PCI-X by BIOS number, RS232, USB (in the parallel port's
// widgets), Fast Host Interface or offline, with the PCI-X card library's port numbers.
#pragma once

#include "gui/shell/cardconf_win.h"

// The form the variant names.
extern const CardConfigForm kPcixCardConfig;

class PcixCardConfig : public CardconfWinCardConfig {
 public:
  // Port kinds as the card library numbers them.
  enum Kind { kRS232 = 0, kParallel = 1, kFHIF = 2, kPCI = 3, kUSB = 5, kOffline = 6 };

  PcixCardConfig() : CardconfWinCardConfig(kPcixCardConfig) {}

 protected:
  // Windows NT has no USB ports unless the hidden features are on.
  void Initialised() override;
};
