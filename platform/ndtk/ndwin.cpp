#include "platform/ndtk/ndwin.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndkeys.h"
#include "platform/ndtk/ndlayout.h"
#include "platform/ndtk/ndmenu.h"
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
    : NDPanel(NDLoadLayout(module, window, this)), filter_(std::make_unique<NDWinFilter>(this)) {
  QWidget* top = QtWidget();
  top->installEventFilter(filter_.get());
  for (QWidget* child : top->findChildren<QWidget*>()) {
    std::unique_ptr<NDWgt> w = NDMakeWgt(child, this, module, window);
    if (!w) continue;
    child->installEventFilter(filter_.get());
    order_.push_back(w.get());
    wgts_.emplace(child, std::move(w));
  }
  mbar_ = NDMBar::Of(this);
  TopLevel().push_back(this);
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
  handler(wgt, &ev);
}

void NDWin::DefNfy(NDWgt* wgt, int code, NDEvent*) {
  if (wgt == this && code == NDNfy::WinTerminate) Terminate();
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

NDWin* NDWin::GetNthTopLevelWin(int n) {
  const auto& wins = TopLevel();
  return n >= 0 && size_t(n) < wins.size() ? wins[size_t(n)] : nullptr;
}

NDWgt* NDWin::WgtOf(const QObject* qt) const {
  if (qt == QtWidget()) return const_cast<NDWin*>(this);
  const auto it = wgts_.find(qt);
  return it == wgts_.end() ? nullptr : it->second.get();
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
    case QEvent::MouseButtonRelease: {
      const int code = ev->type() == QEvent::MouseButtonPress ? NDNfy::MouseDown : NDNfy::MouseUp;
      if (!HasHandler(wgt, code)) return false;
      auto* me = static_cast<QMouseEvent*>(ev);
      NDEvent nd;
      nd.SetMouse(MouseButton(me->button()), int(me->position().x()), int(me->position().y()));
      Notify(wgt, code, nd);
      return nd.Handled();
    }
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
