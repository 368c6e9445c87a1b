// The main window: its placement kept in the registry, the toolbar, the status bar with the
// views' four panes, and the measurement timer that Run starts and Stop ends; every timer
// message is one measurement tick of the document.
//
// While the card works through a tick (CPerfDoc::IsBusy), the progress window delivers the
// input that waits: a tick never starts inside another, Stop (and closing the window) is
// carried out once the tick is over, and every other command waits disabled.
#pragma once

#include "platform/afx/afx.h"

class CPerfDoc;

class CMainFrame : public CFrameWnd {
 public:
  static constexpr unsigned kTimerId = 1;
  static constexpr int kPanes = 8;

  CMainFrame();
  ~CMainFrame() override;

  // The size, position and maximized state from the registry, kept on the screen.
  bool PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT* cs) override;
  // The placement to the registry; a running timer is killed.
  void OnDestroy() override;
  void OnTimer(unsigned id) override;
  void OnClose() override;
  bool OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) override;
  void OnRun();
  void OnStop();

  unsigned TimerId() const { return m_nTimer; }
  CPerfDoc* Doc() const;

  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;

 private:
  bool Busy() const;

  unsigned m_nTimer = 0;
  // Asked for while the card was busy.
  bool m_bStopAfterTick = false;
  bool m_bCloseAfterTick = false;
};

// The one main frame; null before it is made and after it is gone.
extern CMainFrame* g_pMainFrame;
