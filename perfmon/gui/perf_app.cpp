/*
 * Starts the program and owns the switch between its two views. Start-up depends on its order: the
 * registry key comes before any setting is read, the card library's version is checked before a
 * document is made, and the data folder is entered before files are opened. The document template
 * then creates the document, the frame and the bar view, and the history view is added by hand,
 * hidden, on the same document. Afterwards the views trade places through SwitchView, and the
 * current folder is saved on exit for the next start.
 */
#include "perfmon/gui/perf_app.h"

#include <cstdio>
#include <filesystem>

#include "perfmon/gui/main_frame.h"
#include "perfmon/gui/perf_doc.h"
#include "perfmon/gui/perf_ids.h"
#include "perfmon/gui/perf_views.h"
#include "platform/cardapix/cardapix.h"
#include "service/berr.h"
#include "validation_gui/common/splash_window.h"

using namespace perfgui;

namespace fs = std::filesystem;

namespace {

// Must not exceed the 16 recent-file ids that the main frame blocks during a run, or the entries
// beyond them would stay usable.
constexpr unsigned kRecentFiles = 4;
// The card library this program is built for.
constexpr vx_vertype kCardLibraryVersion = {3, 0, 0, 6};
// A COLORREF holds blue in its high byte, so this is red 0, green 64, blue 128.
constexpr COLORREF kAboutBackground = 0x804000;

// Taken from the executable's path, as the current folder is changed during start-up.
std::string ProgramFolder() { return fs::path(AfxGetModuleFileName()).parent_path().string(); }

}  // namespace

CPerfApp::CPerfApp() : CWinApp(kAppName) { BindCommand(ID_APP_ABOUT, &CPerfApp::OnAppAbout); }

const vx_vertype* CPerfApp::LibraryVersion() const { return xcardapi_version(0); }

bool CPerfApp::InitInstance() {
  RegisterResources();
  CCommandLineInfo info;
  ParseCommandLine(info);
  // Has to come before the frame is created, because the frame's OnCreate shows the splash.
  CSplashWindow::EnableSplash(info.m_bShowSplash, IDB_SPLASH);
  SetRegistryKey(kRegistryKey);
  LoadStdProfileSettings(kRecentFiles);

  const vx_vertype* actual = LibraryVersion();
  // Results of 0 and 1 are accepted; from 2 on the program reports the mismatch and ends. A
  // missing version record is shown as 0.0.0.0.
  if (VornXVersionCompare(&kCardLibraryVersion, actual, 0) >= 2) {
    const vx_vertype shown = actual ? *actual : vx_vertype{0, 0, 0, 0};
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s version mismatch. Expected version is %d.%d.%d.%d, actual DLL version is "
                  "%d.%d.%d.%d",
                  "XCARDAPI DLL", kCardLibraryVersion.major, kCardLibraryVersion.minor,
                  kCardLibraryVersion.third, kCardLibraryVersion.fourth, shown.major, shown.minor,
                  shown.third, shown.fourth);
    const BErr mismatch(BErr::es_FATAL, text, 0);
    MessageBox(nullptr, static_cast<const char*>(mismatch.GetErrorText()), kMessageCaption,
               MB_ICONERROR | MB_SETFOREGROUND);
    return false;
  }

  const std::string folder = ProgramFolder();
  m_strHelpDir = folder + "/../help";
  const std::string dataDir = GetProfileString(kSettings, kDataDir, folder + "/../data");
  if (!dataDir.empty()) {
    std::error_code ec;
    // The error code form does not throw: if the folder is gone, the program goes on in the folder
    // it was started in.
    fs::current_path(dataDir, ec);
  }

  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RuntimeClass<CPerfDoc>(),
                                        RuntimeClass<CMainFrame>(), RuntimeClass<CPerfView>()));
  if (!ProcessShellCommand(info)) return false;

  auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
  if (!frame) return false;
  // The only view so far is the one the template made, which is the bar graph.
  m_pBarView = frame->GetActiveView();
  CCreateContext context;
  context.m_pNewViewClass = RuntimeClass<CHistoryView>();
  context.m_pCurrentDoc = frame->GetActiveDocument();
  context.m_pCurrentFrame = frame;
  if (CView* history = frame->CreateView(&context, kHistoryViewId)) {
    history->ShowWindow(SW_HIDE);
    history->SetWindowText("History View");
    history->OnInitialUpdate();
    // Set only now, so a SwitchView call made while the document was loading could not show the
    // history. That is why the chart type is applied once more below.
    m_pHistoryView = history;
  }
  // A settings file named on the command line may ask for the history view.
  if (auto* doc = dynamic_cast<CPerfDoc*>(context.m_pCurrentDoc)) SwitchView(doc->ChartType());

  // The main frame may have changed the show command to maximized while it was being created.
  m_pMainWnd->ShowWindow(m_nCmdShow);
  m_pMainWnd->UpdateWindow();
  return true;
}

bool CPerfApp::PreTranslateMessage(MSG* msg) { return CSplashWindow::DismissOnInput(msg); }

int CPerfApp::ExitInstance() {
  std::error_code ec;
  const fs::path current = fs::current_path(ec);
  if (!ec) WriteProfileString(kSettings, kDataDir, current.string());
  return CWinApp::ExitInstance();
}

void CPerfApp::SwitchView(int kind) {
  // Any other kind, or a view not yet created, gives null and leaves the display as it is.
  CView* target = kind == 0 ? m_pBarView : kind == 1 ? m_pHistoryView : nullptr;
  auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
  if (!target || !frame) return;
  CView* active = frame->GetActiveView();
  if (target == active) return;
  if (active) {
    // The frame lays out the child with the id AFX_IDW_PANE_FIRST as its main pane. The two views
    // therefore swap ids: the one coming in takes the pane id, and the one going out takes the
    // other's and is hidden.
    const unsigned id = active->GetDlgCtrlID();
    active->SetDlgCtrlID(target->GetDlgCtrlID());
    target->SetDlgCtrlID(id);
    active->ShowWindow(SW_HIDE);
  } else {
    target->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
  }
  target->ShowWindow(SW_SHOW);
  frame->SetActiveView(target);
  // The incoming view gets its place and size only here, after it has taken over the pane id.
  frame->RecalcLayout();
  target->Invalidate(true);
}

std::string CPerfApp::HelpReference() const {
  return m_strHelpDir + "/T4475A_GUI_Reference.chm" + kHelpContext;
}

std::string CPerfApp::HelpDesk() const {
  return m_strHelpDir + "/T4475A_HelpDesk.chm" + kHelpContext;
}

void CPerfApp::WinHelp(uintptr_t data, unsigned command) {
  ShowHelp(m_pMainWnd, {HelpReference(), HelpDesk(), HelpReference()}, data, command);
}

void CPerfApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}

// ---- About box

CAboutDlg::CAboutDlg() : CPerfDialog(IDD_ABOUTBOX) {}

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_SW_REVISION, m_revision);
  DDX_Text(dx, IDC_LIBRARY_VERSION, m_libraryVersion);
}

bool CAboutDlg::OnInitDialog() {
  // The texts must be set before the base class runs, as it copies the members into the controls.
  // Without a selected card the library version stays empty.
  m_revision = std::string("SW Revision: ") + kSwRevision;
  if (g_pMainFrame && g_pMainFrame->Doc())
    if (perf::TVKTestCard* card = g_pMainFrame->Doc()->SelectedCard())
      m_libraryVersion = static_cast<const char*>(card->CardLibraryVersion());
  SetColors(RGB(255, 255, 255), kAboutBackground);
  return CDialog::OnInitDialog();
}
