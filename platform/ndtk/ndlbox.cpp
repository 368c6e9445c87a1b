/*
 * Keeps a scrollable grid of cells in sparse form: a cell gets an entry in cells_ only once
 * something is written to it, and sizes that were not set fall back to defaults. Size changes end
 * in Layout, which passes the new extents to the scrolled area; painting and hit testing both take
 * their geometry from QueryCellBox. Handlers act on cur_, so painting and clearing move it from
 * cell to cell and put it back, while a click leaves it on the cell hit.
 */
#include "platform/ndtk/ndlbox.h"

#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndsareaview.h"
#include "platform/ndtk/ndwidgets.h"
#include "platform/ndtk/ndwin.h"

namespace {
constexpr int kDefaultRowH = 20;
constexpr int kDefaultColW = 80;
}  // namespace

NDLBox::NDLBox(const NDWgtInit& init) : NDSArea(init) {}

NDLBox::~NDLBox() = default;

void NDLBox::Layout() {
  // The offset one past the last column is the total width: three columns of 80 give ColLeft(4) =
  // 240.
  SetHeaders(titleH_, titleW_);
  SetDocExt(ColLeft(cols_ + 1), RowTop(rows_ + 1));
}

void NDLBox::SetCounts(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  Layout();
}

void NDLBox::SetTitleExt(int rowHeight, int colWidth) {
  titleH_ = rowHeight;
  titleW_ = colWidth;
  Layout();
}

void NDLBox::SetRowHeights(int first, int count, int h) {
  for (int r = first; r < first + count; ++r) rowH_[r] = h;
  Layout();
}

void NDLBox::SetColWidths(int first, int count, int w) {
  for (int c = first; c < first + count; ++c) colW_[c] = w;
  Layout();
}

int NDLBox::QueryRowHeight(int row) const {
  // Row 0 takes its height from SetTitleExt, so a height stored for it through SetRowHeights has
  // no effect.
  if (row == 0) return titleH_;
  const auto it = rowH_.find(row);
  return it == rowH_.end() ? kDefaultRowH : it->second;
}

int NDLBox::QueryColWidth(int col) const {
  if (col == 0) return titleW_;
  const auto it = colW_.find(col);
  return it == colW_.end() ? kDefaultColW : it->second;
}

// Document offsets of data rows and columns (1-based).
int NDLBox::RowTop(int row) const {
  int y = 0;
  for (int r = 1; r < row; ++r) y += QueryRowHeight(r);
  return y;
}

int NDLBox::ColLeft(int col) const {
  int x = 0;
  for (int c = 1; c < col; ++c) x += QueryColWidth(c);
  return x;
}

void NDLBox::GoCell(int row, int col) { cur_ = {row, col}; }

void NDLBox::SetCellText(const std::string& text) {
  Cur().text = text;
  Invalidate();
}

std::string NDLBox::QueryCellText() const {
  const auto it = cells_.find(cur_);
  return it == cells_.end() ? std::string() : it->second.text;
}

void NDLBox::SetClientData(void* data) {
  // Runs before the overwrite so that the handler can still read the old pointer with
  // QueryClientData; a cell without data gives no notification.
  if (QueryClientData()) Notify(NDNfy::CellReplace);
  Cur().data = data;
}

void* NDLBox::QueryClientData() const {
  const auto it = cells_.find(cur_);
  return it == cells_.end() ? nullptr : it->second.data;
}

void NDLBox::Clear() {
  const auto keep = cur_;
  for (auto& [pos, cell] : cells_) {
    if (!cell.data) continue;
    // The handler reaches the data about to be dropped through the current cell, so cur_ has to
    // visit the cells before cells_ is emptied.
    cur_ = pos;
    Notify(NDNfy::CellDelete);
  }
  cells_.clear();
  cur_ = keep;
  Invalidate();
}

void NDLBox::SetCellColors(int row, int col, int rows, int cols, NDColor fg, NDColor bg) {
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c) {
      cells_[{r, c}].fg = fg;
      cells_[{r, c}].bg = bg;
    }
  Invalidate();
}

void NDLBox::SetCellFonts(int row, int col, int rows, int cols, const NDFont& font) {
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c) cells_[{r, c}].font = font;
  Invalidate();
}

void NDLBox::UnselectAll() {
  for (auto& entry : cells_) entry.second.selected = false;
  Invalidate();
}

void NDLBox::SetCellSelected(bool on) {
  Cur().selected = on;
  Invalidate();
}

bool NDLBox::IsCellSelected() const {
  const auto it = cells_.find(cur_);
  return it != cells_.end() && it->second.selected;
}

NDBox NDLBox::QueryCellBox(int row, int col) const {
  const NDSArea::Part part = row == 0 && col == 0 ? Part::Corner
                             : row == 0           ? Part::HeaderRow
                             : col == 0           ? Part::LeftHeader
                                                  : Part::Data;
  const int x = col == 0 ? 0 : ColLeft(col);
  const int y = row == 0 ? 0 : RowTop(row);
  return ConvertDocBox(part, {x, y, QueryColWidth(col), QueryRowHeight(row)});
}

int NDLBox::QueryFirstViewRow() const {
  const int oy = QueryViewOrigin().y;
  // A row that ends exactly at the origin counts as scrolled out: with rows of 20, origins of 40
  // and 45 both give row 3. Without rows the result is still 1.
  int r = 1;
  while (r < rows_ && RowTop(r + 1) <= oy) ++r;
  return r;
}

int NDLBox::QueryViewRows() const {
  const NDBox data = QueryPartBox(Part::Data);
  int n = 0;
  // A partly visible last row counts, one starting exactly on the lower edge does not; with no
  // rows the result is 0.
  for (int r = QueryFirstViewRow(); r <= rows_; ++r, ++n)
    if (QueryCellBox(r, 1).y >= data.y + data.h) break;
  return n;
}

int NDLBox::QueryFirstViewCol() const {
  const int ox = QueryViewOrigin().x;
  int c = 1;
  while (c < cols_ && ColLeft(c + 1) <= ox) ++c;
  return c;
}

int NDLBox::QueryViewCols() const {
  const NDBox data = QueryPartBox(Part::Data);
  int n = 0;
  for (int c = QueryFirstViewCol(); c <= cols_; ++c, ++n)
    if (QueryCellBox(1, c).x >= data.x + data.w) break;
  return n;
}

bool NDLBox::LocateCell(int x, int y, int& row, int& col) const {
  auto inside = [](const NDBox& b, int px, int py) {
    return px >= b.x && px < b.x + b.w && py >= b.y && py < b.y + b.h;
  };
  // A hidden band is skipped. Row 0, and column 0 within each row, are tried first, so a title
  // cell is found before a data cell whose box reaches under its band.
  const int r0 = titleH_ ? 0 : 1, c0 = titleW_ ? 0 : 1;
  for (int r = r0; r <= rows_; ++r)
    for (int c = c0; c <= cols_; ++c)
      if (inside(QueryCellBox(r, c), x, y)) {
        row = r;
        col = c;
        return true;
      }
  return false;
}

void NDLBox::DrawCellDefault(const std::string& text) {
  const NDBox b = QueryCellBox(cur_.first, cur_.second);
  const auto it = cells_.find(cur_);
  // Works on a copy, or on a default cell, so that painting adds no entries to cells_.
  const Cell cell = it == cells_.end() ? Cell{} : it->second;
  const bool title = cur_.first == 0 || cur_.second == 0;
  DrawFillRect(b, title ? NDColor::Id(9) : cell.bg);
  SetFgColor(cell.fg);
  const NDFont keep = QueryFont();
  if (cell.font) SetFont(*cell.font);
  DrawText({b.x + 2, b.y, b.w - 4, b.h}, text, 64);
  SetFont(keep);
  SetPen(NDPen::Grid3D);
  DrawRect(b);
  if (cell.selected) DrawInvertRect(b);
}

void NDLBox::PaintView(QPainter& p) {
  PaintWith(&p);
  const auto keep = cur_;
  // The last row is inclusive: first row 3 with 3 visible gives 5. With 0 visible it falls below
  // the first, and the loops over rows draw nothing.
  const int lastRow = QueryFirstViewRow() + QueryViewRows() - 1;
  const int lastCol = QueryFirstViewCol() + QueryViewCols() - 1;
  auto drawCell = [&](int r, int c) {
    cur_ = {r, c};
    // Clipping to the cell's own part keeps a half-scrolled data cell from painting over the title
    // bands.
    DrawClipRect(QueryPartBox(r == 0 && c == 0 ? Part::Corner
                              : r == 0         ? Part::HeaderRow
                              : c == 0         ? Part::LeftHeader
                                               : Part::Data));
    if (Win()->HasHandler(this, NDNfy::DrawCell)) {
      Notify(NDNfy::DrawCell);
    } else if (Win()->HasHandler(this, NDNfy::CellString)) {
      NDEvent ev;
      Notify(NDNfy::CellString, ev);
      DrawCellDefault(ev.ReplyText());
    } else {
      DrawCellDefault(QueryCellText());
    }
    DrawClipReset();
  };
  for (int r = QueryFirstViewRow(); r <= lastRow; ++r)
    for (int c = QueryFirstViewCol(); c <= lastCol; ++c) drawCell(r, c);
  if (titleH_)
    for (int c = QueryFirstViewCol(); c <= lastCol; ++c) drawCell(0, c);
  if (titleW_)
    for (int r = QueryFirstViewRow(); r <= lastRow; ++r) drawCell(r, 0);
  if (titleH_ && titleW_) drawCell(0, 0);
  cur_ = keep;
  PaintWith(nullptr);
}

void NDLBox::Pressed(int x, int y) {
  int r = 0, c = 0;
  if (!LocateCell(x, y, r, c)) return;
  cur_ = {r, c};
  Notify(NDNfy::CellClick);
}

void NDLBox::DefaultNotify(int code, NDEvent&) {
  if (code == NDNfy::CellClick) {
    Notify(NDNfy::CellHighlight);
  } else if (code == NDNfy::CellHighlight) {
    UnselectAll();
    SetCellSelected(true);
  }
}

void NDLBox::Shown() {
  if (inited_) return;
  inited_ = true;
  Notify(NDNfy::LBoxInit);
}

void NDLBox::SetEditWgt(NDSTEd* editor) { editor_ = editor; }

void NDLBox::StartEdit() {
  if (!editor_) return;
  // Set before the handler runs, because AbortEdit does nothing unless editing_ is true; clearing
  // it is how an abort is noticed below.
  editing_ = true;
  editor_->SetText(QueryCellText());
  Notify(NDNfy::StartEdit);
  if (!editing_) return;  // the handler aborted
  const NDBox b = QueryCellBox(cur_.first, cur_.second);
  // setParent hides the widget, so showing it has to come afterwards.
  editor_->QtWidget()->setParent(View()->viewport());
  editor_->SetBox(b);
  editor_->SetVisible(true);
  editor_->SetFocus();
}

void NDLBox::EndEdit() {
  if (!editing_) return;
  // Writes to the cell that is current now, so cur_ must not have moved since StartEdit.
  Cur().text = editor_->QueryText();
  AbortEdit();
}

void NDLBox::AbortEdit() {
  if (!editing_) return;
  editing_ = false;
  editor_->SetVisible(false);
  Invalidate();
}

void NDLBox::PostRecalc(int bits) {
  recalc_ |= bits;
  // Posts are merged: 1 and then 4 before the event loop runs give one notification with both bits
  // set. The bits stay in recalc_ until SetRecalc changes it.
  if (recalcPosted_) return;
  recalcPosted_ = true;
  QTimer::singleShot(0, View(), [this] {
    // Cleared first, so that bits posted by the handler get a notification of their own.
    recalcPosted_ = false;
    Notify(NDNfy::Recalc);
  });
}
