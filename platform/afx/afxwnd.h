// Windows: a CWnd is the program's object of one Qt widget. Window messages arrive as virtual
// handlers (OnCreate, OnSize, OnTimer, ...); notifications of child controls go to handlers
// bound by control id and code (see afx.h for the conventions).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx/afxcmd.h"
#include "platform/afx/afxres.h"

class CCreateContext;
class CDataExchange;
class CDC;
class CFrameWnd;
class CMenu;
class QObject;
class QWidget;

// Tree items and their insertion positions.
using HTREEITEM = struct AfxTreeItemTag*;
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(~uintptr_t(0));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(~uintptr_t(1));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(~uintptr_t(2));

// Icons of the resources (CWinApp::LoadIcon) and of image lists; nullptr when absent.
using HICON = const struct AfxIconTag*;

// Notification codes of controls.
// clang-format off
constexpr unsigned BN_CLICKED = 1;
constexpr unsigned EN_SETFOCUS = 2;
constexpr unsigned EN_KILLFOCUS = 3;
constexpr unsigned EN_CHANGE = 4;       // the user changed the text
constexpr unsigned CBN_SELCHANGE = 5;   // the user chose an item
constexpr unsigned SLN_MOVED = 6;       // the user moved a slider
constexpr unsigned NM_CLICK = 10;
constexpr unsigned NM_DBLCLK = 11;
constexpr unsigned NM_RCLICK = 12;
constexpr unsigned LVN_ITEMCHANGED = 20;  // a row's state changed: item, oldState, newState
constexpr unsigned LVN_INSERTITEM = 21;
constexpr unsigned LVN_DELETEITEM = 22;
constexpr unsigned LVN_DELETEALLITEMS = 23;
constexpr unsigned TVN_SELCHANGED = 30;     // itemOld, itemNew, action
constexpr unsigned TVN_BEGINLABELEDIT = 31; // result nonzero refuses the edit
constexpr unsigned TVN_ENDLABELEDIT = 32;   // text null when cancelled; result nonzero keeps it
constexpr unsigned TVN_DELETEITEM = 33;     // itemOld, itemData
constexpr unsigned GVN_ENDLABELEDIT = 40;   // a grid cell edit ended: item = row, subItem = column
// clang-format on

// Scroll bars of a window.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

// How a tree selection changed.
constexpr unsigned TVC_UNKNOWN = 0;  // by the program
constexpr unsigned TVC_BYMOUSE = 1;
constexpr unsigned TVC_BYKEYBOARD = 2;

struct AfxNotify {
  unsigned code = 0;
  unsigned idFrom = 0;
  class CWnd* from = nullptr;
  int item = -1;     // list row, grid row
  int subItem = -1;  // list column, grid column
  HTREEITEM itemOld = nullptr;
  HTREEITEM itemNew = nullptr;
  uintptr_t itemData = 0;
  unsigned oldState = 0;
  unsigned newState = 0;
  unsigned action = 0;
  const std::string* text = nullptr;  // label edits
  CPoint point;                       // clicks, in the control's client coordinates
  intptr_t result = 0;
};

// Show commands, size types and placement flags.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
constexpr unsigned SIZE_RESTORED = 0;
constexpr unsigned SIZE_MINIMIZED = 1;
constexpr unsigned SIZE_MAXIMIZED = 2;
constexpr unsigned WPF_RESTORETOMAXIMIZED = 2;

struct CREATESTRUCT {
  int x = 0, y = 0, cx = 0, cy = 0;
  uint32_t style = 0;
  std::string title;
  class CWnd* parent = nullptr;
  unsigned id = 0;
  CCreateContext* context = nullptr;
};

struct MINMAXINFO {
  CPoint ptMinTrackSize;
  CPoint ptMaxTrackSize;
};

// Positions are those of the client area on the screen.
struct WINDOWPLACEMENT {
  unsigned flags = 0;
  int showCmd = SW_SHOWNORMAL;
  CRect rcNormalPosition;
};

constexpr int HELPINFO_WINDOW = 1;
struct HELPINFO {
  int iContextType = HELPINFO_WINDOW;
  unsigned iCtrlId = 0;
  class CWnd* hItem = nullptr;
  unsigned dwContextId = 0;  // the control's help context
  CPoint MousePos;
};

// Mouse flags of the mouse handlers.
constexpr unsigned MK_LBUTTON = 1;
constexpr unsigned MK_RBUTTON = 2;
constexpr unsigned MK_SHIFT = 4;
constexpr unsigned MK_CONTROL = 8;

class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;  // drops a window still open without calling its handlers
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // The Qt widget; nullptr while the window does not exist.
  QWidget* GetSafeHwnd() const { return widget_; }
  static CWnd* FromWidget(const QWidget* widget);

  // A plain window that paints through OnPaint: a child of parent (WS_CHILD) or a top-level
  // window (WS_POPUP gives one without caption and border). False when OnCreate refuses.
  virtual bool Create(const std::string& title, uint32_t style, const CRect& rect, CWnd* parent,
                      unsigned id, CCreateContext* context = nullptr);
  // Runs OnDestroy (this window first, then its child windows), removes the widget and runs
  // PostNcDestroy. False when there is no window.
  virtual bool DestroyWindow();
  bool IsDestroying() const { return destroying_; }
  // Makes this object the window of a template control of parent.
  bool SubclassDlgItem(unsigned id, CWnd* parent);

  // Controls of the window's template (and child windows with an id). A control without an
  // object of the program gets one of its kind (CButton, CEdit, ...), owned by this window.
  CWnd* GetDlgItem(unsigned id) const;
  unsigned GetDlgCtrlID() const;
  void SetDlgCtrlID(unsigned id);
  void SetDlgItemText(unsigned id, const std::string& text);
  std::string GetDlgItemText(unsigned id) const;
  void CheckDlgButton(unsigned id, int check);
  int IsDlgButtonChecked(unsigned id) const;

  // Data exchange between members and controls (see afxdlg.h); false when a value failed its
  // check (the user was told and the control has the focus).
  bool UpdateData(bool saveAndValidate = true);
  virtual void DoDataExchange(CDataExchange*) {}

  void SetWindowText(const std::string& text);
  std::string GetWindowText() const;
  // Seen before the program sets the window's text.
  virtual void OnSetText(const std::string& /*text*/) {}
  bool EnableWindow(bool enable = true);  // returns whether it was disabled
  bool IsWindowEnabled() const;
  bool ShowWindow(int cmd);  // returns whether it was visible
  bool IsWindowVisible() const;
  bool IsIconic() const;
  bool IsZoomed() const;
  void SetFocus();
  static CWnd* GetFocus();
  CWnd* GetParent() const;
  CFrameWnd* GetParentFrame() const;
  void SetIcon(HICON icon, bool big);
  // Text and background colours of the window and its children.
  void SetColors(COLORREF text, COLORREF background);
  // The menu bar of a frame or of a dialog with a menu; nullptr without.
  virtual CMenu* GetMenu() const { return nullptr; }

  void GetWindowRect(CRect* rect) const;  // on the screen
  void GetClientRect(CRect* rect) const;
  void ScreenToClient(CRect* rect) const;
  void ScreenToClient(CPoint* point) const;
  void ClientToScreen(CRect* rect) const;
  void ClientToScreen(CPoint* point) const;
  // A child in its parent's client coordinates; a top-level window on the screen.
  void MoveWindow(const CRect& rect, bool repaint = true);
  bool GetWindowPlacement(WINDOWPLACEMENT* placement) const;
  bool SetWindowPlacement(const WINDOWPLACEMENT* placement);
  void CenterWindow();
  void BringWindowToTop();
  void SetTopMost(bool on);  // keeps position and size
  bool IsTopMost() const;
  void Invalidate(bool erase = true);
  void InvalidateRect(const CRect* rect, bool erase = true);  // nullptr: everything
  void UpdateWindow();                                        // paints what is invalid now
  // The position of a scroll bar (SB_HORZ, SB_VERT) of a window that scrolls, and the largest
  // position it takes (the last page shows); 0 for a window without one.
  int GetScrollPos(int bar) const;
  int GetScrollLimit(int bar) const;
  // Moves the bar, and the view it scrolls, to the position (kept within its range).
  void SetScrollPos(int bar, int pos);
  void SetCapture();  // every mouse move comes here until ReleaseCapture
  static void ReleaseCapture();
  static CPoint GetCursorPos();

  // Timer id fires OnTimer every ms on the layer's clock; returns id, 0 when it cannot start.
  unsigned SetTimer(unsigned id, unsigned ms);
  bool KillTimer(unsigned id);

  // Runs later in the event loop, unless the window is gone by then.
  void PostCallback(std::function<void()> call);

  void SetWindowContextHelpId(unsigned id);
  unsigned GetWindowContextHelpId() const;
  // The application's help (CWinApp::WinHelp).
  void WinHelp(uintptr_t data, unsigned command);

  // Notifications of child controls by control id and code; a second binding replaces.
  void BindNotify(unsigned ctrlId, unsigned code, std::function<void(AfxNotify&)> handler);
  template <class T>
  void BindNotify(unsigned ctrlId, unsigned code, void (T::*handler)(AfxNotify&)) {
    T* self = static_cast<T*>(this);
    BindNotify(ctrlId, code, [self, handler](AfxNotify& n) { (self->*handler)(n); });
  }
  template <class T>
  void BindNotify(unsigned ctrlId, unsigned code, void (T::*handler)()) {
    T* self = static_cast<T*>(this);
    BindNotify(ctrlId, code, [self, handler](AfxNotify&) { (self->*handler)(); });
  }
  // Notifications this control sends, seen by the control itself first; true keeps them from
  // its parent.
  void BindReflect(unsigned code, std::function<bool(AfxNotify&)> handler);
  // A notification from a child control: the bound handler; an unbound click of a button goes
  // on as the command of its id. True when handled.
  virtual bool OnNotify(AfxNotify& n);
  // Sends a notification of this control: its reflect handlers, then its parent window.
  void SendNotify(AfxNotify& n);

  // Window messages. The size is that of the client area; OnRButtonDown returns true when it
  // handled the press (no context-menu request follows then); an unhandled context-menu
  // request goes to the parent.
  virtual int OnCreate(CREATESTRUCT*) { return 0; }
  virtual void OnDestroy() {}
  virtual void PostNcDestroy() {}
  virtual void OnClose() { DestroyWindow(); }
  virtual void OnSize(unsigned /*type*/, int /*cx*/, int /*cy*/) {}
  virtual void OnGetMinMaxInfo(MINMAXINFO*) {}
  virtual void OnTimer(unsigned /*id*/) {}
  virtual void OnPaint(CDC* /*dc*/) {}
  virtual bool OnEraseBkgnd(CDC* dc);  // default: fills with the background colour
  virtual bool OnHelpInfo(HELPINFO*) { return false; }
  virtual unsigned OnHelpHitTest(CPoint) { return 0; }  // help context at a point, 0 = ask parent
  virtual void OnContextMenu(CWnd* wnd, CPoint screen);
  virtual bool OnRButtonDown(unsigned /*flags*/, CPoint) { return false; }
  virtual void OnMouseMove(unsigned /*flags*/, CPoint) {}
  virtual void OnSetFocus(CWnd* /*old*/) {}
  virtual void OnKillFocus(CWnd* /*next*/) {}
  virtual void OnShowWindow(bool /*show*/) {}

  // Internal: the window's widget is set up by the layer's builders. owns: a top-level widget
  // this object deletes with its window.
  void AttachWidget(QWidget* widget, bool owns = false);
  QWidget* DetachWidget();
  // The widget whose coordinates are the client coordinates.
  virtual QWidget* ClientWidget() const;
  // Dispatch of the layer's event filter; true consumes the event.
  virtual bool DispatchEvent(QWidget* target, class QEvent* ev);
  void DispatchPaint(class QPaintEvent* ev);
  void SendInitialSize();
  void ApplyMinMaxInfo();
  void DropTempItem(unsigned id);

 protected:
  // The widget Create makes; the default paints through OnPaint.
  virtual QWidget* MakeWidget(QWidget* parent, uint32_t style);
  bool ReflectNotify(AfxNotify& n);
  // The handler bound to the notification; false when there is none.
  bool RunBoundNotify(AfxNotify& n);

 private:
  void MapPoint(CPoint* point, bool toScreen) const;
  void MapRect(CRect* rect, bool toScreen) const;

 private:
  QWidget* widget_ = nullptr;
  std::map<std::pair<unsigned, unsigned>, std::function<void(AfxNotify&)>> notifies_;
  std::map<unsigned, std::function<bool(AfxNotify&)>> reflects_;
  mutable std::map<unsigned, std::unique_ptr<CWnd>> temps_;
  unsigned helpId_ = 0;
  bool erase_ = true;  // the next paint erases first
  bool destroying_ = false;
  bool rightHandled_ = false;
  bool ownsWidget_ = false;  // top-level windows made by the layer for this object
  CSize lastSize_{-1, -1};
  unsigned lastSizeType_ = SIZE_RESTORED;
  std::vector<QWidget*> aliases_;   // viewport and client widgets whose events are this window's
  std::unique_ptr<QObject> guard_;  // context of the widget's destroyed connection
};
