/*
 * Ties CWnd objects to Qt widgets through one map and turns Qt events into virtual handler calls.
 * AttachWidget registers a widget, with its viewport or client widget, and installs a shared event
 * filter, which looks up the object and passes it each event through DispatchEvent. Notifications
 * take a second path: the control's own reflect handlers, then the parent's OnNotify with its
 * bound handlers, then for clicks the command route. DetachWidget or the end of the widget undoes
 * the registration and leaves widget_ null, which the methods test before they touch the widget.
 */
#include "platform/afx/afxwnd.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <unordered_map>

#include "platform/afx/afxapp.h"
#include "platform/afx/afxdc.h"
#include "platform/afx/afxdlg.h"
#include "platform/afx/afxframe.h"
#include "platform/afx/afxhooks.h"
#include "platform/afx/afxpriv.h"
#include "platform/afx/afxtimers.h"

namespace {

std::unordered_map<const QObject*, CWnd*>& Windows() {
  static std::unordered_map<const QObject*, CWnd*> map;
  return map;
}

// One instance watches all attached widgets. Returning true consumes the event; returning false
// lets Qt handle it as well. An object that is being destroyed gets no more events.
class Filter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    const QEvent::Type t = ev->type();
    // Edits tell their parent about focus changes, with or without an object of their own.
    if ((t == QEvent::FocusIn || t == QEvent::FocusOut) &&
        (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
         qobject_cast<QTextEdit*>(w))) {
      CWnd* own = AfxWindowOf(w);
      // The control's own handler runs before the parent is told, and the parent is told even when
      // that handler consumes the event.
      const bool eaten = own && !own->IsDestroying() && own->DispatchEvent(w, ev);
      AfxNotify n;
      n.code = t == QEvent::FocusIn ? EN_SETFOCUS : EN_KILLFOCUS;
      AfxDispatchNotify(w, n);
      return eaten;
    }
    CWnd* wnd = AfxWindowOf(w);
    return wnd && !wnd->IsDestroying() && wnd->DispatchEvent(w, ev);
  }
};

Filter& TheFilter() {
  static Filter* filter = new Filter;  // lives as long as the program
  return *filter;
}

unsigned MouseFlags(const QMouseEvent* ev) {
  unsigned f = 0;
  if (ev->buttons() & Qt::LeftButton) f |= MK_LBUTTON;
  if (ev->buttons() & Qt::RightButton) f |= MK_RBUTTON;
  if (ev->modifiers() & Qt::ShiftModifier) f |= MK_SHIFT;
  if (ev->modifiers() & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// Searches the whole subtree and returns the first match. The isValid test keeps widgets without
// an id from matching id 0, since an invalid property also converts to 0.
QWidget* FindItemWidget(const QWidget* root, unsigned id) {
  if (!root) return nullptr;
  for (QWidget* w : root->findChildren<QWidget*>())
    if (w->property(kAfxId).isValid() && w->property(kAfxId).toUInt() == id) return w;
  return nullptr;
}

}  // namespace

// A second registration replaces the first, so the last object attached to a widget gets its
// events.
void AfxRegister(const QObject* widget, CWnd* wnd) { Windows()[widget] = wnd; }

void AfxUnregister(const QObject* widget) { Windows().erase(widget); }

CWnd* AfxWindowOf(const QObject* widget) {
  const auto it = Windows().find(widget);
  return it == Windows().end() ? nullptr : it->second;
}

CWnd* AfxNearestWindow(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (CWnd* wnd = AfxWindowOf(w)) return wnd;
  return nullptr;
}

// Qt keeps a filter object once per widget, so watching the same widget again does not deliver its
// events twice.
void AfxWatch(QWidget* widget) { widget->installEventFilter(&TheFilter()); }

unsigned AfxIdOf(const QWidget* widget) { return widget ? widget->property(kAfxId).toUInt() : 0; }

// A control that is the main widget of an object sends through that object, so its reflect
// handlers see the notification first. For other controls the nearest registered ancestor is told
// directly, and GetDlgItem supplies the sender, making a wrapper if needed.
void AfxDispatchNotify(QWidget* control, AfxNotify& n) {
  if (CWnd* own = AfxWindowOf(control); own && own->GetSafeHwnd() == control) {
    own->SendNotify(n);
    return;
  }
  CWnd* parent = AfxNearestWindow(control->parentWidget());
  if (!parent || parent->IsDestroying()) return;
  n.idFrom = AfxIdOf(control);
  n.from = parent->GetDlgItem(n.idFrom);
  parent->OnNotify(n);
}

// Equal images share one handle, found by comparing with the icons made so far. The vector holds
// pointers, so handles given out earlier stay valid when it grows.
HICON AfxIconOf(const QImage& image) {
  static std::vector<std::unique_ptr<AfxIconTag>> icons;  // live as long as the program
  for (const auto& icon : icons)
    if (icon->image == image) return icon.get();
  icons.push_back(std::make_unique<AfxIconTag>(AfxIconTag{image}));
  return icons.back().get();
}

std::string AfxStripMnemonic(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips the marker and copies the character after it: "&File" gives "File" and "A && B" gives
    // "A & B". An ampersand at the very end is kept.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

AfxPaintWidget::AfxPaintWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  // Tells Qt not to clear the background before painting; the erase step in DispatchPaint does
  // that instead.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void AfxPaintWidget::paintEvent(QPaintEvent* ev) {
  if (CWnd* wnd = AfxWindowOf(this)) wnd->DispatchPaint(ev);
}

CWnd::CWnd() = default;

// Timers go first because their callbacks hold this pointer, then the wrappers detach while their
// widgets still exist. A widget that is not owned is only unregistered and stays where it is.
CWnd::~CWnd() {
  AfxTimers::StopAll(this);
  temps_.clear();
  if (!widget_) return;
  QWidget* w = DetachWidget();
  if (ownsWidget_) {
    w->hide();
    w->deleteLater();
  }
}

CWnd* CWnd::FromWidget(const QWidget* widget) { return AfxWindowOf(widget); }

// Qt delivers the mouse and paint events of a scroll area to its viewport, so the viewport is
// registered under the same object. With the default ClientWidget it is listed twice, which
// changes nothing, as registering and watching can be repeated.
void CWnd::AttachWidget(QWidget* widget, bool owns) {
  widget_ = widget;
  ownsWidget_ = owns;
  AfxRegister(widget, this);
  AfxWatch(widget);
  aliases_.clear();
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) aliases_.push_back(area->viewport());
  if (QWidget* client = ClientWidget(); client != widget) aliases_.push_back(client);
  for (QWidget* a : aliases_) {
    AfxRegister(a, this);
    AfxWatch(a);
  }
  // Context object of the connection below. Resetting it cuts the connection, so the lambda cannot
  // run after DetachWidget or with a dead object.
  guard_ = std::make_unique<QObject>();
  // The widget can go with its parent; the object then has no window any more.
  QObject::connect(widget, &QObject::destroyed, guard_.get(), [this, widget] {
    if (widget_ != widget) return;
    AfxTimers::StopAll(this);
    temps_.clear();
    // Child widgets may be in destruction here too, so these pointers serve only as map keys and
    // are not followed.
    for (QWidget* a : aliases_) AfxUnregister(a);
    AfxUnregister(widget);
    aliases_.clear();
    widget_ = nullptr;
  });
}

QWidget* CWnd::DetachWidget() {
  QWidget* w = widget_;
  if (!w) return nullptr;
  guard_.reset();
  // Another object may have registered itself for the same widget since; only entries that still
  // name this object are removed.
  for (QWidget* a : aliases_)
    if (AfxWindowOf(a) == this) AfxUnregister(a);
  if (AfxWindowOf(w) == this) AfxUnregister(w);
  aliases_.clear();
  widget_ = nullptr;
  return w;
}

QWidget* CWnd::ClientWidget() const {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_)) return area->viewport();
  return widget_;
}

QWidget* CWnd::MakeWidget(QWidget* parent, uint32_t style) {
  Qt::WindowFlags flags = Qt::Widget;
  // A widget with Qt::Tool or Qt::Window is a top-level window even when it has a parent, which
  // then acts as its owner.
  if (!(style & WS_CHILD))
    flags = (style & WS_POPUP) ? Qt::Tool | Qt::FramelessWindowHint : Qt::Window;
  return new AfxPaintWidget(parent, flags);
}

bool CWnd::Create(const std::string& title, uint32_t style, const CRect& rect, CWnd* parent,
                  unsigned id, CCreateContext* context) {
  QWidget* parentWidget = parent ? parent->ClientWidget() : nullptr;
  QWidget* w = MakeWidget(parentWidget, style);
  // Attached before OnCreate, so that handler can already use the window and add children. Only a
  // window without WS_CHILD is owned, and so deleted by the destructor; a child is left to its Qt
  // parent.
  AttachWidget(w, !(style & WS_CHILD));
  w->setWindowTitle(Q(title));
  SetDlgCtrlID(id);
  w->setGeometry(ToQ(rect));
  if (style & WS_DISABLED) w->setEnabled(false);
  CREATESTRUCT cs{rect.left, rect.top, rect.Width(), rect.Height(), style,
                  title,     parent,   id,           context};
  if (OnCreate(&cs) == -1) {
    // Detaching first cuts the destroyed connection, so deleting the widget does not call back
    // into this object. OnDestroy and PostNcDestroy do not run for a refused window.
    DetachWidget();
    delete w;
    return false;
  }
  SendInitialSize();
  if (style & WS_VISIBLE) w->show();
  return true;
}

bool CWnd::DestroyWindow() {
  if (!widget_ || destroying_) return false;
  // Blocks a second DestroyWindow from inside a handler, and also stops the event filter and
  // SendNotify from reaching this object while it is taken apart.
  destroying_ = true;
  QWidget* w = widget_;
  // Runs while the widget and its children still exist, so the handler can still read values from
  // the controls.
  OnDestroy();
  temps_.clear();  // the objects of bare controls go without handlers
  // Child windows in tree order, each only while it still has its window.
  std::vector<QPointer<QWidget>> children;
  // The list covers all descendants, and destroying one may remove others, hence the guarded
  // pointers.
  for (QWidget* c : w->findChildren<QWidget*>()) children.emplace_back(c);
  for (const QPointer<QWidget>& c : children) {
    if (!c) continue;
    // A viewport is registered as well, so the comparison with widget_ accepts an object only by
    // its main widget. Grandchildren destroyed along with their parent window have no entry left
    // and are passed over.
    CWnd* child = AfxWindowOf(c);
    if (child && child != this && child->widget_ == c) child->DestroyWindow();
  }
  AfxTimers::StopAll(this);
  DetachWidget();
  w->hide();
  // Later: the window may be destroyed from its own event handler.
  w->deleteLater();
  // Reset before PostNcDestroy, because an override may delete this object; no member is touched
  // after that call.
  destroying_ = false;
  PostNcDestroy();
  return true;
}

bool CWnd::SubclassDlgItem(unsigned id, CWnd* parent) {
  QWidget* w = parent ? FindItemWidget(parent->GetSafeHwnd(), id) : nullptr;
  if (!w) return false;
  if (widget_ == w) return true;
  // Drops a wrapper that an earlier GetDlgItem made for this control, so pointers kept from that
  // call end here.
  parent->DropTempItem(id);
  AttachWidget(w);
  return true;
}

void CWnd::DropTempItem(unsigned id) { temps_.erase(id); }

// An object attached to the control comes first, and that includes a wrapper made by an earlier
// call, so repeated calls return the same pointer. A cached wrapper is replaced when the id now
// belongs to another widget. Callers must not delete the result, and a wrapper lasts no longer
// than this window.
CWnd* CWnd::GetDlgItem(unsigned id) const {
  QWidget* w = FindItemWidget(widget_, id);
  if (!w) return nullptr;
  if (CWnd* own = AfxWindowOf(w); own && own->widget_ == w) return own;
  auto& temp = temps_[id];
  if (!temp || temp->widget_ != w) {
    temp = AfxMakeWrapper(w);
    temp->AttachWidget(w);
  }
  return temp.get();
}

unsigned CWnd::GetDlgCtrlID() const { return AfxIdOf(widget_); }

void CWnd::SetDlgCtrlID(unsigned id) {
  if (widget_) widget_->setProperty(kAfxId, id);
}

void CWnd::SetDlgItemText(unsigned id, const std::string& text) {
  if (CWnd* w = GetDlgItem(id)) w->SetWindowText(text);
}

std::string CWnd::GetDlgItemText(unsigned id) const {
  const CWnd* w = GetDlgItem(id);
  return w ? w->GetWindowText() : std::string();
}

void CWnd::CheckDlgButton(unsigned id, int check) {
  if (auto* b = qobject_cast<QAbstractButton*>(FindItemWidget(widget_, id))) {
    QButtonGroup* group = b->group();
    // An exclusive group keeps one button checked; unchecking the last one needs it open.
    const bool exclusive = group && group->exclusive();
    if (exclusive && check == 0) group->setExclusive(false);
    b->setChecked(check != 0);
    if (exclusive && check == 0) group->setExclusive(true);
  }
}

int CWnd::IsDlgButtonChecked(unsigned id) const {
  auto* b = qobject_cast<QAbstractButton*>(FindItemWidget(widget_, id));
  return b && b->isChecked() ? 1 : 0;
}

bool CWnd::UpdateData(bool saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  // The exception leaves DoDataExchange at the first value that fails, so the exchanges after it
  // do not run.
  try {
    DoDataExchange(&dx);
  } catch (const AfxDataFailure&) {
    return false;
  }
  return true;
}

void CWnd::SetWindowText(const std::string& text) {
  OnSetText(text);
  // Read after OnSetText, since that handler may close the window.
  QWidget* w = widget_;
  if (!w) return;
  const QString q = Q(text);
  if (auto* l = qobject_cast<QLabel*>(w)) {
    // The label keeps the raw text aside because the shown text can lose its marker: "&Name" shows
    // as "Name", while GetWindowText still returns "&Name". With a buddy, Qt handles the marker
    // itself.
    l->setProperty(kAfxText, q);
    l->setText(l->buddy() ? q : Q(AfxStripMnemonic(text)));
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(q);
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    g->setTitle(q);
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(q);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    // Without the block, textChanged would fire for a change made by the program, while EN_CHANGE
    // stands for one made by the user.
    const QSignalBlocker block(p);
    p->setPlainText(q);
  } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
    const QSignalBlocker block(t);
    t->setPlainText(q);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // The text of a combo box that is not editable stays as it is; it follows the selection.
    if (c->isEditable()) c->setEditText(q);
  } else {
    w->setWindowTitle(q);
  }
}

std::string CWnd::GetWindowText() const {
  const QWidget* w = widget_;
  if (!w) return {};
  if (auto* l = qobject_cast<const QLabel*>(w)) {
    const QVariant raw = l->property(kAfxText);
    return S(raw.isValid() ? raw.toString() : l->text());
  }
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return S(b->text());
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return S(g->title());
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return S(e->text());
  if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return S(p->toPlainText());
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return S(t->toPlainText());
  if (auto* c = qobject_cast<const QComboBox*>(w)) return S(c->currentText());
  return S(w->windowTitle());
}

bool CWnd::EnableWindow(bool enable) {
  if (!widget_) return false;
  const bool wasDisabled = !IsWindowEnabled();
  widget_->setEnabled(enable);
  return wasDisabled;
}

// The window's own state, as the program set it, whatever its parents' state.
bool CWnd::IsWindowEnabled() const {
  // Qt sets this attribute on an explicit setEnabled(false), whereas isEnabled() is also false
  // under a disabled parent.
  return widget_ && !widget_->testAttribute(Qt::WA_ForceDisabled);
}

bool CWnd::ShowWindow(int cmd) {
  if (!widget_) return false;
  // False also when the window itself is shown but an ancestor is hidden.
  const bool was = widget_->isVisible();
  switch (cmd) {
    case SW_HIDE:
      widget_->hide();
      break;
    case SW_SHOWMAXIMIZED:
      widget_->showMaximized();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      widget_->showMinimized();
      break;
    case SW_RESTORE:
      // A window minimized while maximized carries both states and goes back to maximized, not to
      // its normal size.
      if (widget_->isMinimized() && (widget_->windowState() & Qt::WindowMaximized))
        widget_->showMaximized();
      else if (widget_->isWindow())
        widget_->showNormal();
      else
        widget_->show();
      break;
    case SW_SHOWNORMAL:
      // A child window has no normal state to return to, so it is just shown.
      if (widget_->isWindow()) {
        widget_->showNormal();
        break;
      }
      [[fallthrough]];
    default:
      widget_->show();
      break;
  }
  return was;
}

bool CWnd::IsWindowVisible() const { return widget_ && widget_->isVisible(); }
bool CWnd::IsIconic() const { return widget_ && widget_->isMinimized(); }
bool CWnd::IsZoomed() const { return widget_ && widget_->isMaximized(); }

void CWnd::SetFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

// Takes the object of the focused widget if there is one. Otherwise the nearest window around it
// supplies a wrapper by control id. The result is null when no widget of the program has the
// focus.
CWnd* CWnd::GetFocus() {
  QWidget* f = QApplication::focusWidget();
  if (!f) return nullptr;
  if (CWnd* own = AfxWindowOf(f)) return own;
  CWnd* parent = AfxNearestWindow(f);
  return parent ? parent->GetDlgItem(AfxIdOf(f)) : nullptr;
}

CWnd* CWnd::GetParent() const {
  return widget_ ? AfxNearestWindow(widget_->parentWidget()) : nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const {
  for (CWnd* p = GetParent(); p; p = p->GetParent())
    if (auto* f = dynamic_cast<CFrameWnd*>(p)) return f;
  return nullptr;
}

void CWnd::SetIcon(HICON icon, bool /*big*/) {
  if (widget_ && icon) widget_->setWindowIcon(QIcon(QPixmap::fromImage(icon->image)));
}

void CWnd::SetColors(COLORREF text, COLORREF background) {
  if (!widget_) return;
  QPalette p = widget_->palette();
  // Different kinds of widgets draw with different palette roles, so each colour goes to several.
  // Child widgets inherit the palette, and the fill below makes plain widgets show the background.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(role, ToQ(text));
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
    p.setColor(role, ToQ(background));
  widget_->setPalette(p);
  widget_->setAutoFillBackground(true);
  widget_->update();
}

void CWnd::GetWindowRect(CRect* rect) const {
  if (!widget_) return;
  // The geometry of a top-level window is already in screen coordinates and leaves out the frame;
  // a child's is relative to its parent and has to be mapped.
  if (widget_->isWindow()) {
    *rect = FromQ(widget_->geometry());
    return;
  }
  *rect = FromQ(QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size()));
}

void CWnd::GetClientRect(CRect* rect) const {
  const QWidget* c = ClientWidget();
  *rect = c ? CRect{0, 0, c->width(), c->height()} : CRect{};
}

void CWnd::MapPoint(CPoint* point, bool toScreen) const {
  if (const QWidget* c = ClientWidget()) {
    const QPoint q(point->x, point->y);
    const QPoint p = toScreen ? c->mapToGlobal(q) : c->mapFromGlobal(q);
    *point = {p.x(), p.y()};
  }
}

// Maps the top left corner and shifts the whole rectangle by the difference, so the size is kept.
// With the client origin at (300, 200) on the screen, (10, 20)-(110, 70) becomes (310, 220)-(410,
// 270).
void CWnd::MapRect(CRect* rect, bool toScreen) const {
  CPoint tl{rect->left, rect->top};
  MapPoint(&tl, toScreen);
  rect->OffsetRect(tl.x - rect->left, tl.y - rect->top);
}

void CWnd::ScreenToClient(CPoint* point) const { MapPoint(point, false); }
void CWnd::ScreenToClient(CRect* rect) const { MapRect(rect, false); }
void CWnd::ClientToScreen(CPoint* point) const { MapPoint(point, true); }
void CWnd::ClientToScreen(CRect* rect) const { MapRect(rect, true); }

void CWnd::MoveWindow(const CRect& rect, bool repaint) {
  if (!widget_) return;
  widget_->setGeometry(ToQ(rect));
  if (repaint) widget_->update();
}

bool CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
  if (!widget_) return false;
  const Qt::WindowStates s = widget_->windowState();
  // Minimized is tested first because a window can be minimized and maximized at once; the flag
  // below then records that it restores to maximized.
  placement->showCmd = (s & Qt::WindowMinimized)   ? SW_SHOWMINIMIZED
                       : (s & Qt::WindowMaximized) ? SW_SHOWMAXIMIZED
                                                   : SW_SHOWNORMAL;
  placement->flags =
      (s & Qt::WindowMinimized) && (s & Qt::WindowMaximized) ? WPF_RESTORETOMAXIMIZED : 0;
  const QRect normal = widget_->isWindow() && widget_->normalGeometry().isValid()
                           ? widget_->normalGeometry()
                           : widget_->geometry();
  placement->rcNormalPosition = FromQ(normal);
  return true;
}

bool CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
  if (!widget_) return false;
  const bool visible = widget_->isVisible();
  // The state is cleared before the geometry is set, so the rectangle counts as the normal one to
  // which a maximized or minimized window later returns.
  widget_->setWindowState(Qt::WindowNoState);
  widget_->setGeometry(ToQ(placement->rcNormalPosition));
  Qt::WindowStates s = Qt::WindowNoState;
  if (placement->showCmd == SW_SHOWMINIMIZED || placement->showCmd == SW_MINIMIZE) {
    s = Qt::WindowMinimized;
    if (placement->flags & WPF_RESTORETOMAXIMIZED) s |= Qt::WindowMaximized;
  } else if (placement->showCmd == SW_SHOWMAXIMIZED) {
    s = Qt::WindowMaximized;
  }
  widget_->setWindowState(s);
  // A hidden window takes the placement but stays hidden, whatever showCmd says.
  if (visible) widget_->show();
  return true;
}

void CWnd::CenterWindow() {
  if (!widget_ || !widget_->isWindow()) return;
  const QWidget* owner = widget_->parentWidget() ? widget_->parentWidget()->window() : nullptr;
  // Centres on the owner's top-level window, or on the usable area of the primary screen when
  // there is no owner. Child windows are left where they are.
  const QRect area = owner ? owner->geometry() : QApplication::primaryScreen()->availableGeometry();
  QRect g = widget_->geometry();
  g.moveCenter(area.center());
  widget_->setGeometry(g);
}

void CWnd::BringWindowToTop() {
  if (!widget_) return;
  widget_->raise();
  widget_->activateWindow();
}

void CWnd::SetTopMost(bool on) {
  if (!widget_ || IsTopMost() == on) return;
  // Changing a window flag makes Qt hide the window, so position and visibility are saved here and
  // put back. The early return spares a window that already has the wanted state this step.
  const QRect g = widget_->geometry();
  const bool visible = widget_->isVisible();
  widget_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
  widget_->setGeometry(g);
  if (visible) widget_->show();
}

bool CWnd::IsTopMost() const {
  return widget_ && (widget_->windowFlags() & Qt::WindowStaysOnTopHint);
}

void CWnd::Invalidate(bool erase) {
  // A pending erase survives a later call with erase false and is cleared only by the next paint.
  erase_ = erase_ || erase;
  if (widget_) ClientWidget()->update();
}

void CWnd::InvalidateRect(const CRect* rect, bool erase) {
  if (!rect) {
    Invalidate(erase);
    return;
  }
  erase_ = erase_ || erase;
  if (widget_) ClientWidget()->update(ToQ(*rect));
}

void CWnd::UpdateWindow() {
  if (widget_) ClientWidget()->repaint();
}

// Asking for the size finishes a layout that Qt does lazily, and sending the signal again makes
// the QTextEdit fit its scroll bars to it. Otherwise positions and limits read right after a text
// change could be those of a partial layout.
void AfxSettleText(const QTextEdit* text) {
  QAbstractTextDocumentLayout* layout = text->document()->documentLayout();
  Q_EMIT layout->documentSizeChanged(layout->documentSize());
}

namespace {

const QScrollBar* ScrollBarOf(const QWidget* w, int bar) {
  const auto* area = qobject_cast<const QAbstractScrollArea*>(w);
  if (!area) return nullptr;
  if (const auto* text = qobject_cast<const QTextEdit*>(w)) AfxSettleText(text);
  return bar == SB_HORZ ? area->horizontalScrollBar() : area->verticalScrollBar();
}

}  // namespace

int CWnd::GetScrollPos(int bar) const {
  const QScrollBar* b = ScrollBarOf(widget_, bar);
  return b ? b->value() : 0;
}

int CWnd::GetScrollLimit(int bar) const {
  const QScrollBar* b = ScrollBarOf(widget_, bar);
  return b ? b->maximum() : 0;
}

void CWnd::SetScrollPos(int bar, int pos) {
  if (QScrollBar* b = const_cast<QScrollBar*>(ScrollBarOf(widget_, bar))) b->setValue(pos);
}

void CWnd::SetCapture() {
  if (widget_) ClientWidget()->grabMouse();
}

void CWnd::ReleaseCapture() {
  // Releases whichever widget of the program holds the mouse, not just one of this window.
  if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
}

CPoint CWnd::GetCursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

// Id 0 is refused because 0 is the return value for failure. The callback holds this object's
// plain pointer, which is why the destructor, DestroyWindow and the destroyed connection all call
// StopAll.
unsigned CWnd::SetTimer(unsigned id, unsigned ms) {
  if (!widget_ || id == 0 || AfxTestHooks().failTimers) return 0;
  AfxTimers::Start(this, id, ms, [this, id] { OnTimer(id); });
  return id;
}

bool CWnd::KillTimer(unsigned id) { return AfxTimers::Stop(this, id); }

void CWnd::PostCallback(std::function<void()> call) {
  if (!widget_) return;
  QPointer<QWidget> w(widget_);
  QTimer::singleShot(0, [this, w, call = std::move(call)] {
    // The order matters: the map is asked first whether this object still has the widget, and only
    // then is widget_ read. An object deleted in the meantime has left the map, so its memory is
    // not touched.
    if (w && AfxWindowOf(w) == this && widget_ == w) call();
  });
}

void CWnd::SetWindowContextHelpId(unsigned id) { helpId_ = id; }

unsigned CWnd::GetWindowContextHelpId() const { return helpId_; }

void CWnd::WinHelp(uintptr_t data, unsigned command) {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(data, command);
}

void CWnd::BindNotify(unsigned ctrlId, unsigned code, std::function<void(AfxNotify&)> handler) {
  notifies_[{ctrlId, code}] = std::move(handler);
}

void CWnd::BindReflect(unsigned code, std::function<bool(AfxNotify&)> handler) {
  reflects_[code] = std::move(handler);
}

bool CWnd::ReflectNotify(AfxNotify& n) {
  const auto it = reflects_.find(n.code);
  if (it == reflects_.end()) return false;
  // A copy, because the handler may bind the same code again and so replace the function while it
  // runs.
  const auto handler = it->second;
  return handler(n);
}

bool CWnd::RunBoundNotify(AfxNotify& n) {
  const auto it = notifies_.find({n.idFrom, n.code});
  if (it == notifies_.end()) return false;
  // Copied for the same reason as in ReflectNotify; nothing of this object is used after the call,
  // so the handler may also destroy it.
  const auto handler = it->second;
  handler(n);
  return true;
}

bool CWnd::OnNotify(AfxNotify& n) {
  if (RunBoundNotify(n)) return true;
  if (n.code == BN_CLICKED) return OnCmdMsg(n.idFrom, AfxCmd::Execute, nullptr);
  return false;
}

// The fields from and idFrom are overwritten here whatever the caller put in. The notification is
// passed by reference, so a result set by a handler reaches the caller.
void CWnd::SendNotify(AfxNotify& n) {
  if (destroying_) return;
  n.from = this;
  n.idFrom = GetDlgCtrlID();
  if (ReflectNotify(n)) return;
  if (CWnd* parent = GetParent(); parent && !parent->IsDestroying()) parent->OnNotify(n);
}

bool CWnd::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  // Base is one of the roles SetColors fills, so a window with its own colours is erased to its
  // background colour.
  const QColor c = ClientWidget()->palette().color(QPalette::Base);
  dc->FillSolidRect(r, RGB(c.red(), c.green(), c.blue()));
  return true;
}

void CWnd::OnContextMenu(CWnd* wnd, CPoint screen) {
  // The request climbs from parent to parent until an override takes it, with wnd still naming the
  // window where it began.
  if (CWnd* parent = GetParent()) parent->OnContextMenu(wnd, screen);
}

void CWnd::DispatchPaint(QPaintEvent* ev) {
  QPainter painter(ClientWidget());
  CDC dc(&painter, FromQ(ev->rect()));
  if (erase_) {
    // Cleared before the handlers run, so an erase they request through Invalidate stays pending
    // for the next paint.
    erase_ = false;
    OnEraseBkgnd(&dc);
  }
  OnPaint(&dc);
}

void CWnd::SendInitialSize() {
  lastSize_ = {-1, -1};
  const QWidget* c = ClientWidget();
  // Recorded before OnSize, so the resize event Qt sends on the first show is dropped by
  // DispatchEvent when the size is still the same.
  lastSize_ = {c->width(), c->height()};
  lastSizeType_ = SIZE_RESTORED;
  OnSize(SIZE_RESTORED, c->width(), c->height());
  ApplyMinMaxInfo();
}

// Asked again after each reported size change, so an override may answer by current state. Qt
// enlarges a window that is smaller than its new minimum, which brings a further resize event.
void CWnd::ApplyMinMaxInfo() {
  if (!widget_ || !widget_->isWindow()) return;
  MINMAXINFO info;
  OnGetMinMaxInfo(&info);
  widget_->setMinimumSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y);
}

bool CWnd::DispatchEvent(QWidget* target, QEvent* ev) {
  switch (ev->type()) {
    case QEvent::Resize:
    case QEvent::WindowStateChange: {
      // A scroll area and its viewport both send resize events; only those of the client widget
      // count. State changes arrive at the main widget and are let through.
      if (ev->type() == QEvent::Resize && target != ClientWidget()) return false;
      erase_ = true;
      const QWidget* c = ClientWidget();
      const unsigned type = widget_->isMinimized()   ? SIZE_MINIMIZED
                            : widget_->isMaximized() ? SIZE_MAXIMIZED
                                                     : SIZE_RESTORED;
      const CSize size{c->width(), c->height()};
      // Maximizing can bring both a resize and a state change. If the first already reports 1920 x
      // 1080 and SIZE_MAXIMIZED, the second finds the same values and OnSize is not called twice.
      // The values are stored before OnSize so a nested event compares with the new ones.
      if (size == lastSize_ && type == lastSizeType_) return false;
      lastSize_ = size;
      lastSizeType_ = type;
      OnSize(type, size.cx, size.cy);
      ApplyMinMaxInfo();
      return false;
    }
    case QEvent::Close:
      if (target != widget_) return false;
      // Ignoring the event keeps Qt from closing the widget itself. OnClose decides: the default
      // destroys the window, and an override may keep it open.
      ev->ignore();
      OnClose();
      return true;
    case QEvent::FocusIn:
      OnSetFocus(nullptr);
      return false;
    case QEvent::FocusOut:
      // Qt has already switched its focus widget when it sends this event, so GetFocus names the
      // window that receives the focus, or null if there is none.
      OnKillFocus(GetFocus());
      return false;
    case QEvent::WindowDeactivate:
      // Lets a top-level window hear that it lost activation even when a child control had the
      // focus.
      if (target == widget_ && widget_->isWindow()) OnKillFocus(GetFocus());
      return false;
    case QEvent::Show:
    case QEvent::Hide:
      if (target == widget_) OnShowWindow(ev->type() == QEvent::Show);
      return false;
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(ev);
      // The event may come from the main widget or its viewport, so the position goes through
      // screen coordinates to the client area.
      const QPoint p = ClientWidget()->mapFromGlobal(m->globalPosition().toPoint());
      OnMouseMove(MouseFlags(m), {p.x(), p.y()});
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(ev);
      if (m->button() != Qt::RightButton) return false;
      const QPoint p = ClientWidget()->mapFromGlobal(m->globalPosition().toPoint());
      rightHandled_ = OnRButtonDown(MouseFlags(m), {p.x(), p.y()});
      return rightHandled_;
    }
    case QEvent::ContextMenu: {
      auto* c = static_cast<QContextMenuEvent*>(ev);
      const bool byMouse = c->reason() == QContextMenuEvent::Mouse;
      // Swallows the menu request that follows a right press OnRButtonDown has handled, and clears
      // the mark. A request from the keyboard is not affected.
      if (byMouse && rightHandled_) {
        rightHandled_ = false;
        return true;
      }
      const QPoint g = c->globalPos();
      OnContextMenu(this, {g.x(), g.y()});
      // Consumed in any case: OnContextMenu does its own climb to the parents, and Qt passing the
      // event on would ask them twice.
      return true;
    }
    default:
      return false;
  }
}
