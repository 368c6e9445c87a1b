/*
 * Lists the PCI devices that the card reports and returns the slot of the chosen one. The init
 * handler sends the search command, PciRowsOf splits the answer into rows and adds names from the
 * PCI ID list, and the draw handler shows these rows on demand. OK, or a click that click_
 * accepts, ends the modal loop with the slot text, while Cancel gives null.
 */
#include "gui/shell/portsel_win.h"

#include <strings.h>

#include <cstdlib>

#include "gui/shell/appframe.h"
#include "gui/shell/pci_names.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace {

constexpr const char* kTitles[] = {"", "Slot", "Vendor Id", "Device Id"};

unsigned Hex(const std::string& text) { return unsigned(std::strtoul(text.c_str(), nullptr, 16)); }

// Keeps the identifier as the card wrote it and adds the name in parentheses when there is one.
std::string Named(const std::string& id, const char* name) {
  return name ? id + " (" + name + ")" : id;
}

}  // namespace

// The answer is a flat comma list of slot, vendor and device. Empty fields are dropped before
// grouping, so a doubled or trailing comma does not shift the columns.
std::vector<PciRow> PciRowsOf(const std::string& answer) {
  std::vector<std::string> fields;
  for (size_t pos = 0; pos < answer.size();) {
    const size_t comma = answer.find(',', pos);
    const size_t end = comma == std::string::npos ? answer.size() : comma;
    if (end > pos) fields.push_back(answer.substr(pos, end - pos));
    pos = end + 1;
  }
  std::vector<PciRow> rows;
  // Takes complete groups of three only: seven fields give rows from fields 0 to 2 and 3 to 5, and
  // the last field is ignored.
  for (size_t i = 0; i + 2 < fields.size(); i += 3) {
    // The vendor number is kept because a device identifier has a name only in combination with
    // its vendor.
    const unsigned vendor = Hex(fields[i + 1]);
    rows.push_back({fields[i], Named(fields[i + 1], PciVendorName(vendor)),
                    Named(fields[i + 2], PciDeviceName(vendor, Hex(fields[i + 2])))});
  }
  return rows;
}

// Copies the initial slot text and remembers separately whether one was given, so that null and an
// empty text stay distinct.
PortselWinPortSel::PortselWinPortSel(const char* initial)
    : NDWin("portsel", "WinPortSel", nullptr),
      list_(static_cast<NDLBox*>(GetNamedWgt("LBoxPortSel"))),
      initial_(initial ? initial : ""),
      hasInitial_(initial != nullptr) {
  SetWgtNfyHandler(this, NDNfy::Init, &PortselWinPortSel::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, &PortselWinPortSel::OnMenu);
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, &PortselWinPortSel::OnOK);
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(list_, NDNfy::CellClick, &PortselWinPortSel::OnCellClick);
  SetWgtNfyHandler(list_, NDNfy::DrawCell, &PortselWinPortSel::OnDrawCell);
}

// The returned text stays valid until a later OK replaces it; see OnOK.
const char* PortselWinPortSel::Open(const char* initial) {
  auto* w = new PortselWinPortSel(initial);
  AppFrame::PlaceWin(w);
  w->Show();
  const char* chosen = static_cast<const char*>(w->ModalProcess());
  w->Terminate();
  return chosen;
}

void PortselWinPortSel::OnInit(NDWgt*, NDEvent*) {
  TheFrame->SendCommand("pci_search_list()", 1);
  // After an error the message is shown and rows_ stays empty, so the window opens with an empty
  // list and OK returns null.
  if (CmdError)
    TheFrame->ShowInfo(CmdError);
  else if (CmdAnswer)
    rows_ = PciRowsOf(CmdAnswer);
  list_->SetCounts(int(rows_.size()), 3);
  list_->SetTitleExt(22, 0);
  list_->SetColWidths(1, 1, 90);
  list_->SetColWidths(2, 1, 170);
  list_->SetColWidths(3, 1, 236);
  for (size_t r = 0; hasInitial_ && r < rows_.size(); ++r)
    if (strcasecmp(rows_[r].slot.c_str(), initial_.c_str()) == 0) {
      list_->GoCell(int(r) + 1, 1);
      list_->SetCellSelected(true);
      break;
    }
  TheFrame->SetWinTitle(this, 0);
}

void PortselWinPortSel::OnOK(NDWgt*, NDEvent*) {
  // Static, because the caller reads the text after Terminate, when the window's rows can no
  // longer be relied on.
  static std::string chosen;
  const std::vector<int> selected = SelectedDataRows(list_);
  if (rows_.empty() || selected.size() != 1) {
    ModalReturn(nullptr);
    return;
  }
  // List rows count from 1 below the title row, so row 1 is rows_[0].
  chosen = rows_[size_t(selected[0]) - 1].slot;
  // ModalReturn takes a plain void pointer; Open restores the const when it casts the result back.
  ModalReturn(const_cast<char*>(chosen.c_str()));
}

void PortselWinPortSel::OnCellClick(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::CellClick, ev);
  if (click_.Click(list_->QueryCurRow())) OnOK(w, ev);
}

void PortselWinPortSel::OnDrawCell(NDWgt*, NDEvent*) {
  const int r = list_->QueryCurRow(), c = list_->QueryCurCol();
  if (r == 0 && c >= 1 && c <= 3) {
    list_->DrawCellDefault(kTitles[c]);
  } else if (r >= 1 && size_t(r) <= rows_.size() && c >= 1 && c <= 3) {
    const PciRow& row = rows_[size_t(r) - 1];
    // The column order here must match kTitles and the widths set in OnInit.
    list_->DrawCellDefault(c == 1 ? row.slot : c == 2 ? row.vendor : row.device);
  } else {
    list_->DrawCellDefault(list_->QueryCellText());
  }
}

void PortselWinPortSel::OnMenu(NDWgt*, NDEvent*) {
  if (QueryMBar()->ChosenGetId() == kMenuAbout) TheFrame->PopUp(WinKind::About);
}
