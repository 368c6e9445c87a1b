// The sample program of the tests: a document of named items with an online/offline mode and
// a measurement run, shown in a frame with a splitter (item tree on the left, a form with a
// list and a grid on the right), a toolbar, a status bar, a settings dialog and an options
// sheet. Each class logs what it saw.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "platform/afx/afxtest.h"

// Resource and command ids of the sample.
namespace sample {
constexpr unsigned IDR_MAIN = 200;
constexpr unsigned IDD_FORM = 210;
constexpr unsigned IDD_OTHER_FORM = 211;
constexpr unsigned IDD_SETTINGS = 220;
constexpr unsigned IDD_PAGE_GENERAL = 230;
constexpr unsigned IDD_PAGE_FOLDERS = 231;
constexpr unsigned IDS_OPTIONS = 240;
constexpr unsigned IDB_ITEMS = 250;

constexpr unsigned ID_INSERT = 32771;  // no handler: always disabled
constexpr unsigned ID_APPLY = 32782;
constexpr unsigned ID_RUN = 32783;
constexpr unsigned ID_STOP = 32784;
constexpr unsigned ID_OFFLINE = 32787;
constexpr unsigned ID_INDICATOR_OFFLINE = 32788;
constexpr unsigned ID_ONLINE = 32789;
constexpr unsigned ID_SETTINGS = 32790;
constexpr unsigned ID_OPTIONS = 32791;
constexpr unsigned ID_VIEW_OTHER = 32792;  // replaces the form
constexpr unsigned ID_PING = 32793;        // view and document both handle it

// Controls of the form.
constexpr unsigned IDC_NAME = 1001;
constexpr unsigned IDC_LIST = 1002;
constexpr unsigned IDC_GRID_HOLDER = 1003;
constexpr unsigned IDC_GRID = 1004;
constexpr unsigned IDC_PROGRESS = 1005;
constexpr unsigned IDC_SLIDER = 1006;
constexpr unsigned IDC_MODE = 1007;
constexpr unsigned IDC_APPLY = 1008;

// Controls of the settings dialog.
constexpr unsigned IDC_TITLE = 1010;
constexpr unsigned IDC_COUNT = 1011;
constexpr unsigned IDC_ENABLED = 1012;
constexpr unsigned IDC_SPEED_SLOW = 1013;
constexpr unsigned IDC_SPEED_NORMAL = 1014;
constexpr unsigned IDC_SPEED_FAST = 1015;
constexpr unsigned IDC_KIND = 1016;

// Controls of the pages.
constexpr unsigned IDC_AUTOSAVE = 1020;
constexpr unsigned IDC_FOLDER = 1021;

constexpr unsigned kTimerRun = 1;
constexpr unsigned kRunPeriodMs = 1000;

void RegisterResources();
std::string PngDir();
// An empty folder of the running test, for its profile and files.
std::string TestDir();
}  // namespace sample

class SampleDoc : public CDocument {
 public:
  SampleDoc();
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;

  std::vector<std::string> items;
  bool offline = true;
  bool running = false;
  int ticks = 0;
  std::vector<std::string> log;
};

class SampleTree : public CTreeView {
 public:
  SampleTree();
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;
  bool OnRButtonDown(unsigned flags, CPoint point) override;
  SampleDoc* Doc() const { return static_cast<SampleDoc*>(GetDocument()); }
  void Rebuild();
  std::vector<std::string> log;
};

class SampleForm : public CFormView {
 public:
  SampleForm();
  void DoDataExchange(CDataExchange* dx) override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) override;
  SampleDoc* Doc() const { return static_cast<SampleDoc*>(GetDocument()); }

  std::string name;
  CListCtrl list;
  CGridCtrl grid;
  CProgressCtrl progress;
  CSliderCtrl slider;
  CComboBox mode;
  std::vector<std::string> log;
};

// The form's replacement of ID_VIEW_OTHER.
class SampleOtherForm : public CFormView {
 public:
  SampleOtherForm() : CFormView(sample::IDD_OTHER_FORM) {}
  void OnInitialUpdate() override;
  static int initialUpdates;
};

class SampleFrame : public CFrameWnd {
 public:
  SampleFrame();
  // Size or maximised state from the profile, as a program keeps its window's place.
  bool PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT* cs) override;
  bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* context) override;
  void OnTimer(unsigned id) override;
  void OnDestroy() override;
  // A recent file would replace the document under a run: off while running.
  bool OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) override;
  SampleDoc* Doc() const { return static_cast<SampleDoc*>(GetActiveDocument()); }

  CSplitterWnd split;
  CToolBar toolbar;
  CStatusBar status;
  std::vector<std::string> log;
};

class SampleApp : public CWinApp {
 public:
  SampleApp();
  bool InitInstance() override;
  bool PreTranslateMessage(MSG* msg) override;
  void WinHelp(uintptr_t data, unsigned command) override;
  SampleFrame* Frame() const { return static_cast<SampleFrame*>(m_pMainWnd); }
  SampleDoc* Doc() const;
  SampleTree* Tree() const;
  SampleForm* Form() const;

  bool swallowKeys = false;
  std::vector<std::string> log;
};

class SettingsDlg : public CDialog {
 public:
  explicit SettingsDlg(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;
  bool OnInitDialog() override;
  int OnCreate(CREATESTRUCT* cs) override;
  void OnSize(unsigned type, int cx, int cy) override;
  void OnCancel() override;

  std::string title = "Bench";
  unsigned count = 10;
  bool enabled = true;
  int speed = 1;
  CComboBox kind;
  std::vector<std::string> log;
};

class GeneralPage : public CPropertyPage {
 public:
  GeneralPage() : CPropertyPage(sample::IDD_PAGE_GENERAL) {}
  void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, sample::IDC_AUTOSAVE, autosave); }
  void OnOK() override { log.push_back("general ok"); }
  bool autosave = false;
  std::vector<std::string> log;
};

class FoldersPage : public CPropertyPage {
 public:
  FoldersPage() : CPropertyPage(sample::IDD_PAGE_FOLDERS) {}
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, sample::IDC_FOLDER, folder); }
  bool OnKillActive() override;
  void OnOK() override { log.push_back("folders ok"); }
  std::string folder;
  std::vector<std::string> log;
};
