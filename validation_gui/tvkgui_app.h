// The application: start-up with the library's version check, the document template, File
// Open, the help dispatch to the three help files, and the About box.
#pragma once

#include <string>

#include "platform/afx/afx.h"

class BErr;

class CTvkguiApp : public CWinApp {
 public:
  CTvkguiApp();

  bool InitInstance() override;
  bool PreTranslateMessage(MSG* msg) override;
  // Every help request of the program: the main help, the user guide or the help desk.
  void WinHelp(uintptr_t data, unsigned command) override;
  void OnFileOpen();

  // The help files in the manuals folder.
  static std::string MainHelp();
  static std::string UserGuide();
  static std::string HelpDesk();

 protected:
  // The validation library against the version this program was built for.
  virtual bool CheckLibraryVersion(BErr& errors);
};

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  std::string m_version;
  std::string m_build;
};
