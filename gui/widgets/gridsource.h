// The data source of a Grid: everything the grid shows comes from here, and every edit goes
// back through here. A card window derives one source per table and stays a thin view: the
// source holds (or fetches) the data, the grid only asks for it cell by cell.
//
// Coordinates: rows 1..R and columns 1..C of the table; row 0 is the column-title band and
// column 0 the row-title band. Every per-cell operation takes (row, column) in these.
//
// Kinds of cells (GetCellType), and the operations the grid then calls:
//   0 label        read-only text            GetParams
//   1 text         line editor               GetParams, SetParams
//   2 range        number in [min, max]      GetRange, GetRangeValue, SetRangeValue;
//                  a non-zero step gives a spin editor instead of the line editor
//   3 mask         value with don't-care     GetMaskValue, GetMaskFormat, SetMaskValue
//                  bits ('x')
//   4 number       unsigned, up to 64 bits   GetNumberFormat, GetNumberValue, SetNumberValue
//   5 bool         check button or combo     GetBoolChoices, GetBoolValue, SetBoolValue
//   6 list         one of a list (combo)     GetListChoices, GetListValue, SetListValue
//   7 multi-choice several of a list         GetMultiChoiceInfo, GetMultiChoiceValue,
//                  (popup menu or chooser)   SetMultiChoiceValue
//   -1 or any other value: no cell (draws empty, cannot be edited)
//
// Calls when a cell loads: format or choices first, then the value. A cell loads again only
// when it is asked for another table cell than the one it last loaded; a source that changed
// data from outside asks the grid to show it: Grid::ReloadCell (one cell), Grid::RedrawCells
// (a row or a column), Grid::Refresh (every visible cell) or, when the table size changed,
// Grid::PostReload.
//
// Calls on a commit: the Set operation, then CellChanged, both with the cell's row and column,
// exactly once per accepted edit. The cell has already updated what it shows (except for a
// text change whose source asks for a re-read).
//
// Out-parameters are records the caller presets as noted; a source fills what it knows.
// std::nullopt texts mean "none given". The grid keeps no copy of the source's data beyond
// the loaded values of visible cells. The source outlives its grid: a window deletes the grid
// before the source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Grid;

// Multi-choice cells. list: items separated by ';', or by line breaks when the cell's value
// holds one. menu non-zero: pick one item from a popup menu; 0: the dual-list chooser.
struct GridChoiceInfo {
  std::optional<std::string> separator;  // joins the chosen items for display
  std::optional<std::string> list;
  int menu = 0;
};

// List and bool cells: items separated by ';'. editable: a combo the user can type into.
struct GridChoices {
  std::optional<std::string> list;
  int editable = 0;
};

// Number and mask cells; above 32 bits the high words are used.
struct GridNumberFormat {
  short bits = 0;
  int base = 0;  // 2, 10 or 16
};

// Range cells; values are unsigned and compared unsigned.
struct GridRange {
  uint32_t minimum = 0;
  uint32_t maximum = 0;
  uint32_t step = 0;  // 0 = typed in the line editor, else stepped in a spin editor
  int base = 0;       // 2, 10 or 16; 10 when the step is not 0
};

// Label and text cells.
struct GridParams {
  short maxLength = 0;  // 0 = none
  std::optional<std::string> text;
  unsigned char colour = 255;  // 255 = default drawing, else a toolkit colour identifier
};

// List and bool cells: a valid index wins, else the text is looked up among the items, else
// the first item is chosen.
struct GridChoiceValue {
  int index = -1;
  std::optional<std::string> text;
};

struct GridNumberValue {
  uint32_t low = 0;
  uint32_t high = 0;
};

// A 0 bit of a mask word is a don't-care bit. A source that gives a text has it shown as it
// stands; on a Set the text holds what the user typed.
struct GridMaskValue {
  uint32_t low = 0;
  uint32_t high = 0;
  uint32_t maskLow = 0xFFFFFFFFu;
  uint32_t maskHigh = 0xFFFFFFFFu;
  std::optional<std::string> text;
};

// A text edit; a source sets reread to make the cell read its params again and redraw (to
// show what it really stored).
struct GridTextChange {
  std::string text;
  int reread = 0;
};

class GridSource {
 public:
  GridSource() = default;
  GridSource(const GridSource&) = delete;
  GridSource& operator=(const GridSource&) = delete;
  virtual ~GridSource() = default;

  // Table size, both preset to 0; the grid uses at least 1 x 1. Asked at construction and
  // at every reload.
  virtual void GetSize(int& rows, int& columns);
  // Asked once, preset to 3: 0 whole rows are the lines, 1 whole columns, other values cell
  // rectangles.
  virtual void GetSelectionMode(int& mode) = 0;
  // Title of row index (columnTitle 0) or of column index (columnTitle 1); ';' separates
  // lines. nullopt leaves the title as it is.
  virtual void GetLabels(int index, std::optional<std::string>& text, int columnTitle) = 0;
  // Kind of a cell of rows and columns 1 and up, preset to -1.
  virtual void GetCellType(int row, int column, int& kind) = 0;
  // Width in pixels of a column of 1 and up, preset to the grid's column width; 0 gives the
  // column no room. Asked at every reload.
  virtual void GetColumnWidth(int column, short& width);

  // Formats and choices. Defaults as noted.
  virtual void GetMultiChoiceInfo(int row, int column, GridChoiceInfo& info);   // none
  virtual void GetListChoices(int row, int column, GridChoices& choices);       // empty list
  virtual void GetBoolChoices(int row, int column, GridChoices& choices);       // "False;True"
  virtual void GetNumberFormat(int row, int column, GridNumberFormat& format);  // 16 bits, hex
  virtual void GetMaskFormat(int row, int column, GridNumberFormat& format);    // decimal
  virtual void GetRange(int row, int column, GridRange& range);                 // all 0
  // Preset: no limit, no text, colour 255.
  virtual void GetParams(int row, int column, GridParams& params);

  // Values. Defaults as noted.
  virtual void GetMultiChoiceValue(int row, int column, std::optional<std::string>& value);
  virtual void GetListValue(int row, int column, GridChoiceValue& value);    // -1, no text
  virtual void GetBoolValue(int row, int column, GridChoiceValue& value);    // 0, no text
  virtual void GetNumberValue(int row, int column, GridNumberValue& value);  // 0
  // Preset value 0, mask all ones, no text; the default makes every bit don't-care.
  virtual void GetMaskValue(int row, int column, GridMaskValue& value);
  virtual void GetRangeValue(int row, int column, uint32_t& value);  // 0

  // Edits. The defaults store nothing.
  virtual void SetMultiChoiceValue(int row, int column, const std::string& value);
  virtual void SetListValue(int row, int column, const GridChoiceValue& value);
  virtual void SetBoolValue(int row, int column, const GridChoiceValue& value);
  virtual void SetNumberValue(int row, int column, const GridNumberValue& value);
  virtual void SetMaskValue(int row, int column, const GridMaskValue& value);
  virtual void SetRangeValue(int row, int column, uint32_t value);
  virtual void SetParams(int row, int column, GridTextChange& change);
  // After every Set above, with the same cell.
  virtual void CellChanged(int row, int column);
  // After a cell was activated (both its row) and after a drag selection (its first and last
  // row).
  virtual void SelectionChanged(int firstRow, int lastRow);

  // Shows text in the program's message box at the grid's next recalculation, with one button
  // labelled button ("" = "OK"); with blank set, every cell draws empty from then on. Does
  // nothing before a grid shows this source.
  void DeferMessage(const std::string& text, const std::string& button, bool blank);

  Grid* QueryGrid() const { return grid_; }

 private:
  friend class Grid;
  Grid* grid_ = nullptr;  // written by the grid's constructor
};
