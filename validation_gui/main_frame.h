// The main window: toolbar, status bar and a splitter with the setup tree on the left and the
// detail form of the selected node on the right. Keeps the program's options from the
// registry, replaces the detail form when a node of another kind is shown, and routes the
// run, stop, mode, options, report and help commands.
#pragma once

#include <string>

#include "platform/afx/afx.h"

class CGenFormView;
class CLeftView;
class CPropSheetMain;
class CTvkNode;
class CTvkguiDoc;

// A splitter that offers every command to its panes first.
class CFrameSplitter : public CSplitterWnd {
 public:
  // A view of the class in place of the pane's, on the same document, initially updated.
  bool ReplaceView(int row, int col, const CRuntimeClass* viewClass);
  bool OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) override;
  // From the tree pane: the tree's context menu at the cursor.
  void OnContextMenu(CWnd* wnd, CPoint screen) override;
};

class CMainFrame : public CFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  int OnCreate(CREATESTRUCT* cs) override;
  bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* context) override;
  bool OnCmdMsg(unsigned id, AfxCmd kind, CCmdUI* ui) override;
  void OnTimer(unsigned id) override;
  void OnDestroy() override;

  CLeftView* GetLeftView() const;
  CGenFormView* GetDetailPane() const;
  // Switches the detail pane to the node's kind and shows the node; false when the form's
  // edits could not be settled (the tree then selects the previous item again).
  bool ShowNode(CTvkNode* node);
  void SetDocumentModified();
  void ReadOptions();

  bool Autosave() const { return autosave_; }
  int TimeSpanFormat() const { return timeSpanFormat_; }
  const std::string& ReportsFolder() const { return reportsFolder_; }
  const std::string& SettingsFolder() const { return settingsFolder_; }
  const std::string& WaveformsFolder() const { return waveformsFolder_; }
  // The kind whose form fills the detail pane.
  static int CurrentDetailKind();
  // The document, also while no view is active.
  CTvkguiDoc* Doc() const;
  // The options sheet while it is open.
  CPropSheetMain* OptionsSheet() const { return optionsSheet_; }

  CFrameSplitter m_wndSplitter;
  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;

 private:
  void OnOptions();
  void Place();

  std::string reportsFolder_;
  std::string settingsFolder_;
  std::string waveformsFolder_;
  bool autosave_ = false;
  int timeSpanFormat_ = 0;
  bool polledRun_ = false;  // the last poll saw a run
  CPropSheetMain* optionsSheet_ = nullptr;
};

// The one main frame; null before it is made and after it is gone.
CMainFrame* GetMainFrame();
