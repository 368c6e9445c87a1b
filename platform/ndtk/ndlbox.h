// Cell list box: rows 1..R and columns 1..C of cells, row 0 and column 0 the title bands.
// Cells are drawn by the draw-cell handler (212) for the current cell, or with their text: the
// answer of the cell-string handler (223, NDEvent::SetReplyText) when one is bound.
// A click makes the cell under the mouse current and runs 215; its default runs the highlight
// notification 216, whose default selects the current cell alone.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/ndtk/ndsarea.h"

class NDSTEd;

class NDLBox : public NDSArea {
 public:
  explicit NDLBox(const NDWgtInit& init);
  ~NDLBox() override;

  void SetCounts(int rows, int cols);
  int QueryRows() const { return rows_; }
  int QueryCols() const { return cols_; }
  void SetTitleExt(int rowHeight, int colWidth);  // 0 hides the band
  void SetRowHeights(int first, int count, int h);
  void SetColWidths(int first, int count, int w);
  int QueryRowHeight(int row) const;
  int QueryColWidth(int col) const;

  // The current cell: the one handlers act on.
  void GoCell(int row, int col);
  int QueryCurRow() const { return cur_.first; }
  int QueryCurCol() const { return cur_.second; }

  void SetCellText(const std::string& text);  // of the current cell
  std::string QueryCellText() const;
  // Client data of the current cell; replacing it runs 220, clearing runs 211 per cell first.
  void SetClientData(void* data);
  void* QueryClientData() const;
  void Clear();
  void SetCellColors(int row, int col, int rows, int cols, NDColor fg, NDColor bg);
  void SetCellFonts(int row, int col, int rows, int cols, const NDFont& font);
  void SetCellSelected(bool on);
  bool IsCellSelected() const;
  void UnselectAll();

  NDBox QueryCellBox(int row, int col) const;  // widget coordinates
  // First fully or partly visible data row / column and how many are visible.
  int QueryFirstViewRow() const;
  int QueryViewRows() const;
  int QueryFirstViewCol() const;
  int QueryViewCols() const;
  // The cell at a point; false outside every cell.
  bool LocateCell(int x, int y, int& row, int& col) const;

  // Default drawing of the current cell (inside a 212 handler).
  void DrawCellDefault(const std::string& text);

  // Line editor laid over the current cell.
  void SetEditWgt(NDSTEd* editor);
  void StartEdit();  // runs 221 first; the handler may abort
  void EndEdit();    // keeps the text as the cell's
  void AbortEdit();
  bool IsEditing() const { return editing_; }

  // Recalculation word: bits posted are delivered by one recalc notification (120) later.
  int QueryRecalc() const { return recalc_; }
  void SetRecalc(int word) { recalc_ = word; }
  void PostRecalc(int bits);

  void DefaultNotify(int code, NDEvent& ev) override;

 private:
  struct Cell {
    std::string text;
    void* data = nullptr;
    bool selected = false;
    NDColor fg = NDColor::Id(0);
    NDColor bg = NDColor::Id(1);
    std::optional<NDFont> font;
  };
  void PaintView(class QPainter& p) override;
  void Pressed(int x, int y) override;
  void Shown() override;
  void Layout();
  Cell& Cur() { return cells_[cur_]; }
  int RowTop(int row) const;
  int ColLeft(int col) const;

  int rows_ = 0;
  int cols_ = 0;
  int titleH_ = 0;
  int titleW_ = 0;
  std::map<int, int> rowH_;
  std::map<int, int> colW_;
  std::map<std::pair<int, int>, Cell> cells_;
  std::pair<int, int> cur_{1, 1};
  NDSTEd* editor_ = nullptr;
  bool editing_ = false;
  bool inited_ = false;
  int recalc_ = 0;
  bool recalcPosted_ = false;
};
