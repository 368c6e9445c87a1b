/*
 * Moves the option values between the dialog's members and its controls, and enables the report
 * controls only while a report file is asked for. The caller sets the members before the dialog
 * opens and reads them after OK; nothing is stored from here.
 */
#include "perfmon/gui/options_dlg.h"

#include "perfmon/gui/perf_ids.h"

using namespace perfgui;

namespace {

// The controls that follow Create Report File.
constexpr unsigned kReportControls[] = {
    IDC_REPORT_FILE_LABEL, IDC_REPORT_FILE,     IDC_REPORT_BROWSE, IDC_REPORT_TIMESTAMP,
    IDC_SEPARATOR_GROUP,   IDC_SEPARATOR_COMMA, IDC_SEPARATOR_TAB, IDC_SEPARATOR_SPACE,
    IDC_HOWFILE_GROUP,     IDC_HOWFILE_NEW,     IDC_HOWFILE_KEEP};
constexpr unsigned kValuesControls[] = {IDC_VALUES_GROUP, IDC_VALUES_SNAPSHOT,
                                        IDC_VALUES_ACCUMULATIVE};

}  // namespace

COptionsDlg::COptionsDlg(CWnd* parent) : CPerfDialog(IDD_OPTIONS, parent) {
  BindNotify(IDC_REPORT_CREATE, BN_CLICKED, &COptionsDlg::OnCreateReport);
  BindNotify(IDC_REPORT_BROWSE, BN_CLICKED, &COptionsDlg::OnBrowse);
}

// Serves both directions: members to controls when the dialog opens, controls to members on OK.
// The range check must directly follow the exchange of the interval, as it applies to the control
// exchanged last.
void COptionsDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_REPORT_FILE, m_fileName);
  DDX_Text(dx, IDC_INTERVAL, m_interval);
  DDV_MinMaxInt(dx, m_interval, kMinInterval, kMaxInterval);
  DDX_Check(dx, IDC_REPORT_CREATE, m_createReport);
  DDX_Check(dx, IDC_REPORT_TIMESTAMP, m_timeStamp);
  DDX_Radio(dx, IDC_SEPARATOR_COMMA, m_separator);
  DDX_Radio(dx, IDC_HOWFILE_NEW, m_howFile);
  DDX_Radio(dx, IDC_CHART_BARGRAPH, m_chartType);
  DDX_Radio(dx, IDC_VALUES_SNAPSHOT, m_values);
}

bool COptionsDlg::OnInitDialog() {
  // The base class fills the controls from the members first; OnCreateReport then reads the check
  // box and would otherwise find it unset.
  CDialog::OnInitDialog();
  OnCreateReport();
  // The accumulated display is not offered; its value goes back as it came.
  for (unsigned id : kValuesControls) {
    GetDlgItem(id)->EnableWindow(false);
    GetDlgItem(id)->ShowWindow(SW_HIDE);
  }
  return true;
}

// Only the check box is read: a half-typed interval must not raise the range message here.
void COptionsDlg::OnCreateReport() {
  m_createReport = IsDlgButtonChecked(IDC_REPORT_CREATE) != 0;
  for (unsigned id : kReportControls) GetDlgItem(id)->EnableWindow(m_createReport);
}

void COptionsDlg::OnBrowse() {
  // Takes the text as typed so far, since the member is otherwise updated only by a data exchange.
  // A cancelled file dialog leaves the control unchanged.
  m_fileName = GetDlgItemText(IDC_REPORT_FILE);
  CFileDialog dlg(false, "*.qsl", m_fileName.empty() ? "Untitled" : m_fileName,
                  OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "QSM Log Files (*.qsl)|*.qsl||", this);
  if (dlg.DoModal() != IDOK) return;
  m_fileName = dlg.GetPathName();
  SetDlgItemText(IDC_REPORT_FILE, m_fileName);
}
