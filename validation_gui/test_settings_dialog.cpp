/*
 * Edits the setup-wide properties of one node in a modal dialog. The constructor reads the report
 * switches into m_reports, OnInitDialog fills the combo boxes and picks the stored items, and
 * DoDataExchange carries the switches to and from the check boxes. The node is not written before
 * OnOK, which stores the combo texts first and then the switches.
 */
#include "validation_gui/test_settings_dialog.h"

#include "service/berr.h"
#include "validation/core/include/propkeys.h"
#include "validation_gui/tvk_engine.h"
#include "validation_gui/tvk_node.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {

// The item of the property's text; a stored name that the list shows otherwise (another name
// of the same value) selects its value, so that OK keeps what the setup meant.
void SelectStored(CTvkComboBox& combo, const CPropRef& property) {
  combo.SelectByText(property.ToString());
  try {
    const uint32_t value = property.ToULong();
    const int index = combo.GetCurSel();
    // CB_ERR is tested first because without a selection there is no item whose data could be
    // compared.
    if (index == CB_ERR || combo.GetItemData(index) != value) combo.SelectByValue(value);
  } catch (const BErr&) {  // a name of no value: the text's choice stands
  }
}

}  // namespace

const char* const CTestSettingsDialog::kReportKeys[kReports] = {
    pReportStaticSoftwareinfo, pReportStaticSysteminfo, pReportStaticScenario, pReportStaticTest,
    pReportStaticTestcard};

CTestSettingsDialog::CTestSettingsDialog(const CTvkNodeRef* node, CWnd* parent)
    : CDialog(IDD_TEST_SETTINGS, parent), node_(node) {
  for (int i = 0; i < kReports; ++i) m_reports[i] = node_->FindProp(kReportKeys[i]).ToBool();
  BindNotify(IDC_TEST_SETTINGS_SELECT_ALL, BN_CLICKED, [this](AfxNotify&) { SetAllReports(true); });
  BindNotify(IDC_TEST_SETTINGS_SELECT_NONE, BN_CLICKED,
             [this](AfxNotify&) { SetAllReports(false); });
}

void CTestSettingsDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_TEST_SETTINGS_IDENTIFIER, m_identifier);
  DDX_Control(dx, IDC_TEST_SETTINGS_ON_ERROR, m_onError);
  // The check boxes' ids must be consecutive and in the order of kReportKeys: box 2 has the id
  // FIRST + 2 and stands for pReportStaticScenario.
  for (int i = 0; i < kReports; ++i)
    DDX_Check(dx, IDC_TEST_SETTINGS_REPORT_FIRST + unsigned(i), m_reports[i]);
}

bool CTestSettingsDialog::OnInitDialog() {
  // The base runs the data exchange that attaches the combo boxes, so it has to come before they
  // are filled.
  CDialog::OnInitDialog();
  m_identifier.Fill(node_->GetStringList(pIdentifier));
  m_onError.Fill(node_->GetStringList(pActionOnError));
  SelectStored(m_identifier, node_->FindProp(pIdentifier));
  SelectStored(m_onError, node_->FindProp(pActionOnError));
  return true;
}

void CTestSettingsDialog::SetAllReports(bool on) {
  for (bool& report : m_reports) report = on;
  // Carries the new switches to the check boxes; without it the next UpdateData(true) would read
  // the old ticks back over them.
  UpdateData(false);
}

void CTestSettingsDialog::OnOK() {
  if (!UpdateData(true)) return;
  TvkGuard("", [this] {
    // A combo box with no text selected is skipped, so its property keeps the stored value instead
    // of becoming empty.
    for (auto [combo, key] :
         {std::pair{&m_identifier, pIdentifier}, std::pair{&m_onError, pActionOnError}})
      if (const std::string text = combo->GetSelectedText(); !text.empty())
        node_->GetProp(key).Assign(BString(text.c_str()));
    for (int i = 0; i < kReports; ++i) node_->GetProp(kReportKeys[i]).Assign(m_reports[i]);
  });
  EndDialog(IDOK);
}
