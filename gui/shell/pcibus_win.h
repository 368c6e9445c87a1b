// The PCI bus window ("pcibus.WinPciBus"): shows the bus speed, width and geographic address.
// Where the card does not measure them, the user enters the speed and width that performance
// computation uses; OK stores them as card settings and resets the hardware state.
#pragma once

#include <optional>
#include <string>

#include "platform/ndtk/ndwin.h"

class NDButton;
class NDSTEd;

// "%3.0f" of the text read as a decimal number, when that lies from 1 to maxMHz; a text that is
// no number reads as 0.
std::optional<std::string> CheckBusSpeed(const std::string& text, double maxMHz);
std::string BusSpeedError(double maxMHz);

class PcibusWinPciBus : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int { kMenuAbout = 103 };
  // The shared window (up to 70 MHz; the card measures when meta flag 0 is set online). Runs it
  // modally; a non-zero result (settings written) resets the hardware state.
  static int Open();

 protected:
  PcibusWinPciBus(double maxMHz, bool measured);
  // Places, runs and terminates w; resets the hardware state after a non-zero result.
  static int Run(PcibusWinPciBus* w);
  // A program's extra settings: shown at init, written first on OK (online and offline).
  virtual void ShowExtras() {}
  virtual void WriteExtras() {}

 private:
  void OnInit(NDWgt*, NDEvent*);
  void ShowBusInfo();
  void OnOk(NDWgt*, NDEvent*);
  void WriteBusProps();

  const double maxMHz_;
  const bool measured_;
  NDSTEd* speed_;
  NDButton* bit32_;
  NDButton* bit64_;
  NDWgt* geo_;
  std::string savedSpeed_;
  bool saved64_ = false;
};
