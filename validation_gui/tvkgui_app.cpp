/*
 * Starts the program and answers its application-wide commands. InitInstance leads from the
 * resources and the command line through the profile and the library check to the document
 * template, whose first document brings up the main window. File Open hands the chosen path to the
 * framework, and help requests go out with the three help file paths.
 */
#include "validation_gui/tvkgui_app.h"

#include "service/berr.h"
#include "validation/core/include/tvkversion.h"
#include "validation/tvkapi/tvkapi.h"
#include "validation_gui/common/splash_window.h"
#include "validation_gui/default_folder.h"
#include "validation_gui/left_view.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/tvkgui_doc.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {

constexpr unsigned kRecentFiles = 6;
constexpr char kOpenFilter[] = "TVK Settings Files (*.tkv)|*.tkv||";

std::string HelpTarget(const char* file) {
  return DefaultFolder("chm") + "/" + file + kHelpContext;
}

}  // namespace

// Named before the resources are there, so the profile is the same from the start.
CTvkguiApp::CTvkguiApp() : CWinApp(kAppTitle) {
  BindCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  BindCommand(ID_APP_ABOUT, [] {
    CAboutDlg about;
    about.DoModal();
  });
}

bool CTvkguiApp::CheckLibraryVersion(BErr& errors) {
  // The validation library this program is built with.
  const TVKVersion& v = kTVKLibraryVersion;
  // The version parts travel as single chars, so each must stay within the range of char.
  return TvkAPIVersionCheck(errors, char(v.major), char(v.minor), char(v.third), char(v.fourth));
}

bool CTvkguiApp::InitInstance() {
  RegisterResources();  // its pictures need the running application
  CCommandLineInfo info;
  ParseCommandLine(info);
  CSplashWindow::EnableSplash(info.m_bShowSplash, IDB_SPLASH);
  // The key must be set before the recent files are loaded, because it decides where the profile
  // is read.
  SetRegistryKey(kRegistryKey);
  LoadStdProfileSettings(kRecentFiles);
  BErr errors;
  // Checked before any document exists, so a mismatch ends the start before a setup is loaded; the
  // message has no owner because there is no main window yet.
  if (!CheckLibraryVersion(errors)) {
    MessageBox(nullptr, static_cast<const char*>(errors.GetErrorText()), "DLL Version Mismatch",
               MB_ICONERROR | MB_SETFOREGROUND);
    return false;
  }
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RuntimeClass<CTvkguiDoc>(),
                                        RuntimeClass<CMainFrame>(), RuntimeClass<CLeftView>()));
  // Creates the first document and its frame through the template just added, so m_pMainWnd can be
  // used only after it succeeds.
  if (!ProcessShellCommand(info)) return false;
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return true;
}

bool CTvkguiApp::PreTranslateMessage(MSG* msg) { return CSplashWindow::DismissOnInput(msg); }

void CTvkguiApp::OnFileOpen() {
  CFileDialog dlg(true, "", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST,
                  kOpenFilter, m_pMainWnd);
  dlg.SetTitle(AfxLoadString(AFX_IDS_OPENFILE));
  if (const CMainFrame* frame = GetMainFrame()) dlg.SetInitialDir(frame->SettingsFolder());
  if (dlg.DoModal() == IDOK) OpenDocumentFile(dlg.GetPathName());
}

std::string CTvkguiApp::MainHelp() { return HelpTarget("tvkgui.chm"); }
std::string CTvkguiApp::UserGuide() { return HelpTarget("TVKUserGuide.chm"); }
std::string CTvkguiApp::HelpDesk() { return HelpTarget("TVKHelpDesk.chm"); }

void CTvkguiApp::WinHelp(uintptr_t data, unsigned command) {
  ShowHelp(m_pMainWnd, {MainHelp(), HelpDesk(), UserGuide()}, data, command);
}

// ---- About box

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {
  m_build = std::string("Build Date: ") + __DATE__ + " - " + __TIME__;
}

void CAboutDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_VERSION_TEXT, m_version);
  DDX_Text(dx, IDC_BUILD_TEXT, m_build);
}

bool CAboutDlg::OnInitDialog() {
  // Set before the base call, which runs DoDataExchange to fill the controls; set later, the text
  // would not reach the box.
  m_version = AfxLoadString(AFX_IDS_APP_TITLE) + "\r\n" + VersionText();
  return CDialog::OnInitDialog();
}
