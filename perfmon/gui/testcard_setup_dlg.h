// The Testcard Setup dialog: how the selected card is identified and connected (editable
// offline only), where it sits on the bus, which of its units a measurement uses and whether
// a trace is written to a file when the analyzer triggers.
#pragma once

#include <string>

#include "perfmon/gui/perf_dialog.h"
#include "perfmon/gui/tvk_combo_box.h"
#include "platform/afx/afx.h"

namespace perf {
class TVKTestCard;
}

class CTestcardSetupDlg : public CPerfDialog {
 public:
  explicit CTestcardSetupDlg(CWnd* parent = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Writes the fields into the card; a port number that is no number keeps the dialog open.
  void OnOK() override;

  perf::TVKTestCard* m_pCard = nullptr;
  bool m_bOffline = false;

  std::string m_name, m_portNumber, m_serialNumber, m_location, m_busSpeed, m_busWidth, m_traceFile;
  bool m_useObserver = true;
  bool m_useAnalyzer = true;
  bool m_triggerIO = false;
  bool m_uploadTrace = false;

  CTvkComboBox& PortBox() { return m_port; }
  CTvkComboBox& ModelBox() { return m_model; }

 private:
  void OnUseObserver();
  void OnUseAnalyzer();
  void OnUploadTrace();
  void OnRuleMasking();
  void OnBrowse();

  CTvkComboBox m_port;
  CTvkComboBox m_model;
};
