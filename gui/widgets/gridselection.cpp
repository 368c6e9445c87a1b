/*
 * Holds the selection as a first line and a count per axis, next to an anchor that stays put while
 * the rectangle is dragged or scrolled. Start or StartAt sets the anchor, then ExtendTo and the
 * scroll calls move the far side. The mode flags decide which axis is pinned to the full table.
 */
#include "gui/widgets/gridselection.h"

#include <algorithm>

GridSelection::GridSelection(int selectionMode, int rows, int columns)
    : createFlags_(FlagsOfMode(selectionMode)), flags_(createFlags_), rows_(rows), cols_(columns) {}

int GridSelection::FlagsOfMode(int selectionMode) {
  return selectionMode == 0 ? Rows : selectionMode == 1 ? Columns : Cells;
}

bool GridSelection::Contains(int row, int column) const {
  return !Empty() && row >= firstRow_ && row <= LastRow() && column >= firstCol_ &&
         column <= LastColumn();
}

void GridSelection::Start(int row, int column, bool reset) {
  if (reset) flags_ = createFlags_;
  anchorRow_ = WholeColumns() ? 0 : row;
  anchorCol_ = WholeRows() ? 0 : column;
  firstRow_ = anchorRow_;
  firstCol_ = anchorCol_;
  rowCount_ = colCount_ = 1;
}

bool GridSelection::StartAt(int row, int column) {
  if (row != 0 && column != 0) return false;
  if (row == 0 && column == 0) {
    // The flags return to the creation mode, yet the span covers everything, titles included.
    Start(0, 0, true);
    Span(rows_, cols_);
  } else {
    flags_ = column == 0 ? Rows : Columns;
    // No reset here, as it would overwrite the flags just chosen.
    Start(row, column, false);
  }
  return true;
}

void GridSelection::Span(int row, int column) {
  // The cell may lie on either side: anchor 5 and row 2 give first row 2 and count 4.
  firstRow_ = std::min(anchorRow_, row);
  rowCount_ = std::max(anchorRow_, row) - firstRow_ + 1;
  firstCol_ = std::min(anchorCol_, column);
  colCount_ = std::max(anchorCol_, column) - firstCol_ + 1;
}

void GridSelection::ExtendTo(int row, int column) {
  if (row < 0 || column < 0) return;
  if (Empty()) Start(row, column, false);
  // With the anchor column at 0, this spans the full width whatever column was passed.
  if (WholeRows()) column = cols_;
  if (WholeColumns()) row = rows_;
  Span(row, column);
}

void GridSelection::SetLines(int firstRow, int rowCount, int firstColumn, int columnCount) {
  flags_ = createFlags_;
  firstRow_ = firstRow;
  rowCount_ = rowCount;
  firstCol_ = firstColumn;
  colCount_ = columnCount;
  anchorRow_ = WholeColumns() ? 0 : firstRow;
  anchorCol_ = WholeRows() ? 0 : firstColumn;
}

namespace {

// One axis of the rectangle scrolled one line: towards the anchor the far end goes, away from it
// the rectangle grows, within 0..limit.
void ScrollAxis(int& first, int& count, int anchor, int limit, bool forward) {
  if (!forward) {
    if (first >= anchor && count > 1) {
      --count;
    } else if (first > 0) {
      --first;
      ++count;
    }
  } else if (first < anchor) {
    ++first;
    --count;
  } else if (first + count - 1 < limit) {
    ++count;
  }
}

}  // namespace

void GridSelection::ScrolledRows(bool forward) {
  if (!WholeColumns() && !Empty()) ScrollAxis(firstRow_, rowCount_, anchorRow_, rows_, forward);
}

void GridSelection::ScrolledColumns(bool forward) {
  if (!WholeRows() && !Empty()) ScrollAxis(firstCol_, colCount_, anchorCol_, cols_, forward);
}
