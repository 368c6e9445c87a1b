/*
 * Drives a modeless window with a message, a bar and a percent text from inside the caller's own
 * work on the GUI thread. Start creates it, SetText and SetPos refresh it and pump the waiting
 * messages, and a Cancel delivered by that pumping reaches the worker as the answer of SetPos.
 * Close ends it and frees the object, which must therefore live on the heap and not be touched
 * afterwards.
 */
#include "perfmon/gui/progress_dlg.h"

#include <QWidget>
#include <cstdio>

#include "perfmon/gui/perf_ids.h"

using namespace perfgui;

CProgressDlg* g_pProgressDlg = nullptr;

CProgressDlg::CProgressDlg() : CPerfDialog(IDD_PROGRESS) {}

CProgressDlg::~CProgressDlg() {
  if (m_ppSelf) *m_ppSelf = nullptr;
}

void CProgressDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_PROGRESS_BAR, m_bar);
  DDX_Text(dx, IDC_PROGRESS_MESSAGE, m_message);
  DDX_Text(dx, IDC_PROGRESS_PERCENT, m_percent);
}

bool CProgressDlg::Start(CProgressDlg** self, const std::string& text) {
  m_ppSelf = self;
  m_message = text;
  if (!Create(IDD_PROGRESS, nullptr)) return false;
  Show();
  return true;
}

bool CProgressDlg::OnInitDialog() {
  // Shown on every trigger, it must not take the keyboard from the frame (Ctrl+T).
  GetSafeHwnd()->setAttribute(Qt::WA_ShowWithoutActivating);
  const HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_PROGRESS) : nullptr;
  SetIcon(icon, true);
  SetIcon(icon, false);
  CDialog::OnInitDialog();
  m_bar.SetRange32(0, 100);
  m_bar.SetPos(0);
  m_percent = "--";
  m_bCancelled = false;
  UpdateData(false);
  return true;
}

void CProgressDlg::Show() {
  UpdateData(false);
  UpdateWindow();
  AfxPumpMessages();
}

void CProgressDlg::SetText(const std::string& text) {
  m_message = text;
  Show();
}

// The flag is read again after Show, since the messages pumped there can run OnCancel. A percent
// of 7 gives the text "  7 %", padded to three places.
bool CProgressDlg::SetPos(int percent) {
  if (m_bCancelled) return false;
  char text[32];
  std::snprintf(text, sizeof text, "%3d %%", percent);
  m_percent = text;
  m_bar.SetPos(percent);
  Show();
  return !m_bCancelled;
}

void CProgressDlg::OnCancel() {
  m_percent = "Cancelled by user";
  UpdateData(false);
  m_bCancelled = true;
}

void CProgressDlg::Close() {
  DestroyWindow();
  if (m_ppSelf) *m_ppSelf = nullptr;
  delete this;
}
