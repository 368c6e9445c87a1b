// The editable table widget of the card windows. A Grid shows a table of any size that its
// data source (gridsource.h) describes cell by cell, lets the user move a cursor, edit cells
// in place (in a line editor, or in an editor widget laid over the cell), select lines with
// the mouse, and resize rows and columns by dragging their titles.
//
// It stands on the toolkit's cell list box, which holds only one page of cells (its capacity):
// two scroll bars of the grid's own, laid over the list box's bars, decide which table lines
// that page shows, and each visible list cell carries a cell object (gridcell.h) that loads,
// formats and commits the table cell it shows.
//
// A window builds its grid in a panel of its layout, over a source it owns:
//   source_ = std::make_unique<MySource>(...);
//   grid_ = std::make_unique<Grid>(this, GetNamedWgt("PanelTable"), source_.get(), &options,
//                                  100, 10);
// and deletes the grid before the source and before the panel goes away.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ndtk/nddraw.h"

class GridCell;
class GridPage;
class GridScrollBar;
class GridSelection;
class GridSizeMap;
class GridSource;
class NDEvent;
class NDLBox;
class NDPanel;
class NDSTEd;
class NDWgt;
class NDWin;
class QObject;

struct GridOptions {
  short rowHeight = 25;        // default height of a table row
  short columnWidth = 100;     // default width of a table column
  int titleRowHeight = 25;     // 0 = no column titles
  int titleColumnWidth = 150;  // 0 = no row titles
  // Scroll bars: A vertical (with A+ always shown, with A2 tracking the thumb), B horizontal.
  int areaA = 1;
  int areaB = 0;
  // Either one lets the user drag title cells to resize rows and columns.
  int resizableA = 1;
  int resizableB = 1;
  int areaAPlus = 0;
  int areaBPlus = 0;
  int areaA2 = 1;
  int areaB2 = 1;
  std::optional<NDColor> textColour;  // of every cell; black when unset
  std::optional<NDColor> background;  // of read-only cells; the owner's when unset
  std::optional<NDPen> cellPen;       // grid lines of coloured cells; the 3-D grid pen when unset
  std::optional<NDFont> font;         // of every cell; the list box's when unset

  // The list box's scroll flag word these options give.
  int AreaFlags() const;
};

class Grid {
 public:
  // The grid's list box, line editor and scroll bars are created in panel, which the grid
  // fills; owner gives the background and the font. options may be null (the defaults);
  // rowCapacity and colCapacity bound the list box's page (at least 100 rows, 10 columns).
  Grid(NDWin* owner, NDPanel* panel, GridSource* source, const GridOptions* options,
       int rowCapacity, int colCapacity);
  ~Grid();
  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  // A full reload (size, titles, every cell) at the toolkit's next recalculation.
  void PostReload();
  // Moves the cursor to a table cell, scrolling it into view (always when force); 0 when the
  // cell lies outside the table.
  int GoCell(int row, int column, bool force);
  // Recreates every visible cell from the source.
  void Refresh();
  // Loads one visible cell again (column 0: its row title).
  void ReloadCell(int row, int column);
  // Recreates the cell objects of visible cells: row -1 every row of column, column -1
  // every column of row.
  void RedrawCells(int row, int column);
  // Selection by dragging; switching it off clears the selection.
  void EnableSelection(bool on);
  // Selects lines first..last (rows or columns as the source's mode says); with move the
  // cursor goes to the first. 0 when last < first (the selection is cleared).
  int SelectLines(int first, int last, bool move);

  // Table size, cursor (table coordinates) and selection, as the grid has them now.
  int QueryRows() const { return rows_; }
  int QueryCols() const { return cols_; }
  int QueryCurRow() const;
  int QueryCurCol() const;
  const GridSelection& Selection() const { return *selection_; }
  // 0-based positions of the own scroll bars: the first visible row and column, minus 1.
  int QueryVPos() const;
  int QueryHPos() const;

  // The cell object of a visible table cell; nullptr for others.
  GridCell* CellAt(int row, int column) const;
  NDLBox* ListBox() const { return box_; }
  NDSTEd* LineEditor() const { return editor_; }

  // For the source (GridSource::DeferMessage).
  void DeferMessage(const std::string& text, const std::string& button, bool blank);

  // For the cell objects and their editors.
  GridSource& Source() const { return *source_; }
  NDPanel* Panel() const { return panel_; }
  // Ends (abort false) or aborts the line edit and unselects the current cell.
  void FinishEdit(bool abort);
  // Row height for a cell of several lines; shown from the next application of sizes.
  void SetRowLines(int row, int lines);
  void RedrawCellNow();
  // The current list cell's box in the panel's coordinates.
  NDBox CurrentCellBoxInPanel() const;
  // Shows a cell's refusal in the message box; the edit survives the focus it takes.
  void ShowCellMessage(const std::string& text);
  // Brackets a call into a cell object that may reach the source: cells the source makes the
  // grid drop meanwhile are freed once control is back in the event loop, and a refresh asked
  // for meanwhile runs at the end.
  class CellCall {
   public:
    explicit CellCall(Grid& grid);
    ~CellCall();
    CellCall(const CellCall&) = delete;
    CellCall& operator=(const CellCall&) = delete;

   private:
    Grid& grid_;
  };

 private:
  friend class GridBarWatch;

  void ReadSize();
  void BuildMaps();
  void ApplySizes(bool force);
  void Repaint();
  void UpdateScrollBars();
  void SyncBars();
  void EnsureCell(int row, int column);
  void CreateCell(int row, int column, int kind);
  int CellKindAt(int row, int column) const;
  void ApplyCellContext(const GridCell& cell);
  GridCell* CurCell() const;
  void DropCurCell();
  void FlushDropped();
  void Reload();
  void PostRecalc(int bits);
  void ActivateCell();
  void EndEdit();
  void CommitOnReturn();
  void ClearSelection();
  void DrawCellText(const std::string& text, unsigned char colour);
  NDColor OwnerBackground() const;

  // Handlers.
  void OnInit();
  void OnDrawCell();
  void OnCellClick(NDEvent* ev);
  void OnStartEdit();
  void OnRecalc();
  void OnKey(NDWgt* wgt, NDEvent* ev);
  void OnMouseDown(NDEvent* ev);

  // Keyboard and mouse (grid_input.cpp).
  int HandleKey(NDEvent* ev);
  void StepRow(bool back);
  void StepCol(bool back);
  bool IsResizeZone(int x, int y, int listRow, int listCol) const;
  void DragTitle(int x, int y, int listRow, int listCol);
  void TrackSelection(int listRow, int listCol, int& x, int& y);
  void ScrollToPartialCell(int listRow, int listCol);

  NDWin* owner_;
  NDPanel* panel_;
  GridSource* source_;
  GridOptions options_;
  NDLBox* box_ = nullptr;
  NDSTEd* editor_ = nullptr;
  int selMode_ = 3;
  int rows_ = 1;
  int cols_ = 1;
  int rowCapacity_;
  int colCapacity_;
  int resizeSlack_ = 0;
  std::unique_ptr<GridSelection> selection_;
  std::unique_ptr<GridSizeMap> rowMap_;
  std::unique_ptr<GridSizeMap> colMap_;
  std::unique_ptr<GridScrollBar> vbar_;
  std::unique_ptr<GridScrollBar> hbar_;
  std::unique_ptr<GridPage> page_;
  bool colTitles_ = false;
  bool rowTitles_ = false;
  bool tracking_ = false;
  bool firstRedrawDone_ = false;
  bool selectionEnabled_ = true;
  short fontHeight_ = 0;
  std::string pendingText_;
  std::string pendingButton_;
  bool blank_ = false;
  int appliedRow_ = -1;
  int appliedCol_ = -1;
  NDBox appliedPanelBox_;
  bool rowSizesChanged_ = false;
  // The list cell whose text the line editor edits.
  int editRow_ = -1;
  int editCol_ = -1;
  int busy_ = 0;
  bool refreshPending_ = false;
  bool showingMessage_ = false;
  std::vector<std::unique_ptr<GridCell>> dropped_;
  std::unique_ptr<QObject> context_;  // for deferred work and the watch on the list box's bars
};
