// Qt side of scrolled areas and list boxes.
#pragma once

#include <QAbstractScrollArea>

class NDSArea;

class NDSAreaView : public QAbstractScrollArea {
 public:
  explicit NDSAreaView(QWidget* parent) : QAbstractScrollArea(parent) {}
  void SetOwner(NDSArea* owner) { owner_ = owner; }
  void UpdateRanges();

  int headerH = 0;
  int leftW = 0;
  QSize doc;

 protected:
  void paintEvent(QPaintEvent*) override;
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* ev) override;
  void mousePressEvent(QMouseEvent* ev) override;
  // The second press of a double click arrives as this event alone.
  void mouseDoubleClickEvent(QMouseEvent* ev) override { mousePressEvent(ev); }
  void showEvent(QShowEvent* ev) override;

 private:
  NDSArea* owner_ = nullptr;
};
