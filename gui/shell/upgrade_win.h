// The firmware update port window ("upgrade.WinUpdate"): before a card's firmware is updated,
// the user names the port through which the update runs and its number, which is checked against
// the range of its kind. Unless the hidden features are on, only the first kind can be chosen.
#pragma once

#include <string>

#include "platform/ndtk/ndwin.h"

class NDSTEd;

// One kind of port: its radio button, the kind's text for the update command, the field's label,
// the base its number is read in (0: C prefixes), the numbers it takes (max -1: no upper limit)
// and the message for any other.
struct UpdatePort {
  const char* button;
  const char* kind;
  const char* label;
  int base;
  long min, max;
  const char* invalid;
};

// A program's port kinds, in the order the kind text is tested (RS232, parallel, FHIF, PCI); the
// kind selected at first, which alone can be chosen without the hidden features, with its number
// and field tool tip (may be null).
struct UpdatePorts {
  UpdatePort ports[4];
  int initial;
  long initialNumber;
  const char* initialHelp;
};

// The field's text as a port number in base; -1 when it holds no number, a negative one or one
// beyond an int.
long PortNumberOf(const std::string& text, int base);

class UpgradeWinUpdate : public NDWin {
 public:
  // The shared window (COM 1 to 4, numbers in hexadecimal).
  static const UpdatePorts& SharedPorts();
  // Runs the window on those port kinds; 1 after Update with the kind and number, 0 after Cancel.
  static int Run(const UpdatePorts& ports, std::string* kind, long* number);

  std::string PortName() const;
  long PortNumber() const;

 private:
  explicit UpgradeWinUpdate(const UpdatePorts& ports);
  void OnInit(NDWgt*, NDEvent*);
  void ShowPortLabel();
  void OnUpdate(NDWgt*, NDEvent*);
  // The PCI card selection, starting at the typed BIOS number; the chosen slot's number.
  void OnBrowse(NDWgt*, NDEvent*);
  // The selected kind; the first when none is.
  const UpdatePort& Selected() const;

  const UpdatePorts& ports_;
  NDSTEd* number_;
};
