/*
 * Keeps a scroll position over the whole table while the list box holds just one page, and
 * translates between list lines and table lines. Changes to position or range are clamped first
 * and then written to the Qt bar; a thumb moved by the user is read back with Follow. The page map
 * takes its view from the list box in Update and the position from the bars at each call, so
 * Update must run again after the view changes.
 */
#include "gui/widgets/gridscroll.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndpanel.h"
#include "platform/ndtk/ndwin.h"

namespace {
constexpr int kResizeVertical = 54;    // stays at the right edge, stretches down
constexpr int kResizeHorizontal = 99;  // stays at the bottom, stretches across
}  // namespace

GridScrollBar::GridScrollBar(NDPanel* panel, NDLBox* area, bool vertical, int count)
    : area_(area), vertical_(vertical), max_(std::max(count, 1) - 1) {
  auto* q = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, panel->QtWidget());
  q->setObjectName(QString::fromStdString(area->Name() + (vertical ? "VBar" : "HBar")));
  q->hide();
  // The window adopts the bar, so the destructor removes it through that window instead of
  // deleting it.
  bar_ = static_cast<NDSb*>(panel->Win()->AdoptWgt(q));
  bar_->SetResizeFlags(vertical ? kResizeVertical : kResizeHorizontal);
  Clamp();
  Write();
}

GridScrollBar::~GridScrollBar() { bar_->Win()->RemoveWgt(bar_); }

QScrollBar* GridScrollBar::AreaBar() const {
  auto* a = static_cast<QAbstractScrollArea*>(area_->QtWidget());
  return vertical_ ? a->verticalScrollBar() : a->horizontalScrollBar();
}

// The last page is always full.
void GridScrollBar::Clamp() {
  if (max_ < page_ + pos_) pos_ = max_ - page_;
  if (pos_ < 0) {
    pos_ = 0;
    if (max_ < page_) page_ = max_;
  }
}

// The own bar moves without notifying: whoever moves it repaints the grid.
void GridScrollBar::Write() {
  if (max_ == writtenMax_ && page_ == writtenPage_ && pos_ == writtenPos_) return;
  writtenMax_ = max_;
  writtenPage_ = page_;
  writtenPos_ = pos_;
  auto* q = static_cast<QScrollBar*>(bar_->QtWidget());
  const QSignalBlocker quiet(q);
  // Qt's maximum is the last position, not the last line.
  q->setRange(0, std::max(0, max_ - page_));
  q->setPageStep(page_ + 1);
  q->setSingleStep(1);
  q->setValue(pos_);
}

void GridScrollBar::Follow() {
  pos_ = bar_->QueryPos();
  // The bar already stands there. Without this, going back to the previously written position
  // would look like no change to Write, and the thumb would stay where the user left it.
  writtenPos_ = pos_;
}

void GridScrollBar::SetPos(int n) {
  pos_ = std::max(n - 1, 0);
  Clamp();
  Write();
}

void GridScrollBar::SetRange(int count, int visible) {
  if (count) max_ = count - 1;
  if (visible) page_ = visible - 1;
  Clamp();
  Write();
}

bool GridScrollBar::Forward() {
  if (!IsShown() || pos_ >= max_ - page_) return false;
  ++pos_;
  Write();
  return true;
}

bool GridScrollBar::Back() {
  if (!IsShown() || pos_ <= 0) return false;
  --pos_;
  Write();
  return true;
}

bool GridScrollBar::IsShown() const {
  // Relative to the window, so the answer does not depend on the window itself being on screen.
  return bar_->QtWidget()->isVisibleTo(area_->Win()->QtWidget());
}

void GridScrollBar::ShowLikeArea() {
  QScrollBar* a = AreaBar();
  QWidget* own = bar_->QtWidget();
  const bool shown = a->isVisibleTo(area_->QtWidget());
  if (shown) {
    const QRect r(a->mapTo(own->parentWidget(), QPoint(0, 0)), a->size());
    if (own->geometry() != r) own->setGeometry(r);
    own->raise();
  }
  own->setVisible(shown);
}

void GridPage::Update() {
  firstRow_ = box_->QueryFirstViewRow();
  firstCol_ = box_->QueryFirstViewCol();
  visRows_ = std::min(box_->QueryRows(), box_->QueryViewRows());
  visCols_ = std::min(box_->QueryCols(), box_->QueryViewCols());
  lastRow_ = std::min(box_->QueryRows(), firstRow_ + visRows_ - 1);
  lastCol_ = std::min(box_->QueryCols(), firstCol_ + visCols_ - 1);
  lastFullRow_ = lastRow_;
  lastFullCol_ = lastCol_;
  const NDBox data = box_->QueryPartBox(NDSArea::Part::Data);
  if (lastRow_ >= firstRow_) {
    const NDBox c = box_->QueryCellBox(lastRow_, std::max(firstCol_, 1));
    // A last row reaching below the data area is cut: with the area ending at 120, a cell from 110
    // to 128 makes the row before it the last full one.
    if (c.y + c.h > data.y + data.h) --lastFullRow_;
  }
  if (lastCol_ >= firstCol_) {
    const NDBox c = box_->QueryCellBox(std::max(firstRow_, 1), lastCol_);
    if (c.x + c.w > data.x + data.w) --lastFullCol_;
  }
}

int GridPage::TableRow(int listRow) const {
  // With first list row 1 and position 10, list row 3 shows table row 13; ListRow turns 13 back
  // into 3.
  return listRow <= 0 ? 0 : listRow + vbar_.Pos() - firstRow_ + 1;
}

int GridPage::TableCol(int listCol) const {
  return listCol <= 0 ? 0 : listCol + hbar_.Pos() - firstCol_ + 1;
}

int GridPage::ListRow(int t) const {
  if (t == 0) return 0;
  const int l = t + firstRow_ - vbar_.Pos() - 1;
  return l < firstRow_ || l > lastRow_ ? -1 : l;
}

int GridPage::ListCol(int t) const {
  if (t == 0) return 0;
  const int l = t + firstCol_ - hbar_.Pos() - 1;
  return l < firstCol_ || l > lastCol_ ? -1 : l;
}
