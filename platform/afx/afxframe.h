// Frame windows with menu, accelerators, toolbars, status bar and a client area of views,
// and static splitters that hold views in panes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxmenu.h"
#include "platform/afx/afxwnd.h"

class CCreateContext;
class CDocument;
class CStatusBar;
class CToolBar;
class CView;
class QObject;

class CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Creates the frame of resource id: its menu, accelerators, icon and title (the first line of
  // the string id); then PreCreateWindow may change position, size and style (WS_MAXIMIZE),
  // and OnCreate runs, whose base makes the client area through OnCreateClient.
  virtual bool LoadFrame(unsigned resId, CWnd* parent = nullptr, CCreateContext* context = nullptr);
  virtual bool PreCreateWindow(CREATESTRUCT&) { return true; }
  int OnCreate(CREATESTRUCT* cs) override;
  // Default: one view of the context's class with id AFX_IDW_PANE_FIRST.
  virtual bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* context);
  CView* CreateView(CCreateContext* context, unsigned id = AFX_IDW_PANE_FIRST);

  CView* GetActiveView() const { return activeView_; }
  void SetActiveView(CView* view);
  CDocument* GetActiveDocument() const;
  // The child window with id AFX_IDW_PANE_FIRST fills the client area.
  void RecalcLayout();
  // The window's rectangle around a client area: the menu, tool and status bars added.
  void CalcWindowRect(CRect* rect) const;
  // Every view gets OnInitialUpdate; the first pane becomes the active view when none is.
  void InitialUpdateFrame(CDocument* doc, bool makeVisible);
  // The caption: "document title - frame title".
  void OnUpdateFrameTitle();
  unsigned GetResourceId() const { return resId_; }

  // The status bar's message pane (pane 0).
  void SetMessageText(const std::string& text);
  void SetMessageText(unsigned stringId);

  CMenu* GetMenu() const override { return menu_.get(); }
  // The states of the toolbar buttons and status panes from the update handlers.
  void UpdateCommandUI();
  // Commands go to the active view (and its document), then the frame, then the application.
  bool OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) override;
  // Asks the document (SaveModified) and then closes it with its frame.
  void OnClose() override;
  void PostNcDestroy() override;
  // F1 help of the frame: HID_BASE_RESOURCE + resource id.
  unsigned OnHelpHitTest(CPoint) override;
  QWidget* ClientWidget() const override;

  // Internal: control bars register with their frame.
  void AddToolBar(CToolBar* bar) { toolBars_.push_back(bar); }
  void SetStatusBar(CStatusBar* bar) { statusBar_ = bar; }

 private:
  void UpdateMenu(class QMenu* menu);
  void UpdateRecentFiles(class QMenu* menu);

  unsigned resId_ = 0;
  std::string title_;
  std::unique_ptr<CMenu> menu_;
  CCreateContext* context_ = nullptr;  // during creation
  CView* activeView_ = nullptr;
  std::vector<CToolBar*> toolBars_;
  CStatusBar* statusBar_ = nullptr;
  QWidget* paneHost_ = nullptr;
  std::unique_ptr<QObject> focusGuard_;  // context of the focus tracking
};

// A toolbar of the frame, from a toolbar resource. Buttons show their command's state; a
// checked state shows the button pressed.
class CToolBar : public CWnd {
 public:
  bool CreateEx(CFrameWnd* parent, unsigned id = AFX_IDW_TOOLBAR);
  bool LoadToolBar(unsigned resId);  // false when there is no such resource
  void UpdateButtons(CCmdTarget& route);

 private:
  CFrameWnd* frame_ = nullptr;
};

constexpr unsigned SBPS_NORMAL = 0x0;
constexpr unsigned SBPS_NOBORDERS = 0x100;
constexpr unsigned SBPS_STRETCH = 0x800;

// The frame's status bar: pane 0 (ID_SEPARATOR) is the message pane and stretches; other
// separators are text panes of the program; other ids are indicators whose string shows while
// their update handler enables them.
class CStatusBar : public CWnd {
 public:
  bool Create(CFrameWnd* parent, unsigned id = AFX_IDW_STATUS_BAR);
  bool SetIndicators(const unsigned* ids, int count);
  int GetCount() const { return int(panes_.size()); }
  // Width in pixels of the pane's text.
  void SetPaneInfo(int index, unsigned id, unsigned style, int width);
  void GetPaneInfo(int index, unsigned& id, unsigned& style, int& width) const;
  bool SetPaneText(int index, const std::string& text, bool update = true);
  std::string GetPaneText(int index) const;
  void UpdatePanes(CCmdTarget& route);

 private:
  struct Pane {
    unsigned id;
    unsigned style;
    int width;
    class QLabel* label;
  };
  void Place(Pane& pane, int index);
  std::vector<Pane> panes_;
  class QBoxLayout* paneRow_ = nullptr;  // inside the bar, made by Create
};

// A static splitter of one row or one column of panes (views). Pane ids are
// AFX_IDW_PANE_FIRST + 16 * row + column. The last pane takes the width (or height) left by
// the others.
class CSplitterWnd : public CWnd {
 public:
  bool CreateStatic(CWnd* parent, int rows, int cols, unsigned id = AFX_IDW_PANE_FIRST);
  // A view of the class in a pane; size gives the pane's width (height in a column), 0 keeps
  // the pane's current one.
  bool CreateView(int row, int col, const CRuntimeClass* viewClass, CSize size,
                  CCreateContext* context);
  void DeleteView(int row, int col);
  CWnd* GetPane(int row, int col) const;
  int GetRowCount() const { return rows_; }
  int GetColumnCount() const { return cols_; }
  unsigned IdFromRowCol(int row, int col) const {
    return AFX_IDW_PANE_FIRST + unsigned(row) * 16 + unsigned(col);
  }
  void RecalcLayout();
  // The width (height in a column) of the bar between two panes.
  int GetSplitterGap() const;
  // Focus to the next (or previous) pane, which becomes the active view.
  void ActivateNext(bool previous = false);

 private:
  int Index(int row, int col) const { return rows_ == 1 ? col : row; }
  class QSplitter* Splitter() const;
  int rows_ = 0, cols_ = 0;
  std::vector<CWnd*> panes_;
  std::vector<int> ideal_;
};
