/*
 * Edits copies of the display's signal order and formats, and writes them back only in Ok. OnInit
 * splits the signal numbers into available_ and displayed_; Right, Left and Move rearrange these
 * vectors and call Fill to refresh the boxes, which fetch their cell texts from the vectors on
 * demand. Cancel just ends the modal run.
 */
#include "gui/windows/arrsig_win.h"

#include <algorithm>

#include "gui/shell/appframe.h"
#include "gui/widgets/wave_display.h"
#include "gui/windows/run_modal.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kDecimal = "Decimal";
// Ids of the combo box entries, not format values: decimal is id 0 here but format 1 in the
// display, and ShowFormat maps between them.
constexpr int kDecimalId = 0, kHexId = 1;
// Formats of the display's signals: none (0 and 3), decimal, hexadecimal.
constexpr int kFormatDecimal = 1, kFormatHex = 2;

}  // namespace

void* Arr_sigArrangeSigWin::Run(waveform_display* display, int aboutItem) {
  return RunModal(new Arr_sigArrangeSigWin(display, aboutItem));
}

Arr_sigArrangeSigWin::Arr_sigArrangeSigWin(waveform_display* display, int aboutItem)
    : NDWin("arr_sig", "ArrangeSigWin", nullptr),
      display_(display),
      aboutItem_(aboutItem),
      availBox_(static_cast<NDLBox*>(GetNamedWgt("AvailSigLBox"))),
      displayBox_(static_cast<NDLBox*>(GetNamedWgt("DisplaySigLBox"))),
      format_(static_cast<NDCBox*>(GetNamedWgt("FormatCBox"))) {
  for (const char* name : {"Panel", "AvailSigTArea", "DisplaySigTArea"}) GetNamedWgt(name);
  SetWgtNfyHandler(this, NDNfy::Init, &Arr_sigArrangeSigWin::OnInit);
  SetWgtNfyHandler(this, NDNfy::MenuChoice, [this](NDWgt*, NDEvent*) {
    if (QueryMBar()->ChosenGetId() == aboutItem_) TheFrame->PopUp(WinKind::About);
  });
  for (NDLBox* box : {availBox_, displayBox_}) {
    // The handler captures a pointer to the member vector, so a cell's text follows the list as it
    // stands when the box asks.
    const std::vector<int>* list = box == availBox_ ? &available_ : &displayed_;
    SetWgtNfyHandler(box, NDNfy::CellString, [this, box, list](NDWgt*, NDEvent* ev) {
      const int r = box->QueryCurRow();
      if (r >= 1 && r <= int(list->size()))
        ev->SetReplyText(display_->get_sig_name((*list)[r - 1]));
    });
  }
  SetWgtNfyHandler(displayBox_, NDNfy::CellHighlight, [this](NDWgt* w, NDEvent* ev) {
    DefNfy(w, NDNfy::CellHighlight, ev);
    ShowFormat();
  });
  SetWgtNfyHandler(GetNamedWgt("RArrowIBut"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Right(); });
  SetWgtNfyHandler(GetNamedWgt("LArrowIBut"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) { Left(); });
  SetWgtNfyHandler(GetNamedWgt("UArrowIBut"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Move(-1); });
  SetWgtNfyHandler(GetNamedWgt("DArrowIBut"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { Move(1); });
  SetWgtNfyHandler(format_, NDNfy::Choice, [this](NDWgt*, NDEvent*) {
    // formats_ goes by signal number, not by row, so a format stays with its signal when rows
    // move: signal 5 in row 2 changes formats_[4].
    if (const int s = Selected(displayBox_, displayed_))
      formats_[size_t(displayed_[s - 1] - 1)] =
          format_->QueryText() == kDecimal ? kFormatDecimal : kFormatHex;
  });
  SetWgtNfyHandler(GetNamedWgt("OKPBut"), NDNfy::Pressed, [this](NDWgt*, NDEvent*) { Ok(); });
  SetWgtNfyHandler(GetNamedWgt("CancelPBut"), NDNfy::Pressed,
                   [this](NDWgt*, NDEvent*) { ModalReturn(nullptr); });
}

void Arr_sigArrangeSigWin::OnInit(NDWgt* w, NDEvent* ev) {
  DefNfy(w, NDNfy::Init, ev);
  format_->ClearElements();
  format_->AddElement(kDecimal, kDecimalId);
  format_->AddElement("Hexadecimal", kHexId);
  const int n = display_->sig_count();
  if (n > 0) {
    const std::vector<int16_t>& shown = display_->visible_list();
    for (int i = 1; i <= n; ++i) {
      // Going through the numbers upwards leaves available_ sorted, which Left relies on for its
      // binary search.
      if (std::find(shown.begin(), shown.end(), i) == shown.end()) available_.push_back(i);
      formats_.push_back(display_->get_sig_format(i));
    }
    displayed_.assign(shown.begin(), shown.end());
  }
  Fill(availBox_, available_, 0);
  Fill(displayBox_, displayed_, 0);
  format_->SetEnabled(false);
  TheFrame->SetWinTitle(this, 0);
}

void Arr_sigArrangeSigWin::Fill(NDLBox* box, const std::vector<int>& list, int selected) {
  box->SetCounts(int(list.size()), 1);
  box->SetTitleExt(0, 0);
  box->SetHVFlags(NDSArea::VBar);
  // A box 200 wide gets a column of 176; below a width of 64 the column stays at 40.
  box->SetColWidths(1, 1, std::max(box->QueryBox().w - 24, 40));
  box->UnselectAll();
  if (selected >= 1 && selected <= int(list.size())) {
    box->GoCell(selected, 1);
    box->SetCellSelected(true);
  }
  box->Invalidate();
}

// The current row need not be selected. IsCellSelected takes no row, so GoCell first puts the box
// on the cell in question.
int Arr_sigArrangeSigWin::Selected(NDLBox* box, const std::vector<int>& list) const {
  const int r = box->QueryCurRow();
  if (r < 1 || r > int(list.size())) return 0;
  box->GoCell(r, 1);
  return box->IsCellSelected() ? r : 0;
}

// Without a selection f is 0, which disables the combo box just as formats 0 and 3 do; its current
// entry then stays as it was.
void Arr_sigArrangeSigWin::ShowFormat() {
  const int s = Selected(displayBox_, displayed_);
  const int f = s ? formats_[size_t(displayed_[s - 1] - 1)] : 0;
  format_->SetEnabled(f == kFormatDecimal || f == kFormatHex);
  if (f == kFormatDecimal) format_->SetCurrentId(kDecimalId);
  if (f == kFormatHex) format_->SetCurrentId(kHexId);
}

void Arr_sigArrangeSigWin::Right() {
  const int row = Selected(availBox_, available_);
  if (!row) return;
  const int target = Selected(displayBox_, displayed_);
  // The signal goes in front of the selected displayed row, or to the end when none is selected.
  // With row 2 selected, at is 1 and the new signal becomes row 2.
  const size_t at = target ? size_t(target - 1) : displayed_.size();
  displayed_.insert(displayed_.begin() + long(at), available_[size_t(row - 1)]);
  available_.erase(available_.begin() + row - 1);
  Fill(displayBox_, displayed_, int(at) + 1);
  format_->SetEnabled(false);
  // Keeping the row number selects the signal that moved up, so repeated presses work down the
  // list. Taking row 3 of 3 selects row 2; an emptied list gives 0, no selection.
  Fill(availBox_, available_, std::min(int(available_.size()), row));
}

void Arr_sigArrangeSigWin::Left() {
  const int row = Selected(displayBox_, displayed_);
  if (!row) return;
  const int signal = displayed_[size_t(row - 1)];
  // Sorted insertion: returning signal 4 to 2, 3, 7 puts it before 7.
  available_.insert(std::upper_bound(available_.begin(), available_.end(), signal), signal);
  displayed_.erase(displayed_.begin() + row - 1);
  Fill(availBox_, available_, 0);
  format_->SetEnabled(false);
  Fill(displayBox_, displayed_, std::min(int(displayed_.size()), row));
}

// Swaps the selected signal with its neighbour, -1 for up and 1 for down, and does nothing past
// either end. Fill selects the new row, so the next press moves the same signal on.
void Arr_sigArrangeSigWin::Move(int by) {
  const int row = Selected(displayBox_, displayed_);
  const int to = row + by;
  if (!row || to < 1 || to > int(displayed_.size())) return;
  std::swap(displayed_[size_t(row - 1)], displayed_[size_t(to - 1)]);
  Fill(displayBox_, displayed_, to);
}

void Arr_sigArrangeSigWin::Ok() {
  // Formats are written for every signal, including those left in available_; index 0 belongs to
  // signal 1.
  for (size_t i = 0; i < formats_.size(); ++i) display_->set_sig_format(int(i) + 1, formats_[i]);
  const std::vector<int16_t> list(displayed_.begin(), displayed_.end());
  display_->set_viz_signals(list.data(), int16_t(list.size()));
  ModalReturn(nullptr);
}
