// Widgets that follow their parent's resizing (NDWgt::SetResizeFlags).
#include <QEvent>
#include <QResizeEvent>
#include <QWidget>

#include "platform/ndtk/ndwgt.h"

namespace {

constexpr const char* kFollowerName = "ndResizeFollower";

// Moves and sizes its parent widget by what the grandparent grows, as the flags say.
class Follower : public QObject {
 public:
  Follower(QWidget* wgt, int flags) : QObject(wgt), wgt_(wgt), flags_(flags) {
    setObjectName(kFollowerName);
    wgt->parentWidget()->installEventFilter(this);
  }
  void SetFlags(int flags) { flags_ = flags; }

  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (obj != wgt_->parentWidget() || ev->type() != QEvent::Resize) return false;
    auto* re = static_cast<QResizeEvent*>(ev);
    if (!re->oldSize().isValid()) return false;
    QRect r = wgt_->geometry();
    Follow(flags_ & 0xf, re->size().width() - re->oldSize().width(), r, &QRect::setLeft,
           &QRect::setRight, &QRect::left, &QRect::right);
    Follow(flags_ >> 4 & 0xf, re->size().height() - re->oldSize().height(), r, &QRect::setTop,
           &QRect::setBottom, &QRect::top, &QRect::bottom);
    wgt_->setGeometry(r);
    return false;
  }

 private:
  using Set = void (QRect::*)(int);
  using Get = int (QRect::*)() const;
  // Only the far edge attached: the widget moves; both: it stretches; else it stays.
  static void Follow(int digit, int grow, QRect& r, Set setNear, Set setFar, Get nearOf,
                     Get farOf) {
    const bool nearEdge = digit & 1, farEdge = digit & 2;
    if (!farEdge || grow == 0) return;
    if (!nearEdge) (r.*setNear)((r.*nearOf)() + grow);
    (r.*setFar)((r.*farOf)() + grow);
  }

  QWidget* wgt_;
  int flags_;
};

}  // namespace

void NDWgt::SetResizeFlags(int flags) {
  QWidget* qt = QtWidget();
  if (!qt->parentWidget()) return;
  if (auto* f = qt->findChild<QObject*>(kFollowerName, Qt::FindDirectChildrenOnly))
    static_cast<Follower*>(f)->SetFlags(flags);
  else
    new Follower(qt, flags);
}
