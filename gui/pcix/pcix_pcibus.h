// vornx's PCI-X bus window: up to 135 MHz, speed and width read from the card while online, and
// the card's PCIXCAP and M66EN pins, which tell the system BIOS the bus modes the card claims.
#pragma once

#include <cstdint>

#include "gui/shell/pcibus_win.h"

class NDCBox;

// The choice of "CBoxPCIXCAP" for the pins the card reports; warning is null, or the message to
// show for a combination no choice stands for.
struct PinChoice {
  int choice;
  const char* warning;
};
PinChoice ChoiceOfPins(uint32_t m66en, uint32_t pcixcap);

class PcixWinPciBus : public PcibusWinPciBus {
 public:
  static int Open();

 private:
  PcixWinPciBus();
  void ShowExtras() override;
  void WriteExtras() override;

  NDCBox* pins_;
};
