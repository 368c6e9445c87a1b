/*
 * Copies a card's properties into the dialog's fields when it opens and writes them back into the
 * card on OK. In between, the click handlers read the controls and then enable what depends on the
 * check boxes: the observer governs rule masking, the analyzer governs trigger I/O and the trace
 * upload, and the upload governs the file fields. The caller sets m_pCard and m_bOffline before
 * the dialog runs; without a card the fields keep their defaults and OK ends as Cancel.
 */
#include "perfmon/gui/testcard_setup_dlg.h"

#include "perfmon/gui/perf_doc.h"
#include "perfmon/gui/perf_ids.h"
#include "perfmon/gui/perf_rule_card.h"
#include "perfmon/testcard.h"
#include "service/berr.h"
#include "service/bnumber.h"

using namespace perfgui;

namespace {

// The connection fields: only offline does no card answer for them.
constexpr unsigned kConnectionControls[] = {IDC_CARD_PORT, IDC_CARD_PORTNUM, IDC_CARD_SERIAL,
                                            IDC_CARD_MODEL, IDC_CARD_LOCATION};

std::string Text(perf::TVKTestCard& card, const char* key) {
  return static_cast<const char*>(card.GetPropA(key));
}

bool Flag(perf::TVKTestCard& card, const char* key) { return bool(card.GetPropA(key)); }

}  // namespace

CTestcardSetupDlg::CTestcardSetupDlg(CWnd* parent) : CPerfDialog(IDD_TESTCARD_SETUP, parent) {
  BindNotify(IDC_USE_OBSERVER, BN_CLICKED, &CTestcardSetupDlg::OnUseObserver);
  BindNotify(IDC_USE_ANALYZER, BN_CLICKED, &CTestcardSetupDlg::OnUseAnalyzer);
  BindNotify(IDC_UPLOAD_TRACE, BN_CLICKED, &CTestcardSetupDlg::OnUploadTrace);
  BindNotify(IDC_RULE_MASKING, BN_CLICKED, &CTestcardSetupDlg::OnRuleMasking);
  BindNotify(IDC_TRACE_BROWSE, BN_CLICKED, &CTestcardSetupDlg::OnBrowse);
}

void CTestcardSetupDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_CARD_PORT, m_port);
  DDX_Control(dx, IDC_CARD_MODEL, m_model);
  DDX_Text(dx, IDC_CARD_NAME, m_name);
  DDX_Text(dx, IDC_CARD_PORTNUM, m_portNumber);
  DDX_Text(dx, IDC_CARD_SERIAL, m_serialNumber);
  DDX_Text(dx, IDC_CARD_LOCATION, m_location);
  DDX_Text(dx, IDC_BUS_SPEED, m_busSpeed);
  DDX_Text(dx, IDC_BUS_WIDTH, m_busWidth);
  DDX_Text(dx, IDC_TRACE_FILE, m_traceFile);
  DDX_Check(dx, IDC_USE_OBSERVER, m_useObserver);
  DDX_Check(dx, IDC_USE_ANALYZER, m_useAnalyzer);
  DDX_Check(dx, IDC_TRIGGER_IO, m_triggerIO);
  DDX_Check(dx, IDC_UPLOAD_TRACE, m_uploadTrace);
}

bool CTestcardSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_pCard) return true;
  perf::TVKTestCard& card = *m_pCard;
  m_name = static_cast<const char*>(card.GetID());
  m_portNumber = Text(card, pConnectionPortnum);
  m_serialNumber = Text(card, pCardSerialnumber);

  // Read outside the try block, so that a BErr from reading the port itself is not taken for a
  // card without a port list.
  const std::string port = Text(card, pConnectionPort);
  try {
    const PropDefType* definition = (*card.GetPropDefs())[pConnectionPort];
    m_port.Fill(definition->GetStringListPtr());
    // Another name of a listed port ("Serial") shows that port, so OK keeps it.
    if (!m_port.SelectText(port) && definition->ValidateEnum(port.c_str()))
      m_port.SelectValue(definition->GetEnumVal(port.c_str()));
  } catch (const BErr&) {
    m_port.ResetContent();  // a card without a port list
  }
  m_model.Fill(perf::TVKTestCard::GetModelList().get());
  m_model.SelectText(Text(card, pCardModel));

  const BLocation& location = card.GetLocation();
  m_location = static_cast<const char*>(static_cast<const BString>(location));
  m_busSpeed = static_cast<const char*>(location.BusSpeedStr());
  m_busWidth = std::to_string(int(location.BusWidth()));

  m_useObserver = Flag(card, pUseObserver);
  m_useAnalyzer = Flag(card, pUseTracememory);
  m_triggerIO = Flag(card, pUseTrigIO);
  m_uploadTrace = Flag(card, pUploadTrace);
  m_traceFile = Text(card, pUploadTraceFile);

  // The members must reach the controls before the two handlers run, because each handler begins
  // by reading the controls back and would otherwise replace the card's values with what the
  // controls held before.
  UpdateData(false);
  OnUseObserver();
  OnUseAnalyzer();
  // These controls are only ever switched on here, so they have to start disabled for an online
  // card to show them locked.
  if (m_bOffline)
    for (unsigned id : kConnectionControls) GetDlgItem(id)->EnableWindow(true);
  return true;
}

void CTestcardSetupDlg::OnUseObserver() {
  UpdateData(true);
  GetDlgItem(IDC_RULE_MASKING)->EnableWindow(m_useObserver);
}

// Ends in OnUploadTrace because the file fields depend on this box as well as on the upload box.
void CTestcardSetupDlg::OnUseAnalyzer() {
  UpdateData(true);
  GetDlgItem(IDC_TRIGGER_IO)->EnableWindow(m_useAnalyzer);
  GetDlgItem(IDC_UPLOAD_TRACE)->EnableWindow(m_useAnalyzer);
  OnUploadTrace();
}

void CTestcardSetupDlg::OnUploadTrace() {
  UpdateData(true);
  // With the upload ticked but the analyzer off this is false: the file fields are disabled while
  // the tick itself stays, so ticking the analyzer again brings them back.
  const bool on = m_uploadTrace && m_useAnalyzer;
  for (unsigned id : {IDC_TRACE_FILE_LABEL, IDC_TRACE_FILE, IDC_TRACE_BROWSE})
    GetDlgItem(id)->EnableWindow(on);
}

void CTestcardSetupDlg::OnRuleMasking() {
  if (!m_pCard) return;
  CPerfRuleCard card(*m_pCard);
  CRuleMaskingDialog dlg(kRuleMaskingIds, &card, this);
  dlg.DoModal();
}

void CTestcardSetupDlg::OnBrowse() {
  // Fetches a path typed by hand, so that the file dialog proposes it instead of the one last
  // stored.
  UpdateData(true);
  CFileDialog dlg(false, "*.wfm", m_traceFile.empty() ? "Untitled" : m_traceFile,
                  OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Trace Files (*.wfm)|*.wfm||", this);
  if (dlg.DoModal() != IDOK) return;
  m_traceFile = dlg.GetPathName();
  SetDlgItemText(IDC_TRACE_FILE, m_traceFile);
}

void CTestcardSetupDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (!m_pCard) {
    EndDialog(IDCANCEL);
    return;
  }
  // Checked before anything is written, so a refused port number leaves the card as it was. Empty
  // text is refused too, and the focus goes to the field to correct.
  if (!IsULong(m_portNumber.c_str(), nullptr, 0) || m_portNumber.empty()) {
    MessageBox(this, "Invalid port number: " + m_portNumber, kMessageCaption, MB_ICONERROR);
    GetDlgItem(IDC_CARD_PORTNUM)->SetFocus();
    return;
  }
  perf::TVKTestCard& card = *m_pCard;
  // The properties are written one after another: if one of them throws, the dialog stays open and
  // those before it are already in the card.
  try {
    card.SetID(m_name.c_str());
    card.GetPropA(pUseTracememory) = m_useAnalyzer;
    card.GetPropA(pUseObserver) = m_useObserver;
    card.GetPropA(pUseTrigIO) = m_triggerIO;
    card.GetPropA(pUploadTrace) = m_uploadTrace;
    // An empty selection, as after the port list was cleared for a card without one, leaves the
    // card's port alone; the model below is treated the same way.
    if (const std::string port = m_port.GetSelectedText(); !port.empty())
      card.GetPropA(pConnectionPort) = port.c_str();
    if (const std::string model = m_model.GetSelectedText(); !model.empty())
      card.GetPropA(pCardModel) = model.c_str();
    card.GetPropA(pConnectionPortnum) = m_portNumber.c_str();
    card.GetPropA(pUploadTraceFile) = m_traceFile.c_str();
    card.GetPropA(pCardSerialnumber) = m_serialNumber.c_str();
    card.GetPropA(pCardLocation) = m_location.c_str();
  } catch (const BErr& e) {
    ShowError(e);
    return;
  }
  EndDialog(IDOK);
}
