#include "platform/ndtk/ndwin.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "platform/ndtk/ndalrtw.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndkeys.h"
#include "platform/ndtk/ndlayout.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndmouse.h"
#include "platform/ndtk/ndnotify.h"

namespace {

std::vector<NDWin*>& TopLevel() {
  static std::vector<NDWin*> wins;
  return wins;
}

// Deletes its window when Qt runs deferred deletions, i.e. once the handler that terminated
// the window has returned to the event loop.
class WinReaper : public QObject {
 public:
  explicit WinReaper(NDWin* win) : win_(win) {}
  ~WinReaper() override { delete win_; }

 private:
  NDWin* win_;
};

int MouseButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

class NDWinFilter : public QObject {
 public:
  explicit NDWinFilter(NDWin* win) : win_(win) {}
  bool eventFilter(QObject* obj, QEvent* ev) override { return win_->Filter(obj, ev); }

 private:
  NDWin* win_;
};

NDWin::NDWin(const char* module, const char* window, NDWin* /*owner*/)
    : NDPanel(NDLoadLayout(module, window, this)),
      module_(module),
      window_(window),
      filter_(std::make_unique<NDWinFilter>(this)) {
  QWidget* top = QtWidget();
  top->installEventFilter(filter_.get());
  for (QWidget* child : top->findChildren<QWidget*>())
    if (std::unique_ptr<NDWgt> w = NDMakeWgt(child, this, module, window))
      Register(child, std::move(w));
  mbar_ = NDMBar::Of(this);
  TopLevel().push_back(this);
}

// Scroll areas get their mouse input on the viewport, so that is filtered for them too.
void NDWin::Register(QWidget* qt, std::unique_ptr<NDWgt> wgt) {
  qt->installEventFilter(filter_.get());
  if (auto* area = qobject_cast<QAbstractScrollArea*>(qt)) {
    area->viewport()->installEventFilter(filter_.get());
    viewports_[area->viewport()] = wgt.get();
  }
  order_.push_back(wgt.get());
  wgts_.emplace(qt, std::move(wgt));
}

NDWgt* NDWin::AdoptWgt(QWidget* qt) {
  std::unique_ptr<NDWgt> w = NDMakeWgt(qt, this, module_, window_);
  if (!w) return nullptr;
  NDWgt* raw = w.get();
  Register(qt, std::move(w));
  return raw;
}

void NDWin::RemoveWgt(NDWgt* wgt) {
  QWidget* qt = wgt->QtWidget();
  std::erase_if(handlers_, [wgt](const auto& h) { return h.first.first == wgt; });
  std::erase_if(viewports_, [wgt](const auto& v) { return v.second == wgt; });
  std::erase(order_, wgt);
  wgts_.erase(qt);
  delete qt;
}

NDWin::~NDWin() {
  std::erase(TopLevel(), this);
  StopAllAlarms();
  handlers_.clear();
  order_.clear();
  wgts_.clear();
  mbar_.reset();
  delete QtWidget();
}

void NDWin::SetWgtNfyHandler(NDWgt* wgt, int code, NDNfyHandler handler) {
  handlers_[{wgt, code}] = std::move(handler);
  if (code == NDNfy::Redraw && !wgt->PaintsItself()) wgt->EnsureCanvas();
}

bool NDWin::HasHandler(const NDWgt* wgt, int code) const { return handlers_.contains({wgt, code}); }

void NDWin::Notify(NDWgt* wgt, int code, NDEvent& ev) {
  const auto it = handlers_.find({wgt, code});
  if (it == handlers_.end()) {
    DefNfy(wgt, code, &ev);
    return;
  }
  // A copy, since the handler may rebind its own code.
  const NDNfyHandler handler = it->second;
  try {
    handler(wgt, &ev);
  } catch (const NDLayoutError& e) {
    NDAlrtW::ReportError(e.what());
  }
}

void NDWin::DefNfy(NDWgt* wgt, int code, NDEvent* ev) {
  if (wgt == this) {
    if (code == NDNfy::WinTerminate) Terminate();
    return;
  }
  NDEvent none;
  wgt->DefaultNotify(code, ev ? *ev : none);
}

void NDWin::Init() {
  if (inited_) return;
  inited_ = true;
  NDEvent ev;
  Notify(this, NDNfy::Init, ev);
}

void NDWin::Show() {
  Init();
  QtWidget()->show();
  NDEvent ev;
  Notify(this, NDNfy::WinShow, ev);
}

void NDWin::SelfPopToFront() {
  QtWidget()->raise();
  QtWidget()->activateWindow();
}

void NDWin::Restore() { QtWidget()->showNormal(); }

void NDWin::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  StopAllAlarms();
  for (NDWgt* w : order_) w->StopAllAlarms();
  std::erase(TopLevel(), this);
  if (modalLoop_) modalLoop_->quit();
  QtWidget()->hide();
  (new WinReaper(this))->deleteLater();
  if (TopLevel().empty()) QCoreApplication::quit();
}

void NDWin::RequestTerminate() {
  if (terminated_) return;
  NDEvent ev;
  Notify(this, NDNfy::WinTerminate, ev);
}

void* NDWin::ModalProcess() {
  Init();
  QtWidget()->setWindowModality(Qt::ApplicationModal);
  QtWidget()->show();
  NDEvent ev;
  Notify(this, NDNfy::WinShow, ev);
  if (terminated_) return modalResult_;
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec();
  modalLoop_ = nullptr;
  QtWidget()->hide();
  QtWidget()->setWindowModality(Qt::NonModal);
  return modalResult_;
}

void NDWin::ModalReturn(void* result) {
  modalResult_ = result;
  if (modalLoop_) modalLoop_->quit();
}

NDBox NDWin::QueryRelFrame() const {
  const QRect r = QtWidget()->frameGeometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

void NDWin::SetFramePos(int x, int y) { QtWidget()->move(x, y); }

NDWin* NDWin::GetNthTopLevelWin(int n) {
  const auto& wins = TopLevel();
  return n >= 0 && size_t(n) < wins.size() ? wins[size_t(n)] : nullptr;
}

NDWgt* NDWin::WgtOf(const QObject* qt) const {
  if (qt == QtWidget()) return const_cast<NDWin*>(this);
  if (const auto it = wgts_.find(qt); it != wgts_.end()) return it->second.get();
  const auto vp = viewports_.find(qt);
  return vp == viewports_.end() ? nullptr : vp->second;
}

bool NDWin::Filter(QObject* obj, QEvent* ev) {
  NDWgt* wgt = WgtOf(obj);
  if (!wgt || terminated_) return false;
  switch (ev->type()) {
    case QEvent::Close:
      if (wgt != this) return false;
      ev->ignore();
      {
        NDEvent nd;
        Notify(this, NDNfy::WinTerminate, nd);
      }
      return true;
    case QEvent::KeyPress:
      return KeyEvent(obj, wgt, ev);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      return MouseEvent(obj, wgt, ev);
    case QEvent::ToolTip:
      return !toolTips_;
    case QEvent::Resize:
      if (HasHandler(wgt, NDNfy::Resize)) {
        NDEvent nd;
        Notify(wgt, NDNfy::Resize, nd);
      }
      return false;
    case QEvent::FocusOut:
      if (HasHandler(wgt, NDNfy::FocusLost)) {
        NDEvent nd;
        Notify(wgt, NDNfy::FocusLost, nd);
      }
      return false;
    default:
      return false;
  }
}

// The innermost wrapped widget at a point of the screen; the window itself when none is.
NDWgt* NDWin::WgtAt(QPoint global) const {
  QWidget* top = QtWidget();
  for (QWidget* w = top->childAt(top->mapFromGlobal(global)); w && w != top; w = w->parentWidget())
    if (NDWgt* wgt = WgtOf(w)) return wgt;
  return const_cast<NDWin*>(this);
}

// A press reaches only the widget under the pointer, not the parents Qt passes it on to when
// the widget leaves it unaccepted; its release goes where the press went. Both feed a mouse
// track that a press handler may follow until the release.
bool NDWin::MouseEvent(QObject* obj, NDWgt* wgt, QEvent* ev) {
  auto* me = static_cast<QMouseEvent*>(ev);
  const int x = int(me->position().x()), y = int(me->position().y());
  switch (ev->type()) {
    case QEvent::MouseMove:
      NDMouseTrackStep(obj, x, y, true);
      return false;
    case QEvent::MouseButtonPress:
      if (WgtAt(me->globalPosition().toPoint()) != wgt) return false;
      pressed_ = obj;
      NDMouseTrackBegin(obj);
      break;
    default:
      if (obj != pressed_) return false;
      pressed_ = nullptr;
      NDMouseTrackStep(obj, x, y, false);
      break;
  }
  const int code = ev->type() == QEvent::MouseButtonPress ? NDNfy::MouseDown : NDNfy::MouseUp;
  if (!HasHandler(wgt, code)) return false;
  NDEvent nd;
  nd.SetMouse(MouseButton(me->button()), x, y);
  Notify(wgt, code, nd);
  return nd.Handled();
}

NDWin* NDWin::QueryActiveWin() {
  for (NDWin* w : TopLevel())
    if (w->QtWidget()->isActiveWindow()) return w;
  return nullptr;
}

NDWgt* NDWin::WgtUnderMouse() {
  const QPoint pos = QCursor::pos();
  const auto& wins = TopLevel();
  for (auto it = wins.rbegin(); it != wins.rend(); ++it) {
    QWidget* top = (*it)->QtWidget();
    if (top->isVisible() && top->geometry().contains(pos)) return (*it)->WgtAt(pos);
  }
  return nullptr;
}

// A key goes to the dispatch procedure, then to the widget's key handler, or to the window's
// when the widget has none. A key left unhandled gets the widget's own Qt handling and is not
// passed on to the parents, so that it reaches the handlers once.
bool NDWin::KeyEvent(QObject* obj, NDWgt* wgt, QEvent* ev) {
  auto* ke = static_cast<QKeyEvent*>(ev);
  switch (ke->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
      return false;  // a modifier alone is no key
    default:
      break;
  }
  NDEvent nd(NDEvent::KeyEventType);
  NDKeyFromQt(*ke, nd);
  ev->accept();
  if (NDEvent::DispatchProc proc = NDEvent::GetDispatchProc(); proc && proc(&nd, wgt)) return true;
  NDWgt* target = HasHandler(wgt, NDNfy::Key) ? wgt : this;
  if (HasHandler(target, NDNfy::Key)) {
    QPointer<QObject> alive(obj);
    Notify(target, NDNfy::Key, nd);
    if (nd.Handled() || !alive) return true;
  }
  obj->event(ev);
  ev->accept();  // Qt passes unaccepted keys on to the parents even when filtered
  return true;
}
