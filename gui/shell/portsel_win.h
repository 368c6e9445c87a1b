// The PCI card selection window: the PCI devices the card session finds, with their vendor and
// device names; the chosen row's slot text is the card's BIOS number.
#pragma once

#include <string>
#include <vector>

#include "gui/shell/list_choice.h"
#include "platform/ndtk/ndwin.h"

class NDLBox;

struct PciRow {
  std::string slot, vendor, device;
};
// The rows of a "pci_search_list()" answer: three fields a device, commas between fields (a
// run of commas is one); an incomplete last row is left out.
std::vector<PciRow> PciRowsOf(const std::string& answer);

class PortselWinPortSel : public NDWin {
 public:
  // The ids of the layout's menu entries.
  enum Menu : int { kMenuAbout = 103 };
  // The chosen slot text, valid until the next choice; null when cancelled. initial (may be
  // null) preselects the row of that slot text, ignoring case.
  static const char* Open(const char* initial);

 private:
  explicit PortselWinPortSel(const char* initial);
  void OnInit(NDWgt*, NDEvent*);
  void OnOK(NDWgt*, NDEvent*);
  void OnCellClick(NDWgt*, NDEvent*);
  void OnDrawCell(NDWgt*, NDEvent*);
  void OnMenu(NDWgt*, NDEvent*);

  NDLBox* list_;
  std::string initial_;
  bool hasInitial_;
  std::vector<PciRow> rows_;
  ListDoubleClick click_;
};
