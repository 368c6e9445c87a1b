/*
 * Runs a program's life around one registered CWinApp: start-up, event loop, shutdown, and the
 * services the application object offers. AfxWinMain makes the Qt application, passes the
 * arguments on and calls InitInstance, then Run. An event filter on the Qt application sees key
 * and mouse presses before the widgets do and turns them into context help, PreTranslateMessage
 * calls or F1 help. File commands go to the first document template, and the recent-file list is
 * kept in memory and mirrored to the profile. The filter and the free functions reach the
 * application through the pointer that the constructor sets.
 */
#include "platform/afx/afxapp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardPaths>
#include <algorithm>
#include <filesystem>

#include "platform/afx/afxdoc.h"
#include "platform/afx/afxframe.h"
#include "platform/afx/afxhelp.h"
#include "platform/afx/afxhooks.h"
#include "platform/afx/afxpriv.h"
#include "platform/afx/afxprofile.h"
#include "platform/afx/afxsvc.h"

namespace {

constexpr const char* kRecentSection = "Recent File List";
// Both ends of the id range count, hence the + 1; the list can't outgrow the menu ids reserved for
// it.
constexpr unsigned kMaxRecent = ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1 + 1;

// Set by the constructor, so the application constructed last is the current one; null outside its
// lifetime.
CWinApp* theApp = nullptr;
QPointer<QWidget> contextHelpFrame;  // the frame in context-help mode

void LeaveContextHelp() {
  if (!contextHelpFrame) return;
  contextHelpFrame = nullptr;
  QApplication::restoreOverrideCursor();
}

// The help context at a point: the innermost window that names one, else the frame's.
void ContextHelpAt(QWidget* target, QPoint global) {
  // The frame must be fetched before LeaveContextHelp clears the pointer to it.
  auto* frame = dynamic_cast<CFrameWnd*>(AfxWindowOf(contextHelpFrame));
  LeaveContextHelp();
  unsigned id = 0;
  // Walks outwards from the clicked window and stops at the first nonzero id. The point is
  // converted afresh for each window because client coordinates differ between parent and child.
  for (CWnd* w = AfxNearestWindow(target); w && !id; w = w->GetParent()) {
    CPoint p{global.x(), global.y()};
    w->ScreenToClient(&p);
    id = w->OnHelpHitTest(p);
  }
  if (!id && frame) id = HID_BASE_RESOURCE + frame->GetResourceId();
  if (theApp && id) theApp->WinHelp(id, HELP_CONTEXT);
}

// Sees every key and mouse press first: context-help clicks, F1 and the program's
// PreTranslateMessage.
class AppFilter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    const QEvent::Type t = ev->type();
    if (t != QEvent::KeyPress && t != QEvent::MouseButtonPress) return false;
    auto* target = qobject_cast<QWidget*>(obj);
    // A press that was not taken travels on to the parents; it is looked at once.
    const bool travelling = ev == last_ && lastTarget_ && target && target != lastTarget_ &&
                            target->isAncestorOf(lastTarget_);
    // Remembered for travelling presses too, so the next parent up is compared with the widget
    // just visited. A key press ignored by an edit in a dialog comes here again with the same
    // event and the dialog as target, and is let through. The ancestor test is needed besides the
    // address, since a later event may reuse the same memory.
    last_ = ev;
    lastTarget_ = target;
    if (travelling) return false;
    // In context-help mode the click picks a help topic and is swallowed, so the button or menu
    // under it does not act.
    if (t == QEvent::MouseButtonPress && contextHelpFrame) {
      ContextHelpAt(target, static_cast<QMouseEvent*>(ev)->globalPosition().toPoint());
      return true;
    }
    if (t == QEvent::KeyPress && contextHelpFrame &&
        static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Escape) {
      LeaveContextHelp();
      return true;
    }
    // The filter outlives the application object, so presses can arrive when none is registered.
    if (!theApp) return false;
    MSG msg;
    msg.hwnd = target ? AfxNearestWindow(target) : nullptr;
    if (t == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(ev);
      msg.message = (k->modifiers() & Qt::AltModifier) ? WM_SYSKEYDOWN : WM_KEYDOWN;
      msg.wParam = unsigned(k->key());
    } else {
      auto* m = static_cast<QMouseEvent*>(ev);
      msg.message = m->button() == Qt::RightButton    ? WM_RBUTTONDOWN
                    : m->button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                      : WM_LBUTTONDOWN;
      const QPoint g = m->globalPosition().toPoint();
      msg.pt = {g.x(), g.y()};
    }
    // The program comes before the built-in F1 handling and can therefore take F1 for itself.
    // Shift+F1 is not handled below and travels on as an ordinary key.
    if (theApp->PreTranslateMessage(&msg)) return true;
    if (t == QEvent::KeyPress && msg.wParam == unsigned(Qt::Key_F1) &&
        !(static_cast<QKeyEvent*>(ev)->modifiers() & Qt::ShiftModifier)) {
      AfxHelpFor(target, dynamic_cast<CFrameWnd*>(theApp->m_pMainWnd));
      return true;
    }
    return false;
  }

 private:
  const QEvent* last_ = nullptr;
  QPointer<QWidget> lastTarget_;
};

// Called from the CWinApp constructor and again from AfxWinMain, because an application object may
// be constructed before the Qt application exists; the first call then does nothing. The QPointer
// becomes null when a Qt application is destroyed, so a later one gets its own filter, while
// repeated calls for the same one install nothing.
void InstallAppFilter() {
  static QPointer<QCoreApplication> installedOn;
  if (!qApp || installedOn == qApp) return;
  installedOn = qApp;
  qApp->installEventFilter(new AppFilter);  // a child of nothing; lives as long as the program
}

}  // namespace

// Finds the window to ask, then offers the request to it and its parents until one OnHelpInfo
// returns true; the frame's own topic is the last resort. A control without a window object of its
// own is looked up by id in its nearest window, so the request can still carry the control's id;
// failing that, the nearest window itself is asked.
void AfxHelpFor(QWidget* start, CFrameWnd* frame) {
  CWnd* focus = nullptr;
  if (start) {
    focus = AfxWindowOf(start);
    if (!focus)
      if (CWnd* parent = AfxNearestWindow(start)) focus = parent->GetDlgItem(AfxIdOf(start));
    if (!focus) focus = AfxNearestWindow(start);
  } else {
    focus = CWnd::GetFocus();
  }
  if (!focus && QApplication::activeWindow()) focus = AfxWindowOf(QApplication::activeWindow());
  HELPINFO info;
  info.hItem = focus;
  info.iCtrlId = focus ? focus->GetDlgCtrlID() : 0;
  info.dwContextId = focus ? focus->GetWindowContextHelpId() : 0;
  info.MousePos = CWnd::GetCursorPos();
  for (CWnd* w = focus; w; w = w->GetParent())
    if (w->OnHelpInfo(&info)) return;
  if (frame) frame->WinHelp(HID_BASE_RESOURCE + frame->GetResourceId(), HELP_CONTEXT);
}

void AfxEnterContextHelp(CFrameWnd* frame) {
  // Entering twice would push a second override cursor, while leaving restores just one.
  if (!frame || contextHelpFrame) return;
  contextHelpFrame = frame->GetSafeHwnd();
  QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

// The first file name wins and later ones are ignored, as FileOpen is then already set.
void CCommandLineInfo::ParseParam(const std::string& param, bool flag, bool) {
  if (flag) {
    if (param == "nosplash") m_bShowSplash = false;
    return;
  }
  if (m_nShellCommand == FileOpen) return;
  m_strFileName = param;
  m_nShellCommand = FileOpen;
}

CWinApp::CWinApp(const std::string& appName) : appName_(appName) {
  theApp = this;
  InstallAppFilter();
  BindCommand(ID_FILE_NEW, [this] { OnFileNew(); });
  BindCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
  BindCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
  BindCommand(ID_APP_EXIT, [this] {
    if (m_pMainWnd) m_pMainWnd->OnClose();
  });
  BindCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + kMaxRecent - 1, [this](unsigned id) {
    const size_t i = id - ID_FILE_MRU_FILE1;
    if (i >= recent_.size()) return;
    // A copy, because opening a document may reorder recent_, and the path is still needed for the
    // erase below.
    const std::string path = recent_[i];
    if (!OpenDocumentFile(path)) {
      // A file that can't be opened leaves the list and the profile at once, so the menu does not
      // offer it again.
      std::erase(recent_, path);
      WriteRecentFiles();
    }
  });
  BindUpdateRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + kMaxRecent - 1, [this](CCmdUI* ui) {
    ui->Enable(ui->m_nID - ID_FILE_MRU_FILE1 < recent_.size());
  });
}

// The main window is destroyed while the templates, which own the documents, still exist. The
// global pointer is cleared only if it still names this object, so an application constructed
// later stays registered.
CWinApp::~CWinApp() {
  if (m_pMainWnd) m_pMainWnd->DestroyWindow();
  templates_.clear();
  if (theApp == this) theApp = nullptr;
}

// Runs after the event loop, and also when InitInstance fails or leaves no main window, so it has
// to cope with a partly started program.
int CWinApp::ExitInstance() {
  CloseAllDocuments();
  if (m_pMainWnd) m_pMainWnd->DestroyWindow();
  return 0;
}

bool CWinApp::OnIdle(long) {
  if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) frame->UpdateCommandUI();
  return false;
}

void CWinApp::WinHelp(uintptr_t data, unsigned command) {
  if (helpFile_.empty()) return;
  if (command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP)
    HtmlHelp(m_pMainWnd, helpFile_, HH_HELP_CONTEXT, data);
  else
    HtmlHelp(m_pMainWnd, helpFile_, HH_DISPLAY_TOPIC, 0);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  for (size_t i = 0; i < args_.size(); ++i) {
    const std::string& a = args_[i];
    // A lone "-" counts as a file name; "-nosplash" reaches ParseParam as "nosplash" with flag
    // true.
    const bool flag = a.size() > 1 && a[0] == '-';
    info.ParseParam(flag ? a.substr(1) : a, flag, i + 1 == args_.size());
  }
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  if (info.m_nShellCommand == CCommandLineInfo::FileOpen)
    return OpenDocumentFile(info.m_strFileName) != nullptr;
  // Goes through the application's command bindings first, so a program that binds ID_FILE_NEW
  // itself is respected. Success is then judged by whether a main window exists.
  if (!DispatchOwn(ID_FILE_NEW, AfxCmd::Execute, nullptr)) OnFileNew();
  return m_pMainWnd != nullptr;
}

int CWinApp::Run() {
  if (!m_pMainWnd) return ExitInstance();
  // Context object of the connection below: its destruction on leaving Run disconnects the lambda,
  // which refers to the local busy.
  QObject guard;
  bool busy = false;
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &guard, [this, &busy] {
      // aboutToBlock can fire again if OnIdle runs a nested event loop; the flag keeps idle work
      // from re-entering itself.
      if (busy) return;
      busy = true;
      OnIdle(0);
      busy = false;
    });
  QApplication::exec();
  return ExitInstance();
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) { templates_.emplace_back(docTemplate); }

CDocTemplate* CWinApp::GetFirstDocTemplate() const {
  return templates_.empty() ? nullptr : templates_.front().get();
}

void CWinApp::OnFileNew() {
  // An empty path asks the template for a new document.
  if (CDocTemplate* t = GetFirstDocTemplate()) t->OpenDocumentFile("");
}

void CWinApp::OnFileOpen() {
  const CDocTemplate* t = GetFirstDocTemplate();
  std::string filter;
  // With the name "Setups (*.abc)" and the extension ".abc" this gives "Setups (*.abc)|*.abc|",
  // and the entry for all files follows it.
  if (t && !t->GetDocString(CDocTemplate::filterExt).empty())
    filter = t->GetDocString(CDocTemplate::filterName) + "|*" +
             t->GetDocString(CDocTemplate::filterExt) + "|";
  CFileDialog dlg(true, "", "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                  filter + "All Files (*.*)|*||");
  if (dlg.DoModal() == IDOK) OpenDocumentFile(dlg.GetPathName());
}

void CWinApp::OnFilePrintSetup() {
  CPrintDialog dlg(true);
  dlg.DoModal();
}

CDocument* CWinApp::OpenDocumentFile(const std::string& path) {
  CDocTemplate* t = GetFirstDocTemplate();
  return t ? t->OpenDocumentFile(path) : nullptr;
}

// Stops at the first document whose SaveModified returns false; documents handled before it may
// already be saved.
bool CWinApp::SaveAllModified() {
  for (const auto& t : templates_)
    if (CDocument* doc = t->GetDocument(); doc && !doc->SaveModified()) return false;
  return true;
}

void CWinApp::CloseAllDocuments() {
  for (const auto& t : templates_) t->CloseAllDocuments();
}

void CWinApp::SetRegistryKey(const std::string& key) {
  registryKey_ = key;
  // Drops the open store, so the next access opens one at the path that the new key gives.
  profile_.reset();
}

// Resolved on first use and then cached, since the title string may not be registered yet when the
// constructor runs. The order is given name, title string, then the program file's name without
// extension.
const std::string& CWinApp::GetAppName() const {
  if (appName_.empty()) {
    appName_ = AfxLoadString(AFX_IDS_APP_TITLE);
    if (appName_.empty()) appName_ = std::filesystem::path(AfxGetModuleFileName()).stem().string();
  }
  return appName_;
}

std::string CWinApp::GetProfilePath() const {
  std::string folder = AfxTestHooks().profileFolder;
  if (folder.empty())
    folder = S(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  std::string name = GetAppName();
  // A slash would split the name into folders: "A/B" is stored as "A_B.ini".
  std::replace(name.begin(), name.end(), '/', '_');
  std::filesystem::path p(folder);
  if (!registryKey_.empty()) p /= registryKey_;
  return (p / (name + ".ini")).string();
}

AfxProfile& CWinApp::Profile() {
  if (!profile_) profile_ = std::make_unique<AfxProfile>(GetProfilePath());
  return *profile_;
}

int CWinApp::GetProfileInt(const std::string& section, const std::string& entry, int def) {
  return Profile().GetInt(section, entry, def);
}

std::string CWinApp::GetProfileString(const std::string& section, const std::string& entry,
                                      const std::string& def) {
  return Profile().GetString(section, entry, def);
}

bool CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
  return Profile().WriteInt(section, entry, value);
}

bool CWinApp::WriteProfileString(const std::string& section, const std::string& entry,
                                 const std::string& value) {
  return Profile().WriteString(section, entry, value);
}

void CWinApp::LoadStdProfileSettings(unsigned count) {
  mruMax_ = std::min(count, kMaxRecent);
  recent_.clear();
  for (unsigned i = 1; i <= mruMax_; ++i) {
    const std::string f = GetProfileString(kRecentSection, "File" + std::to_string(i));
    // Empty entries are skipped and the rest close up, so File2 alone becomes the first item.
    if (!f.empty()) recent_.push_back(f);
  }
}

void CWinApp::AddToRecentFileList(const std::string& path) {
  if (mruMax_ == 0 || path.empty()) return;
  // Removing the path before inserting it at the front moves a known file up instead of listing it
  // twice.
  std::erase(recent_, path);
  recent_.insert(recent_.begin(), path);
  if (recent_.size() > mruMax_) recent_.resize(mruMax_);
  WriteRecentFiles();
}

// Covers the full range up to mruMax_, so a shortened list leaves no stale keys: with a limit of 4
// and two files, File1 and File2 are written and File3 and File4 deleted.
void CWinApp::WriteRecentFiles() {
  for (unsigned i = 1; i <= mruMax_; ++i) {
    const std::string key = "File" + std::to_string(i);
    if (i <= recent_.size())
      WriteProfileString(kRecentSection, key, recent_[i - 1]);
    else
      Profile().DeleteEntry(kRecentSection, key);
  }
}

HICON CWinApp::LoadIcon(unsigned id) const {
  const QImage* img = AfxResources::Icon(id);
  return img ? AfxIconOf(*img) : nullptr;
}

CWinApp* AfxGetApp() { return theApp; }

CWnd* AfxGetMainWnd() { return theApp ? theApp->m_pMainWnd : nullptr; }

const std::string& AfxGetAppName() {
  // Static, so the reference returned without an application stays valid.
  static const std::string none;
  return theApp ? theApp->GetAppName() : none;
}

int AfxWinMain(CWinApp& app, int argc, char** argv) {
  // Must exist before InitInstance, since Qt widgets can't be created without it.
  QApplication qt(argc, argv);
  InstallAppFilter();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  app.SetCommandLine(std::move(args));
  if (!app.InitInstance()) {
    // Its return value is dropped here: a failed start gives exit code 1.
    app.ExitInstance();
    return 1;
  }
  return app.Run();
}
