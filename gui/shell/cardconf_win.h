// The testcard configuration window: how the program reaches the card (the host's PCI bus by
// BIOS number, a serial, parallel or USB port, a Fast Host Interface card, or offline), with a
// check of the chosen port, the card type it holds, a ping and the port scan and PCI selection
// windows. OK writes the connection's host settings and the frame reconnects. The program's
// CardConfigForm gives its port kinds and texts, and its class the steps of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gui/shell/standard_menu.h"
#include "platform/ndtk/ndwin.h"

class NDButton;
class NDCBox;
class NDSTEd;

// A card on a port, as a ping or the connection names it.
struct PortCard {
  int kind = 0;
  uint32_t number = 0;
  std::string name;
};

// One port kind of the window: its number in the program's card library, its radio button and
// the port setting's text; a kind with a choice list names the list, the host setting of the
// number its entries stand for, and the entries: prefix and the numbers first ..
// first + count - 1, or the "cardconf" string list (numbers from first on).
struct CardPortKind {
  int kind;
  const char* radio;
  const char* port;
  const char* list = nullptr;
  const char* numberKey = nullptr;
  int first = 0;
  const char* prefix = nullptr;
  int count = 0;
  const char* stringList = nullptr;
};

struct CardConfigForm {
  // In the order the window tests its buttons.
  std::span<const CardPortKind> kinds;
  int pciKind = 3;
  int offlineKind = 5;
  // The kinds of the stored port setting's texts (ignoring case); any other text is otherKind.
  struct StoredPort {
    const char* port;
    int kind;
  };
  std::span<const StoredPort> storedPorts;
  int otherKind = 0;
  struct ToolTip {
    const char* widget;
    const char* text;
  };
  std::span<const ToolTip> toolTips;
  StandardMenu menu;
  // Whether the board list keeps each board's capability word.
  bool boardCapabilities = false;
  // The card library's quick ping of a port: true, with the card it found.
  bool (*quickPing)(int kind, uint32_t number, PortCard* found) = nullptr;
  // Creates the program's window.
  class CardconfWinCardConfig* (*make)() = nullptr;
};

class CardconfWinCardConfig : public NDWin {
 public:
  // Found-label states of "PanelHwDetails".
  enum Found { kConnected = 1, kFoundOnPort = 2, kUserSelected = 3, kNoCard = 4 };

  // Runs the program's window modally; 1 after OK (the settings written and the hardware reset),
  // else 0.
  static int Open();

  // The BIOS number of "FTEdBiosNr": four hexadecimal digits at most; nullopt for anything else.
  static std::optional<uint32_t> BiosNumber(const std::string& text);

 protected:
  explicit CardconfWinCardConfig(const CardConfigForm& form);

  // The program's steps: at the end of the init, after a port change has chosen the board, and
  // at OK after the shared settings are written.
  virtual void Initialised() {}
  virtual void PortRechecked() {}
  virtual void Applied() {}

  bool IsInitialised() const { return initialised_; }
  int SelectedKind() const;  // -1 when no button is selected
  NDButton* Radio(int kind) const;
  NDCBox* CardType() const { return cardType_; }
  // The capability word of the chosen board (0 without one).
  uint32_t ChosenBoardCapabilities() const;
  // Selects the kind's button when needed, then checks its port.
  void HandleRadio(int kind);

 private:
  const CardPortKind* KindRow(int kind) const;
  NDCBox* List(const CardPortKind& k) const;
  PortCard ProposedPort() const;
  uint32_t ReadPortNumbers(int kind);
  void CheckPort(int kind, uint32_t number);
  void RecheckPort();
  void SelectCardType();
  void SetFound(int found);
  bool NormalizePortNumber();
  void Apply();

  void OnInit(NDWgt*, NDEvent*);
  void OnBrowse(NDWgt*, NDEvent*);
  void OnScanPorts(NDWgt*, NDEvent*);
  void OnPing(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);

  const CardConfigForm& form_;
  NDSTEd* bios_;
  NDCBox *baud_, *cardType_;
  PortCard current_;
  std::string foundName_;
  int found_ = 0;
  std::vector<std::string> boards_;       // names, by card type id
  std::vector<std::string> boardLabels_;  // display names, by card type id
  std::vector<uint32_t> boardCapabilities_;
  bool initialised_ = false;
};
