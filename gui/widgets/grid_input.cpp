// The grid's keyboard and mouse: moving the cursor, dragging a selection (scrolling at the
// edges) and dragging title cells to resize rows and columns.
#include <QAbstractScrollArea>
#include <algorithm>

#include "gui/widgets/grid.h"
#include "gui/widgets/gridcell.h"
#include "gui/widgets/gridscroll.h"
#include "gui/widgets/gridselection.h"
#include "gui/widgets/gridsizemap.h"
#include "gui/widgets/gridsource.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndwidgets.h"

namespace {
constexpr int kMinLineSize = 4;  // a dragged row or column keeps this many pixels
}

void Grid::OnKey(NDWgt*, NDEvent* ev) { HandleKey(ev); }

// 1 when the key moved or activated the cursor; 0 leaves the key to the widget's own
// handling (the line editor's caret, for instance).
int Grid::HandleKey(NDEvent* ev) {
  const int code = ev->KbUserGetKey();
  if (code == NDKey::CtrlPageUp || code == NDKey::CtrlPageDown) {
    ev->MarkHandled();
    return 0;
  }
  const bool back =
      (ev->KbUserGetModifiers() & NDKey::ShiftBit) || code == NDKey::Up || code == NDKey::Left;
  switch (code) {
    case NDKey::Break:
      FinishEdit(true);
      return 1;
    case NDKey::Enter:
      if (box_->IsEditing()) {
        ev->MarkHandled();
        CommitOnReturn();
        return 1;
      }
      break;
    case NDKey::Home:
    case NDKey::CtrlHome:
      GoCell(1, 1, true);
      break;
    case NDKey::Up:
    case NDKey::Down:
      EndEdit();
      StepRow(back);
      break;
    case NDKey::Left:
    case NDKey::Right:
      // Once the user has placed the caret, the arrows move it.
      if (box_->IsEditing() && editor_->QuerySelectionLength() <
                                   int(QString::fromStdString(editor_->QueryText()).size()))
        return 0;
      EndEdit();
      StepCol(back);
      break;
    case NDKey::Tab:
      EndEdit();
      StepCol(back);
      break;
    case NDKey::PageDown:
      GoCell(vbar_->Pos() + page_->VisibleRows(), QueryCurCol(), true);
      break;
    case NDKey::PageUp:
      GoCell(vbar_->Pos() - page_->VisibleRows() + 2, QueryCurCol(), true);
      break;
    case NDKey::End:
      GoCell(rows_, cols_, false);
      break;
    default:
      return 0;
  }
  ev->MarkHandled();
  ActivateCell();
  return 1;
}

// One row up or down: the cursor moves inside the page, the page moves at its edge.
void Grid::StepRow(bool back) {
  const int lr = box_->QueryCurRow(), lc = box_->QueryCurCol();
  if (back) {
    if (lr > page_->FirstRow())
      box_->GoCell(lr - 1, lc);
    else if (vbar_->Back())
      Repaint();
  } else if (lr < page_->LastFullRow()) {
    box_->GoCell(lr + 1, lc);
  } else if (vbar_->Forward()) {
    Repaint();
  }
}

void Grid::StepCol(bool back) {
  const int lr = box_->QueryCurRow(), lc = box_->QueryCurCol();
  if (back) {
    if (lc > page_->FirstCol())
      box_->GoCell(lr, lc - 1);
    else if (hbar_->Back())
      Repaint();
  } else if (lc < page_->LastFullCol()) {
    box_->GoCell(lr, lc + 1);
  } else if (hbar_->Forward()) {
    Repaint();
  }
}

void Grid::OnMouseDown(NDEvent* ev) {
  if (ev->MouseUserGetButton() != 1) return;
  const int x = ev->MouseX(), y = ev->MouseY();
  int lr = -1, lc = -1;
  const bool onCell = box_->LocateCell(x, y, lr, lc);
  if (box_->IsEditing()) EndEdit();
  if (onCell && IsResizeZone(x, y, lr, lc)) {
    ev->MarkHandled();
    DragTitle(x, y, lr, lc);
    return;
  }
  GridCell* cell = nullptr;
  if (onCell) {
    const int keepRow = box_->QueryCurRow(), keepCol = box_->QueryCurCol();
    box_->GoCell(lr, lc);
    cell = CurCell();
    box_->GoCell(keepRow, keepCol);
  }
  // Otherwise the list box's own click runs: it ends the edit and activates the cell.
  if (!selectionEnabled_ || !cell) return;
  ClearSelection();
  const int tr = page_->TableRow(lr), tc = page_->TableCol(lc);
  cell->Load(tr, tc);
  ev->MarkHandled();
  if (!cell->HasOwnEditor()) {
    if (!selection_->StartAt(tr, tc)) selection_->Start(tr, tc, true);
    int ux = x, uy = y, ur = -1, uc = -1;
    TrackSelection(lr, lc, ux, uy);
    const bool sameCell =
        box_->LocateCell(ux, uy, ur, uc) && page_->TableRow(ur) == tr && page_->TableCol(uc) == tc;
    if (!sameCell || selection_->CellCount() > 1) {
      box_->Invalidate();
      source_->SelectionChanged(selection_->FirstRow(), selection_->LastRow());
      return;
    }
    ClearSelection();
    if (page_->PartialRow(lr) || page_->PartialCol(lc)) {
      ScrollToPartialCell(lr, lc);
      return;
    }
  }
  EndEdit();
  box_->GoCell(lr, lc);
  ActivateCell();
}

// Follows the mouse until the button goes up: over a cell the selection spans to it, beyond
// an edge of the list box the page scrolls one line per move and the selection follows. x and
// y end where the button went up.
void Grid::TrackSelection(int listRow, int listCol, int& x, int& y) {
  const QWidget* view = static_cast<QAbstractScrollArea*>(box_->QtWidget())->viewport();
  const int vw = view->width(), vh = view->height();
  int lastRow = listRow, lastCol = listCol;
  while (box_->MouseTrackDown(x, y)) {
    tracking_ = true;
    if (y < 0 || y >= vh) {
      const bool forward = y >= vh;
      if (forward ? vbar_->Forward() : vbar_->Back()) selection_->ScrolledRows(forward);
      Repaint();
    } else if (x < 0 || x >= vw) {
      const bool forward = x >= vw;
      if (forward ? hbar_->Forward() : hbar_->Back()) selection_->ScrolledColumns(forward);
      Repaint();
    } else {
      int r = -1, c = -1;
      if (box_->LocateCell(x, y, r, c) && (r != lastRow || c != lastCol)) {
        lastRow = r;
        lastCol = c;
        selection_->ExtendTo(page_->TableRow(r), page_->TableCol(c));
        Repaint();
      }
    }
    tracking_ = false;
  }
}

void Grid::ScrollToPartialCell(int listRow, int listCol) {
  const int tr = page_->TableRow(listRow), tc = page_->TableCol(listCol);
  if (page_->PartialRow(listRow)) vbar_->Forward();
  if (page_->PartialCol(listCol)) hbar_->Forward();
  Repaint();
  const int lr = page_->ListRow(tr), lc = page_->ListCol(tc);
  if (lr >= 0 && lc >= 0) box_->GoCell(lr, lc);
  ActivateCell();
}

// The lower edge of a row title or the right edge of a column title.
bool Grid::IsResizeZone(int x, int y, int listRow, int listCol) const {
  if (!resizeSlack_) return false;
  const NDBox b = box_->QueryCellBox(listRow, listCol);
  if (listRow == 0 && listCol > 0) return b.x + b.w - x <= resizeSlack_;
  if (listCol == 0 && listRow > 0) return b.y + b.h - y <= resizeSlack_;
  return false;
}

// Sizes the list line as the mouse moves, then stores the size for the table line it shows.
void Grid::DragTitle(int x, int y, int listRow, int listCol) {
  const bool row = listCol == 0;
  const NDBox start = box_->QueryCellBox(listRow, listCol);
  int mx = x, my = y;
  bool down = true;
  while (down) {
    down = box_->MouseTrackDown(mx, my);
    if (row)
      box_->SetRowHeights(listRow, 1, std::max(kMinLineSize, start.h + my - y));
    else
      box_->SetColWidths(listCol, 1, std::max(kMinLineSize, start.w + mx - x));
  }
  const NDBox now = box_->QueryCellBox(listRow, listCol);
  if (row)
    rowMap_->SetSize(page_->TableRow(listRow), 1, short(now.h));
  else
    colMap_->SetSize(page_->TableCol(listCol), 1, short(now.w));
  ApplySizes(false);
  Repaint();
}
