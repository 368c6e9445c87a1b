/*
 * Shows a scrollable table of cells with fixed header rows and columns, and lets the user select,
 * resize and edit in place. AfxGrid, a Qt scroll area, holds all the state: cells by row, with
 * column widths and row heights in vectors that must keep matching sizes. CGridCtrl looks that
 * widget up and works on it directly; without a widget its calls do nothing or return false, 0 or
 * an empty value, so Create comes first. Mouse and key events change selection, sizes or text
 * inside the widget and go out as notifications. A change of size must be followed by Layout,
 * which sets the scroll ranges.
 */
#include "platform/afx/afxgrid.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <new>
#include <optional>
#include <vector>

#include "platform/afx/afxpriv.h"
#include "platform/afx/afxsvc.h"

namespace {

// Pixels between a cell's edge and its text on each side. Drawing, the default row height and the
// auto-size methods share it, so measured sizes match what is painted.
constexpr int kMargin = 3;

// The colours are optional because every COLORREF is a real colour: 0 is black, while an empty
// value means the palette's colour.
struct Cell {
  std::string text;
  uintptr_t data = 0;
  unsigned format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  unsigned state = 0;
  std::optional<COLORREF> bk;
  std::optional<COLORREF> fg;
};

// DT_CENTER wins over DT_RIGHT, and DT_SINGLELINE cancels DT_WORDBREAK. A new cell's format
// therefore gives left, vertically centred, unwrapped text, while DT_WORDBREAK alone gives left,
// top, wrapped text.
int QtFlags(unsigned format) {
  int f = (format & DT_CENTER)  ? Qt::AlignHCenter
          : (format & DT_RIGHT) ? Qt::AlignRight
                                : Qt::AlignLeft;
  f |= (format & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) f |= Qt::TextWordWrap;
  return f;
}

}  // namespace

// The grid's widget: cells, geometry, selection and the in-place editor.
class AfxGrid : public QAbstractScrollArea {
 public:
  explicit AfxGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Taken once from the font at construction; new rows get this height, and Layout uses it as
    // the vertical scroll step.
    defaultHeight_ = fontMetrics().height() + 2 * kMargin;
  }

  std::vector<std::vector<Cell>> cells;
  std::vector<int> widths, heights;
  int fixedRows = 0, fixedCols = 0;
  bool editable = true, selection = true, rowResize = true, colResize = true;
  // The selected rectangle, with both corners included. Assigning {} clears the selection.
  CCellRange range;
  // anchor is the corner that stays put while a drag or Shift+click extends the selection. pressed
  // is the cell under the last mouse press, kept so that the release can tell a click from a drag.
  CCellID focus, anchor, pressed;

  int Rows() const { return int(cells.size()); }
  int Cols() const { return int(widths.size()); }
  bool Valid(int r, int c) const { return r >= 0 && c >= 0 && r < Rows() && c < Cols(); }
  Cell* At(int r, int c) { return Valid(r, c) ? &cells[size_t(r)][size_t(c)] : nullptr; }
  const Cell* At(int r, int c) const {
    return Valid(r, c) ? &cells[size_t(r)][size_t(c)] : nullptr;
  }

  // Keeps the overlapping top-left part: going from 5 x 3 to 4 x 6 keeps 4 rows of 3 cells. Added
  // cells get Cell's defaults and added columns 80 pixels. Neither count may be negative; the
  // callers check that.
  bool Resize(int rows, int cols) {
    try {
      std::vector<std::vector<Cell>> next(static_cast<size_t>(rows));
      for (int r = 0; r < rows; ++r) {
        next[size_t(r)].resize(size_t(cols));
        if (r < Rows())
          for (int c = 0; c < std::min(cols, Cols()); ++c)
            next[size_t(r)][size_t(c)] = std::move(cells[size_t(r)][size_t(c)]);
      }
      cells = std::move(next);
      widths.resize(size_t(cols), 80);
      heights.resize(size_t(rows), defaultHeight_);
    } catch (const std::bad_alloc&) {
      return false;
    }
    // FixedWidth and FixedHeight index the size vectors by these counts without a check, so they
    // must not exceed the new size.
    fixedRows = std::min(fixedRows, rows);
    fixedCols = std::min(fixedCols, cols);
    // A selection that reaches past the new edge is dropped whole, not trimmed.
    if (range.maxRow >= rows || range.maxCol >= cols) range = {};
    if (!Valid(focus.row, focus.col)) focus = {};
    Layout();
    return true;
  }

  // Width of the left band that does not scroll, and so the x where scrolling columns start at
  // scroll position 0.
  int FixedWidth() const {
    int w = 0;
    for (int c = 0; c < fixedCols; ++c) w += widths[size_t(c)];
    return w;
  }
  int FixedHeight() const {
    int h = 0;
    for (int r = 0; r < fixedRows; ++r) h += heights[size_t(r)];
    return h;
  }

  // In viewport pixels. A scrolling cell can lie partly or wholly under the fixed band: with a
  // fixed column of 30, other columns of 80 and a scroll offset of 50, column 1 starts at 30 - 50
  // = -20 and column 2 at 60. A cell outside the grid gives an empty rectangle.
  QRect CellRect(int r, int c) const {
    if (!Valid(r, c)) return {};
    int x = 0;
    if (c < fixedCols) {
      for (int i = 0; i < c; ++i) x += widths[size_t(i)];
    } else {
      x = FixedWidth() - horizontalScrollBar()->value();
      for (int i = fixedCols; i < c; ++i) x += widths[size_t(i)];
    }
    int y = 0;
    if (r < fixedRows) {
      for (int i = 0; i < r; ++i) y += heights[size_t(i)];
    } else {
      y = FixedHeight() - verticalScrollBar()->value();
      for (int i = fixedRows; i < r; ++i) y += heights[size_t(i)];
    }
    return QRect(x, y, widths[size_t(c)], heights[size_t(r)]);
  }

  // The column at x (or row at y): fixed ones from the edge, the others after the scroll offset.
  static int Index(int pos, const std::vector<int>& sizes, int fixed, int fixedSize, int scroll) {
    int at = 0;
    int i = 0;
    if (pos >= fixedSize) {
      at = fixedSize - scroll;
      i = fixed;
    }
    // Inside the fixed band only fixed entries are tried, so a cell scrolled beneath it cannot be
    // hit. With sizes 30, 80, 80, one fixed and a scroll of 50, position 10 gives 0 although entry
    // 1 spans -20 to 59; position 70 gives 2.
    for (; i < int(sizes.size()) && (pos >= fixedSize || i < fixed); ++i) {
      if (pos >= at && pos < at + sizes[size_t(i)]) return i;
      at += sizes[size_t(i)];
    }
    return -1;
  }

  // An invalid id means the point lies beyond the last row or column.
  CCellID CellAt(QPoint p) const {
    const int c = Index(p.x(), widths, fixedCols, FixedWidth(), horizontalScrollBar()->value());
    const int r = Index(p.y(), heights, fixedRows, FixedHeight(), verticalScrollBar()->value());
    if (r < 0 || c < 0) return {};
    return {r, c};
  }

  // The column whose right border is within a few pixels of x, in a fixed row; -1 when none.
  int ColumnBorderAt(QPoint p) const {
    // Only the fixed rows offer column borders, so a grid without them has no column resizing by
    // mouse.
    if (!colResize || p.y() >= FixedHeight()) return -1;
    // QRect::right() is the last pixel inside, hence the + 1: a column from 0 with width 80 has
    // its border at 80 and is caught from 77 to 83. When two borders are that close, the left
    // column wins.
    for (int c = 0; c < Cols(); ++c)
      if (std::abs(CellRect(0, c).right() + 1 - p.x()) <= 3) return c;
    return -1;
  }
  // The same test for rows, offered only within the fixed columns.
  int RowBorderAt(QPoint p) const {
    if (!rowResize || p.x() >= FixedWidth()) return -1;
    for (int r = 0; r < Rows(); ++r)
      if (std::abs(CellRect(r, 0).bottom() + 1 - p.y()) <= 3) return r;
    return -1;
  }

  // Must run after any change to widths, heights, fixed counts or viewport size. The range is what
  // does not fit: 400 pixels of scrolling columns in a 300 pixel viewport with a 30 pixel fixed
  // band give 400 - 270 = 130. Lowering the range can move the scroll position, and
  // scrollContentsBy then commits an open edit.
  void Layout() {
    int w = 0, h = 0;
    for (int c = fixedCols; c < Cols(); ++c) w += widths[size_t(c)];
    for (int r = fixedRows; r < Rows(); ++r) h += heights[size_t(r)];
    const int vw = std::max(0, viewport()->width() - FixedWidth());
    const int vh = std::max(0, viewport()->height() - FixedHeight());
    horizontalScrollBar()->setRange(0, std::max(0, w - vw));
    horizontalScrollBar()->setPageStep(std::max(1, vw));
    verticalScrollBar()->setRange(0, std::max(0, h - vh));
    verticalScrollBar()->setPageStep(std::max(1, vh));
    verticalScrollBar()->setSingleStep(defaultHeight_);
    viewport()->update();
  }

  // Header cells are never editable, whatever their state. An id outside the grid gives false, so
  // callers need not check it first.
  bool Editable(CCellID id) const {
    const Cell* c = At(id.row, id.col);
    return editable && c && id.row >= fixedRows && id.col >= fixedCols &&
           !(c->state & GVIS_READONLY);
  }

  // With typed empty, the editor opens on the cell's own text, all selected. Otherwise typed
  // replaces that text.
  void StartEdit(CCellID id, const QString& typed = QString()) {
    if (!Editable(id)) return;
    // Commits an edit still open elsewhere before editor_ and editCell_ are overwritten.
    EndEdit(true);
    editCell_ = id;
    editor_ = new QLineEdit(viewport());
    editor_->setFrame(false);
    editor_->setGeometry(CellRect(id.row, id.col).adjusted(1, 1, -1, -1));
    editor_->setText(typed.isEmpty() ? Q(At(id.row, id.col)->text) : typed);
    editor_->selectAll();
    // Leaves the cursor behind the typed character with nothing selected; otherwise the next key
    // would overwrite it.
    if (!typed.isEmpty()) editor_->deselect();
    // Return, Escape and loss of focus reach eventFilter this way, and it ends the edit.
    editor_->installEventFilter(this);
    editor_->show();
    editor_->setFocus();
  }

  // Closes the editor, if one is open, and with commit stores its text.
  void EndEdit(bool commit) {
    if (!editor_) return;
    // editor_ is cleared first because hiding the editor and moving the focus raise FocusOut,
    // whose handler calls EndEdit again; that nested call then returns at once.
    QLineEdit* e = std::exchange(editor_, nullptr);
    const CCellID id = editCell_;
    const std::string text = S(e->text());
    e->hide();
    // Deferred, since this can run from inside one of the editor's own events.
    e->deleteLater();
    setFocus();
    // Looked up again by position: if the grid has shrunk meanwhile, the text is dropped.
    // Unchanged text neither sets GVIS_MODIFIED nor notifies.
    Cell* c = At(id.row, id.col);
    if (!commit || !c || c->text == text) return;
    c->text = text;
    c->state |= GVIS_MODIFIED;
    viewport()->update();
    // Sent after the text is stored, so a handler reads the new value from the cell.
    AfxNotify n;
    n.code = GVN_ENDLABELEDIT;
    n.item = id.row;
    n.subItem = id.col;
    AfxDispatchNotify(this, n);
  }

  // Orders the corners so that a drag in any direction works: from (5,3) to (2,4) gives rows 2 to
  // 5 and columns 3 to 4.
  void Select(CCellID from, CCellID to) {
    if (!selection) return;
    range = {std::min(from.row, to.row), std::min(from.col, to.col), std::max(from.row, to.row),
             std::max(from.col, to.col)};
    viewport()->update();
  }

  // The point is passed on in viewport pixels, as GetCellFromPt expects it.
  void Notify(unsigned code, CCellID id, QPoint at) {
    AfxNotify n;
    n.code = code;
    n.item = id.row;
    n.subItem = id.col;
    n.point = {at.x(), at.y()};
    AfxDispatchNotify(this, n);
  }

 protected:
  // Returning true consumes the key, which keeps Return away from keyPressEvent, where it would
  // open an editor. FocusOut commits but still goes on to the base.
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (obj == editor_ && ev->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(ev)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        EndEdit(true);
        return true;
      }
      if (key == Qt::Key_Escape) {
        EndEdit(false);
        return true;
      }
    }
    if (obj == editor_ && ev->type() == QEvent::FocusOut) EndEdit(true);
    return QAbstractScrollArea::eventFilter(obj, ev);
  }

  void resizeEvent(QResizeEvent* ev) override {
    QAbstractScrollArea::resizeEvent(ev);
    Layout();
  }

  // The editor has a fixed place in the viewport and would not follow its cell, so the edit is
  // committed. Everything is repainted, because the fixed bands must stay while the rest moves.
  void scrollContentsBy(int, int) override {
    EndEdit(true);
    viewport()->update();
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(viewport());
    const QPalette& pal = palette();
    p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
    const int fw = FixedWidth(), fh = FixedHeight();
    // Scrolling cells first, then the fixed ones over them.
    for (int pass = 0; pass < 4; ++pass) {
      for (int r = 0; r < Rows(); ++r) {
        for (int c = 0; c < Cols(); ++c) {
          const bool fr = r < fixedRows, fc = c < fixedCols;
          // 0 is a scrolling cell, 1 a fixed column, 2 a fixed row and 3 the corner where both
          // meet, painted last.
          const int kind = (fr ? 2 : 0) + (fc ? 1 : 0);
          if (kind != pass) continue;
          const QRect rc = CellRect(r, c);
          QRect clip = viewport()->rect();
          // Cuts the fixed bands off the drawing area, so that a half-scrolled cell does not paint
          // into them.
          if (!fr) clip.setTop(fh);
          if (!fc) clip.setLeft(fw);
          if (!rc.intersects(clip)) continue;
          p.save();
          p.setClipRect(clip);
          if (fr || fc)
            PaintFixed(p, r, c, rc);
          else
            PaintCell(p, r, c, rc);
          p.restore();
        }
      }
    }
  }

  // The style draws the header background, so of the cell's own colours only the text colour
  // counts here.
  void PaintFixed(QPainter& p, int r, int c, const QRect& rc) {
    QStyleOptionHeader opt;
    opt.initFrom(this);
    opt.rect = rc;
    opt.state |= QStyle::State_Raised;
    opt.orientation = Qt::Horizontal;
    opt.section = c;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, &p, this);
    const Cell& cell = cells[size_t(r)][size_t(c)];
    p.setPen(cell.fg ? ToQ(*cell.fg) : palette().color(QPalette::ButtonText));
    DrawText(p, cell, rc);
  }

  void PaintCell(QPainter& p, int r, int c, const QRect& rc) {
    const Cell& cell = cells[size_t(r)][size_t(c)];
    const bool selected = range.InRange(r, c);
    QColor bg = cell.bk ? ToQ(*cell.bk) : palette().color(QPalette::Base);
    QColor fg = cell.fg ? ToQ(*cell.fg) : palette().color(QPalette::Text);
    // Selection colours replace the cell's own colours.
    if (selected) {
      bg = palette().color(QPalette::Highlight);
      fg = palette().color(QPalette::HighlightedText);
    }
    p.fillRect(rc, bg);
    p.setPen(QColor(192, 192, 192));
    // Lines only on the right and bottom, so neighbours share one line instead of doubling it.
    p.drawLine(rc.topRight(), rc.bottomRight());
    p.drawLine(rc.bottomLeft(), rc.bottomRight());
    p.setPen(fg);
    DrawText(p, cell, rc);
    if (focus == CCellID{r, c} && hasFocus()) {
      p.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
      // drawRect covers one pixel more than the rectangle's width. For a cell 80 wide at 0 the
      // dotted frame runs from 1 to 78, just inside the grid line at 79.
      p.drawRect(rc.adjusted(1, 1, -2, -2));
    }
  }

  void DrawText(QPainter& p, const Cell& cell, const QRect& rc) {
    const QRect inner = rc.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    QString text = Q(cell.text);
    // Wrapped text is not shortened, because elidedText treats the text as a single line.
    if ((cell.format & DT_END_ELLIPSIS) && !(QtFlags(cell.format) & Qt::TextWordWrap))
      text = p.fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
    p.drawText(inner, QtFlags(cell.format), text);
  }

  // Borders are tested before cells because they lie inside header cells. A press in a fixed row
  // selects the whole column below it, one in a fixed column the whole row; neither moves the
  // focus cell.
  void mousePressEvent(QMouseEvent* ev) override {
    setFocus();
    const CCellID id = CellAt(ev->position().toPoint());
    pressed = id;
    if (ev->button() == Qt::RightButton) {
      if (id.IsValid()) Notify(NM_RCLICK, id, ev->position().toPoint());
      return;
    }
    if (ev->button() != Qt::LeftButton) return;
    EndEdit(true);
    const QPoint at = ev->position().toPoint();
    sizingCol_ = ColumnBorderAt(at);
    // At most one of the two sizes is dragged; near a corner the column wins.
    sizingRow_ = sizingCol_ < 0 ? RowBorderAt(at) : -1;
    if (sizingCol_ >= 0 || sizingRow_ >= 0) {
      // Keeps the release after a resize from counting as a click.
      pressed = {};
      return;
    }
    if (!id.IsValid()) return;
    // Needs at least one scrolling row. With 10 rows, 1 of them fixed, a press above column 2
    // selects rows 1 to 9 of it.
    if (id.row < fixedRows && id.col >= fixedCols && Rows() > fixedRows) {
      anchor = {fixedRows, id.col};
      Select(anchor, {Rows() - 1, id.col});
    } else if (id.col < fixedCols && id.row >= fixedRows && Cols() > fixedCols) {
      anchor = {id.row, fixedCols};
      Select(anchor, {id.row, Cols() - 1});
    } else if (id.row >= fixedRows && id.col >= fixedCols) {
      // Shift keeps the old anchor and so extends the selection; without Shift, or without an
      // anchor, a new one starts here.
      if (!(ev->modifiers() & Qt::ShiftModifier) || !anchor.IsValid()) anchor = id;
      Select(anchor, id);
      focus = id;
    }
    viewport()->update();
  }

  void mouseMoveEvent(QMouseEvent* ev) override {
    const QPoint at = ev->position().toPoint();
    if (sizingCol_ >= 0) {
      // The width is the distance from the column's left edge: left 110 and mouse at 200 give 90.
      // The minimum of 4 leaves something to grab. Row 0 exists, because column sizing starts only
      // in a fixed row.
      widths[size_t(sizingCol_)] = std::max(4, at.x() - CellRect(0, sizingCol_).left());
      Layout();
      return;
    }
    if (sizingRow_ >= 0) {
      heights[size_t(sizingRow_)] = std::max(4, at.y() - CellRect(sizingRow_, 0).top());
      Layout();
      return;
    }
    if (!(ev->buttons() & Qt::LeftButton) || !anchor.IsValid()) return;
    const CCellID id = CellAt(ev->position().toPoint());
    // Header cells do not extend the selection, so it stays within the scrolling cells.
    if (id.IsValid() && id.row >= fixedRows && id.col >= fixedCols) Select(anchor, id);
  }

  void mouseReleaseEvent(QMouseEvent* ev) override {
    if (ev->button() != Qt::LeftButton) return;
    sizingCol_ = sizingRow_ = -1;
    const CCellID id = CellAt(ev->position().toPoint());
    if (id.IsValid() && id == pressed) Notify(NM_CLICK, id, ev->position().toPoint());
  }

  // The handler runs before the edit, and StartEdit checks the cell afterwards, so a handler that
  // sets GVIS_READONLY keeps the editor closed.
  void mouseDoubleClickEvent(QMouseEvent* ev) override {
    const CCellID id = CellAt(ev->position().toPoint());
    if (!id.IsValid()) return;
    Notify(NM_DBLCLK, id, ev->position().toPoint());
    StartEdit(id);
  }

  void keyPressEvent(QKeyEvent* ev) override {
    const int key = ev->key();
    CCellID next = focus;
    if (!focus.IsValid()) {
      QAbstractScrollArea::keyPressEvent(ev);
      return;
    }
    // Moves are clamped to the scrolling cells. At an edge next stays equal to focus, and the key
    // goes on to the base class.
    if (key == Qt::Key_Up) next.row = std::max(fixedRows, focus.row - 1);
    if (key == Qt::Key_Down) next.row = std::min(Rows() - 1, focus.row + 1);
    if (key == Qt::Key_Left) next.col = std::max(fixedCols, focus.col - 1);
    if (key == Qt::Key_Right) next.col = std::min(Cols() - 1, focus.col + 1);
    if (!(next == focus)) {
      focus = next;
      anchor = next;
      Select(next, next);
      viewport()->update();
      return;
    }
    if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) {
      StartEdit(focus);
      return;
    }
    const QString text = ev->text();
    // A printable key opens the editor with that character in place of the old text. In a cell
    // that cannot be edited the key goes to the base class.
    if (!text.isEmpty() && text[0].isPrint() && Editable(focus)) {
      StartEdit(focus, text);
      return;
    }
    QAbstractScrollArea::keyPressEvent(ev);
  }

 private:
  int defaultHeight_ = 20;
  QLineEdit* editor_ = nullptr;
  // Meaningful only while editor_ is set.
  CCellID editCell_;
  // The column or row whose border is being dragged, -1 for none.
  int sizingCol_ = -1;
  int sizingRow_ = -1;
};

// Null when no widget is attached or it is of another type, which is why the callers test the
// result.
AfxGrid* CGridCtrl::Grid() const { return dynamic_cast<AfxGrid*>(GetSafeHwnd()); }

// The parent needs its window already. rect is relative to the parent's client widget.
bool CGridCtrl::Create(const CRect& rect, CWnd* parent, unsigned id) {
  if (!parent || !parent->GetSafeHwnd()) return false;
  auto* grid = new AfxGrid(parent->ClientWidget());
  AttachWidget(grid);
  SetDlgCtrlID(id);
  grid->setGeometry(ToQ(rect));
  grid->show();
  return true;
}

// Checked when an edit starts; an editor already open stays.
void CGridCtrl::SetEditable(bool on) {
  if (AfxGrid* g = Grid()) g->editable = on;
}

bool CGridCtrl::IsEditable() const { return Grid() && Grid()->editable; }

void CGridCtrl::SetRowResize(bool on) {
  if (AfxGrid* g = Grid()) g->rowResize = on;
}

void CGridCtrl::SetColumnResize(bool on) {
  if (AfxGrid* g = Grid()) g->colResize = on;
}

// Turning selection off clears the range but keeps the focus cell, so arrow keys and editing still
// work.
void CGridCtrl::EnableSelection(bool on) {
  if (AfxGrid* g = Grid()) {
    g->selection = on;
    if (!on) g->range = {};
    g->viewport()->update();
  }
}

// Only a lack of memory shows a message; a negative count or a missing widget just returns false.
bool CGridCtrl::SetRowCount(int rows) {
  AfxGrid* g = Grid();
  if (!g || rows < 0) return false;
  if (g->Resize(rows, g->Cols())) return true;
  AfxMessageBox("Not enough memory for " + std::to_string(rows) + " grid rows.", MB_ICONSTOP);
  return false;
}

bool CGridCtrl::SetColumnCount(int cols) {
  AfxGrid* g = Grid();
  if (!g || cols < 0) return false;
  if (g->Resize(g->Rows(), cols)) return true;
  AfxMessageBox("Not enough memory for " + std::to_string(cols) + " grid columns.", MB_ICONSTOP);
  return false;
}

bool CGridCtrl::SetFixedRowCount(int rows) {
  AfxGrid* g = Grid();
  if (!g || rows < 0) return false;
  // Grows the grid first, since fixedRows may never exceed the row count: asking for 3 fixed rows
  // in a grid of 1 makes 3 rows. If growing fails, the fixed count stays as it was.
  if (rows > g->Rows() && !SetRowCount(rows)) return false;
  g->fixedRows = rows;
  g->Layout();
  return true;
}

bool CGridCtrl::SetFixedColumnCount(int cols) {
  AfxGrid* g = Grid();
  if (!g || cols < 0) return false;
  if (cols > g->Cols() && !SetColumnCount(cols)) return false;
  g->fixedCols = cols;
  g->Layout();
  return true;
}

int CGridCtrl::GetRowCount() const { return Grid() ? Grid()->Rows() : 0; }
int CGridCtrl::GetColumnCount() const { return Grid() ? Grid()->Cols() : 0; }
int CGridCtrl::GetFixedRowCount() const { return Grid() ? Grid()->fixedRows : 0; }
int CGridCtrl::GetFixedColumnCount() const { return Grid() ? Grid()->fixedCols : 0; }

namespace {

// A field of a cell; false (or def) for a cell outside the grid.
template <class T, class V>
bool SetField(AfxGrid* g, int row, int col, T Cell::*field, V value) {
  // V is separate from T so that a plain COLORREF can be stored in an optional field.
  Cell* c = g ? g->At(row, col) : nullptr;
  if (!c) return false;
  // Changes the data only and repaints nothing; the caller follows up with RedrawCell, RedrawRow
  // or Refresh.
  c->*field = value;
  return true;
}

// T is deduced from both the field and def, so their types must match exactly; hence 0u and
// uintptr_t(0) in the callers.
template <class T>
T GetField(const AfxGrid* g, int row, int col, T Cell::*field, T def) {
  const Cell* c = g ? g->At(row, col) : nullptr;
  return c ? c->*field : def;
}

}  // namespace

bool CGridCtrl::SetItemText(int row, int col, const std::string& text) {
  return SetField(Grid(), row, col, &Cell::text, text);
}

std::string CGridCtrl::GetItemText(int row, int col) const {
  return GetField(Grid(), row, col, &Cell::text, std::string());
}

bool CGridCtrl::SetItemData(int row, int col, uintptr_t data) {
  return SetField(Grid(), row, col, &Cell::data, data);
}

uintptr_t CGridCtrl::GetItemData(int row, int col) const {
  return GetField(Grid(), row, col, &Cell::data, uintptr_t(0));
}

bool CGridCtrl::SetItemFormat(int row, int col, unsigned format) {
  return SetField(Grid(), row, col, &Cell::format, format);
}

unsigned CGridCtrl::GetItemFormat(int row, int col) const {
  return GetField(Grid(), row, col, &Cell::format, 0u);
}

// Replaces all state bits. To add GVIS_READONLY, combine it with GetItemState, or GVIS_MODIFIED is
// lost.
bool CGridCtrl::SetItemState(int row, int col, unsigned state) {
  return SetField(Grid(), row, col, &Cell::state, state);
}

unsigned CGridCtrl::GetItemState(int row, int col) const {
  return GetField(Grid(), row, col, &Cell::state, 0u);
}

bool CGridCtrl::SetItemBkColour(int row, int col, COLORREF colour) {
  return SetField(Grid(), row, col, &Cell::bk, colour);
}

bool CGridCtrl::SetItemFgColour(int row, int col, COLORREF colour) {
  return SetField(Grid(), row, col, &Cell::fg, colour);
}

// A negative row or column matches all of them: (-1, -1) is the whole grid, (3, -1) all of row 3.
// Header cells are included.
void CGridCtrl::SetModified(bool modified, int row, int col) {
  AfxGrid* g = Grid();
  if (!g) return;
  for (int r = 0; r < g->Rows(); ++r)
    for (int c = 0; c < g->Cols(); ++c)
      if ((row < 0 || r == row) && (col < 0 || c == col)) {
        unsigned& s = g->cells[size_t(r)][size_t(c)].state;
        s = modified ? s | GVIS_MODIFIED : s & ~GVIS_MODIFIED;
      }
}

// True when at least one matching cell is modified, with negative values matching as in
// SetModified.
bool CGridCtrl::GetModified(int row, int col) const {
  const AfxGrid* g = Grid();
  if (!g) return false;
  for (int r = 0; r < g->Rows(); ++r)
    for (int c = 0; c < g->Cols(); ++c)
      if ((row < 0 || r == row) && (col < 0 || c == col) &&
          (g->cells[size_t(r)][size_t(c)].state & GVIS_MODIFIED))
        return true;
  return false;
}

CCellRange CGridCtrl::GetSelectedCellRange() const { return Grid() ? Grid()->range : CCellRange{}; }

bool CGridCtrl::IsCellSelected(int row, int col) const {
  return Grid() && Grid()->range.InRange(row, col);
}

// A range that does not fit in the grid clears the selection instead of being trimmed. Focus and
// anchor stay, so a later Shift+click extends from the old anchor.
void CGridCtrl::SetSelectedRange(const CCellRange& range) {
  AfxGrid* g = Grid();
  if (!g || !g->selection) return;
  g->range = range.IsValid() && g->Valid(range.maxRow, range.maxCol) ? range : CCellRange{};
  g->viewport()->update();
}

CCellID CGridCtrl::GetFocusCell() const { return Grid() ? Grid()->focus : CCellID{}; }

int CGridCtrl::GetColumnWidth(int col) const {
  const AfxGrid* g = Grid();
  return g && col >= 0 && col < g->Cols() ? g->widths[size_t(col)] : 0;
}

// Accepts 0, unlike dragging, which stops at 4.
bool CGridCtrl::SetColumnWidth(int col, int width) {
  AfxGrid* g = Grid();
  if (!g || col < 0 || col >= g->Cols() || width < 0) return false;
  g->widths[size_t(col)] = width;
  g->Layout();
  return true;
}

int CGridCtrl::GetRowHeight(int row) const {
  const AfxGrid* g = Grid();
  return g && row >= 0 && row < g->Rows() ? g->heights[size_t(row)] : 0;
}

bool CGridCtrl::SetRowHeight(int row, int height) {
  AfxGrid* g = Grid();
  if (!g || row < 0 || row >= g->Rows() || height < 0) return false;
  g->heights[size_t(row)] = height;
  g->Layout();
  return true;
}

// Fits the widest text, headers included, measured without wrapping: 50 pixels of text give 50 + 6
// + 4 = 60.
bool CGridCtrl::AutoSizeColumn(int col) {
  AfxGrid* g = Grid();
  if (!g || col < 0 || col >= g->Cols()) return false;
  const QFontMetrics fm = g->fontMetrics();
  int w = 0;
  for (int r = 0; r < g->Rows(); ++r)
    w = std::max(w, fm.horizontalAdvance(Q(g->cells[size_t(r)][size_t(col)].text)));
  return SetColumnWidth(col, w + 2 * kMargin + 4);
}

// Wrapping cells are measured at their current column width, so set the widths first. The height
// is never less than one line plus margins: three wrapped lines of 16 give 48 + 6 = 54.
bool CGridCtrl::AutoSizeRow(int row) {
  AfxGrid* g = Grid();
  if (!g || row < 0 || row >= g->Rows()) return false;
  const QFontMetrics fm = g->fontMetrics();
  int h = fm.height();
  for (int c = 0; c < g->Cols(); ++c) {
    const Cell& cell = g->cells[size_t(row)][size_t(c)];
    // At least 1 pixel wide even for a column narrower than its margins; the large height leaves
    // the text room to wrap downwards.
    const QRect box(0, 0, std::max(1, g->widths[size_t(c)] - 2 * kMargin), 10000);
    h = std::max(h, fm.boundingRect(box, QtFlags(cell.format), Q(cell.text)).height());
  }
  return SetRowHeight(row, h + 2 * kMargin);
}

void CGridCtrl::AutoSizeColumns() {
  for (int c = 0; c < GetColumnCount(); ++c) AutoSizeColumn(c);
}

void CGridCtrl::AutoSizeRows() {
  for (int r = 0; r < GetRowCount(); ++r) AutoSizeRow(r);
}

// Only widens, by the same amount for each column, and does nothing when the columns already fill
// the room.
void CGridCtrl::ExpandColumnsToFit() {
  AfxGrid* g = Grid();
  if (!g || g->Cols() == 0) return;
  int total = 0;
  for (int w : g->widths) total += w;
  // From the grid's own size: a grid not yet shown has laid out no viewport. Room for the
  // vertical scroll bar when the rows do not fit.
  int height = 0;
  for (int h : g->heights) height += h;
  const QSize room = g->maximumViewportSize();
  int client = room.width();
  if (height > room.height()) client -= g->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int extra = client - total;
  if (extra <= 0) return;
  const int each = extra / g->Cols();
  for (int c = 0; c < g->Cols(); ++c) g->widths[size_t(c)] += each;
  // The last column takes the rounding remainder: widths 80, 80, 100 in 501 pixels leave 241, so
  // each gets 80 and the last 1 more, giving 160, 160, 181.
  g->widths.back() += extra - each * g->Cols();
  g->Layout();
}

// In viewport pixels, so a scrolled cell may lie outside the visible part. On false, rect is left
// untouched.
bool CGridCtrl::GetCellRect(int row, int col, CRect* rect) const {
  const AfxGrid* g = Grid();
  if (!g || !g->Valid(row, col)) return false;
  *rect = FromQ(g->CellRect(row, col));
  return true;
}

CCellID CGridCtrl::GetCellFromPt(CPoint point) const {
  return Grid() ? Grid()->CellAt(QPoint(point.x, point.y)) : CCellID{};
}

// Only schedules the repaint; a cell outside the grid has an empty rectangle, so nothing is
// redrawn.
void CGridCtrl::RedrawCell(int row, int col) {
  if (AfxGrid* g = Grid()) g->viewport()->update(g->CellRect(row, col));
}

void CGridCtrl::RedrawRow(int row) {
  for (int c = 0; c < GetColumnCount(); ++c) RedrawCell(row, c);
}

// For use after a batch of item changes, which do not repaint by themselves.
void CGridCtrl::Refresh() {
  if (AfxGrid* g = Grid()) {
    g->Layout();
    g->viewport()->update();
  }
}
