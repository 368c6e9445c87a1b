/*
 * Shows the properties of a node that match a set of flags in a two-column grid and writes edited
 * values back. OnInitDialog creates the grid, and FillGrid adds a row for each definition that
 * Applicable returns, with the definition's address stored as data of the property cell. ApplyGrid
 * reads that address back to find the property to assign. For a card, the check button applies the
 * document's and the grid's changes first, so the check works on the values on screen.
 */
#include "validation_gui/card_settings_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "validation/core/include/tvktestcard.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/message_dialog.h"
#include "validation_gui/tvk_engine.h"
#include "validation_gui/tvk_node.h"
#include "validation_gui/tvkgui_doc.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {

constexpr unsigned kHeaderFormat = DT_CENTER | DT_WORDBREAK;
constexpr unsigned kCellFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

}  // namespace

CCardSettingsDialog::CCardSettingsDialog(const CTvkNodeRef* node, uint32_t flagMask,
                                         uint32_t functionMask, CWnd* parent)
    : CDialog(IDD_CARD_SETTINGS, parent),
      flagMask_(flagMask),
      functionMask_(functionMask),
      node_(node) {
  BindNotify(IDC_SETTINGS_CHECK, BN_CLICKED, [this](AfxNotify&) { OnCheckSyntax(); });
}

CCardSettingsDialog::~CCardSettingsDialog() = default;

bool CCardSettingsDialog::IsCard() const {
  return node_ && node_->m_node && ObjectTypeOfKind(node_->m_node->m_kind) == T_TESTCARD;
}

bool CCardSettingsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // An existing grid is kept and only refilled. The placeholder control gives the position,
  // converted because Create takes coordinates inside the dialog.
  if (!grid_ && ObjectOf(node_)) {
    CRect rect;
    if (CWnd* placeholder = GetDlgItem(IDC_GRID_PLACEHOLDER)) {
      placeholder->GetWindowRect(&rect);
      ScreenToClient(&rect);
    }
    grid_ = std::make_unique<CGridCtrl>();
    if (grid_->Create(rect, this, IDC_GRID)) {
      grid_->SetEditable(true);
      grid_->SetRowResize(false);
      grid_->SetColumnResize(false);
      grid_->EnableSelection(false);
    } else {
      // A null grid_ is how the other methods know there is no grid: nothing is filled, and
      // ApplyGrid succeeds with nothing to write.
      grid_.reset();
    }
  }
  if (grid_) FillGrid();
  if (CWnd* check = GetDlgItem(IDC_SETTINGS_CHECK)) {
    check->ShowWindow(IsCard() ? SW_SHOW : SW_HIDE);
    check->EnableWindow(IsCard());
  }
  return true;
}

std::vector<PropDefType*> CCardSettingsDialog::Applicable() const {
  std::vector<PropDefType*> defs;
  if (!ObjectOf(node_)) return defs;
  // For a card the mask is split: its unit groups go in as any, kCardProperty as all, and the unit
  // groups outside the mask as none, so a definition that also belongs to a group not asked for is
  // left out.
  uint32_t any = flagMask_, all = flagMask_, none = 0;
  if (IsCard()) {
    any = flagMask_ & kUnitGroups;
    all = kCardProperty;
    none = ~flagMask_ & kUnitGroups;
  }
  // The search starts over past the last definition: the count ends it.
  const size_t count = node_->GetCountOfApplicable(any, all, none);
  PropDefType* def = node_->GetFirstApplicable(any, all, none, true);
  // With kExtendedOption in the mask, a definition must also share a bit with functionMask_;
  // otherwise functionMask_ plays no part.
  for (size_t i = 0; def && i < count; ++i, def = node_->GetFirstApplicable(any, all, none, false))
    if (!(flagMask_ & kExtendedOption) || (def->GetPropDefEntryProp() & functionMask_))
      defs.push_back(def);
  return defs;
}

// Reads only the node and the masks, so it can be asked before the dialog has a window.
bool CCardSettingsDialog::HasRows() const { return !Applicable().empty(); }

void CCardSettingsDialog::FillGrid() {
  const std::vector<PropDefType*> defs = Applicable();
  const int count = int(defs.size());
  // One row more for the headings, which is why row r shows the definition at index r - 1.
  if (!grid_->SetRowCount(count + 1)) return;
  grid_->SetColumnCount(2);
  grid_->SetFixedRowCount(1);
  grid_->SetFixedColumnCount(1);
  grid_->SetItemText(0, kPropertyColumn, "Property");
  grid_->SetItemText(0, kValueColumn, "Value");
  grid_->SetItemFormat(0, kPropertyColumn, kHeaderFormat);
  grid_->SetItemFormat(0, kValueColumn, kHeaderFormat);
  for (int row = 1; row <= count; ++row) {
    const PropDefType* def = defs[size_t(row - 1)];
    grid_->SetItemText(row, kPropertyColumn, def->GetCaption() ? def->GetCaption() : "");
    grid_->SetItemData(row, kPropertyColumn, reinterpret_cast<uintptr_t>(def));
    grid_->SetItemText(row, kValueColumn, node_->FindProp(def->GetKey()).ToString());
    grid_->SetItemFormat(row, kPropertyColumn, kCellFormat);
    grid_->SetItemFormat(row, kValueColumn, kCellFormat);
  }
  grid_->AutoSizeColumn(kValueColumn);
  grid_->AutoSizeColumn(kPropertyColumn);
  // Taken before the columns are expanded, while the width is still that of the texts.
  const int values = grid_->GetColumnWidth(kValueColumn);
  grid_->ExpandColumnsToFit();
  // The property column gets half as much again, but the values stay in view: it leaves them
  // the width of their texts and at least a third of the grid, where a longer value is typed.
  const int expanded = grid_->GetColumnWidth(kPropertyColumn);
  const int room = expanded + grid_->GetColumnWidth(kValueColumn);
  const int valueRoom = std::max(values, room / 3);
  // With both columns expanded to 200 and value texts 100 wide, room is 400 and valueRoom max(100,
  // 133) = 133. The property column gets min(300, 267) = 267, and the values keep 133.
  const int property = std::max(expanded, std::min(expanded * 3 / 2, room - valueRoom));
  grid_->SetColumnWidth(kPropertyColumn, property);
  grid_->SetColumnWidth(kValueColumn, std::max(values, room - property));
}

bool CCardSettingsDialog::ApplyGrid() {
  if (!grid_ || !grid_->GetModified()) return true;
  for (int row = 1; row < grid_->GetRowCount(); ++row) {
    if (!grid_->GetModified(row, kValueColumn)) continue;
    const auto* def =
        reinterpret_cast<const PropDefType*>(grid_->GetItemData(row, kPropertyColumn));
    if (!def) continue;
    try {
      node_->GetProp(def->GetKey()).Assign(BString(grid_->GetItemText(row, kValueColumn).c_str()));
    } catch (const BErr& e) {
      // A refused value stops the loop: the rows before it are already assigned, while this one
      // and those after it stay marked as modified.
      AfxMessageBox(static_cast<const char*>(e.GetErrorText()), MB_ICONSTOP);
      return false;
    }
    // Cleared only after the assignment worked, so a later call takes up just the rows still open.
    grid_->SetModified(false, row, kValueColumn);
  }
  return true;
}

void CCardSettingsDialog::OnOK() {
  ApplyGrid();
  EndDialog(IDOK);
}

void CCardSettingsDialog::OnCheckSyntax() {
  const CMainFrame* frame = GetMainFrame();
  CTvkguiDoc* doc = frame ? frame->Doc() : nullptr;
  auto* card = dynamic_cast<TVKTestCard*>(ObjectOf(node_));
  if (!doc || !ObjectOf(node_)) return;
  // The operands run from left to right: a failure to apply the document's changes or the grid's
  // ends the method before the card is checked.
  if (!doc->ApplyChanges(false) || !ApplyGrid() || !card) return;
  BString findings;
  bool passed = false;
  // The guard's result tells whether the check ran through, passed what it found; a check that ran
  // but failed still shows its findings.
  if (!TvkGuard("", [&] { passed = card->CheckZQT(flagMask_, &findings); })) return;
  CMessageDialog::ShowMessage(static_cast<const char*>(findings),
                              passed ? "Check OK" : "Check Failed");
}

void CCardSettingsDialog::PostNcDestroy() {
  // The window is gone by now; dropping the grid lets OnInitDialog create a new one if the dialog
  // is opened again.
  grid_.reset();
  CDialog::PostNcDestroy();
}
