// A grid of text cells with fixed (header-like) rows at the top and fixed columns at the left
// that stay in place while the rest scrolls. Cells carry text, data, a text format, states
// (read-only, modified) and colours. A double click, F2, Enter or a typed character edits a
// cell in place when the grid is editable and the cell is neither fixed nor read-only; an
// edit that changes the text marks the cell modified and sends GVN_ENDLABELEDIT. Clicks send
// NM_CLICK, NM_DBLCLK and NM_RCLICK with the row (item), the column (subItem) and the point.
// With selection enabled, a click selects a cell, shift or a drag a range, a fixed row cell
// its column and a fixed column cell its row.
#pragma once

#include <cstdint>
#include <string>

#include "platform/afx/afxwnd.h"

struct CCellID {
  int row = -1;
  int col = -1;
  bool IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CCellID&) const = default;
};

struct CCellRange {
  int minRow = -1, minCol = -1, maxRow = -1, maxCol = -1;
  bool IsValid() const {
    return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol;
  }
  bool InRange(int row, int col) const {
    return IsValid() && row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
  }
  bool operator==(const CCellRange&) const = default;
};

// Cell states.
constexpr unsigned GVIS_READONLY = 0x1;
constexpr unsigned GVIS_MODIFIED = 0x2;

// Cell text formats.
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;

class CGridCtrl : public CWnd {
 public:
  // The grid over a rectangle of parent's client area.
  bool Create(const CRect& rect, CWnd* parent, unsigned id);

  void SetEditable(bool on = true);
  bool IsEditable() const;
  void SetRowResize(bool on = true);  // dragging row borders
  void SetColumnResize(bool on = true);
  void EnableSelection(bool on = true);

  // False, keeping the old size, when the size is refused (negative, or out of memory: the
  // user is told).
  bool SetRowCount(int rows);
  bool SetColumnCount(int cols);
  bool SetFixedRowCount(int rows);
  bool SetFixedColumnCount(int cols);
  int GetRowCount() const;
  int GetColumnCount() const;
  int GetFixedRowCount() const;
  int GetFixedColumnCount() const;

  // Each is false for a cell outside the grid.
  bool SetItemText(int row, int col, const std::string& text);
  std::string GetItemText(int row, int col) const;
  bool SetItemData(int row, int col, uintptr_t data);
  uintptr_t GetItemData(int row, int col) const;
  bool SetItemFormat(int row, int col, unsigned format);
  unsigned GetItemFormat(int row, int col) const;
  bool SetItemState(int row, int col, unsigned state);
  unsigned GetItemState(int row, int col) const;
  bool SetItemBkColour(int row, int col, COLORREF colour);
  bool SetItemFgColour(int row, int col, COLORREF colour);
  // The modified mark of a cell; row and col -1: of every cell.
  void SetModified(bool modified = true, int row = -1, int col = -1);
  bool GetModified(int row = -1, int col = -1) const;

  CCellRange GetSelectedCellRange() const;
  bool IsCellSelected(int row, int col) const;
  void SetSelectedRange(const CCellRange& range);
  CCellID GetFocusCell() const;

  int GetColumnWidth(int col) const;
  bool SetColumnWidth(int col, int width);
  int GetRowHeight(int row) const;
  bool SetRowHeight(int row, int height);
  bool AutoSizeColumn(int col);
  bool AutoSizeRow(int row);
  void AutoSizeColumns();
  void AutoSizeRows();
  // Widens the columns evenly until they fill the client width.
  void ExpandColumnsToFit();

  // In client coordinates.
  bool GetCellRect(int row, int col, CRect* rect) const;
  CCellID GetCellFromPt(CPoint point) const;
  void RedrawCell(int row, int col);
  void RedrawRow(int row);
  void Refresh();

 private:
  class AfxGrid* Grid() const;
};
