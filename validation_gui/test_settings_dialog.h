// The setup-wide settings of the root object: how cards are named in reports and logs, what a
// run does on an error, and which sections the static report holds.
#pragma once

#include "platform/afx/afx.h"
#include "validation_gui/tvk_combo_box.h"

class CTvkNodeRef;

class CTestSettingsDialog : public CDialog {
 public:
  static constexpr int kReports = 5;
  // The report properties in the order of their check boxes.
  static const char* const kReportKeys[kReports];

  // The report switches are read at once (false without an object).
  CTestSettingsDialog(const CTvkNodeRef* node, CWnd* parent);

  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  CTvkComboBox m_identifier;
  CTvkComboBox m_onError;
  bool m_reports[kReports] = {};

 private:
  void SetAllReports(bool on);

  const CTvkNodeRef* node_;
};
