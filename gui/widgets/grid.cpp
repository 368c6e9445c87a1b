/*
 * Shows a table through a list box that holds only a limited number of lines. The source gives
 * sizes and cell kinds, the scroll bars hold the position, and GridPage translates between table
 * and list lines. Repaint is the centre: it sizes the page and puts a loaded GridCell behind each
 * visible list cell, which OnDrawCell then draws. A click opens an edit, and EndEdit or
 * CommitOnReturn hands it to the cell. Work that would destroy a running cell is put off through
 * busy_, the recalculation word or dropped_.
 */
#include "gui/widgets/grid.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "gui/widgets/gridcell.h"
#include "gui/widgets/gridhost.h"
#include "gui/widgets/gridscroll.h"
#include "gui/widgets/gridselection.h"
#include "gui/widgets/gridsizemap.h"
#include "gui/widgets/gridsource.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndpanel.h"
#include "platform/ndtk/ndsareaview.h"
#include "platform/ndtk/ndwidgets.h"
#include "platform/ndtk/ndwin.h"

namespace {

constexpr int kRecalcMessage = 0x400;
constexpr int kRecalcReload = 0x800;
constexpr int kRecalcOwn = kRecalcMessage | kRecalcReload;
constexpr int kMinRowCapacity = 100;
constexpr int kMinColCapacity = 10;
constexpr int kEditorMaxLength = 256;
constexpr int kResizeSlack = 7;
constexpr int kResizeBoth = 51;
constexpr short kLabelBaseHeight = 12;
constexpr int kWheelLines = 3;  // lines per notch of the mouse wheel
constexpr const char* kListBoxClass = "NDLBox";

QAbstractScrollArea* AreaOf(NDLBox* box) {
  return static_cast<QAbstractScrollArea*>(box->QtWidget());
}

}  // namespace

// Follows the list box's built-in scroll bars, which the own bars cover, takes the mouse wheel
// for the own bars, and is the context of the grid's deferred work.
class GridBarWatch : public QObject {
 public:
  // Only stores the pointer: the grid creates this object in its initialiser list, before its
  // widgets exist.
  explicit GridBarWatch(Grid* grid) : grid_(grid) {}
  bool eventFilter(QObject* obj, QEvent* ev) override {
    switch (ev->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize:
        // The viewport is watched for the wheel alone, so its own moves and resizes are left out
        // here. Returning false lets the event go on to its receiver.
        if (obj != AreaOf(grid_->box_)->viewport()) grid_->SyncBars();
        return false;
      case QEvent::Wheel:
        return obj == AreaOf(grid_->box_)->viewport() && Wheel(static_cast<QWheelEvent*>(ev));
      default:
        return false;
    }
  }

 private:
  bool Wheel(QWheelEvent* ev) {
    // Qt reports 120 units per wheel notch. A delta of -240 is two notches and gives six Forward
    // steps; less than a notch rounds to 0 and moves nothing. The event is still consumed, so that
    // the list box does not scroll by itself.
    const int notches = ev->angleDelta().y() / 120;
    bool moved = false;
    for (int i = 0; i < std::abs(notches) * kWheelLines; ++i)
      moved |= notches < 0 ? grid_->vbar_->Forward() : grid_->vbar_->Back();
    if (moved) grid_->Repaint();
    return true;
  }

  Grid* grid_;
};

// The A options stand for the vertical bar and the B options for the horizontal one. The Plus and
// 2 options count only while their areaA or areaB is set.
int GridOptions::AreaFlags() const {
  int flags = 0;
  if (areaA)
    flags |= (areaAPlus ? NDSArea::VBarAlways : 0) | NDSArea::VBar | (areaA2 ? NDSArea::VTrack : 0);
  if (areaB)
    flags |= (areaBPlus ? NDSArea::HBarAlways : 0) | NDSArea::HBar | (areaB2 ? NDSArea::HTrack : 0);
  return flags;
}

// Held while a cell's code runs. As long as the count is above 0, Refresh only leaves a note,
// because clearing the list box would drop the cell in use.
Grid::CellCall::CellCall(Grid& grid) : grid_(grid) { ++grid_.busy_; }

// Only the outermost call runs the postponed refresh: with two nested calls the count falls from 2
// to 1 and then 0. The note is cleared first, because Refresh may commit an edit through a
// CellCall of its own, which would otherwise refresh again.
Grid::CellCall::~CellCall() {
  if (--grid_.busy_ == 0 && grid_.refreshPending_) {
    grid_.refreshPending_ = false;
    grid_.Refresh();
  }
}

Grid::Grid(NDWin* owner, NDPanel* panel, GridSource* source, const GridOptions* options,
           int rowCapacity, int colCapacity)
    : owner_(owner),
      panel_(panel),
      source_(source),
      options_(options ? *options : GridOptions{}),
      rowCapacity_(rowCapacity),
      colCapacity_(colCapacity),
      context_(std::make_unique<GridBarWatch>(this)) {
  NDWin* win = panel->Win();
  // The toolkit makes list boxes for layouts only; one made here is marked like a layout's.
  auto* view = new NDSAreaView(panel->QtWidget());
  view->setObjectName(QString::fromStdString(panel->Name() + "Grid"));
  view->setProperty("ndClass", kListBoxClass);
  box_ = static_cast<NDLBox*>(win->AdoptWgt(view));
  // Set before the first call into the source, so that it can already reach its grid; the
  // destructor takes the pointer back.
  source_->grid_ = this;
  source_->GetSelectionMode(selMode_);
  fontHeight_ = short(owner_->QueryFontGeom().ascent + owner_->QueryFontGeom().descent);
  // The scroll bars do not exist yet, so this call sets the counts only; the page is made further
  // down, after the bars.
  ReadSize();
  if (options_.resizableA || options_.resizableB) resizeSlack_ = kResizeSlack;
  box_->SetTitleExt(options_.titleRowHeight, options_.titleColumnWidth);

  auto* line = new QLineEdit(panel->QtWidget());
  line->setObjectName(QString::fromStdString(panel->Name() + "GridEdit"));
  line->hide();
  // One line editor serves all cells that are edited as a line; OnStartEdit fills it with the text
  // of the cell at hand.
  editor_ = static_cast<NDSTEd*>(win->AdoptWgt(line));
  editor_->SetMaxLength(kEditorMaxLength);
  box_->SetEditWgt(editor_);

  win->SetWgtNfyHandler(box_, NDNfy::LBoxInit, [this](NDWgt*, NDEvent*) { OnInit(); });
  win->SetWgtNfyHandler(box_, NDNfy::DrawCell, [this](NDWgt*, NDEvent*) { OnDrawCell(); });
  win->SetWgtNfyHandler(box_, NDNfy::CellClick, [this](NDWgt*, NDEvent* ev) { OnCellClick(ev); });
  win->SetWgtNfyHandler(box_, NDNfy::StartEdit, [this](NDWgt*, NDEvent*) { OnStartEdit(); });
  win->SetWgtNfyHandler(box_, NDNfy::Recalc, [this](NDWgt*, NDEvent*) { OnRecalc(); });
  win->SetWgtNfyHandler(box_, NDNfy::Resize, [this](NDWgt*, NDEvent*) { Repaint(); });
  win->SetWgtNfyHandler(box_, NDNfy::SAreaHScroll, [this](NDWgt*, NDEvent*) { Repaint(); });
  win->SetWgtNfyHandler(box_, NDNfy::SAreaVScroll, [this](NDWgt*, NDEvent*) { Repaint(); });
  win->SetWgtNfyHandler(box_, NDNfy::Key, [this](NDWgt* w, NDEvent* ev) { OnKey(w, ev); });
  win->SetWgtNfyHandler(editor_, NDNfy::Key, [this](NDWgt* w, NDEvent* ev) { OnKey(w, ev); });
  win->SetWgtNfyHandler(box_, NDNfy::MouseDown, [this](NDWgt*, NDEvent* ev) { OnMouseDown(ev); });
  win->SetWgtNfyHandler(box_, NDNfy::CellReplace, [this](NDWgt*, NDEvent*) { DropCurCell(); });
  win->SetWgtNfyHandler(box_, NDNfy::CellDelete, [this](NDWgt*, NDEvent*) { DropCurCell(); });
  // Losing the focus commits the edit, except when the grid's own message box takes it: the
  // refused text must then stay in the editor.
  win->SetWgtNfyHandler(editor_, NDNfy::FocusLost, [this](NDWgt*, NDEvent*) {
    if (!showingMessage_) EndEdit();
  });

  box_->SetHVFlags(options_.AreaFlags());
  box_->SetBackground(OwnerBackground());
  const NDBox pb = panel_->QueryBox();
  box_->SetBox({0, 0, pb.w, pb.h});
  box_->SetResizeFlags(kResizeBoth);
  panel_->SetResizeFlags(kResizeBoth);
  panel_->SetBackground(OwnerBackground());
  box_->SetVisible(true);

  vbar_ = std::make_unique<GridScrollBar>(panel_, box_, true, rows_);
  hbar_ = std::make_unique<GridScrollBar>(panel_, box_, false, cols_);
  for (GridScrollBar* bar : {vbar_.get(), hbar_.get()}) {
    win->SetWgtNfyHandler(bar->Bar(), NDNfy::ValueChanged, [this, bar](NDWgt*, NDEvent*) {
      bar->Follow();
      Repaint();
    });
  }
  page_ = std::make_unique<GridPage>(box_, *vbar_, *hbar_, rows_, cols_);
  QAbstractScrollArea* area = AreaOf(box_);
  // The parents are watched as well, because a Qt scroll area keeps each bar in a container that
  // it shows, hides and moves.
  for (QScrollBar* b : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
    b->installEventFilter(context_.get());
    b->parentWidget()->installEventFilter(context_.get());
  }
  area->viewport()->installEventFilter(context_.get());
  page_->Update();
  BuildMaps();
}

Grid::~Grid() {
  // The order matters. The edit is committed while its cell and the source are still there, Clear
  // then passes the cells to dropped_ through the delete notification, and they are freed here
  // instead of by the timer. Resetting context_ also cancels a flush still waiting, as it is the
  // timer's context object.
  EndEdit();
  box_->Clear();
  dropped_.clear();
  context_.reset();  // no more watching while the widgets go
  page_.reset();
  vbar_.reset();
  hbar_.reset();
  // The line editor may live in the list box's viewport: it goes first.
  NDWin* win = panel_->Win();
  win->RemoveWgt(editor_);
  win->RemoveWgt(box_);
  source_->grid_ = nullptr;
}

NDColor Grid::OwnerBackground() const {
  const QColor c = owner_->QtWidget()->palette().color(QPalette::Window);
  return NDColor::Rgb(c.red(), c.green(), c.blue());
}

void Grid::ReadSize() {
  int rows = 0, cols = 0;
  source_->GetSize(rows, cols);
  rows_ = std::max(rows, 1);
  cols_ = std::max(cols, 1);
  // The list is capped, not the table: 5000 rows with a capacity of 50 give min(5000, max(50,
  // 100)) = 100 list rows, and scrolling brings the others into them.
  box_->SetCounts(std::min(rows_, std::max(rowCapacity_, kMinRowCapacity)),
                  std::min(cols_, std::max(colCapacity_, kMinColCapacity)));
  if (vbar_ && hbar_) page_ = std::make_unique<GridPage>(box_, *vbar_, *hbar_, rows_, cols_);
}

void Grid::BuildMaps() {
  selection_ = std::make_unique<GridSelection>(selMode_, rows_, cols_);
  // One entry more than there are rows, because line numbers run from 0, the title, up to rows_.
  rowMap_ =
      std::make_unique<GridSizeMap>(rows_ + 1, options_.rowHeight, fontHeight_, kLabelBaseHeight);
  colMap_ = std::make_unique<GridSizeMap>(cols_ + 1, options_.columnWidth, 0, 0);
  for (int c = 1; c <= cols_; ++c) {
    // Preset to the default, so a source that leaves it alone keeps the default width. Only other
    // widths are stored, negative ones as 0.
    short width = options_.columnWidth;
    source_->GetColumnWidth(c, width);
    if (width != options_.columnWidth) colMap_->SetSize(c, 1, std::max<short>(width, 0));
  }
  colTitles_ = options_.titleRowHeight != 0;
  rowTitles_ = options_.titleColumnWidth != 0;
  box_->UnselectAll();
  // No first line is ever -1, so the next ApplySizes sees a change in both directions.
  appliedRow_ = appliedCol_ = -1;
  ApplySizes(false);
}

// Gives the list rows and columns of the page the sizes of the table lines they show, from the
// first visible line until the panel is covered.
void Grid::ApplySizes(bool force) {
  const NDBox pb = panel_->QueryBox();
  // A resized panel may show lines that have no size yet, so the sizes are applied even if the
  // first line is the same.
  if (!(pb == appliedPanelBox_)) {
    force = true;
    appliedPanelBox_ = pb;
  }
  page_->Update();
  // One direction: list lines from the first visible one get the sizes of the table lines they
  // show, run by run, until the extent is covered or the list or the table ends.
  auto apply = [&](bool titles, int firstTable, int& applied, int firstList, int listCount,
                   int tableCount, int extent, const GridSizeMap& map, auto set) {
    // A direction without titles is sized only until the first cell has been drawn. One with
    // titles is sized again whenever its first line changes or the call is forced.
    if (!((!firstRedrawDone_ || titles) && (force || firstTable != applied))) return;
    applied = firstTable;
    int covered = 0;
    for (int l = firstList, t = firstTable;
         l <= listCount && t <= tableCount && covered < extent;) {
      // The count asked for stops at the end of the list or of the table, whichever comes first.
      // If three columns of 80 come back with an extent of 240, a panel 300 wide is not covered
      // yet and the loop goes on with the fourth. A count of 0 must end the loop, as nothing would
      // advance.
      const GridSizeMap::Part part =
          map.RunExtent(t, std::min(listCount - l + 1, tableCount - t + 1));
      if (part.count <= 0) break;
      (box_->*set)(l, part.count, part.size);
      covered += part.extent;
      l += part.count;
      t += part.count;
    }
  };
  apply(colTitles_, hbar_->Pos() + 1, appliedCol_, page_->FirstCol(), box_->QueryCols(), cols_,
        pb.w, *colMap_, &NDLBox::SetColWidths);
  apply(rowTitles_, vbar_->Pos() + 1, appliedRow_, page_->FirstRow(), box_->QueryRows(), rows_,
        pb.h, *rowMap_, &NDLBox::SetRowHeights);
}

void Grid::UpdateScrollBars() {
  SyncBars();
  // The bars work in table lines and get the number of fully visible ones as their page, never
  // less than 0.
  vbar_->SetRange(rows_, std::max(0, page_->FullRows()));
  hbar_->SetRange(cols_, std::max(0, page_->FullCols()));
}

void Grid::SyncBars() {
  if (!vbar_ || !hbar_) return;
  vbar_->ShowLikeArea();
  hbar_->ShowLikeArea();
}

// Maps the page anew and makes sure every visible list cell has the cell object of the table
// cell it now shows, loaded; rows that turn out to need more lines get their height at once.
void Grid::Repaint() {
  if (!tracking_) EndEdit();
  // Cells are reached by making them current, so the current cell is noted here and put back at
  // the end.
  const int keepRow = box_->QueryCurRow(), keepCol = box_->QueryCurCol();
  // The page is computed twice because it and the bars depend on each other: the bars' ranges come
  // from the page, and showing or hiding a bar changes the room the page has.
  auto layout = [this] {
    page_->Update();
    UpdateScrollBars();
    page_->Update();
  };
  auto ensureAll = [this] {
    if (colTitles_ && rowTitles_) {
      box_->GoCell(0, 0);
      EnsureCell(0, 0);
    }
    if (colTitles_)
      for (int lc = page_->FirstCol(); lc <= page_->LastCol(); ++lc) {
        box_->GoCell(0, lc);
        EnsureCell(0, page_->TableCol(lc));
      }
    for (int lr = page_->FirstRow(); lr <= page_->LastRow(); ++lr) {
      if (rowTitles_) {
        box_->GoCell(lr, 0);
        EnsureCell(page_->TableRow(lr), 0);
      }
      for (int lc = page_->FirstCol(); lc <= page_->LastCol(); ++lc) {
        box_->GoCell(lr, lc);
        EnsureCell(page_->TableRow(lr), page_->TableCol(lc));
      }
    }
  };
  ApplySizes(false);
  layout();
  rowSizesChanged_ = false;
  ensureAll();
  // Loading a cell can call SetRowLines, and a taller row changes which rows are visible. Sizes,
  // layout and cells are therefore done once more; there is no third pass.
  if (rowSizesChanged_) {
    rowSizesChanged_ = false;
    ApplySizes(true);
    layout();
    ensureAll();
  }
  box_->GoCell(keepRow, keepCol);
  box_->Invalidate();
}

// Title cells are kind 0 without asking the source. A cell outside the table, or one whose kind
// the source leaves unset, gives -1.
int Grid::CellKindAt(int row, int column) const {
  if (!page_->InTable(row, column)) return -1;
  if (row == 0 || column == 0) return 0;
  int kind = -1;
  source_->GetCellType(row, column, kind);
  return kind;
}

// Works on the current list cell, which the caller must have moved to the given table cell. After
// scrolling, a list cell stands for another table cell: its object is reused if the kind matches
// and is then loaded for the new place.
void Grid::EnsureCell(int row, int column) {
  const int kind = CellKindAt(row, column);
  GridCell* cell = CurCell();
  if (!cell || cell->Kind() != kind) {
    CreateCell(row, column, kind);
    cell = CurCell();
  }
  if (cell) cell->Load(row, column);
}

void Grid::CreateCell(int, int, int kind) {
  std::unique_ptr<GridCell> cell = MakeGridCell(*this, kind);
  if (cell) ApplyCellContext(*cell);
  box_->SetClientData(cell.release());  // the replace notification drops the previous one
}

void Grid::ApplyCellContext(const GridCell& cell) {
  // Editable cells keep their own background; options_.background applies to the others only, and
  // the owner's colour is used when it is not set.
  const NDColor bg = cell.IsEditable()     ? NDColor::Id(1)
                     : options_.background ? *options_.background
                                           : OwnerBackground();
  const NDColor fg = options_.textColour ? *options_.textColour : NDColor::Id(0);
  const int r = box_->QueryCurRow(), c = box_->QueryCurCol();
  box_->SetCellColors(r, c, 1, 1, fg, bg);
  if (options_.font) box_->SetCellFonts(r, c, 1, 1, *options_.font);
}

GridCell* Grid::CurCell() const { return static_cast<GridCell*>(box_->QueryClientData()); }

// Cell objects the list box lets go may still be running (a source can make the grid drop
// cells from inside an edit): they are freed once control is back in the event loop.
void Grid::DropCurCell() {
  GridCell* cell = CurCell();
  if (!cell) return;
  cell->HideEditor();
  dropped_.emplace_back(cell);
  // Only the first dropped cell starts the timer, since a single flush frees all that have
  // gathered by then.
  if (dropped_.size() == 1) QTimer::singleShot(0, context_.get(), [this] { FlushDropped(); });
}

void Grid::FlushDropped() { dropped_.clear(); }

// Null for a cell that is not on the page. The lookup has to make the cell current for a moment,
// and then puts the old one back.
GridCell* Grid::CellAt(int row, int column) const {
  const int lr = page_->ListRow(row), lc = page_->ListCol(column);
  if (lr < 0 || lc < 0) return nullptr;
  const int keepRow = box_->QueryCurRow(), keepCol = box_->QueryCurCol();
  box_->GoCell(lr, lc);
  GridCell* cell = CurCell();
  box_->GoCell(keepRow, keepCol);
  return cell;
}

// The list box counts its own lines; callers get table lines, which differ once the grid is
// scrolled.
int Grid::QueryCurRow() const { return page_->TableRow(box_->QueryCurRow()); }

int Grid::QueryCurCol() const { return page_->TableCol(box_->QueryCurCol()); }

int Grid::QueryVPos() const { return vbar_->Pos(); }

int Grid::QueryHPos() const { return hbar_->Pos(); }

void Grid::PostRecalc(int bits) { box_->PostRecalc(bits); }

void Grid::PostReload() { PostRecalc(kRecalcReload); }

void Grid::DeferMessage(const std::string& text, const std::string& button, bool blank) {
  if (text.empty()) return;
  // A newer text replaces one that has not been shown yet, while an empty button keeps the one
  // noted before. blank_ stays set, and the cells stay empty, until Reload.
  pendingText_ = text;
  if (!button.empty()) pendingButton_ = button;
  blank_ = blank_ || blank;
  PostRecalc(kRecalcMessage);
}

// The grid's two bits of the recalculation word: a pending message runs first, a reload behind
// it at the next recalculation.
void Grid::OnRecalc() {
  const int word = box_->QueryRecalc();
  int own = word & kRecalcOwn;
  if (!own) return;
  // Only the grid's bits are taken out, and before the work, so that the work can post new ones.
  // With 0xC01 the word becomes 0x001, the message is shown, and the remaining 0x800 is posted
  // again for the reload.
  box_->SetRecalc(word & ~kRecalcOwn);
  if (own & kRecalcMessage) {
    own &= ~kRecalcMessage;
    // Moved out of the members first, so that a message deferred while this one is showing is not
    // wiped.
    const std::string text = pendingText_, button = pendingButton_;
    pendingText_.clear();
    pendingButton_.clear();
    if (!text.empty()) GridMessage(text, button);
    box_->Invalidate();
  } else {
    own &= ~kRecalcReload;
    Reload();
  }
  if (own) PostRecalc(own);
}

void Grid::Reload() {
  // The edit is committed while the old sizes still hold. After that the sizes must be read before
  // the maps, which are built from rows_ and cols_.
  EndEdit();
  box_->Clear();
  ReadSize();
  BuildMaps();
  ClearSelection();
  blank_ = false;
  UpdateScrollBars();
  // Forced, so that the grid repaints even if cell 1, 1 is already visible; this is what creates
  // the new cells.
  GoCell(1, 1, true);
  owner_->Invalidate();
}

void Grid::Refresh() {
  // Called from inside a running cell; the last CellCall to end makes up for it.
  if (busy_) {
    refreshPending_ = true;
    return;
  }
  EndEdit();
  box_->Clear();
  Repaint();
}

void Grid::ReloadCell(int row, int column) {
  // A cell off the page needs nothing here, as Repaint loads it when it is scrolled into view.
  if (GridCell* cell = CellAt(row, column)) {
    cell->Forget();
    cell->Load(row, column);
    box_->Invalidate();
  }
}

// A row of -1 means the whole column and a column of -1 the whole row, titles included. The cell
// objects are made anew even if their kind is the same; cells off the page are skipped.
void Grid::RedrawCells(int row, int column) {
  const int keepRow = box_->QueryCurRow(), keepCol = box_->QueryCurCol();
  auto redraw = [this](int r, int c) {
    const int lr = page_->ListRow(r), lc = page_->ListCol(c);
    if (lr < 0 || lc < 0) return;
    box_->GoCell(lr, lc);
    CreateCell(r, c, CellKindAt(r, c));
    if (GridCell* cell = CurCell()) cell->Load(r, c);
  };
  if (row == -1) {
    for (int r = 0; r <= rows_; ++r) redraw(r, column);
  } else if (column == -1) {
    for (int c = 0; c <= cols_; ++c) redraw(row, c);
  } else {
    redraw(row, column);
  }
  box_->GoCell(keepRow, keepCol);
  box_->Invalidate();
}

int Grid::GoCell(int row, int column, bool force) {
  if (selection_->Empty()) EndEdit();
  // The title row and column hold no cell to go to.
  if (row < 1 || column < 1 || !page_->InTable(row, column)) return 0;
  // A visible cell becomes current without scrolling.
  if (force || !page_->Visible(row, column)) {
    vbar_->SetPos(row);
    hbar_->SetPos(column);
    Repaint();
  }
  const int lr = page_->ListRow(row), lc = page_->ListCol(column);
  if (lr >= 0 && lc >= 0) box_->GoCell(lr, lc);
  return 1;
}

void Grid::OnInit() {
  fontHeight_ = short(owner_->QueryFontGeom().ascent + owner_->QueryFontGeom().descent);
  rowMap_->SetLineHeight(fontHeight_);
  box_->GoCell(1, 1);
}

void Grid::OnDrawCell() {
  firstRedrawDone_ = true;
  const int tr = page_->TableRow(box_->QueryCurRow());
  const int tc = page_->TableCol(box_->QueryCurCol());
  GridCell* cell = CurCell();
  if (blank_ || !cell || !page_->InTable(tr, tc)) {
    box_->DrawCellDefault("");
    return;
  }
  cell->Load(tr, tc);
  // Selection belongs to table cells, but the list box marks list cells, which show other table
  // cells after scrolling. The mark is therefore set right at each draw.
  if (!selection_->Empty()) {
    const bool want = selection_->Contains(tr, tc);
    if (box_->IsCellSelected() != want) box_->SetCellSelected(want);
  }
  // The open editor covers the cell, so no text is drawn beneath it.
  if (cell->IsEditorVisible()) return;
  DrawCellText(cell->Display(), cell->Colour());
}

void Grid::DrawCellText(const std::string& text, unsigned char colour) {
  // 255 stands for no colour of its own and leaves the drawing to the list box.
  if (colour == 255) {
    box_->DrawCellDefault(text);
    return;
  }
  const int lr = box_->QueryCurRow(), lc = box_->QueryCurCol();
  const NDBox b = box_->QueryCellBox(lr, lc);
  const NDBox part = box_->QueryPartBox(lr == 0 && lc == 0 ? NDSArea::Part::Corner
                                        : lr == 0          ? NDSArea::Part::HeaderRow
                                        : lc == 0          ? NDSArea::Part::LeftHeader
                                                           : NDSArea::Part::Data);
  // A half scrolled cell must not paint over the titles, so drawing is clipped to its part. A cell
  // from -10 to 70 in a part from 40 to 240 is drawn from 40 to 70 only.
  const int x0 = std::max(b.x, part.x), y0 = std::max(b.y, part.y);
  const int x1 = std::min(b.x + b.w, part.x + part.w), y1 = std::min(b.y + b.h, part.y + part.h);
  box_->DrawClipRect({x0, y0, x1 - x0, y1 - y0});
  box_->DrawFillRect(b, NDColor::Res("vorn2", "BgColor"));
  const NDFont keep = box_->QueryFont();
  box_->SetFont(NDFont::Res("Font", "Fixed"));
  box_->SetFgColor(NDColor::Id(colour));
  box_->SetTransparent(true);
  box_->DrawText(b, " " + text, 1);
  box_->SetFont(keep);
  box_->SetFgColor(NDColor::Id(0));
  box_->SetPen(options_.cellPen ? *options_.cellPen : NDPen(NDPen::Grid3D));
  box_->DrawRect(b);
  if (box_->IsCellSelected()) box_->DrawInvertRect(b);
}

void Grid::OnCellClick(NDEvent* ev) {
  // The old edit ends before the default handling of the click, and ActivateCell then works on the
  // cell which that leaves current.
  EndEdit();
  box_->Win()->DefNfy(box_, NDNfy::CellClick, ev);
  ActivateCell();
}

void Grid::OnStartEdit() {
  GridCell* cell = CurCell();
  if (!cell || !box_->IsEditing()) {
    box_->AbortEdit();
    return;
  }
  // Kept in list coordinates, because the current cell may have moved on by the time the edit is
  // committed.
  editRow_ = box_->QueryCurRow();
  editCol_ = box_->QueryCurCol();
  editor_->SetText(cell->Display());
  // The length is counted in QString units, not UTF-8 bytes: an accented letter can be two bytes
  // in the string but one position in the editor.
  editor_->SetSelection(0, int(QString::fromStdString(cell->Display()).size()));
}

void Grid::ActivateCell() {
  box_->SetFocus();
  box_->SetCellSelected(true);
  const int tr = QueryCurRow(), tc = QueryCurCol();
  GridCell* cell = CurCell();
  if (!cell || !page_->InTable(tr, tc)) return;
  cell->Load(tr, tc);
  if (cell->IsLineEdited()) {
    cell->PrepareLineEditor();
    box_->StartEdit();
  } else if (cell->HasOwnEditor()) {
    box_->SetCellSelected(false);
    // Covers the whole time the cell's editor is being opened; a refresh requested meanwhile runs
    // at the end of this block, before the source hears of the selection.
    const CellCall call(*this);
    cell->OpenEditor();
  }
  source_->SelectionChanged(tr, tr);
}

// Moving away commits silently: valid input is stored, invalid input is put back.
void Grid::EndEdit() {
  if (box_->IsEditing()) {
    const int keepRow = box_->QueryCurRow(), keepCol = box_->QueryCurCol();
    box_->GoCell(editRow_, editCol_);
    if (GridCell* cell = CurCell()) {
      const CellCall call(*this);
      cell->Commit(true);
    }
    // Commit may already have closed the editor through FinishEdit, so it is aborted only if it is
    // still open.
    if (box_->IsEditing()) box_->AbortEdit();
    box_->GoCell(keepRow, keepCol);
  }
  // Without a table selection the highlight only marked the active cell and goes with the edit; a
  // real selection is kept.
  if (selection_->Empty() && box_->IsCellSelected()) box_->SetCellSelected(false);
}

// Return commits with the messages: a refused input stays in the editor to be corrected.
void Grid::CommitOnReturn() {
  const int keepRow = box_->QueryCurRow(), keepCol = box_->QueryCurCol();
  box_->GoCell(editRow_, editCol_);
  if (GridCell* cell = CurCell()) {
    const CellCall call(*this);
    cell->Commit(false);
  } else {
    box_->AbortEdit();
  }
  box_->GoCell(keepRow, keepCol);
}

void Grid::FinishEdit(bool abort) {
  // Asked before the editor closes, since closing takes the focus from it. The list box then gets
  // the focus, so that keys still reach the grid.
  const bool hadFocus = editor_->HasFocus();
  if (abort)
    box_->AbortEdit();
  else
    box_->EndEdit();
  box_->SetCellSelected(false);
  if (hadFocus) box_->SetFocus();
}

void Grid::ShowCellMessage(const std::string& text) {
  showingMessage_ = true;
  GridMessage(text, "OK");
  showingMessage_ = false;
}

void Grid::SetRowLines(int row, int lines) {
  const short size = rowMap_->SizeForLines(lines);
  // An unchanged height leaves the flag alone, which spares Repaint its second pass.
  if (rowMap_->SizeAt(row) == size) return;
  rowMap_->SetSize(row, 1, size);
  rowSizesChanged_ = true;
}

void Grid::RedrawCellNow() {
  Repaint();
  NDEvent::ProcessInval();
}

NDBox Grid::CurrentCellBoxInPanel() const {
  const NDBox b = box_->QueryCellBox(box_->QueryCurRow(), box_->QueryCurCol());
  // Cell boxes are relative to the list box's viewport, while an editor placed on the panel needs
  // the panel's coordinates.
  const QPoint p = AreaOf(box_)->viewport()->mapTo(panel_->QtWidget(), QPoint(b.x, b.y));
  return {p.x(), p.y(), b.w, b.h};
}

void Grid::EnableSelection(bool on) {
  selectionEnabled_ = on;
  if (!on) ClearSelection();
}

void Grid::ClearSelection() {
  if (tracking_ || !selection_->Empty()) box_->UnselectAll();
  if (!selection_->Empty()) {
    selection_->Clear();
    Repaint();
  }
  // Reset last: while it is set, the Repaint above does not end an edit.
  tracking_ = false;
}

int Grid::SelectLines(int first, int last, bool move) {
  if (last < first) {
    ClearSelection();
    return 0;
  }
  // Both ends are included, so 3 to 5 makes three lines. Mode 0 selects whole rows and mode 1
  // whole columns; other modes have no line selection, so the call only clears it.
  const int n = last - first + 1;
  if (selMode_ == 0)
    selection_->SetLines(first, n, 1, cols_);
  else if (selMode_ == 1)
    selection_->SetLines(1, rows_, first, n);
  else
    selection_->Clear();
  if (move) GoCell(first, 1, false);
  Repaint();
  return 1;
}
