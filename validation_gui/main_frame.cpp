/*
 * Builds the main window around a splitter, with the tree in pane (0, 0) and a detail form in pane
 * (0, 1), and connects the commands to the document. The constructor reads the options and binds
 * the commands; during window creation OnCreateClient fills the panes, then OnCreate starts the
 * poll timer and places the window. Later ShowNode swaps the form when the node's kind changes,
 * and OnTimer follows a run. The frame pointer and the current kind are file-level state, reset by
 * the constructor.
 */
#include "validation_gui/main_frame.h"

#include "validation_gui/common/splash_window.h"
#include "validation_gui/default_folder.h"
#include "validation_gui/detail_forms.h"
#include "validation_gui/left_view.h"
#include "validation_gui/prop_sheet_main.h"
#include "validation_gui/report_window.h"
#include "validation_gui/tvkgui_doc.h"
#include "validation_gui/tvkgui_ids.h"
#include "validation_gui/window_placement.h"

using namespace tvkgui;

namespace {

CMainFrame* theFrame = nullptr;
// ShowNode compares against this, so moving between nodes of one kind keeps the existing form and
// only updates it.
int currentDetailKind = TK_SET;

constexpr unsigned kPollTimer = 1;
constexpr unsigned kPollMs = 1000;
constexpr unsigned kSplitterId = AFX_IDW_PANE_FIRST;
// Wide enough for the pools' names.
constexpr CSize kTreeSize{210, 150};
constexpr CSize kFormSize{100, 100};

const unsigned kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_OFFLINE, ID_INDICATOR_CAPS,
                                ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

}  // namespace

CMainFrame* GetMainFrame() { return theFrame; }

// ---- splitter

bool CFrameSplitter::ReplaceView(int row, int col, const CRuntimeClass* viewClass) {
  // The document must be taken from the old view before DeleteView destroys it; the context then
  // carries it to the new view.
  auto* old = dynamic_cast<CView*>(GetPane(row, col));
  CCreateContext context;
  context.m_pNewViewClass = viewClass;
  context.m_pCurrentDoc = old ? old->GetDocument() : nullptr;
  DeleteView(row, col);
  if (!CreateView(row, col, viewClass, CSize{0, 0}, &context)) return false;
  RecalcLayout();
  // The frame's own initial update covers only views that exist at that time, so a view created
  // later gets its call here.
  if (auto* view = dynamic_cast<CView*>(GetPane(row, col))) view->OnInitialUpdate();
  return true;
}

// The tree is asked before the form, and the first pane that handles the command ends the search.
bool CFrameSplitter::OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) {
  for (int row = 0; row < GetRowCount(); ++row)
    for (int col = 0; col < GetColumnCount(); ++col)
      if (CWnd* pane = GetPane(row, col); pane && pane->OnCmdMsg(id, kind, ui)) return true;
  return CSplitterWnd::OnCmdMsg(id, kind, ui);
}

void CFrameSplitter::OnContextMenu(CWnd* wnd, CPoint screen) {
  CWnd* tree = GetPane(0, 0);
  if (!tree || wnd != tree) {
    CSplitterWnd::OnContextMenu(wnd, screen);
    return;
  }
  // The passed point is not used for the tree: the cursor position is read afresh and converted,
  // because OnRButtonDown expects client coordinates.
  CPoint point = GetCursorPos();
  tree->ScreenToClient(&point);
  tree->OnRButtonDown(MK_RBUTTON, point);
}

// ---- frame

CMainFrame::CMainFrame()
    : reportsFolder_(DefaultFolder("txt")),
      settingsFolder_(DefaultFolder("tkv")),
      waveformsFolder_(DefaultFolder("wfm")) {
  theFrame = this;
  currentDetailKind = TK_SET;
  // The folders initialised above serve as defaults here, so this must follow them.
  ReadOptions();

  BindCommand(ID_RUN, [this] {
    if (Doc()) Doc()->Run();
  });
  BindCommand(ID_STOP, [this] {
    if (Doc()) Doc()->Stop();
  });
  BindUpdate(ID_RUN, [this](CCmdUI* ui) { ui->Enable(Doc() && Doc()->CanRun()); });
  BindUpdate(ID_STOP, [this](CCmdUI* ui) { ui->Enable(Doc() && Doc()->IsRunning()); });
  BindCommand(ID_GO_OFFLINE, [this] {
    if (Doc()) Doc()->SetOfflineMode(true);
  });
  BindCommand(ID_GO_ONLINE, [this] {
    if (Doc()) Doc()->SetOfflineMode(false);
  });
  // Shared by three update handlers. They hold copies of it, so it may outlive this constructor's
  // scope.
  const auto offline = [this] { return Doc() && Doc()->Engine().IsOfflineMode(); };
  // Without a root object there is no mode to switch.
  BindUpdate(ID_GO_OFFLINE, [this, offline](CCmdUI* ui) {
    ui->Enable(Doc() && Doc()->Engine().Root() && !offline());
  });
  BindUpdate(ID_GO_ONLINE, [offline](CCmdUI* ui) { ui->Enable(offline()); });
  BindUpdate(ID_INDICATOR_OFFLINE, [offline](CCmdUI* ui) { ui->Enable(offline()); });
  BindCommand(ID_GUIDED_TOUR, [this] { WinHelp(0, kGuidedTourCommand); });
  BindCommand(ID_OPTIONS, [this] { OnOptions(); });
  BindCommand(ID_STATIC_REPORT, [] { CReportWindow::ShowReport(CReportWindow::kStaticReport); });
  BindCommand(ID_TEST_REPORT, [] { CReportWindow::ShowReport(CReportWindow::kTestReport); });
  // Both report commands are disabled while a report window exists; OnTimer calls ShowReport
  // directly and is not bound by this.
  for (unsigned id : {ID_STATIC_REPORT, ID_TEST_REPORT})
    BindUpdate(id, [](CCmdUI* ui) { ui->Enable(CReportWindow::Count() == 0); });
}

void CMainFrame::OnOptions() {
  CPropSheetMain sheet(ID_OPTIONS, this, 0);
  // The pointer refers to a local sheet, so it is set only around DoModal and must be cleared
  // before the function returns.
  optionsSheet_ = &sheet;
  const int result = sheet.DoModal();
  optionsSheet_ = nullptr;
  if (result == IDOK) ReadOptions();
}

void CMainFrame::OnDestroy() {
  // The placement is stored first, while the window still exists to be measured.
  StorePlacement(*this, kMainFrame);
  CReportWindow::CloseReport();
  CFrameWnd::OnDestroy();
}

CMainFrame::~CMainFrame() {
  if (theFrame == this) theFrame = nullptr;
}

int CMainFrame::CurrentDetailKind() { return currentDetailKind; }

// The tree's document when no view is active (a replaced form was).
CTvkguiDoc* CMainFrame::Doc() const {
  CDocument* doc = GetActiveDocument();
  if (!doc && GetLeftView()) doc = GetLeftView()->GetDocument();
  return dynamic_cast<CTvkguiDoc*>(doc);
}

CLeftView* CMainFrame::GetLeftView() const {
  return dynamic_cast<CLeftView*>(m_wndSplitter.GetPane(0, 0));
}

CGenFormView* CMainFrame::GetDetailPane() const {
  return dynamic_cast<CGenFormView*>(m_wndSplitter.GetPane(0, 1));
}

// Each folder is passed as its own default, so a missing profile entry keeps the present value.
// The engine gets its directories before the views are told of the change.
void CMainFrame::ReadOptions() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  autosave_ = app->GetProfileInt(kOptions, kAutosave, 0) != 0;
  timeSpanFormat_ = app->GetProfileInt(kOptions, kTimeSpanFormat, 0);
  reportsFolder_ = app->GetProfileString(kOptions, kDirReports, reportsFolder_);
  settingsFolder_ = app->GetProfileString(kOptions, kDirSettings, settingsFolder_);
  waveformsFolder_ = app->GetProfileString(kOptions, kDirWaveforms, waveformsFolder_);
  if (CTvkguiDoc* doc = Doc()) {
    doc->Engine().SetDirectories();
    doc->UpdateAllViews(nullptr, HINT_FOLDERS_CHANGED);
  }
}

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
  // The base call creates the client area through OnCreateClient, so the splitter already exists
  // when Place asks for its gap. Returning -1 stops the creation.
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!m_wndToolBar.CreateEx(this) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
  if (!m_wndStatusBar.Create(this) ||
      !m_wndStatusBar.SetIndicators(kIndicators, int(std::size(kIndicators))))
    return -1;
  SetTimer(kPollTimer, kPollMs);
  Place();
  CSplashWindow::ShowSplash(this);
  return 0;
}

// Where the profile holds no placement, the frame shows the tree and the largest detail form
// whole, within the screen.
void CMainFrame::Place() {
  const CSize form = FormSize();
  CRect rect(0, 0, kTreeSize.cx + m_wndSplitter.GetSplitterGap() + form.cx, form.cy);
  CalcWindowRect(&rect);
  const CSize screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // On a screen 1920 wide, a frame of 1000 starts at (1920 - 1000) / 2 = 460; one of 2200 is cut
  // to 1920 and starts at 0.
  const CSize size{std::min(rect.Width(), screen.cx), std::min(rect.Height(), screen.cy)};
  const CPoint at{(screen.cx - size.cx) / 2, (screen.cy - size.cy) / 2};
  MoveWindow(CRect{at.x, at.y, at.x + size.cx, at.y + size.cy});
  // Comes after the default placement so that a stored one overrides it.
  RestorePlacement(*this, kMainFrame);
  // The frame is shown later with the application's show command; a frame closed minimised opens
  // as it was before.
  WINDOWPLACEMENT wp;
  CWinApp* app = AfxGetApp();
  if (app && GetWindowPlacement(&wp))
    app->m_nCmdShow = wp.showCmd == SW_SHOWMAXIMIZED || (wp.flags & WPF_RESTORETOMAXIMIZED)
                          ? SW_SHOWMAXIMIZED
                          : SW_SHOWNORMAL;
}

bool CMainFrame::OnCreateClient(CREATESTRUCT*, CCreateContext* context) {
  if (!m_wndSplitter.CreateStatic(this, 1, 2, kSplitterId)) return false;
  // If either view fails, the whole splitter is destroyed and window creation fails with it.
  if (!m_wndSplitter.CreateView(0, 0, RuntimeClass<CLeftView>(), kTreeSize, context) ||
      !m_wndSplitter.CreateView(0, 1, FormClassOfKind(currentDetailKind), kFormSize, context)) {
    m_wndSplitter.DestroyWindow();
    return false;
  }
  return true;
}

bool CMainFrame::OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) {
  return m_wndSplitter.OnCmdMsg(id, kind, ui) || CFrameWnd::OnCmdMsg(id, kind, ui);
}

bool CMainFrame::ShowNode(CTvkNode* node) {
  CTvkguiDoc* doc = Doc();
  // Edits are settled first, while the form that holds them still exists; a refusal leaves pane
  // and kind untouched. A null node selects the form for TK_INVALID.
  if (doc && !doc->ApplyChanges(false)) return false;
  const int kind = node ? ValidKind(node->m_kind) : TK_INVALID;
  if (kind != currentDetailKind) {
    m_wndSplitter.ReplaceView(0, 1, FormClassOfKind(kind));
    currentDetailKind = kind;
  }
  // Sent after any replacement, so that a new form receives the node too.
  if (doc) doc->UpdateAllViews(nullptr, HINT_SHOW_NODE, node);
  return true;
}

void CMainFrame::SetDocumentModified() {
  if (CTvkguiDoc* doc = Doc()) doc->SetModifiedFlag(true);
}

// The tree's state pictures follow a run, once more when it has ended; the command states
// follow in the idle update after the timer. A run that ended in error brings the test
// report, which says why, also when its window was closed.
void CMainFrame::OnTimer(unsigned id) {
  if (id != kPollTimer || !Doc()) return;
  const bool running = Doc()->IsRunning();
  // For polls that see running, running, idle, idle, the states are refreshed at the first three:
  // the third still finds polledRun_ set and picks up the final states.
  if ((running || polledRun_) && GetLeftView()) GetLeftView()->RefreshStates();
  polledRun_ = running;
  // The engine's state is looked at only once a run has ended, so an old error does not raise the
  // report at each poll. A test report already open is left as it is.
  if (Doc()->TakeEndedRun() && Doc()->Engine().State() == TVKBase::st_ERROR) {
    const CReportWindow* report = CReportWindow::Current();
    if (!report || report->Mode() != CReportWindow::kTestReport)
      CReportWindow::ShowReport(CReportWindow::kTestReport);
  }
}
