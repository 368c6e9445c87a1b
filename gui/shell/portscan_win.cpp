/*
 * Scans the ports for cards and lets the user pick one from a list. The scan happens in the init
 * handler, and Open shows the window only if it found something. The list draws its cells on
 * demand from the scan's records, and list row n stands for record n - 1. The result is a pointer
 * into those records, not into the window, so it can be returned after Terminate.
 */
#include "gui/shell/portscan_win.h"

#include "gui/shell/appframe.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndnotify.h"

namespace {

// The empty first entry lets the column number, which starts at 1 for data, index the titles
// directly.
constexpr const char* kTitles[] = {"", "Port", "Testcard"};

}  // namespace

PortscanWinPortScan::PortscanWinPortScan(const vx_device_data* current)
    : NDWin("portscan", "WinPortScan", nullptr),
      list_(static_cast<NDLBox*>(GetNamedWgt("LBoxPortScan"))),
      current_(current) {
  SetWgtNfyHandler(this, NDNfy::Init, &PortscanWinPortScan::OnInit);
  SetWgtNfyHandler(GetNamedWgt("PButOK"), NDNfy::Pressed, &PortscanWinPortScan::OnOK);
  SetWgtNfyHandler(GetNamedWgt("PButCancel"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
  SetWgtNfyHandler(list_, NDNfy::CellClick, &PortscanWinPortScan::OnCellClick);
  SetWgtNfyHandler(list_, NDNfy::DrawCell, &PortscanWinPortScan::OnDrawCell);
}

const vx_device_data* PortscanWinPortScan::Open(const vx_device_data* current) {
  auto* w = new PortscanWinPortScan(current);
  AppFrame::PlaceWin(w);
  w->Init();
  const vx_device_data* chosen = nullptr;
  // Init has already run the scan and reported a failure, so without a card the modal loop is
  // skipped and null is returned.
  if (w->found_) {
    w->Show();
    chosen = static_cast<const vx_device_data*>(w->ModalProcess());
  }
  w->Terminate();
  return chosen;
}

void PortscanWinPortScan::OnInit(NDWgt*, NDEvent*) {
  AppFrame::SetCursorAll(true);
  const auto scan = TheFrame->Variant().portScan;
  // A program without a scan function, a failed scan and a scan without records all count as no
  // card found.
  found_ = scan && scan(&count_, &records_) && records_;
  if (!found_) {
    ShowMessage("No testcard found on any port", "OK");
    AppFrame::SetCursorAll(false);
    return;
  }
  AppFrame::SetCursorAll(false);
  list_->SetCounts(int(count_), 2);
  list_->SetTitleExt(22, 0);
  list_->SetColWidths(1, 1, 140);
  list_->SetColWidths(2, 1, 220);
  // A null current_ ends the loop at once and leaves no row preselected.
  for (uint32_t i = 0; current_ && i < count_; ++i)
    if (records_[i].port == current_->port && records_[i].portnum == current_->portnum) {
      list_->GoCell(int(i) + 1, 1);
      list_->SetCellSelected(true);
      break;
    }
  TheFrame->SetWinTitle(this, 0);
}

void PortscanWinPortScan::OnOK(NDWgt*, NDEvent*) {
  const std::vector<int> selected = SelectedDataRows(list_);
  // Anything but exactly one selected row gives null, the same result as Cancel.
  ModalReturn(selected.size() == 1 ? &records_[selected[0] - 1] : nullptr);
}

void PortscanWinPortScan::OnCellClick(NDWgt* w, NDEvent* ev) {
  // The list's own click handling comes first, because OnOK reads the selection.
  DefNfy(w, NDNfy::CellClick, ev);
  if (click_.Click(list_->QueryCurRow())) OnOK(w, ev);
}

void PortscanWinPortScan::OnDrawCell(NDWgt*, NDEvent*) {
  const int r = list_->QueryCurRow(), c = list_->QueryCurCol();
  if (r == 0 && (c == 1 || c == 2)) {
    list_->DrawCellDefault(kTitles[c]);
  } else if (r >= 1 && uint32_t(r) <= count_ && (c == 1 || c == 2)) {
    const vx_device_data& d = records_[r - 1];
    // A record may lack a model name; the cell is then drawn empty.
    list_->DrawCellDefault(c == 1 ? d.portname : (d.model ? d.model : ""));
  } else {
    list_->DrawCellDefault(list_->QueryCellText());
  }
}
