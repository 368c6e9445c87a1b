/*
 * Shows a scenario with its tests and total duration, and lets the user rename it. OnUpdate fills
 * the test list from the node and then works out the total from the text in the rows. IsUnchanged
 * and AskApply deal with the name alone, each reading the controls first.
 */
#include "validation_gui/view_scenario.h"

#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {
// The test list's columns of the start time and the duration.
constexpr int kStartColumn = 2;
constexpr int kDurationColumn = 3;
}  // namespace

CViewScenario::CViewScenario() : CGenFormView(IDD_SCENARIO_FORM) {
  AddAnchor(IDC_FORM_CAPTION, CAnchorLayout::kStretchRight);
  for (unsigned id : {IDC_SCENARIO_TESTS, IDC_SCENARIO_GROUP})
    AddAnchor(id, CAnchorLayout::kStretchRight | CAnchorLayout::kStretchDown);
  AddAnchor(IDC_SCENARIO_SELECT, CAnchorLayout::kMoveRight);
  for (unsigned id : {IDC_SCENARIO_TOTAL_LABEL, IDC_SCENARIO_TOTAL})
    AddAnchor(id, CAnchorLayout::kMoveDown);
  BindNotify(IDC_SCENARIO_NAME, EN_KILLFOCUS, [this](AfxNotify&) { ValidateNameField(m_name); });
  BindNotify(IDC_SCENARIO_SELECT, BN_CLICKED, [](AfxNotify&) { RunTreeCommand(ID_SELECT_TESTS); });
}

void CViewScenario::OnInitialUpdate() {
  CGenFormView::OnInitialUpdate();
  m_tests.SubclassAndSetup(IDC_SCENARIO_TESTS, this, TestColumns, &TreeImageSource());
}

void CViewScenario::DoDataExchange(CDataExchange* dx) {
  BeginExchange(dx);
  DDX_Control(dx, IDC_SCENARIO_NAME, m_name);
  DDX_Text(dx, IDC_SCENARIO_TOTAL, total_);
}

void CViewScenario::RefreshName() { m_name.SetWindowText(Node().GetName()); }

void CViewScenario::OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) {
  CGenFormView::OnUpdate(sender, hint, hintObject);
  if (!ShowsNode(hint)) return;
  RefreshName();
  FillFromNode(m_tests, Node().m_node);
  CTimeSpanValue::SetUnitLabel(GetDlgItem(IDC_SCENARIO_TOTAL_LABEL));
  // The list must be filled by now, because TotalDuration reads its rows and not the node.
  total_ = TotalDuration().FormatText();
  LoadControls();
}

// The total is the latest end of a test, not the sum of the durations: starts of 0 and 30 seconds
// with durations of 60 and 90 give 120. An empty list leaves the initial value.
CTimeSpanValue CViewScenario::TotalDuration() const {
  CTimeSpanValue total;
  for (int row = 0; row < m_tests.GetItemCount(); ++row) {
    CTimeSpanValue start, duration;
    start.Parse(m_tests.GetItemText(row, kStartColumn).c_str());
    duration.Parse(m_tests.GetItemText(row, kDurationColumn).c_str());
    // Added in 64 bits so that the sum cannot overflow; an end above INT32_MAX is left out of the
    // total.
    const int64_t end = int64_t(start.GetSeconds()) + duration.GetSeconds();
    if (end > total.GetSeconds() && end <= INT32_MAX) total.SetSeconds(int32_t(end));
  }
  return total;
}

int CViewScenario::IsUnchanged() {
  const int base = CGenFormView::IsUnchanged();
  if (base != kUnchanged || !NodeObject()) return base;
  ReadControls();
  return Compared(m_name.IsChanged());
}

int CViewScenario::AskApply(bool silent) {
  const int answer = CGenFormView::AskApply(silent);
  if (answer != kApplied) return answer;
  ReadControls();
  Node().Rename(m_name.GetText());
  return Written();
}
