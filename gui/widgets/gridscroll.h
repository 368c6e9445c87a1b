// The grid's own scroll bars and its page map. The list box under a grid holds one page of
// cells; the own bars, laid over the list box's built-in bars, say which table lines that page
// shows: position p (0-based) shows table line p + 1 first.
#pragma once

#include "platform/ndtk/ndwidgets.h"

class NDLBox;
class NDPanel;
class QScrollBar;

class GridScrollBar {
 public:
  // A bar of its own in panel over area's built-in bar of the direction.
  GridScrollBar(NDPanel* panel, NDLBox* area, bool vertical, int count);
  ~GridScrollBar();
  GridScrollBar(const GridScrollBar&) = delete;
  GridScrollBar& operator=(const GridScrollBar&) = delete;

  // Sets the position that shows line n (1-based) first, clamped.
  void SetPos(int n);
  // count lines, visible of them on a page; each only when not 0.
  void SetRange(int count, int visible);
  // One line on; false when hidden or already at the end (start).
  bool Forward();
  bool Back();
  int Pos() const { return pos_; }
  // Takes the position the user moved the thumb to.
  void Follow();

  // Shows the own bar where and when the area's bar shows.
  void ShowLikeArea();
  bool IsShown() const;
  NDSb* Bar() const { return bar_; }

 private:
  void Clamp();
  void Write();
  QScrollBar* AreaBar() const;

  NDSb* bar_;
  NDLBox* area_;
  bool vertical_;
  int max_;
  int page_ = 0;
  int pos_ = 0;
  int writtenMax_ = -1;
  int writtenPage_ = -1;
  int writtenPos_ = -1;
};

// Which table cells the visible list cells show.
class GridPage {
 public:
  GridPage(NDLBox* box, const GridScrollBar& vbar, const GridScrollBar& hbar, int rows, int cols)
      : box_(box), vbar_(vbar), hbar_(hbar), rows_(rows), cols_(cols) {}

  // Reads the list box's view: first, last and last fully visible list row and column.
  void Update();

  int TableRow(int listRow) const;
  int TableCol(int listCol) const;
  // The list row showing table row t: 0 for the title row, -1 when not visible.
  int ListRow(int t) const;
  int ListCol(int t) const;
  bool InTable(int row, int col) const {
    return row >= 0 && row <= rows_ && col >= 0 && col <= cols_;
  }
  // Shown on the page (title row and column included).
  bool Visible(int row, int col) const { return ListRow(row) >= 0 && ListCol(col) >= 0; }
  // A list cell in a last row or column that is cut by the edge of the view.
  bool PartialRow(int listRow) const { return listRow == lastRow_ && lastRow_ != lastFullRow_; }
  bool PartialCol(int listCol) const { return listCol == lastCol_ && lastCol_ != lastFullCol_; }

  int FirstRow() const { return firstRow_; }
  int FirstCol() const { return firstCol_; }
  int LastRow() const { return lastRow_; }
  int LastCol() const { return lastCol_; }
  int LastFullRow() const { return lastFullRow_; }
  int LastFullCol() const { return lastFullCol_; }
  int VisibleRows() const { return visRows_; }
  int FullRows() const { return lastFullRow_ - firstRow_ + 1; }
  int FullCols() const { return lastFullCol_ - firstCol_ + 1; }

 private:
  NDLBox* box_;
  const GridScrollBar& vbar_;
  const GridScrollBar& hbar_;
  int rows_;
  int cols_;
  int firstRow_ = 1;
  int firstCol_ = 1;
  int visRows_ = 0;
  int visCols_ = 0;
  int lastRow_ = 0;
  int lastCol_ = 0;
  int lastFullRow_ = 0;
  int lastFullCol_ = 0;
};
