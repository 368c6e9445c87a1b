// Windows built from layout files.
//
// Conventions
// - Layouts: each program has its own layout folder (NDRLib::SetFolder), since programs reuse
//   window names with different contents. Window "Window" of module "module" is the Qt
//   Designer file "<folder>/module.Window.ui"; its top widget is a QMainWindow (when the
//   window has a menu bar), a QDialog or a QWidget. String resources of a module are in
//   "<folder>/module.str" (see ndres.h).
// - Widget names: a widget's Qt object name is the name the code looks up. Where a name
//   occurs twice in one window (under two panels), the object names differ and a string
//   property ndName (stdset="0") carries the shared name; "Panel.Name" picks one.
// - Widget kinds follow the Qt class: QPushButton PBut, QToolButton IBut, QRadioButton RBut,
//   QCheckBox CBut, QLabel TArea (IArea when the name starts with "IArea"), QLineEdit STEd
//   (FTEd when the name starts with "FTEd"), QPlainTextEdit MTEd, QComboBox CBox, QTabWidget
//   NBook, QSlider, QScrollBar, class NDLBox a cell list box, class NDSArea a scrolled area,
//   class NDChart a chart; any other widget is a panel.
// - Menu ids: each QAction (and a QMenu that needs one) has an int property ndId
//   (stdset="0"); the label is the action's or menu's text, with its '&'.
// - Program widget classes: NDRClas::CPlusRegister("Arrow", ...) before the first window is
//   built; the .ui file names the class like a Designer custom widget
//   (<widget class="Arrow" name="ArrowA">) and writes its attributes as dynamic properties.
//
// A window class derives from NDWin(module, window, NULL), fetches its widgets with
// GetNamedWgt and binds handlers in its constructor; Init runs the init notification (0),
// Show shows it (170), a close request runs 171 (default: Terminate), and Terminate ends the
// window and deletes the object once control is back in the event loop. A window whose layout
// is missing does not open: the handler that opened it ends there, and an alert names the file.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ndtk/ndpanel.h"

class NDEvent;
class NDMBar;
class QEvent;
class QEventLoop;
class QObject;
class QPoint;
class QWidget;

using NDNfyHandler = std::function<void(NDWgt* wgt, NDEvent* ev)>;

// A window's layout file that is missing or unreadable; what() names the file.
class NDLayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NDWin : public NDPanel {
 public:
  // Throws NDLayoutError when the layout file is missing or unreadable.
  NDWin(const char* module, const char* window, NDWin* owner);
  ~NDWin() override;

  // Binds handler to code on wgt (a widget of this window, or the window itself); a second
  // binding replaces the first.
  void SetWgtNfyHandler(NDWgt* wgt, int code, NDNfyHandler handler);
  template <class W>
  void SetWgtNfyHandler(NDWgt* wgt, int code, void (W::*handler)(NDWgt*, NDEvent*)) {
    W* self = static_cast<W*>(this);
    SetWgtNfyHandler(wgt, code, [self, handler](NDWgt* w, NDEvent* e) { (self->*handler)(w, e); });
  }
  bool HasHandler(const NDWgt* wgt, int code) const;
  // Runs the bound handler, or the default handling when none is bound. A layout error out of
  // the handler (a window it opens) is told in an alert and goes no further.
  void Notify(NDWgt* wgt, int code, NDEvent& ev);
  // The default handling: a window's terminate request (171) terminates it; a widget's codes
  // get the widget's own default (NDWgt::DefaultNotify).
  void DefNfy(NDWgt* wgt, int code, NDEvent* ev);

  void Init();  // once; runs the init notification
  void Show();
  void SelfPopToFront();
  void Restore();  // back from minimised
  void Terminate();
  bool IsTerminated() const { return terminated_; }
  // A close request, as the close box makes: runs the terminate notification (171), whose
  // handler decides whether the window ends.
  void RequestTerminate();

  // Runs the window modally until ModalReturn; returns the value given there.
  void* ModalProcess();
  void ModalReturn(void* result);

  NDMBar* QueryMBar() const { return mbar_.get(); }
  // The window's frame on the screen (with its title strip), and a move of it; QueryBox and
  // SetBox give the inner box.
  NDBox QueryRelFrame() const;
  void SetFramePos(int x, int y);

  // Open windows in creation order; nullptr past the last.
  static NDWin* GetNthTopLevelWin(int n);

  // The wrapper of a Qt widget of this window (or of a scroll area's viewport); nullptr for
  // others.
  NDWgt* WgtOf(const QObject* qt) const;
  const std::vector<NDWgt*>& Wgts() const { return order_; }

  // Widgets made by code: AdoptWgt wraps a named Qt widget placed inside this window like a
  // layout widget; RemoveWgt drops its handlers, its wrapper and the Qt widget.
  NDWgt* AdoptWgt(QWidget* qt);
  void RemoveWgt(NDWgt* wgt);

  // Tool tips of this window's widgets; on by default.
  void SetToolTipsEnabled(bool on) { toolTips_ = on; }
  bool ToolTipsEnabled() const { return toolTips_; }

  // The window that has the focus; nullptr when none of ours has it.
  static NDWin* QueryActiveWin();
  // The innermost widget under the mouse pointer in the topmost open window there; nullptr
  // when the pointer is over none.
  static NDWgt* WgtUnderMouse();

 private:
  friend class NDWinFilter;
  bool Filter(QObject* obj, QEvent* ev);
  bool KeyEvent(QObject* obj, NDWgt* wgt, QEvent* ev);
  bool MouseEvent(QObject* obj, NDWgt* wgt, QEvent* ev);
  NDWgt* WgtAt(QPoint global) const;
  void Register(QWidget* qt, std::unique_ptr<NDWgt> wgt);

  std::string module_;
  std::string window_;
  std::map<const QObject*, std::unique_ptr<NDWgt>> wgts_;
  std::map<const QObject*, NDWgt*> viewports_;
  std::vector<NDWgt*> order_;  // layout order
  std::map<std::pair<const NDWgt*, int>, NDNfyHandler> handlers_;
  std::unique_ptr<QObject> filter_;
  std::unique_ptr<NDMBar> mbar_;
  QEventLoop* modalLoop_ = nullptr;
  void* modalResult_ = nullptr;
  bool inited_ = false;
  bool terminated_ = false;
  bool toolTips_ = true;
  const QObject* pressed_ = nullptr;  // receiver of the last press, which gets its release
};
