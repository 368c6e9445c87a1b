/*
 * Builds the main window of a program and the bars and panes in it, and carries commands between
 * them. LoadFrame makes the Qt window, its menu and accelerators, and then OnCreate adds the first
 * view; toolbars and the status bar register with the frame when they are created. A chosen menu
 * item, key or button carries a command id that goes to the active view, then the frame, then the
 * application, and the same route answers whether an item is enabled or checked. The frame's
 * active view, kept up to date from Qt's focus changes, therefore decides who sees a command
 * first. A splitter divides the client area and remembers the sizes of its panes.
 */
#include "platform/afx/afxframe.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <filesystem>

#include "platform/afx/afxapp.h"
#include "platform/afx/afxdoc.h"
#include "platform/afx/afxhelp.h"
#include "platform/afx/afxpriv.h"
#include "platform/afx/afxsvc.h"

namespace {

// The frame's client area: the main pane fills it.
class PaneHost : public QWidget {
 public:
  explicit PaneHost(QWidget* parent) : QWidget(parent) {}

 protected:
  // The host has no Qt layout, so a resize must be passed to the frame, which then sizes the main
  // pane. If the parent belongs to no frame, nothing more happens.
  void resizeEvent(QResizeEvent* ev) override {
    QWidget::resizeEvent(ev);
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxWindowOf(parentWidget()))) frame->RecalcLayout();
  }
};

// The status bar's panes in a row that keeps its natural width: a frame narrower than the
// row cuts the panes at its right edge instead of squeezing them over each other.
class PaneStrip : public QWidget {
 public:
  explicit PaneStrip(QWidget* parent) : QWidget(parent), row_(new QWidget(this)) {
    layout_ = new QHBoxLayout(row_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(3);
    // Ignored lets the strip take whatever width the status bar has, whatever its panes would
    // like.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  QHBoxLayout* Row() const { return layout_; }
  QSize sizeHint() const override { return row_->sizeHint(); }
  // The zero width keeps long panes from setting a lower limit on the width of the frame.
  QSize minimumSizeHint() const override { return {0, row_->minimumSizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent* ev) override {
    QWidget::resizeEvent(ev);
    Arrange();
  }
  // A pane's new width reaches the strip as a layout request of its row.
  bool event(QEvent* ev) override {
    // The strip has no layout of its own around the row, so it must place the row again itself and
    // report its changed size hint.
    if (ev->type() == QEvent::LayoutRequest) {
      Arrange();
      updateGeometry();
    }
    return QWidget::event(ev);
  }

 private:
  // A strip 300 wide whose row needs 420 gives the row 420, and Qt clips the last 120 at the
  // strip's edge. In a strip 600 wide the row gets the full 600.
  void Arrange() {
    row_->setGeometry(0, 0, std::max(width(), row_->minimumSizeHint().width()), height());
  }
  QWidget* row_;
  QHBoxLayout* layout_;
};

QMainWindow* MainOf(const CWnd* frame) {
  return frame ? qobject_cast<QMainWindow*>(frame->GetSafeHwnd()) : nullptr;
}

// Qt's own pictures for common icon names, when the desktop has no icon theme.
// clang-format off
QIcon StandardIcon(const std::string& name) {
  // The names are mapped once, but the picture is fetched on each call and so follows the current
  // style. An unlisted name gives an empty icon.
  static const std::map<std::string, QStyle::StandardPixmap> table = {
      {"document-new", QStyle::SP_FileIcon},
      {"document-open", QStyle::SP_DialogOpenButton},
      {"document-save", QStyle::SP_DialogSaveButton},
      {"dialog-ok-apply", QStyle::SP_DialogApplyButton},
      {"help-contents", QStyle::SP_DialogHelpButton},
      {"help-about", QStyle::SP_MessageBoxInformation},
      {"help-whatsthis", QStyle::SP_TitleBarContextHelpButton},
      {"media-playback-start", QStyle::SP_MediaPlay},
      {"media-playback-stop", QStyle::SP_MediaStop},
      {"view-refresh", QStyle::SP_BrowserReload},
      {"network-wired", QStyle::SP_DriveNetIcon},
      {"computer", QStyle::SP_ComputerIcon},
      {"view-list-details", QStyle::SP_FileDialogDetailedView},
      {"view-list", QStyle::SP_FileDialogListView},
  };
  const auto it = table.find(name);
  return it == table.end() ? QIcon() : QApplication::style()->standardIcon(it->second);
}
// clang-format on

QIcon ButtonIcon(const AfxToolButtonRes& b) {
  // The sources are tried in turn: the bitmap resource, the desktop theme, then Qt's picture. A
  // bitmap number without an image falls through to the icon name.
  if (b.bitmap)
    if (const QImage* img = AfxResources::Bitmap(b.bitmap)) return QIcon(QPixmap::fromImage(*img));
  if (b.iconName.empty()) return {};
  const QIcon theme = QIcon::fromTheme(Q(b.iconName));
  return theme.isNull() ? StandardIcon(b.iconName) : theme;
}

// Recent files own 16 consecutive ids, from ID_FILE_MRU_FILE1 up to that value plus 15.
bool IsMru(unsigned id) { return id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 16; }

}  // namespace

// ---- frame

CFrameWnd::CFrameWnd() {
  BindCommand(ID_HELP_FINDER, [this] { WinHelp(0, HELP_FINDER); });
  BindCommand(ID_DEFAULT_HELP, [this] { WinHelp(0, HELP_FINDER); });
  BindCommand(ID_HELP_INDEX, [this] { WinHelp(0, HELP_INDEX); });
  BindCommand(ID_HELP_USING, [this] { WinHelp(0, HELP_HELPONHELP); });
  BindCommand(ID_CONTEXT_HELP, [this] { AfxEnterContextHelp(this); });
  BindCommand(ID_HELP, [this] { AfxHelpFor(nullptr, this); });
  BindCommand(ID_VIEW_TOOLBAR, [this] {
    if (!toolBars_.empty())
      toolBars_.front()->ShowWindow(toolBars_.front()->IsWindowVisible() ? SW_HIDE : SW_SHOW);
  });
  BindUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) {
    ui->Enable(!toolBars_.empty());
    // isHidden reports the bar's own state, where visibility also depends on the frame, so a bar
    // that is on keeps its check mark while the frame itself is hidden.
    ui->SetCheck(!toolBars_.empty() && !toolBars_.front()->GetSafeHwnd()->isHidden());
  });
  BindCommand(ID_VIEW_STATUS_BAR, [this] {
    if (statusBar_) statusBar_->ShowWindow(statusBar_->IsWindowVisible() ? SW_HIDE : SW_SHOW);
  });
  BindUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) {
    ui->Enable(statusBar_ != nullptr);
    ui->SetCheck(statusBar_ && !statusBar_->GetSafeHwnd()->isHidden());
  });
  // Both commands share one body; previous is captured by value because the loop variable is gone
  // when a command runs.
  for (const bool previous : {false, true}) {
    const unsigned id = previous ? ID_PREV_PANE : ID_NEXT_PANE;
    BindCommand(id, [this, previous] {
      // findChildren also looks inside nested widgets. The first splitter that belongs to a
      // CSplitterWnd takes the command and ends the search.
      for (QWidget* w : paneHost_->findChildren<QSplitter*>())
        if (auto* s = dynamic_cast<CSplitterWnd*>(AfxWindowOf(w))) return s->ActivateNext(previous);
    });
    BindUpdate(id, [this](CCmdUI* ui) {
      ui->Enable(paneHost_ && !paneHost_->findChildren<QSplitter*>().isEmpty());
    });
  }
}

CFrameWnd::~CFrameWnd() = default;

// Views and splitters are parented to the pane host, which keeps them clear of the menu, toolbars
// and status bar.
QWidget* CFrameWnd::ClientWidget() const { return paneHost_ ? paneHost_ : GetSafeHwnd(); }

bool CFrameWnd::LoadFrame(unsigned resId, CWnd* parent, CCreateContext* context) {
  resId_ = resId;
  const std::string str = AfxLoadString(resId);
  // The title is the first line of the document string, or the whole string when it has no line
  // break.
  title_ = str.substr(0, str.find('\n'));
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // Three quarters of the screen, centred: 1920 by 1080 gives a window of 1440 by 810 at (240,
  // 135). PreCreateWindow may change these values before they are applied below, or refuse the
  // frame.
  CREATESTRUCT cs{(sw - sw * 3 / 4) / 2,
                  (sh - sh * 3 / 4) / 2,
                  sw * 3 / 4,
                  sh * 3 / 4,
                  0,
                  title_,
                  parent,
                  0,
                  context};
  if (!PreCreateWindow(cs)) return false;
  auto* w = new QMainWindow(parent && parent->GetSafeHwnd() ? parent->GetSafeHwnd() : nullptr);
  paneHost_ = new PaneHost(w);
  w->setCentralWidget(paneHost_);
  AttachWidget(w, true);
  w->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
  // The window is not shown yet, so the wish is stored with the application; InitialUpdateFrame
  // uses it when it shows the main window.
  if (cs.style & WS_MAXIMIZE)
    if (CWinApp* app = AfxGetApp()) app->m_nCmdShow = SW_SHOWMAXIMIZED;
  if (AfxResources::Menu(resId)) {
    menu_ = std::make_unique<CMenu>();
    menu_->LoadMenu(resId);
    menu_->Realize(w->menuBar(), [this](unsigned id) { AfxRunCommand(*this, id); });
    // Submenus are found too, so they refresh their items just before opening and show prompts
    // like the top menus.
    for (QMenu* m : w->menuBar()->findChildren<QMenu*>()) {
      QObject::connect(m, &QMenu::aboutToShow, m, [this, m] { UpdateMenu(m); });
      // The prompt of the last item hovered would otherwise stay in the status bar.
      QObject::connect(m, &QMenu::aboutToHide, m, [this] { SetMessageText(AFX_IDS_IDLEMESSAGE); });
      QObject::connect(m, &QMenu::hovered, m, [this](QAction* a) {
        SetMessageText(a->menu() ? std::string() : AfxPromptOf(a->data().toUInt()));
      });
    }
  }
  if (const std::vector<AfxAccelRes>* keys = AfxResources::Accelerators(resId)) {
    for (const AfxAccelRes& k : *keys) {
      // Accelerators are actions of the window itself, so a key works whether or not a menu item
      // has the same command.
      auto* a = new QAction(w);
      a->setShortcut(QKeySequence(Q(k.keys)));
      a->setShortcutContext(Qt::WindowShortcut);
      w->addAction(a);
      const unsigned id = k.id;
      QObject::connect(a, &QAction::triggered, a, [this, id] { AfxRunCommand(*this, id); });
    }
  }
  if (const QImage* icon = AfxResources::Icon(resId)) w->setWindowIcon(QPixmap::fromImage(*icon));
  // The frame is no QObject, and qApp outlives it. This object serves as the connection's context:
  // destroying it disconnects the handler, which would otherwise use a dead frame.
  focusGuard_ = std::make_unique<QObject>();
  QObject::connect(qApp, &QApplication::focusChanged, focusGuard_.get(),
                   [this](QWidget*, QWidget* now) {
                     // Climbs from the focused window to the nearest view. When focus goes to no
                     // window or outside a view, the last active view stays, so commands keep
                     // their target.
                     for (CWnd* v = AfxNearestWindow(now); v; v = v->GetParent())
                       if (auto* view = dynamic_cast<CView*>(v)) {
                         // The signal covers the whole application, so a view in another frame
                         // must not become active here.
                         if (view->GetParentFrame() == this) activeView_ = view;
                         return;
                       }
                   });
  // OnCreate receives just the CREATESTRUCT, so the context reaches OnCreateClient through this
  // member. It belongs to the caller and is dropped as soon as OnCreate returns.
  context_ = context;
  const int created = OnCreate(&cs);
  context_ = nullptr;
  if (created == -1) {
    // The focus handler goes first, so focus changes while the window is deleted cannot reach this
    // frame. The pane host is a child of w and dies with it, hence the cleared pointer.
    focusGuard_.reset();
    DetachWidget();
    delete w;
    paneHost_ = nullptr;
    return false;
  }
  SendInitialSize();
  SetMessageText(AFX_IDS_IDLEMESSAGE);
  OnUpdateFrameTitle();
  return true;
}

// Turns the client's answer into the window convention, where -1 makes LoadFrame fail.
int CFrameWnd::OnCreate(CREATESTRUCT* cs) { return OnCreateClient(cs, context_) ? 0 : -1; }

bool CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* context) {
  // A frame without a view class is valid and simply starts without a view.
  if (!context || !context->m_pNewViewClass) return true;
  return CreateView(context) != nullptr;
}

CView* CFrameWnd::CreateView(CCreateContext* context, unsigned id) {
  if (!context || !context->m_pNewViewClass) return nullptr;
  CObject* obj = context->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CView*>(obj);
  if (!view) {
    delete obj;
    return nullptr;
  }
  if (!view->Create("", WS_CHILD | WS_VISIBLE, CRect{}, this, id, context)) {
    // A view whose window was not made gets no PostNcDestroy to delete it, so it is deleted here.
    // Once created, it deletes itself with its window.
    delete view;
    return nullptr;
  }
  // The view was created with an empty rectangle, and the host may not be resized soon, so the
  // size is set now.
  RecalcLayout();
  return view;
}

void CFrameWnd::SetActiveView(CView* view) {
  activeView_ = view;
  // Passing null just forgets the view; focus stays where it is.
  if (view) view->SetFocus();
}

CDocument* CFrameWnd::GetActiveDocument() const {
  return activeView_ ? activeView_->GetDocument() : nullptr;
}

// Adds the height of the bars to a rectangle meant for the client area; the width stays. With a
// menu of 22, one shown toolbar of 30 and a status bar of 24, a bottom of 400 becomes 476. Size
// hints are used, so the bars need not be laid out yet, and each shown toolbar counts as a row of
// its own.
void CFrameWnd::CalcWindowRect(CRect* rect) const {
  auto* w = qobject_cast<QMainWindow*>(GetSafeHwnd());
  if (!w || !rect) return;
  int bars = menu_ ? w->menuBar()->sizeHint().height() : 0;
  for (const CToolBar* t : toolBars_)
    if (t->GetSafeHwnd() && !t->GetSafeHwnd()->isHidden())
      bars += t->GetSafeHwnd()->sizeHint().height();
  if (statusBar_ && statusBar_->GetSafeHwnd() && !statusBar_->GetSafeHwnd()->isHidden())
    bars += statusBar_->GetSafeHwnd()->sizeHint().height();
  rect->bottom += bars;
}

void CFrameWnd::RecalcLayout() {
  if (!paneHost_) return;
  // Just direct children are sized. A splitter with the first pane's id fills the host and
  // arranges its own panes.
  for (QWidget* w : paneHost_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (AfxIdOf(w) == AFX_IDW_PANE_FIRST) w->setGeometry(paneHost_->rect());
}

void CFrameWnd::InitialUpdateFrame(CDocument*, bool makeVisible) {
  std::vector<CView*> views;
  CView* first = nullptr;
  for (QWidget* w : paneHost_->findChildren<QWidget*>()) {
    auto* view = dynamic_cast<CView*>(AfxWindowOf(w));
    // A view counts through its own widget, so an inner widget that leads to the same view does
    // not list it again.
    if (!view || view->GetSafeHwnd() != w) continue;
    views.push_back(view);
    if (!first && view->GetDlgCtrlID() == AFX_IDW_PANE_FIRST) first = view;
  }
  // The view with the first pane's id is preferred; failing that, the first one found is taken.
  if (!first && !views.empty()) first = views.front();
  // Chosen before the updates, so the active document can be reached during them. A reused frame
  // keeps the view it had.
  if (!activeView_) activeView_ = first;
  for (CView* v : views) v->OnInitialUpdate();
  OnUpdateFrameTitle();
  // A reused frame is visible already and keeps its present window state.
  if (makeVisible && !GetSafeHwnd()->isVisible()) {
    const CWinApp* app = AfxGetApp();
    ShowWindow(app && app->m_pMainWnd == this ? app->m_nCmdShow : SW_SHOW);
  }
}

void CFrameWnd::OnUpdateFrameTitle() {
  if (!GetSafeHwnd()) return;
  CDocument* doc = GetActiveDocument();
  std::string caption = title_;
  // A document title "a.txt" and a frame title "App" give "a.txt - App".
  if (doc && !doc->GetTitle().empty()) caption = doc->GetTitle() + " - " + title_;
  GetSafeHwnd()->setWindowTitle(Q(caption));
}

void CFrameWnd::SetMessageText(const std::string& text) {
  // Pane 0 is the message pane, which SetIndicators makes without borders and stretching.
  if (statusBar_ && statusBar_->GetCount() > 0) statusBar_->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(unsigned stringId) { SetMessageText(AfxLoadString(stringId)); }

void CFrameWnd::UpdateCommandUI() {
  for (CToolBar* bar : toolBars_) bar->UpdateButtons(*this);
  if (statusBar_) statusBar_->UpdatePanes(*this);
}

void CFrameWnd::UpdateMenu(QMenu* menu) {
  // Done first because it deletes and inserts actions, which the loop below must not hold from an
  // earlier list.
  UpdateRecentFiles(menu);
  for (QAction* a : menu->actions()) {
    const unsigned id = a->data().toUInt();
    // Submenus, separators and items without an id have no command to ask about, and recent files
    // were set up just above.
    if (a->menu() || a->isSeparator() || id == 0 || IsMru(id)) continue;
    const CCmdUI ui = AfxQueryCommand(*this, id);
    menu_->EnableMenuItem(id, ui.IsEnabled() ? MF_ENABLED : MF_GRAYED);
    // The check mark and the text change only when a handler supplied them; otherwise the item
    // keeps what it shows.
    if (ui.Check()) menu_->CheckMenuItem(id, *ui.Check() ? MF_CHECKED : MF_UNCHECKED);
    if (ui.Text()) a->setText(Q(*ui.Text()));
  }
}

// The placeholder item shows the first recent file; the others follow it.
void CFrameWnd::UpdateRecentFiles(QMenu* menu) {
  QAction* first = nullptr;
  // actions() returns a copy of the list, so deleting an item, which also takes it out of the
  // menu, does not disturb the loop. The placeholder is spared as the anchor for the next filling.
  for (QAction* a : menu->actions()) {
    const unsigned id = a->data().toUInt();
    if (id == ID_FILE_MRU_FILE1)
      first = a;
    else if (IsMru(id))
      delete a;
  }
  if (!first) return;
  const CWinApp* app = AfxGetApp();
  const std::vector<std::string> files = app ? app->RecentFiles() : std::vector<std::string>{};
  if (files.empty()) {
    // The greyed placeholder stays in the menu, so files can be listed here once there are some.
    first->setText("Recent File");
    first->setEnabled(false);
    return;
  }
  const auto label = [](size_t i, const std::string& path) {
    // Index 0 with "/d/a.txt" becomes "&1 /d/a.txt", which makes 1 the key for the first file.
    return Q("&" + std::to_string(i + 1) + " " + path);
  };
  first->setText(label(0, files[0]));
  first->setEnabled(true);
  const QList<QAction*> all = menu->actions();
  QAction* before = nullptr;
  // Stops at the item right after the placeholder. If there is none, before stays null and
  // insertAction appends.
  for (qsizetype i = all.indexOf(first) + 1; i < all.size() && !before; ++i) before = all[i];
  for (size_t i = 1; i < files.size(); ++i) {
    auto* a = new QAction(label(i, files[i]), menu);
    // The third file, i = 2, gets ID_FILE_MRU_FILE1 + 2. The next opening finds and deletes these
    // items by id, which holds while the list has at most 16 files.
    const unsigned id = ID_FILE_MRU_FILE1 + unsigned(i);
    a->setData(id);
    QObject::connect(a, &QAction::triggered, a, [this, id] { AfxRunCommand(*this, id); });
    menu->insertAction(before, a);
  }
}

bool CFrameWnd::OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) {
  // The view passes what it does not handle to its document, so both come before the frame, and
  // the application is last. The first to return true ends the search.
  if (activeView_ && activeView_->OnCmdMsg(id, kind, ui)) return true;
  if (DispatchOwn(id, kind, ui)) return true;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, kind, ui);
}

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  if (!doc) {
    DestroyWindow();
    return;
  }
  // A cancelled question or failed save leaves the frame open.
  if (!doc->SaveModified()) return;
  // The document destroys the frames of its views, and this frame deletes itself as it goes, so no
  // member may be used afterwards.
  doc->OnCloseDocument();
}

void CFrameWnd::PostNcDestroy() {
  // Losing the main window ends the program's event loop; another frame just goes away. The
  // pointer is cleared first, so the application is not left with a deleted frame.
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    QCoreApplication::quit();
  }
  delete this;
}

unsigned CFrameWnd::OnHelpHitTest(CPoint) { return HID_BASE_RESOURCE + resId_; }

// ---- toolbar

bool CToolBar::CreateEx(CFrameWnd* parent, unsigned id) {
  QMainWindow* main = MainOf(parent);
  if (!main) return false;
  frame_ = parent;
  auto* bar = new QToolBar(main);
  bar->setObjectName("toolbar" + QString::number(id));
  bar->setIconSize(QSize(16, 16));
  main->addToolBar(Qt::TopToolBarArea, bar);
  AttachWidget(bar);
  SetDlgCtrlID(id);
  // From here on the frame refreshes the buttons, counts the bar's height and can toggle it from
  // the View command.
  parent->AddToolBar(this);
  return true;
}

bool CToolBar::LoadToolBar(unsigned resId) {
  auto* bar = qobject_cast<QToolBar*>(GetSafeHwnd());
  const std::vector<AfxToolButtonRes>* res = AfxResources::ToolBar(resId);
  if (!bar || !res) return false;
  for (const AfxToolButtonRes& b : *res) {
    if (b.id == ID_SEPARATOR) {
      bar->addSeparator();
      continue;
    }
    // A command without a tip of its own shows its prompt instead.
    const std::string tip = !AfxTipOf(b.id).empty() ? AfxTipOf(b.id) : AfxPromptOf(b.id);
    QAction* a = bar->addAction(ButtonIcon(b), Q(tip));
    // UpdateButtons reads the id back from here to ask about the command.
    a->setData(b.id);
    a->setToolTip(Q(tip));
    const unsigned id = b.id;
    QObject::connect(a, &QAction::triggered, a, [this, id] { AfxRunCommand(*frame_, id); });
    QObject::connect(a, &QAction::hovered, a,
                     [this, id] { frame_->SetMessageText(AfxPromptOf(id)); });
  }
  return true;
}

void CToolBar::UpdateButtons(CCmdTarget& route) {
  auto* bar = qobject_cast<QToolBar*>(GetSafeHwnd());
  if (!bar) return;
  for (QAction* a : bar->actions()) {
    const unsigned id = a->data().toUInt();
    if (id == ID_SEPARATOR) continue;
    const CCmdUI ui = AfxQueryCommand(route, id);
    a->setEnabled(ui.IsEnabled());
    // A button becomes checkable once a handler gives it a state, so plain commands never stay
    // pressed. Setting the state emits no triggered signal and so does not run the command.
    if (ui.Check()) {
      a->setCheckable(true);
      a->setChecked(*ui.Check() != 0);
    }
  }
}

// ---- status bar

bool CStatusBar::Create(CFrameWnd* parent, unsigned id) {
  QMainWindow* main = MainOf(parent);
  if (!main) return false;
  auto* bar = new QStatusBar(main);
  auto* strip = new PaneStrip(bar);
  bar->addWidget(strip, 1);
  // SetIndicators adds its labels to this layout and refuses to work until it is set.
  paneRow_ = strip->Row();
  main->setStatusBar(bar);
  AttachWidget(bar);
  SetDlgCtrlID(id);
  parent->SetStatusBar(this);
  return true;
}

void CStatusBar::Place(Pane& pane, int index) {
  pane.label->setFrameStyle((pane.style & SBPS_NOBORDERS) ? QFrame::NoFrame
                                                          : QFrame::Panel | QFrame::Sunken);
  // Read after the frame style is set, as that decides the frame width. A pane width of 40 with a
  // frame of 1 gives 40 + 2 + 8 = 50.
  const int margins = 2 * pane.label->frameWidth() + 8;
  if (index == 0 || (pane.style & SBPS_STRETCH)) {
    pane.label->setMinimumWidth(pane.width + margins);
    // Lifts the limit that an earlier setFixedWidth left on a pane that now stretches.
    pane.label->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    pane.label->setFixedWidth(pane.width + margins);
  }
}

bool CStatusBar::SetIndicators(const unsigned* ids, int count) {
  if (!paneRow_ || count < 0) return false;
  // A second call replaces the panes; deleting a label also takes it out of the row. ids must hold
  // count entries.
  for (Pane& p : panes_) delete p.label;
  panes_.clear();
  for (int i = 0; i < count; ++i) {
    auto* label = new QLabel(paneRow_->parentWidget());
    label->setIndent(3);
    // A pane is as wide as its own string, so the indicator fits when it is shown. An id of 0 has
    // no string and starts at width 0.
    const int width = ids[i] ? label->fontMetrics().horizontalAdvance(Q(AfxLoadString(ids[i]))) : 0;
    panes_.push_back({ids[i], i == 0 ? SBPS_NOBORDERS | SBPS_STRETCH : SBPS_NORMAL, width, label});
    Place(panes_.back(), i);
    paneRow_->addWidget(label, i == 0 ? 1 : 0);
  }
  return true;
}

void CStatusBar::SetPaneInfo(int index, unsigned id, unsigned style, int width) {
  if (index < 0 || index >= GetCount()) return;
  Pane& p = panes_[size_t(index)];
  p.id = id;
  p.style = style;
  p.width = width;
  Place(p, index);
}

void CStatusBar::GetPaneInfo(int index, unsigned& id, unsigned& style, int& width) const {
  // On a bad index the caller's variables keep their values.
  if (index < 0 || index >= GetCount()) return;
  const Pane& p = panes_[size_t(index)];
  id = p.id;
  style = p.style;
  width = p.width;
}

bool CStatusBar::SetPaneText(int index, const std::string& text, bool update) {
  if (index < 0 || index >= GetCount()) return false;
  panes_[size_t(index)].label->setText(Q(text));
  // Paints at once, so the text appears even if the program does not return to its event loop for
  // a while.
  if (update) panes_[size_t(index)].label->repaint();
  return true;
}

std::string CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? S(panes_[size_t(index)].label->text()) : std::string();
}

void CStatusBar::UpdatePanes(CCmdTarget& route) {
  for (Pane& p : panes_) {
    // Such panes have no command, so text set by SetPaneText is not overwritten here.
    if (p.id == ID_SEPARATOR) continue;
    const CCmdUI ui = AfxQueryCommand(route, p.id);
    // A disabled indicator is blank; an enabled one shows the handler's text, or its own string if
    // the handler gave none.
    p.label->setText(ui.IsEnabled() ? Q(ui.Text() ? *ui.Text() : AfxLoadString(p.id)) : QString());
  }
}

// ---- splitter

QSplitter* CSplitterWnd::Splitter() const { return qobject_cast<QSplitter*>(GetSafeHwnd()); }

bool CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, unsigned id) {
  // Just one row or one column is possible, since a QSplitter divides in a single direction. One
  // row by three columns gives three panes side by side; a grid of two by two is refused.
  if (!parent || !parent->GetSafeHwnd() || rows < 1 || cols < 1 || (rows > 1 && cols > 1))
    return false;
  auto* s = new QSplitter(rows == 1 ? Qt::Horizontal : Qt::Vertical, parent->ClientWidget());
  s->setChildrenCollapsible(false);
  AttachWidget(s);
  SetDlgCtrlID(id);
  rows_ = rows;
  cols_ = cols;
  // Every cell has a slot from the start, null until CreateView fills it, while the QSplitter
  // holds just the filled ones.
  panes_.assign(size_t(rows * cols), nullptr);
  ideal_.assign(panes_.size(), 0);
  s->show();
  if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) frame->RecalcLayout();
  return true;
}

bool CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, CSize size,
                              CCreateContext* context) {
  QSplitter* s = Splitter();
  if (!s || !viewClass || row < 0 || col < 0 || row >= rows_ || col >= cols_) return false;
  const int i = Index(row, col);
  // An occupied cell must be emptied with DeleteView first.
  if (panes_[size_t(i)]) return false;
  CObject* obj = viewClass->CreateObject();
  auto* view = dynamic_cast<CWnd*>(obj);
  if (!view) {
    delete obj;
    return false;
  }
  if (!view->Create("", WS_CHILD | WS_VISIBLE, CRect{}, this, IdFromRowCol(row, col), context)) {
    delete view;
    return false;
  }
  // Counts the filled cells before this one, as Qt's index skips empty cells. With cells 0 and 2
  // filled, a view for cell 1 goes in at index 1, between them.
  int at = 0;
  for (int k = 0; k < i; ++k) at += panes_[size_t(k)] ? 1 : 0;
  s->insertWidget(at, view->GetSafeHwnd());
  panes_[size_t(i)] = view;
  const int wanted = rows_ == 1 ? size.cx : size.cy;
  // Without a wanted size the earlier one stands, so a view made again after DeleteView gets the
  // room its predecessor had.
  if (wanted > 0) ideal_[size_t(i)] = wanted;
  // The others keep their sizes; the last pane takes what is left.
  QList<int> sizes;
  int used = 0;
  const int total = rows_ == 1 ? s->width() : s->height();
  int last = -1;
  for (size_t k = 0; k < panes_.size(); ++k)
    if (panes_[k]) last = int(k);
  for (size_t k = 0; k < panes_.size(); ++k) {
    if (!panes_[k]) continue;
    // With a width of 600 and sizes 200, 150 and 0, the last pane gets max(600 - 350, 0) = 250.
    // Its own size is kept if larger, and QSplitter then fits the total to the space.
    const int want = int(k) == last ? std::max(total - used, ideal_[k]) : ideal_[k];
    sizes << want;
    used += want;
    // Just the last pane has a stretch factor, so it takes up the change when the splitter is
    // resized.
    s->setStretchFactor(int(sizes.size()) - 1, int(k) == last ? 1 : 0);
  }
  s->setSizes(sizes);
  return true;
}

void CSplitterWnd::DeleteView(int row, int col) {
  QSplitter* s = Splitter();
  if (!s || row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  const int i = Index(row, col);
  CWnd* view = panes_[size_t(i)];
  if (!view) return;
  // Saves the sizes the user may have dragged, before the removal changes them. Sizes exist for
  // filled cells alone: with cells 0 and 2 filled, {200, 400} goes to those two and cell 1 keeps
  // its old value.
  const QList<int> sizes = s->sizes();
  int at = 0;
  for (size_t k = 0; k < panes_.size(); ++k)
    if (panes_[k]) ideal_[k] = at < sizes.size() ? sizes[at++] : ideal_[k];
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == view)
    frame->SetActiveView(nullptr);
  panes_[size_t(i)] = nullptr;
  // Fetched before DestroyWindow, because a CView deletes itself there and cannot be asked
  // afterwards.
  QWidget* w = view->GetSafeHwnd();
  view->DestroyWindow();
  w->setParent(nullptr);  // out of the splitter now; Qt deletes it later
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  // Null therefore means either a cell outside the splitter or one that is still empty.
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return nullptr;
  return panes_[size_t(Index(row, col))];
}

int CSplitterWnd::GetSplitterGap() const {
  const QSplitter* s = Splitter();
  return s ? s->handleWidth() : 0;
}

void CSplitterWnd::RecalcLayout() {
  if (QSplitter* s = Splitter()) s->refresh();
}

void CSplitterWnd::ActivateNext(bool previous) {
  CFrameWnd* frame = GetParentFrame();
  std::vector<CView*> views;
  for (CWnd* p : panes_)
    if (auto* v = dynamic_cast<CView*>(p)) views.push_back(v);
  if (!frame || views.empty()) return;
  const auto it = std::find(views.begin(), views.end(), frame->GetActiveView());
  const int n = int(views.size());
  // When the active view is not in this splitter, counting starts from its first view.
  const int at = it == views.end() ? 0 : int(it - views.begin());
  // Going back adds n - 1, which avoids a negative index: from 0 of 3 views, (0 + 2) % 3 = 2, the
  // last. A single view is activated again.
  frame->SetActiveView(views[size_t((at + (previous ? n - 1 : 1)) % n)]);
}
