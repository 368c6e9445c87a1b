/*
 * Lets the user edit rule states in a grid and writes them to the card only on OK. OnInitDialog
 * fills one row per rule; clicks, buttons and menu commands all end in SetState, which changes the
 * cell and marks it as modified. OnOK walks the marked rows and passes their states to the card,
 * followed by the count. Rule descriptions are fetched from the card when asked for and shown in a
 * modal popup.
 */
#include "validation_gui/common/rule_masking_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "validation_gui/common/description_popup.h"

namespace {

constexpr unsigned kHeaderFormat = DT_CENTER | DT_WORDBREAK;
constexpr unsigned kCellFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

}  // namespace

CRuleMaskingDialog::CRuleMaskingDialog(const RuleMaskingIds& ids, CRuleMaskingCard* card,
                                       CWnd* parent)
    : CDialog(ids.dialog, parent), ids_(ids), card_(card) {
  BindNotify(ids_.grid, NM_CLICK, &CRuleMaskingDialog::OnGridClick);
  BindNotify(ids_.grid, NM_RCLICK, &CRuleMaskingDialog::OnGridRightClick);
  BindNotify(IDC_RULE_ENABLE_ALL, BN_CLICKED, [this](AfxNotify&) { SetAll(true); });
  BindNotify(IDC_RULE_DISABLE_ALL, BN_CLICKED, [this](AfxNotify&) { SetAll(false); });
  BindCommand(ids_.enableSelected, [this] { SetSelected(true); });
  BindCommand(ids_.disableSelected, [this] { SetSelected(false); });
  BindCommand(ids_.enableAll, [this] { SetAll(true); });
  BindCommand(ids_.disableAll, [this] { SetAll(false); });
  // The row is read when the command runs, not when it is bound, so it is that of the latest right
  // click.
  BindCommand(ids_.description, [this] { ShowRuleDescription(contextRow_); });
}

CRuleMaskingDialog::~CRuleMaskingDialog() = default;

void CRuleMaskingDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_RULE_COUNT, m_count);
}

bool CRuleMaskingDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (grid_ || !card_) return true;
  const int rules = int(card_->GetRuleCount());
  CRect rect;
  if (CWnd* placeholder = GetDlgItem(IDC_RULE_PLACEHOLDER)) {
    placeholder->GetWindowRect(&rect);
    ScreenToClient(&rect);
  }
  grid_ = std::make_unique<CGridCtrl>();
  if (!grid_->Create(rect, this, ids_.grid)) {
    grid_.reset();
    return true;
  }
  grid_->SetEditable(true);
  grid_->SetRowResize(false);
  grid_->SetColumnResize(false);
  grid_->EnableSelection(true);
  // Row 0 is the header, so 64 rules need 65 rows and rule i stands in row i + 1.
  grid_->SetRowCount(rules + 1);
  grid_->SetColumnCount(3);
  grid_->SetFixedRowCount(1);
  grid_->SetFixedColumnCount(2);
  FillGrid();
  // The base class has already filled the controls from the former m_count, so the card's count
  // needs a transfer of its own.
  m_count = card_->GetMaskCount();
  UpdateData(false);
  return true;
}

void CRuleMaskingDialog::FillGrid() {
  const int rows = grid_->GetRowCount();
  const char* const headers[] = {"Index", "Rule", "State"};
  for (int col = 0; col < 3; ++col) {
    grid_->SetItemText(0, col, headers[col]);
    grid_->SetItemFormat(0, col, kHeaderFormat);
  }
  for (int row = 1; row < rows; ++row) {
    const RuleMaskingRule rule = card_->GetRule(unsigned(row - 1));
    grid_->SetItemText(row, kIndexColumn, std::to_string(row - 1));
    grid_->SetItemText(row, kRuleColumn, rule.name);
    grid_->SetItemText(row, kStateColumn, rule.enabled ? kEnabled : kDisabled);
    for (int col = 0; col < 3; ++col) grid_->SetItemFormat(row, col, kCellFormat);
    // The grid as a whole is editable. Locking this cell keeps typed text out of it, which matters
    // because OnOK compares it with kEnabled.
    grid_->SetItemState(row, kStateColumn, GVIS_READONLY);
  }
  grid_->AutoSizeColumns();
  grid_->AutoSizeRows();
  grid_->ExpandColumnsToFit();
}

// Takes the rule number from the index cell rather than from the row's position: row 5 shows "4"
// and yields rule 4.
unsigned CRuleMaskingDialog::IndexOfRow(int row) const {
  return unsigned(std::strtoul(grid_->GetItemText(row, kIndexColumn).c_str(), nullptr, 10));
}

void CRuleMaskingDialog::SetState(int row, bool enabled) {
  grid_->SetItemText(row, kStateColumn, enabled ? kEnabled : kDisabled);
  // OnOK looks for this mark, not for a difference, so a rule switched back to its first state is
  // still written.
  grid_->SetModified(true, row, kStateColumn);
}

void CRuleMaskingDialog::OnGridClick(AfxNotify& n) {
  n.result = 1;
  if (!grid_ || n.item < grid_->GetFixedRowCount()) return;
  if (n.subItem == kStateColumn) {
    SetState(n.item, grid_->GetItemText(n.item, kStateColumn) != kEnabled);
    grid_->RedrawRow(n.item);
  } else if (n.subItem == kRuleColumn) {
    ShowRuleDescription(n.item);
  }
}

void CRuleMaskingDialog::OnGridRightClick(AfxNotify& n) {
  n.result = 1;
  if (!grid_ || n.item < grid_->GetFixedRowCount()) return;
  // The Rule Description command carries no row, so the row is kept for it here.
  contextRow_ = n.item;
  CMenu menu;
  if (!menu.LoadMenu(ids_.menu) || !menu.GetSubMenu(0)) return;
  CPoint at = n.point;
  // The notification gives the point relative to the grid, while the menu is placed in screen
  // coordinates.
  grid_->ClientToScreen(&at);
  menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CRuleMaskingDialog::SetSelected(bool enabled) {
  if (!grid_) return;
  const CCellRange range = grid_->GetSelectedCellRange();
  if (!range.IsValid()) return;
  // The range is only the selection's bounds, so each state cell is tested by itself. Starting at
  // row 1 or later leaves the header alone.
  for (int row = std::max(range.minRow, 1); row <= range.maxRow; ++row)
    if (grid_->IsCellSelected(row, kStateColumn)) SetState(row, enabled);
  grid_->Refresh();
}

void CRuleMaskingDialog::SetAll(bool enabled) {
  if (!grid_) return;
  for (int row = 1; row < grid_->GetRowCount(); ++row) SetState(row, enabled);
  grid_->Refresh();
}

std::string CRuleMaskingDialog::DescriptionText(const std::string& description) {
  std::string text = description;
  // Only the first colon splits the text: "A:b:c" becomes "A:" and "b:c" on two lines. A colon at
  // position 0 has no name before it and changes nothing.
  const size_t colon = text.find(':');
  if (colon != std::string::npos && colon > 0) text.insert(colon + 1, "\r\n");
  return text;
}

void CRuleMaskingDialog::ShowRuleDescription(int row) {
  if (!grid_ || !card_ || row < 1 || row >= grid_->GetRowCount()) return;
  CDescriptionPopup popup(ids_.popup, DescriptionText(card_->GetRuleDescription(IndexOfRow(row))),
                          this);
  popup_ = &popup;
  popup.DoModal();
  popup_ = nullptr;
}

void CRuleMaskingDialog::OnOK() {
  if (grid_ && card_) {
    // When the count cannot be taken from its field the dialog stays open, and nothing has been
    // written to the card yet.
    if (!UpdateData(true)) return;
    for (int row = 1; row < grid_->GetRowCount(); ++row) {
      if (!grid_->GetModified(row, kStateColumn)) continue;
      card_->SetRule(IndexOfRow(row), grid_->GetItemText(row, kStateColumn) == kEnabled);
      card_->SetModified();
    }
    card_->SetMaskCount(m_count);
  }
  EndDialog(IDOK);
}

void CRuleMaskingDialog::PostNcDestroy() {
  // OnInitDialog builds a grid only when grid_ is null, so releasing it here lets the same dialog
  // object be opened again.
  grid_.reset();
  CDialog::PostNcDestroy();
}
