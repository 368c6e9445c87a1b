// The Options dialog: the update interval, the report file and the chart type. The document
// fills the members and reads them back after OK; the dialog only edits them.
#pragma once

#include <string>

#include "perfmon/gui/perf_dialog.h"
#include "platform/afx/afx.h"

class COptionsDlg : public CPerfDialog {
 public:
  // The range of the update interval, in milliseconds.
  static constexpr int kMinInterval = 100;
  static constexpr int kMaxInterval = 2147483646;

  explicit COptionsDlg(CWnd* parent = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  int m_interval = 250;
  bool m_createReport = false;
  std::string m_fileName;
  bool m_timeStamp = false;
  // Radio indices: the value of the property's enumeration, -1 for none.
  int m_separator = -1;
  int m_howFile = -1;
  int m_chartType = -1;
  int m_values = -1;

 private:
  void OnCreateReport();
  void OnBrowse();
};
