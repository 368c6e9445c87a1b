/*
 * Shows one test's properties in a form and writes the edited values back to its node. OnUpdate
 * loads the properties into members and from there into the controls. ReadTimes and CheckAddress
 * bring the controls back into those members, and both IsUnchanged and AskApply call them before
 * comparing or assigning. The function's flags, held in flags_, decide which controls are enabled
 * and also go to the extended options dialog. Bandwidth has both a field and a slider, which the
 * handlers keep in step through bandwidth_.
 */
#include "validation_gui/view_test.h"

#include <cstdlib>
#include <iterator>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvktestbase.h"
#include "validation_gui/card_settings_dialog.h"
#include "validation_gui/tvk_engine.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {

// Ties one control to the flag bits that enable it. Bandwidth takes two rows, so its field and its
// slider switch together.
struct FlagRule {
  unsigned id;
  uint32_t mask;
};
// A control is enabled when its mask and the test function's flags share a bit.
const FlagRule kFlagRules[] = {
    {IDC_TEST_SPACE, TF_ADDRSPACE},     {IDC_TEST_OFFSET, TF_ADDRESS},   {IDC_TEST_SIZE, TF_SIZE},
    {IDC_TEST_BANDWIDTH, TF_BANDWIDTH}, {IDC_TEST_SLIDER, TF_BANDWIDTH},
};

constexpr int kSliderPage = 5;
// The extended options of the test's function.
constexpr uint32_t kExtendedOptions =
    CCardSettingsDialog::kExtendedOption | CCardSettingsDialog::kTestProperty;
constexpr char kNoExtendedOptions[] = "No extended options for the test function ";
constexpr int kTicStep = 10;

BString B(const std::string& text) { return BString(text.c_str()); }

}  // namespace

CViewTest::CViewTest() : CGenFormView(IDD_TEST_FORM) {
  for (unsigned id : {IDC_FORM_CAPTION, IDC_TEST_FUNCTION_TEXT, IDC_TEST_DESCRIPTION})
    AddAnchor(id, CAnchorLayout::kStretchRight);
  for (unsigned id : {IDC_TEST_CARDS, IDC_TEST_CARD_GROUP})
    AddAnchor(id, CAnchorLayout::kStretchRight | CAnchorLayout::kStretchDown);
  AddAnchor(IDC_TEST_SELECT, CAnchorLayout::kMoveRight);
  AddAnchor(IDC_TEST_EXTENDED, CAnchorLayout::kMoveRight);
  BindNotify(IDC_TEST_NAME, EN_KILLFOCUS, [this](AfxNotify&) { ValidateNameField(m_name); });
  BindNotify(IDC_TEST_FUNCTION, CBN_SELCHANGE, &CViewTest::OnFunctionChanged);
  BindNotify(IDC_TEST_SLIDER, SLN_MOVED, &CViewTest::OnSliderMoved);
  BindNotify(IDC_TEST_BANDWIDTH, EN_KILLFOCUS, &CViewTest::OnBandwidthLeft);
  BindNotify(IDC_TEST_DURATION, EN_KILLFOCUS, &CViewTest::OnDurationLeft);
  BindNotify(IDC_TEST_DELAY, EN_KILLFOCUS, &CViewTest::OnDelayLeft);
  BindNotify(IDC_TEST_SELECT, BN_CLICKED, [](AfxNotify&) { RunTreeCommand(ID_SELECT_CARDS); });
  // The dialog is built first and asked for rows, so a function without extended options gets a
  // message instead of an empty dialog. FunctionFlags follows the function selected in the form,
  // even before it is applied.
  BindNotify(IDC_TEST_EXTENDED, BN_CLICKED, [this](AfxNotify&) {
    CCardSettingsDialog dialog(&Node(), kExtendedOptions, FunctionFlags(), this);
    if (dialog.HasRows())
      dialog.DoModal();
    else
      AfxMessageBox(kNoExtendedOptions + m_function.GetSelectedText(), MB_ICONINFORMATION);
  });
}

void CViewTest::OnInitialUpdate() {
  CGenFormView::OnInitialUpdate();
  m_offset.SetFilter(CTvkEditBox::kHex);
  m_delay.SetFilter(CTvkEditBox::kTimeSpan);
  m_duration.SetFilter(CTvkEditBox::kTimeSpan);
  // The card list has no entry in DoDataExchange, so it is attached to its control here.
  m_cards.SubclassAndSetup(IDC_TEST_CARDS, this, CardColumns, &TreeImageSource());
  for (unsigned id : {IDC_TEST_CARD_GROUP, IDC_TEST_CARDS, IDC_TEST_EXTENDED})
    GetDlgItem(id)->ShowWindow(SW_SHOW);
  GetDlgItem(IDC_TEST_EXTENDED)->EnableWindow(true);
}

// While the command states ask, a bad number only makes the read fail.
void CViewTest::ExchangeNumber(CDataExchange* dx, unsigned id, uint32_t& value, uint32_t max) {
  // The whole text must be a decimal number from 1 to max. With a max of 100, "0", "101", "12x"
  // and empty text all throw, leaving value as it was.
  if (dx->m_bSaveAndValidate && Quiet()) {
    const std::string text = GetDlgItemText(id);
    char* end = nullptr;
    const unsigned long n = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end || n < 1 || n > max) throw AfxDataFailure{};
    value = uint32_t(n);
    return;
  }
  // DDV_MinMaxUInt reports an out-of-range number and throws, so going through a local keeps a
  // refused number out of the member.
  unsigned number = value;
  DDX_Text(dx, id, number);
  DDV_MinMaxUInt(dx, number, 1, max);
  value = number;
}

// The two times are only attached here; their text passes through ShowTimes and ReadTimes. The
// function and space selections are likewise read straight from their combo boxes.
void CViewTest::DoDataExchange(CDataExchange* dx) {
  BeginExchange(dx);
  DDX_Control(dx, IDC_TEST_NAME, m_name);
  DDX_Control(dx, IDC_TEST_FUNCTION, m_function);
  DDX_Control(dx, IDC_TEST_SPACE, m_space);
  DDX_Control(dx, IDC_TEST_OFFSET, m_offset);
  DDX_Control(dx, IDC_TEST_DELAY, m_delay);
  DDX_Control(dx, IDC_TEST_DURATION, m_duration);
  DDX_Control(dx, IDC_TEST_SLIDER, m_slider);
  DDX_Text(dx, IDC_TEST_DESCRIPTION, description_);
  DDX_Text(dx, IDC_TEST_FUNCTION_TEXT, functionText_);
  DDX_Text(dx, IDC_TEST_OFFSET, offset_);
  ExchangeNumber(dx, IDC_TEST_SIZE, size_, kMaxSize);
  ExchangeNumber(dx, IDC_TEST_BANDWIDTH, bandwidth_, kMaxBandwidth);
}

void CViewTest::RefreshName() { m_name.SetWindowText(Node().GetName()); }

void CViewTest::ApplyFunctionFlags() {
  for (const FlagRule& rule : kFlagRules)
    if (CWnd* c = GetDlgItem(rule.id)) c->EnableWindow((flags_ & rule.mask) != 0);
}

void CViewTest::ShowTimes() {
  m_delay.SetWindowText(delay_.FormatText());
  m_duration.SetWindowText(duration_.FormatText());
}

void CViewTest::OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) {
  CGenFormView::OnUpdate(sender, hint, hintObject);
  if (!ShowsNode(hint)) return;
  auto* test = dynamic_cast<TVKTestBase*>(NodeObject());
  const STestFct* function = test ? test->GetTestFct() : nullptr;
  // A node that is no test, or a test without a function, gets no flags, which disables every
  // control in kFlagRules.
  flags_ = function ? function->flags : 0;
  ApplyFunctionFlags();
  m_space.Fill(Node().GetStringList(pAddress));
  m_function.Fill(Node().GetStringList(pFunction));
  try {
    address_ = BAddress(Node().FindProp(pAddress).ToBString());
  } catch (const BErr& e) {
    ShowTvkError("", e);
  }
  m_space.SelectByValue(uint32_t(address_.Space()));
  offset_ = static_cast<const char*>(address_.GetNumberPart());
  RefreshName();
  const std::string name = Node().FindProp(pFunction).ToString();
  m_function.SelectByText(name);
  // The lookup may give null, which must not reach a std::string, so an unknown function shows an
  // empty text.
  const char* description = CPropDef::GetFuncDescFromShortName(name.c_str());
  functionText_ = description ? description : "";
  bandwidth_ = Node().FindProp(pBandwidth).ToULong();
  m_slider.SetRange(1, int(kMaxBandwidth));
  m_slider.SetLineSize(1);
  m_slider.SetPageSize(kSliderPage);
  m_slider.SetTic(1);
  // With the tic at 1 set above, this marks 1, 10, 20 and so on up to 100.
  for (int tic = kTicStep; tic <= int(kMaxBandwidth); tic += kTicStep) m_slider.SetTic(tic);
  m_slider.SetPos(int(bandwidth_));
  duration_.SetSeconds(int32_t(Node().FindProp(pDuration).ToULong()));
  size_ = Node().FindProp(pSize).ToULong();
  delay_.SetSeconds(int32_t(Node().FindProp(pStartTimeOffset).ToULong()));
  description_ = Node().FindProp(pDescription).ToString();
  CTimeSpanValue::SetUnitLabel(GetDlgItem(IDC_TEST_DELAY_LABEL));
  CTimeSpanValue::SetUnitLabel(GetDlgItem(IDC_TEST_DURATION_LABEL));
  FillFromNode(m_cards, Node().m_node);
  LoadControls();
  // The data exchange carries no text for the time fields, so they are filled separately.
  ShowTimes();
}

bool CViewTest::ReadTimes() {
  if (!ReadControls()) return false;
  delay_.Parse(m_delay.GetText().c_str());
  duration_.Parse(m_duration.GetText().c_str());
  return true;
}

// Checks offset_ as the last ReadControls left it, so callers run ReadTimes first. The space comes
// directly from its combo box. An error code and a thrown BErr both end in false, and address_ is
// replaced only on success.
bool CViewTest::CheckAddress() {
  BAddress::EAddressError error = BAddress::ae_OK;
  try {
    const BAddress address =
        BAddress::Validate(m_space.GetSelectedText().c_str(), offset_.c_str(), error, !Quiet());
    if (error != BAddress::ae_OK) return false;
    address_ = address;
    return true;
  } catch (const BErr& e) {
    ShowTvkError("", e);
    return false;
  }
}

void CViewTest::OnFunctionChanged() {
  const std::string name = m_function.GetSelectedText();
  const char* description = CPropDef::GetFuncDescFromShortName(name.c_str());
  functionText_ = description ? description : "";
  SetDlgItemText(IDC_TEST_FUNCTION_TEXT, functionText_);
  flags_ = TVKTestBase::GetTestFctFlags(B(name));
  ApplyFunctionFlags();
  ShowTimes();
}

// Only the bandwidth field follows: the other fields keep what was typed into them.
void CViewTest::OnSliderMoved() {
  const int pos = m_slider.GetPos();
  // Nothing is left to do when the slider already stands at bandwidth_, as after OnBandwidthLeft
  // has moved it there.
  if (uint32_t(pos) == bandwidth_) return;
  bandwidth_ = uint32_t(pos);
  SetDlgItemText(IDC_TEST_BANDWIDTH, std::to_string(bandwidth_));
}

void CViewTest::OnBandwidthLeft() {
  // ReadControls has to come first, since it brings the typed number into bandwidth_. If the read
  // fails, the slider stays where it is.
  if (ReadControls() && m_slider.GetPos() != int(bandwidth_)) m_slider.SetPos(int(bandwidth_));
}

// A zero duration is refused before the field is formatted, so the text put back is the one
// the program set last.
void CViewTest::OnDurationLeft() {
  if (!ReadTimes()) return;
  if (duration_.GetSeconds() == 0) {
    AfxMessageBox(IDS_ZERO_DURATION, MB_ICONEXCLAMATION);
    m_duration.RestoreText();
    // ReadTimes has already set duration_ to zero, so the restored text is parsed again to make
    // the member agree with the field.
    duration_.Parse(m_duration.GetText().c_str());
    m_duration.SetFocus();
    return;
  }
  ShowTimes();
}

void CViewTest::OnDelayLeft() {
  if (ReadTimes()) ShowTimes();
}

int CViewTest::IsUnchanged() {
  const int base = CGenFormView::IsUnchanged();
  if (base != kUnchanged || !NodeObject()) return base;
  // The order matters: ReadTimes refreshes offset_, which CheckAddress then uses. Members take on
  // the typed values even though this is only a comparison, but the node is not touched.
  if (!ReadTimes() || !CheckAddress()) return kInvalid;
  const CTvkNodeRef& n = Node();
  const bool changed = m_name.IsChanged() || n.FindProp(pBandwidth).Differs(bandwidth_) ||
                       n.FindProp(pDuration).Differs(uint32_t(duration_.GetSeconds())) ||
                       n.FindProp(pSize).Differs(size_) ||
                       n.FindProp(pStartTimeOffset).Differs(uint32_t(delay_.GetSeconds())) ||
                       n.FindProp(pAddress).Differs(address_) ||
                       n.FindProp(pAddressSpace).Differs(B(m_space.GetSelectedText())) ||
                       n.FindProp(pFunction).Differs(B(m_function.GetSelectedText())) ||
                       n.FindProp(pDescription).Differs(B(description_));
  return Compared(changed);
}

// Continues only when the base class answers kApplied. All fields are read and the address is
// checked before the first write, so a bad entry cancels with the node unchanged.
int CViewTest::AskApply(bool silent) {
  const int answer = CGenFormView::AskApply(silent);
  if (answer != kApplied) return answer;
  if (!ReadTimes() || !CheckAddress()) return kCancelled;
  const CTvkNodeRef& n = Node();
  try {
    n.Rename(m_name.GetText());
    // These are the same eight properties that IsUnchanged compares. One added here belongs there
    // too, or an edit to it alone would not count as a change.
    n.GetProp(pBandwidth).Assign(bandwidth_);
    n.GetProp(pDuration).Assign(uint32_t(duration_.GetSeconds()));
    n.GetProp(pSize).Assign(size_);
    n.GetProp(pStartTimeOffset).Assign(uint32_t(delay_.GetSeconds()));
    n.GetProp(pAddress).Assign(address_);
    n.GetProp(pAddressSpace).Assign(B(m_space.GetSelectedText()));
    n.GetProp(pFunction).Assign(B(m_function.GetSelectedText()));
    n.GetProp(pDescription).Assign(B(description_));
  } catch (const BErr& e) {
    ShowTvkError("", e);
    return kCancelled;
  }
  return Written();
}
