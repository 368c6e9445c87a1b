/*
 * Shows the properties of a card node in a form, finds out whether the user has changed them and
 * writes them back. OnUpdate loads the properties into members and controls and remembers what the
 * port, model and location showed; IsUnchanged compares the form with these and with the stored
 * properties, and AskApply writes the form and renews the remembered values. Members and controls
 * are separate copies: ReadControls must run before the members are used, and LoadControls after
 * they are set. The default, reset and ping buttons act at once, without waiting for AskApply.
 */
#include "validation_gui/view_card.h"

#include <iterator>
#include <memory>

#include "service/blocation.h"
#include "service/bnumber.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvktestcard.h"
#include "validation_gui/card_settings_dialog.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/tvk_engine.h"
#include "validation_gui/tvk_rule_card.h"
#include "validation_gui/tvkgui_doc.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {

// These stay as the form template sets them while online; OnInitialUpdate enables them in offline
// mode.
constexpr unsigned kIdentityFields[] = {IDC_CARD_PORT, IDC_CARD_PORTNUM, IDC_CARD_SERIAL,
                                        IDC_CARD_MODEL, IDC_CARD_LOCATION};
constexpr char kWaveformFilter[] = "Waveform files (*.wfm)|*.wfm||";
constexpr char kWaveformExt[] = "wfm";
constexpr int kCardNumberImage = 32;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Indexes into kUnitChecks.
enum : int { kZqt, kMaster, kTarget, kPerformance, kFsi, kObserver, kAnalyzer, kTrigIO, kUpload };

BString B(const std::string& text) { return BString(text.c_str()); }

// A control that does not exist is passed over, and EnableWindow is called only when the state
// really changes.
void Enable(CWnd* parent, unsigned id, bool on) {
  CWnd* c = parent->GetDlgItem(id);
  if (c && c->IsWindowEnabled() != on) c->EnableWindow(on);
}

}  // namespace

// The row order must match the enum above and the slots of checks_, since loading, comparing and
// writing all go by index. A new row needs a new enumerator and larger arrays.
const CViewCard::UnitCheck CViewCard::kUnitChecks[9] = {
    {IDC_CARD_USE_ZQT, pUseZqt},
    {IDC_CARD_USE_MASTER, pUseMaster},
    {IDC_CARD_USE_TARGET, pUseTarget},
    {IDC_CARD_USE_PERFORMANCE, pUsePerformance},
    {IDC_CARD_INHIBIT_FSI, pInhibitFsi},
    {IDC_CARD_USE_OBSERVER, pUseObserver},
    {IDC_CARD_USE_ANALYZER, pUseTracememory},
    {IDC_CARD_TRIGGER_IO, pUseTrigIO},
    {IDC_CARD_UPLOAD, pUploadTrace},
};

CViewCard::CViewCard() : CGenFormView(IDD_CARD_FORM) {
  BindNotify(IDC_CARD_NAME, EN_KILLFOCUS, [this](AfxNotify&) { ValidateNameField(m_name); });
  // These boxes rerun the enable rules. Performance, FSI and trigger I/O are left out, as no other
  // control depends on them.
  for (unsigned id : {IDC_CARD_USE_MASTER, IDC_CARD_USE_ZQT, IDC_CARD_USE_TARGET,
                      IDC_CARD_USE_ANALYZER, IDC_CARD_UPLOAD, IDC_CARD_USE_OBSERVER})
    BindNotify(id, BN_CLICKED, &CViewCard::OnCheckClicked);
  BindNotify(IDC_CARD_FILE_BROWSE, BN_CLICKED, &CViewCard::OnBrowseTraceFile);
  BindNotify(IDC_CARD_DEFAULTS, BN_CLICKED, &CViewCard::OnSetDefaults);
  BindNotify(IDC_CARD_RESET, BN_CLICKED, &CViewCard::OnResetCard);
  BindNotify(IDC_CARD_PING, BN_CLICKED, [](AfxNotify&) { RunTreeCommand(ID_PING_CARD); });
  BindNotify(IDC_CARD_LOG, BN_CLICKED, [](AfxNotify&) { RunTreeCommand(ID_VIEW_CARDLOG); });
  BindNotify(IDC_CARD_MASTER, BN_CLICKED,
             [this](AfxNotify&) { OnUnitSettings(CCardSettingsDialog::kMaster); });
  BindNotify(IDC_CARD_TARGET, BN_CLICKED,
             [this](AfxNotify&) { OnUnitSettings(CCardSettingsDialog::kTarget); });
  BindNotify(IDC_CARD_RULES, BN_CLICKED, [this](AfxNotify&) {
    // The dialog works on the node, so it stays closed when there is none or when the node is a
    // set.
    if (Node().m_node && Node().m_node->m_kind != TK_SET) RunRuleMaskingDialog(&Node(), this);
  });
}

// The unit's settings, with its permutation settings while the card uses them.
void CViewCard::OnUnitSettings(uint32_t unit) {
  // The box is read directly, so a tick that has not been applied yet already counts.
  const uint32_t zqt = IsDlgButtonChecked(IDC_CARD_USE_ZQT) ? CCardSettingsDialog::kZqt : 0;
  CCardSettingsDialog dialog(&Node(), unit | zqt, 0, this);
  dialog.DoModal();
}

// Null when the node has no object or the object is not a card, so callers must test the result.
TVKTestCard* CViewCard::Card() const { return dynamic_cast<TVKTestCard*>(NodeObject()); }

// On failure number keeps its old value. Test and conversion both get base 0, so they judge the
// text alike: "0x378" gives 888.
bool CViewCard::ParsePortNumber(const std::string& text, uint32_t& number) {
  if (!IsULong(text.c_str(), nullptr, 0)) return false;
  number = StrToULong(text.c_str(), nullptr, 0);
  return true;
}

// Only the slash is replaced, so "378/h" becomes "378\h" with its length unchanged. Text without a
// marker is returned as it came, and only the first of each marker is rewritten.
std::string CViewCard::StoredPortNumber(std::string text) {
  for (const char* marker : {"/h", "/b"}) {
    const size_t at = text.find(marker);
    if (at != std::string::npos) text[at] = '\\';
  }
  return text;
}

void CViewCard::OnInitialUpdate() {
  CGenFormView::OnInitialUpdate();
  const auto* doc = dynamic_cast<CTvkguiDoc*>(GetDocument());
  if (doc && const_cast<CTvkguiDoc*>(doc)->Engine().IsOfflineMode())
    for (unsigned id : kIdentityFields) GetDlgItem(id)->EnableWindow(true);
  GetDlgItem(IDC_CARD_CONFIG_SCAN)->ShowWindow(SW_HIDE);
}

void CViewCard::DoDataExchange(CDataExchange* dx) {
  BeginExchange(dx);
  DDX_Control(dx, IDC_CARD_NAME, m_name);
  DDX_Control(dx, IDC_CARD_PORT, m_port);
  DDX_Control(dx, IDC_CARD_MODEL, m_model);
  DDX_Text(dx, IDC_CARD_PORTNUM, portnum_);
  DDX_Text(dx, IDC_CARD_SERIAL, serial_);
  DDX_Text(dx, IDC_CARD_LOCATION, location_);
  DDX_Text(dx, IDC_CARD_BUS_SPEED, busSpeed_);
  DDX_Text(dx, IDC_CARD_BUS_WIDTH, busWidth_);
  DDX_Text(dx, IDC_CARD_FILE, traceFile_);
  for (size_t i = 0; i < std::size(kUnitChecks); ++i) DDX_Check(dx, kUnitChecks[i].id, checks_[i]);
}

void CViewCard::RefreshName() { m_name.SetWindowText(Node().GetName()); }

void CViewCard::OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) {
  CGenFormView::OnUpdate(sender, hint, hintObject);
  if (!ShowsNode(hint)) return;
  const CTvkNodeRef& n = Node();
  // The lists must be filled before an entry can be selected by its text.
  m_port.Fill(n.GetStringList(pConnectionPort));
  const std::unique_ptr<v_param_stringlisttype[]> models = TVKTestCard::GetModelList();
  m_model.Fill(models.get());
  m_port.SelectByText(n.FindProp(pConnectionPort).ToString());
  m_model.SelectByText(n.FindProp(pCardModel).ToString());
  portShown_ = m_port.GetSelectedText();
  modelShown_ = m_model.GetSelectedText();
  for (size_t i = 0; i < std::size(kUnitChecks); ++i)
    checks_[i] = n.FindProp(kUnitChecks[i].key).ToBool();
  portnum_ = n.FindProp(pConnectionPortnum).ToString();
  serial_ = n.FindProp(pCardSerialnumber).ToString();
  traceFile_ = n.FindProp(pUploadTraceFile).ToString();
  RefreshName();
  if (TVKTestCard* card = Card()) {
    const BLocation& location = card->GetLocation();
    location_ = static_cast<const char*>(static_cast<const BString>(location));
    busSpeed_ = static_cast<const char*>(location.BusSpeedStr());
    busWidth_ = std::to_string(int(location.BusWidth()));
  }
  locationShown_ = location_;
  // This must come before ApplyEnableRules, which starts by reading the controls back and would
  // otherwise replace the new values with the old contents.
  LoadControls();
  ApplyEnableRules();
  ShowCardNumber();
}

void CViewCard::ShowCardNumber() {
  const TVKTestCard* card = Card();
  auto* icon = dynamic_cast<CStatic*>(GetDlgItem(IDC_CARD_NUMBER));
  if (!card || !icon) return;
  CImageList numbers;
  // The strip is cut into pictures 32 pixels wide, and the card number is used directly as the
  // index, counted from 0.
  if (numbers.Create(IDB_CARD_NUMBERS, kCardNumberImage, 0, kTransparent))
    icon->SetIcon(numbers.ExtractIcon(card->GetCardNumber()));
}

void CViewCard::ApplyEnableRules() {
  ReadControls();
  Enable(this, IDC_CARD_MASTER, checks_[kMaster]);
  Enable(this, IDC_CARD_TARGET, checks_[kTarget]);
  Enable(this, IDC_CARD_RULES, checks_[kObserver]);
  Enable(this, IDC_CARD_TRIGGER_IO, checks_[kAnalyzer]);
  Enable(this, IDC_CARD_UPLOAD, checks_[kAnalyzer]);
  // Trigger I/O and upload need the analyzer. Both members and boxes are cleared, so that what is
  // shown and what would be written agree. The file controls are set afterwards because they
  // follow the upload box: unticking the analyzer also disables the file name.
  if (!checks_[kAnalyzer] && (checks_[kTrigIO] || checks_[kUpload])) {
    checks_[kTrigIO] = checks_[kUpload] = false;
    CheckDlgButton(IDC_CARD_TRIGGER_IO, BST_UNCHECKED);
    CheckDlgButton(IDC_CARD_UPLOAD, BST_UNCHECKED);
  }
  for (unsigned id : {IDC_CARD_FILE_LABEL, IDC_CARD_FILE, IDC_CARD_FILE_BROWSE})
    Enable(this, id, checks_[kUpload]);
}

void CViewCard::OnBrowseTraceFile() {
  // False makes this a save dialog, which asks before an existing file is chosen. The path goes
  // into the field only; AskApply stores it.
  CFileDialog dlg(false, kWaveformExt, GetDlgItemText(IDC_CARD_FILE),
                  OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN,
                  kWaveformFilter, this);
  dlg.SetTitle(AfxLoadString(IDS_WAVEFORM_TITLE));
  if (const CMainFrame* frame = GetMainFrame()) dlg.SetInitialDir(frame->WaveformsFolder());
  if (dlg.DoModal() == IDOK) SetDlgItemText(IDC_CARD_FILE, dlg.GetPathName());
}

void CViewCard::OnSetDefaults() {
  TVKTestCard* card = Card();
  if (!card) return;
  try {
    card->Default();
  } catch (const BErr& e) {
    ShowTvkError("", e);
  }
  // Runs after an error too, so the views show what the card now holds. The null sender means that
  // this view is updated as well.
  if (CDocument* doc = GetDocument()) doc->UpdateAllViews(nullptr, HINT_SHOW_NODE, Node().m_node);
}

void CViewCard::OnResetCard() {
  CWaitCursor wait;
  TVKTestCard* card = Card();
  // The card is tested first, so the question is not asked when there is nothing to reset.
  if (!card || AfxMessageBox(IDS_RESET_CARD, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  try {
    card->ResetFactoryDefault();
  } catch (const BErr& e) {
    ShowTvkError("", e);
  }
}

int CViewCard::IsUnchanged() {
  const int base = CGenFormView::IsUnchanged();
  if (base != kUnchanged || !NodeObject()) return base;
  ReadControls();
  uint32_t number = 0;
  // An unreadable number ends the check with kInvalid before anything is compared.
  if (!ParsePortNumber(portnum_, number)) {
    Warn("Invalid port number: " + portnum_, MB_ICONEXCLAMATION);
    return kInvalid;
  }
  const CTvkNodeRef& n = Node();
  bool changed = m_name.IsChanged() || m_port.GetSelectedText() != portShown_ ||
                 m_model.GetSelectedText() != modelShown_ ||
                 n.FindProp(pConnectionPortnum).Differs(number) ||
                 n.FindProp(pUploadTraceFile).Differs(B(traceFile_)) ||
                 n.FindProp(pCardSerialnumber).Differs(B(serial_)) || location_ != locationShown_;
  for (size_t i = 0; i < std::size(kUnitChecks); ++i)
    changed = changed || n.FindProp(kUnitChecks[i].key).Differs(checks_[i]);
  return Compared(changed);
}

int CViewCard::AskApply(bool silent) {
  const int answer = CGenFormView::AskApply(silent);
  if (answer != kApplied) return answer;
  ReadControls();
  const CTvkNodeRef& n = Node();
  try {
    // The writes run in order and a BErr ends them; values assigned earlier are not taken back
    // here, and the result is kCancelled.
    n.Rename(m_name.GetText());
    if (m_port.GetSelectedText() != portShown_)
      n.GetProp(pConnectionPort).Assign(B(m_port.GetSelectedText()));
    if (m_model.GetSelectedText() != modelShown_)
      n.GetProp(pCardModel).Assign(B(m_model.GetSelectedText()));
    for (size_t i = 0; i < std::size(kUnitChecks); ++i)
      n.GetProp(kUnitChecks[i].key).Assign(checks_[i]);
    n.GetProp(pConnectionPortnum).Assign(B(StoredPortNumber(portnum_)));
    n.GetProp(pUploadTraceFile).Assign(B(traceFile_));
    n.GetProp(pCardSerialnumber).Assign(B(serial_));
    n.GetProp(pCardLocation).Assign(B(location_));
  } catch (const BErr& e) {
    ShowTvkError("", e);
    return kCancelled;
  }
  // Without this the next IsUnchanged would compare with the values from before the write and
  // report a change again.
  portShown_ = m_port.GetSelectedText();
  modelShown_ = m_model.GetSelectedText();
  locationShown_ = location_;
  return Written();
}
