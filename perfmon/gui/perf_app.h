// The application: start-up with the card library's version check, the folders, the
// registry, the second view and the switch between the two views, the help dispatch to the
// two help files, and the About box.
#pragma once

#include <string>

#include "perfmon/gui/perf_dialog.h"
#include "platform/afx/afx.h"

struct vx_vertype;

class CPerfApp : public CWinApp {
 public:
  CPerfApp();

  bool InitInstance() override;
  // The current folder becomes the registry's data folder.
  int ExitInstance() override;
  // A press while the splash picture shows closes it.
  bool PreTranslateMessage(MSG* msg) override;
  void WinHelp(uintptr_t data, unsigned command) override;
  // 0 shows the bar graph, 1 the history chart; nothing before the history view exists.
  void SwitchView(int kind);
  void OnAppAbout();

  std::string HelpReference() const;
  std::string HelpDesk() const;

  std::string m_strHelpDir;
  CView* m_pBarView = nullptr;
  CView* m_pHistoryView = nullptr;

 protected:
  // The version record of the card library this program runs with.
  virtual const vx_vertype* LibraryVersion() const;
};

class CAboutDlg : public CPerfDialog {
 public:
  CAboutDlg();
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  std::string m_revision;
  std::string m_libraryVersion;
};
