// The report window: one modeless, resizable window that shows the static report of the setup,
// the live test report (the setup's log followed every second during a run, with the run's
// state, duration, planned end and progress) or the error log of the card selected in the
// tree. It opens and saves report files and prints its text. There is at most one; the
// commands that show reports create it or switch it.
#pragma once

#include <string>

#include "platform/afx/afx.h"
#include "validation_gui/tvk_dialog_sizer.h"
#include "validation_gui/tvk_edit_box.h"

class TVKClass;

class CReportWindow : public CTvkDialogSizer {
 public:
  enum EMode : int { kStaticReport = 0, kTestReport = 1, kCardLog = 2 };
  static constexpr unsigned kLogTimer = 2;
  static constexpr unsigned kLogMs = 1000;

  // Switches the report window to the mode, restored and raised, or makes one in that mode.
  static void ShowReport(int mode);
  // The window, null while there is none.
  static CReportWindow* Current();
  static int Count() { return count_; }
  // Closes the window (the program ends).
  static void CloseReport();

  CReportWindow();
  ~CReportWindow() override;

  // 0 static report, 1 test report, 2 card log; other values only change the mode.
  void SetMode(int mode);
  int Mode() const { return mode_; }
  // The run state shown in the field (mode 1); -1 without a setup.
  int UpdateStatus();
  // The setup's whole log, or what it added since the last time.
  void LoadLog(bool whole);
  const std::string& FileName() const { return fileName_; }
  bool IsOnTop() const { return onTop_; }

  int OnCreate(CREATESTRUCT* cs) override;
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnTimer(unsigned id) override;
  void OnOK() override {}
  void OnCancel() override { DestroyWindow(); }
  void OnClose() override { DestroyWindow(); }
  void OnDestroy() override;
  void PostNcDestroy() override { delete this; }

  CTvkEditBox m_state;
  CProgressCtrl m_progress;
  CRichEditCtrl m_text;
  std::string m_totalDuration;
  std::string m_plannedEnd;

 private:
  void OnStaticReport();
  void OnTestReport();
  void OnCardLog();
  void OnOpen();
  void OnSaveAs();
  void OnPrint();
  void OnClear();
  void OnAlwaysOnTop();
  // The View menu and the run controls of the mode.
  void UpdateLayout();
  void ShowState(const char* text, COLORREF textColor, COLORREF background);
  void SetFileName(const std::string& path);
  // The log goes on in the saved file, after the text saved.
  void ContinueLogIn(const std::string& path);

  int lastState_ = -1;
  int mode_ = kTestReport;
  TVKClass* root_ = nullptr;  // taken by the test report
  std::string fileName_;
  bool onTop_ = false;

  static int count_;
  static CReportWindow* last_;
  static bool blink_;
};
