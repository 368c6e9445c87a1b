/*
 * Maps a document larger than its widget onto scroll bars, fixed header parts and redraw
 * notifications. The view holds the header sizes and document size, and a change to them or a
 * resize recomputes the scroll ranges. The scroll bar values are themselves the view origin, so no
 * second copy can drift from them. Qt events reach the view first and are passed on to the owning
 * area.
 */
#include "platform/ndtk/ndsarea.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndsareaview.h"

void NDSAreaView::UpdateRanges() {
  // Headers take space from the data part: a viewport 300 wide with a left header of 50 and a
  // document of 1000 scrolls from 0 to 750 in pages of 250.
  const QSize view = viewport()->size() - QSize(leftW, headerH);
  horizontalScrollBar()->setRange(0, std::max(0, doc.width() - view.width()));
  horizontalScrollBar()->setPageStep(std::max(1, view.width()));
  verticalScrollBar()->setRange(0, std::max(0, doc.height() - view.height()));
  verticalScrollBar()->setPageStep(std::max(1, view.height()));
}

void NDSAreaView::paintEvent(QPaintEvent*) {
  // Events can arrive before the area's constructor has set the owner.
  if (!owner_) return;
  QPainter p(viewport());
  owner_->PaintView(p);
}

void NDSAreaView::scrollContentsBy(int dx, int dy) {
  if (owner_) owner_->Scrolled(dx, dy);
  // The parts scroll differently, so the whole viewport is repainted rather than shifted.
  viewport()->update();
}

void NDSAreaView::resizeEvent(QResizeEvent* ev) {
  QAbstractScrollArea::resizeEvent(ev);
  UpdateRanges();
}

void NDSAreaView::mousePressEvent(QMouseEvent* ev) {
  if (owner_) owner_->Pressed(int(ev->position().x()), int(ev->position().y()));
}

void NDSAreaView::showEvent(QShowEvent* ev) {
  QAbstractScrollArea::showEvent(ev);
  if (owner_) owner_->Shown();
}

NDSArea::NDSArea(const NDWgtInit& init) : NDWgt(init) { View()->SetOwner(this); }

// The cast is unchecked: the widget given at construction must be an NDSAreaView.
NDSAreaView* NDSArea::View() const { return static_cast<NDSAreaView*>(QtWidget()); }

void NDSArea::SetHVFlags(int flags) {
  auto policy = [](bool needed, bool always) {
    return always ? Qt::ScrollBarAlwaysOn : needed ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  };
  View()->setVerticalScrollBarPolicy(policy(flags & VBar, flags & VBarAlways));
  View()->setHorizontalScrollBarPolicy(policy(flags & HBar, flags & HBarAlways));
  View()->verticalScrollBar()->setTracking(flags & VTrack);
  View()->horizontalScrollBar()->setTracking(flags & HTrack);
}

void NDSArea::SetHeaders(int headerRowHeight, int leftHeaderWidth) {
  View()->headerH = headerRowHeight;
  View()->leftW = leftHeaderWidth;
  View()->UpdateRanges();
  Invalidate();
}

void NDSArea::SetDocExt(int w, int h) {
  View()->doc = QSize(w, h);
  View()->UpdateRanges();
  Invalidate();
}

NDPoint NDSArea::QueryViewOrigin() const {
  return {View()->horizontalScrollBar()->value(), View()->verticalScrollBar()->value()};
}

void NDSArea::SetViewOrigin(NDPoint p) {
  // The bars clamp to their range, so set the document size before the origin.
  View()->horizontalScrollBar()->setValue(p.x);
  View()->verticalScrollBar()->setValue(p.y);
}

NDBox NDSArea::QueryPartBox(Part part) const {
  const QSize v = View()->viewport()->size();
  const int hh = View()->headerH, lw = View()->leftW;
  switch (part) {
    case Part::Data:
      return {lw, hh, v.width() - lw, v.height() - hh};
    case Part::HeaderRow:
      return {lw, 0, v.width() - lw, hh};
    case Part::LeftHeader:
      return {0, hh, lw, v.height() - hh};
    case Part::Corner:
      break;
  }
  return {0, 0, lw, hh};
}

NDBox NDSArea::ConvertDocBox(Part part, const NDBox& doc) const {
  const NDPoint o = QueryViewOrigin();
  const NDBox p = QueryPartBox(part);
  const bool scrollX = part == Part::Data || part == Part::HeaderRow;
  const bool scrollY = part == Part::Data || part == Part::LeftHeader;
  // With headers 50 wide and 20 high and origin (100, 40), a box at (120, 60) lands at (70, 40) in
  // the data part but at (70, 60) in the header row.
  return {doc.x + p.x - (scrollX ? o.x : 0), doc.y + p.y - (scrollY ? o.y : 0), doc.w, doc.h};
}

void NDSArea::PaintView(QPainter& p) {
  PaintWith(&p);
  Notify(NDNfy::Redraw);
  // The painter lives on paintEvent's stack, so it is withdrawn before that returns.
  PaintWith(nullptr);
}

void NDSArea::Scrolled(int dx, int dy) {
  if (dx) Notify(NDNfy::SAreaHScroll);
  if (dy) Notify(NDNfy::SAreaVScroll);
}

void NDSArea::Pressed(int, int) {}

void NDSArea::Shown() {}
