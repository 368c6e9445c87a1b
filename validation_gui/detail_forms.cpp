/*
 * Holds what the detail forms share while they show one node of the tree. OnUpdate turns the
 * document's hints into the node pointer that the other methods read through NodeObject. A derived
 * form compares its controls in IsUnchanged and ends with Compared; AskApply builds on that
 * answer, and a form that gets kApplied writes its edits and ends with Written.
 */
#include "validation_gui/detail_forms.h"

#include <sstream>
#include <string>
#include <utility>

#include "validation/core/include/tvkpool.h"
#include "validation_gui/left_view.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/tvk_edit_box.h"
#include "validation_gui/tvk_list_ctrl.h"
#include "validation_gui/tvkgui_doc.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {
constexpr unsigned kRunTimerMs = 1000;
}  // namespace

CGenFormView::CGenFormView() : CFormView(IDD_DETAIL_FORM) {}

CLeftView* CGenFormView::Tree() {
  const CMainFrame* frame = GetMainFrame();
  return frame ? frame->GetLeftView() : nullptr;
}

void CGenFormView::RunTreeCommand(unsigned id) {
  if (CLeftView* tree = Tree()) tree->OnCmdMsg(id, AfxCmd::Execute, nullptr);
}

void CGenFormView::SetModified(bool modified) {
  modified_ = modified;
  if (!modified) return;
  if (CMainFrame* frame = GetMainFrame()) frame->SetDocumentModified();
}

int CGenFormView::IsUnchanged() { return modified_ ? kChanged : kUnchanged; }

int CGenFormView::IsUnchangedQuietly() {
  // The former value is put back rather than false, so a call nested in another quiet one leaves
  // the outer one quiet.
  const bool was = std::exchange(quiet_, true);
  const int answer = IsUnchanged();
  quiet_ = was;
  return answer;
}

int CGenFormView::AskApply(bool silent) {
  if (!NodeObject()) return kNotApplied;
  const int unchanged = IsUnchanged();
  // Works because the numbers agree: kUnchanged and kNotApplied are both 1, kInvalid and
  // kCancelled both 2. Changing one set means changing the other.
  if (unchanged != kChanged) return unchanged;
  const CMainFrame* frame = GetMainFrame();
  // Here kApplied is only permission: nothing has been written yet, and the modified flag stays
  // set until Written.
  if (silent || (frame && frame->Autosave())) return kApplied;
  switch (AfxMessageBox(IDS_APPLY_CHANGES, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return kApplied;
    case IDNO:
      return kNotApplied;
    default:
      return kCancelled;
  }
}

void CGenFormView::StartTimer(unsigned kind) {
  if (kind == kRunTimer) SetTimer(kRunTimer, kRunTimerMs);
}

int CGenFormView::Compared(bool changed) {
  if (!changed) return kUnchanged;
  SetModified(true);
  return kChanged;
}

int CGenFormView::Written() {
  SetModified(false);
  return kApplied;
}

void CGenFormView::Warn(const std::string& text, unsigned type) {
  if (!quiet_) AfxMessageBox(text, type);
}

void CGenFormView::BeginExchange(CDataExchange* dx) {
  // Reading the controls back must keep the flag, as the edits are not yet in the object then.
  if (!dx->m_bSaveAndValidate) modified_ = false;
}

bool CGenFormView::ShowsNode(intptr_t hint) const {
  return NodeObject() && (hint == HINT_FOLDERS_CHANGED || hint == HINT_SHOW_NODE);
}

void CGenFormView::OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) {
  // A hint object of another class, or none, gives null here, so HINT_SHOW_NODE without a node
  // empties the form.
  auto* node = dynamic_cast<CTvkNode*>(hintObject);
  switch (hint) {
    case HINT_SHOW_NODE:
      node_.m_node = node;
      break;
    case HINT_NEW_DOCUMENT:
      node_.m_node = nullptr;
      break;
    case HINT_DELETE_NODE:
      // The tree sends this hint just before it deletes the node, so the pointer has to go now.
      if (NodeObject() && node == node_.m_node) node_.m_node = nullptr;
      break;
    case HINT_NODE_RENAMED:
      if (NodeObject() && node == node_.m_node) RefreshName();
      break;
    case HINT_RUN_STARTED:
      StartTimer(kRunTimer);
      break;
    case HINT_RESERVED:
      OnReservedHint();
      return;
    default:
      break;
  }
  CFormView::OnUpdate(sender, hint, hintObject);
}

int CGenFormView::OnCreate(CREATESTRUCT* cs) {
  if (CFormView::OnCreate(cs) == -1) return -1;
  layout_.SetMinimum(cs->cx, cs->cy);
  return 0;
}

void CGenFormView::OnSize(unsigned type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  if (layout_.OnSize(*this, type, cx, cy, true)) AfterLayout();
}

void CGenFormView::OnGetMinMaxInfo(MINMAXINFO* info) {
  if (!layout_.GetMinMaxInfo(info)) CFormView::OnGetMinMaxInfo(info);
}

bool CGenFormView::OnHelpInfo(HELPINFO* info) {
  if (info->iContextType != HELPINFO_WINDOW) return CFormView::OnHelpInfo(info);
  // A control's own context id comes first; without one the help falls back to the topic of the
  // whole form.
  WinHelp(info->dwContextId ? info->dwContextId : HID_BASE_RESOURCE + GetTemplateId(),
          HELP_CONTEXTPOPUP);
  return true;
}

unsigned CGenFormView::OnHelpHitTest(CPoint) {
  return GetTemplateId() ? HID_BASE_RESOURCE + GetTemplateId() : 0;
}

void CGenFormView::ValidateNameField(CTvkEditBox& edit) {
  if (!NodeObject() || !edit.IsChanged()) return;
  const std::string text = edit.GetText();
  if (text == node_.GetName()) return;
  CLeftView* tree = Tree();
  // The form's own node cannot count as a duplicate, because an unchanged name has already
  // returned above.
  const bool taken = tree && tree->FindItemByName(text, node_.m_node->m_kind, TVI_ROOT);
  if (!text.empty() && !taken) {
    edit.SetModify(false);
    node_.Rename(text);
    // The object may stand under several items, hence labels are refreshed from the root.
    if (tree) tree->RefreshLabels(TVI_ROOT);
    return;
  }
  AfxMessageBox(text.empty() ? IDS_EMPTY_NAME : IDS_DUPLICATE_NAME, MB_ICONEXCLAMATION);
  edit.RestoreText();
  edit.SetFocus();
}

void CGenFormView::FillFromNode(CTvkListCtrl& list, const CTvkNode* node, ETVKObjectType filter) {
  CLeftView* tree = Tree();
  if (!tree || !node) return;
  list.FillFromTree(tree->GetTreeCtrl(), tree->FindItemOfNode(node), filter);
  // An empty pool says so in its list, in the words of its static report.
  std::string empty;
  // For a node that is no pool, or a list with rows, the text stays empty and replaces what an
  // earlier node left there.
  if (auto* pool = dynamic_cast<TVKPool*>(node->m_object); pool && list.GetItemCount() == 0) {
    std::ostringstream report;
    pool->StaticReport(report);
    empty = report.str();
    while (!empty.empty() && (empty.back() == '\n' || empty.back() == '\r')) empty.pop_back();
  }
  list.SetEmptyText(empty);
}
