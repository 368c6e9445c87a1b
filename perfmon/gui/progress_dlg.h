// The progress window of long card work (writing the trace memory to a file after a
// trigger), which runs inside a measurement tick on the GUI thread. Qt windows live on the GUI
// thread only, so the window does too: every update shows itself and delivers the input that
// waits meanwhile, so the bar moves and Cancel is seen while the work goes on. The window is
// modeless and leaves the keyboard with the frame; the frame guards against the input it
// delivers (CMainFrame: only Stop is taken during the work, and ends the run after the tick).
#pragma once

#include <string>

#include "perfmon/gui/perf_dialog.h"
#include "platform/afx/afx.h"

class CProgressDlg : public CPerfDialog {
 public:
  CProgressDlg();
  // Clears the program's pointer to this window.
  ~CProgressDlg() override;

  // Opens the window with the message; *self refers to it until it is gone. False when the
  // window cannot be made.
  bool Start(CProgressDlg** self, const std::string& text);
  void SetText(const std::string& text);
  // The bar and the percent text; false (and nothing changed) once cancelled.
  bool SetPos(int percent);
  // Closes the window and deletes this object.
  void Close();

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Cancel leaves the window open; the next SetPos answers false.
  void OnCancel() override;

  bool IsCancelled() const { return m_bCancelled; }
  const std::string& Message() const { return m_message; }
  const std::string& PercentText() const { return m_percent; }
  int Position() const { return m_bar.GetPos(); }

 private:
  // The texts to the controls, then the waiting events.
  void Show();

  std::string m_message = "Empty Message";
  std::string m_percent = "?";
  CProgressCtrl m_bar;
  bool m_bCancelled = false;
  CProgressDlg** m_ppSelf = nullptr;
};

// The one open progress window, or null.
extern CProgressDlg* g_pProgressDlg;
