/*
 * Lets the user move items between two lists and gives the new choice back only after OK. Run
 * builds the dialog, blocks in its modal loop and copies the result out before the window goes.
 * The two vectors are the data and the list boxes hold no text: they ask for it cell by cell, and
 * Move changes the vectors and then sizes both boxes anew through Fill. Clicks and highlights
 * decide which move button works.
 */
#include "gui/widgets/dualchooser.h"

#include <QFrame>
#include <QStyle>
#include <algorithm>

#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

McdlgMcDlgWin::McdlgMcDlgWin(const std::vector<std::string>& all,
                             const std::vector<std::string>& chosen)
    : NDWin("mcdlg", "McDlgWin", nullptr), chosen_(chosen) {
  // Keeps the order of the full list. An item that occurs in chosen is left out here, so it shows
  // on one side only.
  for (const std::string& item : all)
    if (std::find(chosen.begin(), chosen.end(), item) == chosen.end()) available_.push_back(item);
  available_box_ = static_cast<NDLBox*>(GetNamedWgt("LBAvailable"));
  chosen_box_ = static_cast<NDLBox*>(GetNamedWgt("LBSelected"));
  right_ = static_cast<NDButton*>(GetNamedWgt("IBRight"));
  left_ = static_cast<NDButton*>(GetNamedWgt("IBLeft"));
  rightDis_ = static_cast<NDButton*>(GetNamedWgt("IBRightDis"));
  leftDis_ = static_cast<NDButton*>(GetNamedWgt("IBLeftDis"));
  ok_ = static_cast<NDButton*>(GetNamedWgt("PBOK"));
  // The handlers hold references to the vectors passed in, so those must be the dialog's own
  // members, which live as long as the handlers and show later moves. Rows count from 1, so row 1
  // takes items[0]; a filler row beyond the items gets no text.
  auto text = [](NDLBox* box, const std::vector<std::string>& items) {
    return [box, &items](NDWgt*, NDEvent* ev) {
      const int row = box->QueryCurRow();
      if (row >= 1 && size_t(row) <= items.size()) ev->SetReplyText(items[size_t(row - 1)]);
    };
  };
  SetWgtNfyHandler(available_box_, NDNfy::CellString, text(available_box_, available_));
  SetWgtNfyHandler(chosen_box_, NDNfy::CellString, text(chosen_box_, chosen_));
  SetWgtNfyHandler(right_, NDNfy::Pressed, &McdlgMcDlgWin::MoveRight);
  SetWgtNfyHandler(left_, NDNfy::Pressed, &McdlgMcDlgWin::MoveLeft);
  SetWgtNfyHandler(ok_, NDNfy::Pressed, &McdlgMcDlgWin::Ok);
  SetWgtNfyHandler(GetNamedWgt("PBCancel"), NDNfy::Pressed, &McdlgMcDlgWin::Cancel);
  SetWgtNfyHandler(this, NDNfy::Init, &McdlgMcDlgWin::Init);
  SetWgtNfyHandler(chosen_box_, NDNfy::CellClick, [this](NDWgt*, NDEvent* ev) {
    OnClick(chosen_box_, available_box_, false, ev);
  });
  SetWgtNfyHandler(available_box_, NDNfy::CellClick,
                   [this](NDWgt*, NDEvent* ev) { OnClick(available_box_, chosen_box_, true, ev); });
  SetWgtNfyHandler(available_box_, NDNfy::CellHighlight, [this](NDWgt*, NDEvent* ev) {
    OnHighlight(available_box_, available_, true, ev);
  });
  SetWgtNfyHandler(chosen_box_, NDNfy::CellHighlight,
                   [this](NDWgt*, NDEvent* ev) { OnHighlight(chosen_box_, chosen_, false, ev); });
}

bool McdlgMcDlgWin::Run(NDColor background, const std::vector<std::string>& all,
                        std::vector<std::string>& chosen) {
  auto* dlg = new McdlgMcDlgWin(all, chosen);  // Terminate deletes it
  dlg->SetBackground(background);
  dlg->ModalProcess();
  // The result is read before Terminate, as dlg is not valid afterwards.
  const bool ok = dlg->accepted_;
  if (ok) chosen = dlg->chosen_;
  dlg->Terminate();
  return ok;
}

// One row per item from the top; the rows below stay empty.
void McdlgMcDlgWin::Fill(NDLBox* box, const std::vector<std::string>& items) {
  // From the widget's box: the viewport may not be laid out yet.
  const int frame = 2 * static_cast<QFrame*>(box->QtWidget())->frameWidth();
  const NDBox b = box->QueryBox();
  // Whole rows that fit, with a row height of at least 1 to avoid dividing by zero. With a box 104
  // high, a frame of 4 and rows of 20, five fit: three items still give five rows and no bar,
  // while eight give eight rows and a column narrower by the scroll bar.
  const int fit = (b.h - frame) / std::max(1, box->QueryRowHeight(1));
  const int rows = std::max(int(items.size()), fit);
  const int bar =
      rows > fit ? box->QtWidget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  box->SetCounts(rows, 1);
  box->SetColWidths(1, 1, b.w - frame - bar);
  box->UnselectAll();
}

void McdlgMcDlgWin::Init(NDWgt*, NDEvent*) {
  for (NDLBox* box : {available_box_, chosen_box_}) {
    box->SetTitleExt(0, 0);
    box->SetHVFlags(NDSArea::VBar);
  }
  Fill(available_box_, available_);
  Fill(chosen_box_, chosen_);
  rightDis_->SetVisible(false);
  rightDis_->SetEnabled(false);
  leftDis_->SetEnabled(false);
  right_->SetEnabled(true);
  left_->SetEnabled(false);
}

// The working button and its Dis twin take turns being visible. The twin is disabled in Init and
// only its visibility changes here.
void McdlgMcDlgWin::EnableRight(bool on) {
  right_->SetVisible(on);
  right_->SetEnabled(on);
  rightDis_->SetVisible(!on);
}

void McdlgMcDlgWin::EnableLeft(bool on) {
  left_->SetVisible(on);
  left_->SetEnabled(on);
  leftDis_->SetVisible(!on);
}

// The move button of the clicked side goes on, the other off; a click on an empty row takes
// the clicked side's off again (its highlight).
void McdlgMcDlgWin::OnClick(NDLBox* clicked, NDLBox* other, bool right, NDEvent* ev) {
  // Only one list keeps a selection, so it is clear which item a move button takes.
  other->UnselectAll();
  EnableRight(right);
  EnableLeft(!right);
  // Comes last, because the highlight it brings about can reach OnHighlight, which must be able to
  // override the button state set above.
  DefNfy(clicked, NDNfy::CellClick, ev);
}

void McdlgMcDlgWin::OnHighlight(NDLBox* box, const std::vector<std::string>& items, bool right,
                                NDEvent* ev) {
  if (box->QueryCurRow() >= 1 && size_t(box->QueryCurRow()) <= items.size()) {
    DefNfy(box, NDNfy::CellHighlight, ev);
    return;
  }
  box->UnselectAll();
  if (right)
    EnableRight(false);
  else
    EnableLeft(false);
}

bool McdlgMcDlgWin::Move(NDLBox* from, std::vector<std::string>& fromItems, NDLBox* to,
                         std::vector<std::string>& toItems) {
  // Read before Fill, which resizes the list and drops the selection.
  const int row = from->QueryCurRow();
  if (row >= 1 && size_t(row) <= fromItems.size()) {
    // The text is copied across before erase removes it. An item put at the front becomes row 1 of
    // the other list.
    toItems.insert(toItems.begin(), fromItems[size_t(row - 1)]);
    fromItems.erase(fromItems.begin() + (row - 1));
  }
  Fill(from, fromItems);
  Fill(to, toItems);
  if (fromItems.empty()) return false;
  // The selection stays at the same row, which now holds the next item, so repeated presses move
  // one item after another. After taking row 3 of 3, min(3, 2) selects row 2.
  from->GoCell(std::min(row, int(fromItems.size())), 1);
  from->SetCellSelected(true);
  return true;
}

void McdlgMcDlgWin::MoveRight(NDWgt*, NDEvent*) {
  // Both directions are off during the move, and this one comes back only if its list still has
  // items.
  EnableRight(false);
  left_->SetEnabled(false);
  if (Move(available_box_, available_, chosen_box_, chosen_)) EnableRight(true);
  ok_->SetEnabled(true);
}

void McdlgMcDlgWin::MoveLeft(NDWgt*, NDEvent*) {
  EnableRight(false);
  EnableLeft(false);
  if (Move(chosen_box_, chosen_, available_box_, available_)) EnableLeft(true);
  // Taking out the last chosen item turns OK off; MoveRight turns it on again.
  if (chosen_.empty()) ok_->SetEnabled(false);
}

void McdlgMcDlgWin::Ok(NDWgt*, NDEvent*) {
  // Run reads accepted_ for the outcome, not the value given to ModalReturn, so it is set before
  // the modal loop ends.
  accepted_ = true;
  ModalReturn(this);
}

void McdlgMcDlgWin::Cancel(NDWgt*, NDEvent*) {
  accepted_ = false;
  ModalReturn(nullptr);
}
