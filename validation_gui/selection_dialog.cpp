/*
 * Lets the user move objects between an available and a selected list, within optional bounds. The
 * lists only mirror selection_, which the setup's root supplies for the owner: OnAdd and OnRemove
 * change selection_, then Refill rebuilds both lists and resets the buttons. Apply checks the
 * minimum, commits with ApplyChanges and has the tree redraw its branch. OK applies and closes;
 * Cancel closes without applying.
 */
#include "validation_gui/selection_dialog.h"

#include <vector>

#include "validation/core/include/tvkclass.h"
#include "validation/core/include/tvkselect.h"
#include "validation_gui/left_view.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/tvk_engine.h"
#include "validation_gui/tvkgui_doc.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {

constexpr unsigned kBoundControls[] = {IDC_SELECT_BOUNDS, IDC_SELECT_MIN_LABEL, IDC_SELECT_MIN,
                                       IDC_SELECT_MAX_LABEL, IDC_SELECT_MAX};

// Null without a tree, document, setup or owner, and after a BErr, which is shown to the user
// here. The dialog then opens with no objects, and adding and removing do nothing.
TVKSelect* SelectionOf(TVKBase* owner) {
  const CMainFrame* frame = GetMainFrame();
  CLeftView* tree = frame ? frame->GetLeftView() : nullptr;
  auto* doc = tree ? dynamic_cast<CTvkguiDoc*>(tree->GetDocument()) : nullptr;
  TVKClass* root = doc ? doc->Engine().Root() : nullptr;
  if (!root || !owner) return nullptr;
  try {
    return root->GetSelectionObject(owner);
  } catch (const BErr& e) {
    ShowTvkError("", e);
    return nullptr;
  }
}

// The objects of the list's selected rows, in list order.
std::vector<TVKBase*> SelectedObjects(const CTvkListCtrl& list) {
  std::vector<TVKBase*> objects;
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0;
       row = list.GetNextItem(row, LVNI_SELECTED))
    objects.push_back(list.RowObject(row));
  return objects;
}

}  // namespace

// A bound of 0 in the request means that there is no such bound.
CSelectionDialog::CSelectionDialog(const SelectionRequest& request, CWnd* parent)
    : CDialog(IDD_SELECTION, parent),
      maximum_(request.maximum ? request.maximum : kNoMaximum),
      minimum_(request.minimum),
      hasMaximum_(request.maximum != 0),
      hasMinimum_(request.minimum != 0),
      selection_(SelectionOf(request.owner)),
      selectedColumns_(request.selectedColumns),
      availableColumns_(request.availableColumns) {
  BindNotify(IDC_SELECT_ADD, BN_CLICKED, &CSelectionDialog::OnAdd);
  BindNotify(IDC_SELECT_REMOVE, BN_CLICKED, &CSelectionDialog::OnRemove);
  BindNotify(IDC_SELECT_AVAILABLE, NM_DBLCLK, &CSelectionDialog::OnAdd);
  BindNotify(IDC_SELECT_SELECTED, NM_DBLCLK, &CSelectionDialog::OnRemove);
  BindNotify(IDC_SELECT_AVAILABLE, LVN_ITEMCHANGED, &CSelectionDialog::OnAvailableChanged);
  BindNotify(IDC_SELECT_SELECTED, LVN_ITEMCHANGED, &CSelectionDialog::OnSelectedChanged);
  BindNotify(IDC_SELECT_APPLY, BN_CLICKED, [this](AfxNotify&) { Apply(); });
}

CSelectionDialog::~CSelectionDialog() = default;

bool CSelectionDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const auto& [id, icon] : {std::pair{IDC_SELECT_ADD, IDI_SELECT_ADD},
                                 std::pair{IDC_SELECT_REMOVE, IDI_SELECT_REMOVE}}) {
    auto* button = dynamic_cast<CButton*>(GetDlgItem(id));
    if (HICON picture = AfxGetApp() ? AfxGetApp()->LoadIcon(icon) : nullptr; button && picture)
      button->SetIcon(picture);
  }
  m_selected.SubclassAndSetup(IDC_SELECT_SELECTED, this, selectedColumns_, &TreeImageSource());
  m_available.SubclassAndSetup(IDC_SELECT_AVAILABLE, this, availableColumns_, &TreeImageSource());
  Refill();
  // The limits are displayed only when both exist; a single one is still enforced by
  // MaximumReached or MinimumMet.
  if (hasMinimum_ && hasMaximum_) {
    for (unsigned id : kBoundControls) GetDlgItem(id)->ShowWindow(SW_SHOW);
    SetDlgItemText(IDC_SELECT_MIN, std::to_string(minimum_));
    SetDlgItemText(IDC_SELECT_MAX, std::to_string(maximum_));
  }
  return true;
}

void CSelectionDialog::Refill() {
  m_selected.FillFromList(selection_ ? selection_->GetChildList() : nullptr);
  m_available.FillFromList(selection_ ? selection_->GetAvailableList() : nullptr);
  // Add and Remove stay off after a refill until a change notification reports a selected row.
  GetDlgItem(IDC_SELECT_ADD)->EnableWindow(false);
  GetDlgItem(IDC_SELECT_REMOVE)->EnableWindow(false);
  GetDlgItem(IDC_SELECT_APPLY)->EnableWindow(m_selected.IsListChanged());
}

bool CSelectionDialog::MaximumReached(int more) const {
  if (!hasMaximum_) return false;
  const unsigned rows = unsigned(m_selected.GetItemCount());
  // With a maximum of 5 and 3 rows, 2 more fit (5 < 5 is false) but 3 don't (5 < 6). The first
  // test serves calls with more = 0, which ask whether the list is already full.
  return rows >= maximum_ || maximum_ < rows + unsigned(more);
}

bool CSelectionDialog::MinimumMet() const {
  return !hasMinimum_ || unsigned(m_selected.GetItemCount()) >= minimum_;
}

void CSelectionDialog::OnAdd() {
  if (!selection_) return;
  // The objects are collected before any is moved, so changing the selection can't disturb the
  // walk over the rows.
  const std::vector<TVKBase*> objects = SelectedObjects(m_available);
  // All or nothing: if the marked objects don't all fit, none is added.
  if (MaximumReached(int(objects.size()))) {
    AfxMessageBox(IDS_SELECTION_FULL);
    return;
  }
  for (TVKBase* object : objects) selection_->SelectObject(object);
  Refill();
}

void CSelectionDialog::OnRemove() {
  if (!selection_) return;
  for (TVKBase* object : SelectedObjects(m_selected)) selection_->UnselectObject(object);
  Refill();
}

void CSelectionDialog::OnAvailableChanged(AfxNotify& n) {
  // A notification with only other state bits, such as the focus, matches neither branch and
  // leaves the button as it is.
  if (n.newState & LVIS_SELECTED)
    GetDlgItem(IDC_SELECT_ADD)->EnableWindow(!MaximumReached(0));
  else if (n.newState == 0)
    GetDlgItem(IDC_SELECT_ADD)->EnableWindow(false);
}

void CSelectionDialog::OnSelectedChanged(AfxNotify& n) {
  if (n.newState & LVIS_SELECTED)
    GetDlgItem(IDC_SELECT_REMOVE)->EnableWindow(true);
  else if (n.newState == 0)
    GetDlgItem(IDC_SELECT_REMOVE)->EnableWindow(false);
}

bool CSelectionDialog::Apply() {
  // The minimum is checked only here, so the list may fall below it while the user rearranges
  // objects.
  if (!MinimumMet()) {
    AfxMessageBox(IDS_TOO_FEW_SELECTED);
    return false;
  }
  if (!selection_) return true;
  // Must come before the tree is rebuilt, so that the branch is drawn from the applied state.
  selection_->ApplyChanges();
  CMainFrame* frame = GetMainFrame();
  if (!frame) return true;
  frame->SetDocumentModified();
  if (CLeftView* tree = frame->GetLeftView()) tree->RebuildSelectedBranch();
  return true;
}

void CSelectionDialog::OnOK() {
  // Too few objects keep the dialog open for correction.
  if (!Apply()) return;
  selection_.reset();
  EndDialog(IDOK);
}

void CSelectionDialog::OnCancel() {
  // Drops the adds and removes not yet applied; nothing here takes back what the Apply button has
  // already committed.
  selection_.reset();
  EndDialog(IDCANCEL);
}
