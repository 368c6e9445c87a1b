// vornx's testcard configuration window: how the program reaches the card (PCI-X by BIOS
// number, RS232, USB, Fast Host Interface or offline), with a check of the chosen port, the
// card type it holds, a ping and the port scan and PCI selection windows. OK writes the
// connection's host settings and the frame reconnects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ndtk/ndwin.h"

class NDButton;
class NDCBox;
class NDSTEd;

class CardconfWinCardConfig : public NDWin {
 public:
  // Port kinds as the card library numbers them.
  enum Kind { kRS232 = 0, kParallel = 1, kFHIF = 2, kPCI = 3, kUSB = 5, kOffline = 6 };
  // Found-label states of "PanelHwDetails".
  enum Found { kConnected = 1, kFoundOnPort = 2, kUserSelected = 3, kNoCard = 4 };

  // Runs the window modally; 1 after OK (the settings written and the hardware reset), else 0.
  static int Open();

  // The BIOS number of "FTEdBiosNr": four hexadecimal digits at most; nullopt for anything else.
  static std::optional<uint32_t> BiosNumber(const std::string& text);

 private:
  struct Port {
    int kind = kRS232;
    uint32_t number = 0;
    std::string name;
  };

  CardconfWinCardConfig();
  NDButton* Radio(int kind) const;
  int SelectedKind() const;  // -1 when no button is selected
  Port ProposedPort() const;
  uint32_t ReadPortNumbers(int kind);
  void CheckPort(int kind, uint32_t number);
  void RecheckPort();
  void SelectCardType();
  void SetFound(int found);
  void HandleRadio(int kind);  // selects the button when needed, then checks its port
  bool NormalizePortNumber();
  void Apply();

  void OnInit(NDWgt*, NDEvent*);
  void OnBrowse(NDWgt*, NDEvent*);
  void OnScanPorts(NDWgt*, NDEvent*);
  void OnPing(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);

  NDSTEd* bios_;
  NDCBox *com_, *baud_, *usb_, *fhif_, *cardType_;
  Port current_;
  std::string foundName_;
  int found_ = 0;
  std::vector<std::string> boards_;       // names, by card type id
  std::vector<std::string> boardLabels_;  // display names, by card type id
  bool initialised_ = false;
};
