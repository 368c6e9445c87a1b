// The selection of a grid: a rectangle of table cells, whole rows or whole columns. A
// selection dragged with the mouse always contains its anchor, the cell where it started.
#pragma once

class GridSelection {
 public:
  enum Flags { Cells = 0, Rows = 4, Columns = 8 };

  // selectionMode as the source answers it: 0 whole rows, 1 whole columns, else cells.
  GridSelection(int selectionMode, int rows, int columns);

  static int FlagsOfMode(int selectionMode);

  bool Empty() const { return colCount_ <= 0 || rowCount_ <= 0; }
  void Clear() { colCount_ = rowCount_ = 0; }
  bool Contains(int row, int column) const;
  int FirstRow() const { return firstRow_; }
  int LastRow() const { return firstRow_ + rowCount_ - 1; }
  int FirstColumn() const { return firstCol_; }
  int LastColumn() const { return firstCol_ + colCount_ - 1; }
  int CellCount() const { return Empty() ? 0 : rowCount_ * colCount_; }
  bool WholeRows() const { return flags_ & Rows; }
  bool WholeColumns() const { return flags_ & Columns; }

  // Starts at a cell; reset restores the mode flags given at creation. In whole-rows mode the
  // anchor column is 0, in whole-columns mode the anchor row.
  void Start(int row, int column, bool reset);
  // On a title cell: the row title switches to whole rows, the column title to whole columns,
  // the corner selects everything; true. False (nothing done) for other cells.
  bool StartAt(int row, int column);
  // Spans from the anchor to the cell (whole rows or columns as the mode asks).
  void ExtendTo(int row, int column);
  // Sets the rectangle; the anchor becomes its first row or column, the creation mode holds.
  void SetLines(int firstRow, int rowCount, int firstColumn, int columnCount);

  // One line of auto-scrolling while dragging: rows back (up) or forward (down), columns back
  // (left) or forward (right). Nothing in the direction the mode fixes.
  void ScrolledRows(bool forward);
  void ScrolledColumns(bool forward);

 private:
  void Span(int row, int column);

  int anchorCol_ = 0;
  int anchorRow_ = 0;
  int firstCol_ = 0;
  int firstRow_ = 0;
  int colCount_ = 0;
  int rowCount_ = 0;
  int createFlags_;
  int flags_;
  int rows_;
  int cols_;
};
