// The application: start-up and event loop, document templates, the standard file commands,
// the profile store and the recent-file list, the help entry and message pre-translation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxcmd.h"
#include "platform/afx/afxwnd.h"

class AfxProfile;
class CDocTemplate;
class CDocument;

// Messages that PreTranslateMessage sees before any window: key and mouse button presses.
constexpr unsigned WM_KEYDOWN = 0x100;
constexpr unsigned WM_SYSKEYDOWN = 0x104;  // with Alt
constexpr unsigned WM_LBUTTONDOWN = 0x201;
constexpr unsigned WM_RBUTTONDOWN = 0x204;
constexpr unsigned WM_MBUTTONDOWN = 0x207;

struct MSG {
  CWnd* hwnd = nullptr;  // the window the event is for (nullptr for widgets of no window)
  unsigned message = 0;
  unsigned wParam = 0;  // the Qt key of key presses
  CPoint pt;            // on the screen
};

// The command line: a file to open (FileOpen) or none (FileNew); "-nosplash" turns the
// start-up picture off. Other options are ignored.
class CCommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen };
  virtual ~CCommandLineInfo() = default;
  // One argument; flag when it starts with '-' (which is then removed).
  virtual void ParseParam(const std::string& param, bool flag, bool last);

  ShellCommand m_nShellCommand = FileNew;
  std::string m_strFileName;
  bool m_bShowSplash = true;
};

class CWinApp : public CCmdTarget {
 public:
  // The application's name: profile file name and message box caption; empty takes the
  // program title string (AFX_IDS_APP_TITLE) once resources are there, else the program file.
  explicit CWinApp(const std::string& appName = "");
  ~CWinApp() override;

  virtual bool InitInstance() { return true; }
  // Default: closes what is still open; returns the exit code.
  virtual int ExitInstance();
  // Between events: the main frame's command states. Returns false (no more idle work).
  virtual bool OnIdle(long count);
  // True swallows the message.
  virtual bool PreTranslateMessage(MSG*) { return false; }
  // Help requests of the program (HELP_ commands of afxhelp.h). Default: the contents or the
  // context of the program's help file (SetHelpFile).
  virtual void WinHelp(uintptr_t data, unsigned command);

  // The arguments after the program name.
  void SetCommandLine(std::vector<std::string> args) { args_ = std::move(args); }
  void ParseCommandLine(CCommandLineInfo& info);
  // A new document or the named file; false when that failed.
  bool ProcessShellCommand(CCommandLineInfo& info);
  // The event loop until the main window is gone, then ExitInstance.
  int Run();

  void AddDocTemplate(CDocTemplate* docTemplate);  // owned
  CDocTemplate* GetFirstDocTemplate() const;
  void OnFileNew();
  void OnFileOpen();
  void OnFilePrintSetup();
  CDocument* OpenDocumentFile(const std::string& path);
  bool SaveAllModified();
  void CloseAllDocuments();

  // The profile of the program: "<config>/<key>/<app name>.ini" under the user's configuration
  // folder.
  void SetRegistryKey(const std::string& key);
  // The recent-file list of up to count files (section "Recent File List").
  void LoadStdProfileSettings(unsigned count = 4);
  int GetProfileInt(const std::string& section, const std::string& entry, int def);
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& def = "");
  bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
  bool WriteProfileString(const std::string& section, const std::string& entry,
                          const std::string& value);
  std::string GetProfilePath() const;
  void AddToRecentFileList(const std::string& path);
  const std::vector<std::string>& RecentFiles() const { return recent_; }

  HICON LoadIcon(unsigned id) const;
  void SetHelpFile(const std::string& target) { helpFile_ = target; }
  const std::string& GetAppName() const;

  CWnd* m_pMainWnd = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;

 private:
  AfxProfile& Profile();
  void WriteRecentFiles();

  mutable std::string appName_;  // found on first use
  std::string registryKey_;
  std::vector<std::string> args_;
  std::vector<std::unique_ptr<CDocTemplate>> templates_;
  std::unique_ptr<AfxProfile> profile_;
  unsigned mruMax_ = 0;
  std::vector<std::string> recent_;
  std::string helpFile_;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
const std::string& AfxGetAppName();

// The program's entry: makes the Qt application, runs InitInstance and then the event loop.
int AfxWinMain(CWinApp& app, int argc, char** argv);
