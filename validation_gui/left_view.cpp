/*
 * Shows the engine's objects as a tree and runs the commands on them. Items carry a heap-allocated
 * CTvkNode in their item data; OnDeleteItem frees it with the item, and OnDestroy frees those
 * still left. Rebuild fills the tree from the engine's root, while edits insert or remove single
 * items and then refresh the branches where the same object may stand again. A new selection
 * passes through OnSelChanged, where the main frame may refuse it. During a run EditableKind
 * answers TK_INVALID, which greys the commands that depend on it.
 */
#include "validation_gui/left_view.h"

#include <functional>

#include "validation/core/include/tvkclass.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvkpool.h"
#include "validation/core/include/tvktestbase.h"
#include "validation/core/include/tvktestcard.h"
#include "validation_gui/detail_forms.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/report_window.h"
#include "validation_gui/selection_dialog.h"
#include "validation_gui/tvkgui_doc.h"
#include "validation_gui/tvkgui_ids.h"

using namespace tvkgui;

namespace {

// The background colour of the tree's bitmaps, masked out when they are loaded.
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr char kNoObject[] = "Unknown";
constexpr char kPingAnswered[] = " answers.";
constexpr char kPrintFailed[] = "Cannot print ";
constexpr uint32_t kTreeStyles = TVS_HASBUTTONS | TVS_EDITLABELS;

// What a kind's popup menu loses and which of its items the kind's rule enables.
struct PopupRule {
  unsigned menu;  // 0: no menu
  unsigned removed[2];
  unsigned ruled;  // 0: none
};

// clang-format off
const PopupRule kPopups[] = {
    /* set        */ {IDR_MENU_SET,      {0, 0},                                  0},
    /* scenario   */ {IDR_MENU_SCENARIO, {ID_INSERT_TEST, 0},                     ID_REMOVE_SCENARIO},
    /* test pool  */ {IDR_MENU_SCENARIO, {ID_SELECT_TESTS, ID_REMOVE_SCENARIO},  0},
    /* card pool  */ {IDR_MENU_TEST,     {ID_SELECT_CARDS, ID_REMOVE_TEST},      ID_INSERT_CARD},
    /* pool test  */ {IDR_MENU_TEST,     {ID_INSERT_CARD, 0},                     ID_REMOVE_TEST},
    /* test       */ {IDR_MENU_TEST,     {ID_INSERT_CARD, ID_REMOVE_TEST},       0},
    /* pool card  */ {IDR_MENU_CARD,     {0, 0},                                  ID_REMOVE_CARD},
    /* card       */ {IDR_MENU_CARD,     {ID_REMOVE_CARD, 0},                     0},
    /* invalid    */ {0,                 {0, 0},                                  0},
};
// clang-format on

// The word of the removal messages and the number of items that must stay on the level.
struct RemovalRule {
  const char* word;
  int minimum;
};

// The minimum is the count at which removal is refused: a set with one scenario and two pools has
// 3 children and keeps them, with 4 one scenario may go. Kinds without a word, the set and the
// pools, cannot be removed at all.
RemovalRule RemovalOf(int kind) {
  switch (kind) {
    case TK_SCENARIO:
      return {"scenario", 3};  // the set holds its scenarios and the two pools
    case TK_POOL_TEST:
    case TK_TEST:
      return {"test", 1};
    case TK_POOL_CARD:
    case TK_CARD:
      return {"testcard", 0};
    default:
      return {nullptr, 0};
  }
}

// The nearest item from item up whose kind is a branch under the set.
bool IsBranchKind(int kind) {
  return kind == TK_SCENARIO || kind == TK_TEST_POOL || kind == TK_CARD_POOL;
}

}  // namespace

CLeftView::CLeftView() {
  BindReflect(TVN_SELCHANGED, [this](AfxNotify& n) {
    OnSelChanged(n);
    return true;
  });
  BindReflect(TVN_BEGINLABELEDIT, [this](AfxNotify& n) {
    OnBeginLabelEdit(n);
    return true;
  });
  BindReflect(TVN_ENDLABELEDIT, [this](AfxNotify& n) {
    OnEndLabelEdit(n);
    return true;
  });
  BindReflect(TVN_DELETEITEM, [this](AfxNotify& n) {
    OnDeleteItem(n);
    return true;
  });

  BindCommand(ID_INSERT_SCENARIO, [this] { OnInsert(T_SCENARIO); });
  BindCommand(ID_INSERT_TEST, [this] { OnInsert(T_TEST); });
  BindCommand(ID_INSERT_CARD, [this] { OnInsert(T_TESTCARD); });
  BindUpdate(ID_INSERT_SCENARIO, [this](CCmdUI* ui) { ui->Enable(EditableKind() == TK_SET); });
  BindUpdate(ID_INSERT_TEST, [this](CCmdUI* ui) { ui->Enable(EditableKind() == TK_TEST_POOL); });
  BindUpdate(ID_INSERT_CARD, [this](CCmdUI* ui) {
    ui->Enable(EditableKind() == TK_CARD_POOL && Doc()->Engine().IsOfflineMode());
  });
  for (unsigned id : {ID_REMOVE_SCENARIO, ID_REMOVE_TEST, ID_REMOVE_CARD})
    BindCommand(id, [this] { OnRemove(); });
  // More than 3 siblings means at least two scenarios beside the two pools, the same limit as in
  // RemovalOf; the two must change together.
  BindUpdate(ID_REMOVE_SCENARIO, [this](CCmdUI* ui) {
    ui->Enable(EditableKind() == TK_SCENARIO && SiblingCount(Selected()) > 3);
  });
  BindUpdate(ID_REMOVE_TEST, [this](CCmdUI* ui) {
    ui->Enable(EditableKind() == TK_POOL_TEST && SiblingCount(Selected()) > 1);
  });
  BindUpdate(ID_REMOVE_CARD, [this](CCmdUI* ui) {
    ui->Enable(EditableKind() == TK_POOL_CARD && Doc()->Engine().IsOfflineMode() &&
               SiblingCount(Selected()) > 1);
  });
  BindCommand(ID_PING_CARD, [this] { OnPing(); });
  BindCommand(ID_VIEW_CARDLOG, [] { CReportWindow::ShowReport(CReportWindow::kCardLog); });
  // Asks for the selected and not the editable kind, so the card log stays available during a run.
  BindUpdate(ID_VIEW_CARDLOG,
             [this](CCmdUI* ui) { ui->Enable(ObjectTypeOfKind(SelectedKind()) == T_TESTCARD); });
  BindCommand(ID_SELECT_TESTS, [this] { OnSelect(ID_SELECT_TESTS); });
  BindCommand(ID_SELECT_CARDS, [this] { OnSelect(ID_SELECT_CARDS); });
  BindUpdate(ID_SELECT_TESTS, [this](CCmdUI* ui) { ui->Enable(EditableKind() == TK_SCENARIO); });
  BindUpdate(ID_SELECT_CARDS, [this](CCmdUI* ui) {
    ui->Enable(EditableKind() == TK_POOL_TEST || EditableKind() == TK_TEST);
  });
  // The toolbar's and the keys' Print print the settings file as the menu's does.
  for (unsigned id : {ID_PRINT_FILE, ID_FILE_PRINT}) BindCommand(id, [this] { OnPrintFile(); });
  BindUpdate(ID_FILE_PRINT_PREVIEW,
             [this](CCmdUI* ui) { ui->Enable(Doc() && !Doc()->GetPathName().empty()); });
}

CTvkguiDoc* CLeftView::Doc() const { return dynamic_cast<CTvkguiDoc*>(GetDocument()); }

int CLeftView::SelectedKind() const {
  const CTvkNode* node = NodeOf(nullptr);
  return node ? ValidKind(node->m_kind) : TK_INVALID;
}

// The kind whose commands apply now: none while a run uses the objects.
int CLeftView::EditableKind() const {
  return Doc() && Doc()->IsRunning() ? TK_INVALID : SelectedKind();
}

// A null item stands for the selected one. The answer is null without a selection, and also for an
// item whose data has not been set yet.
CTvkNode* CLeftView::NodeOf(HTREEITEM item) const {
  if (!item) item = Selected();
  return item ? reinterpret_cast<CTvkNode*>(GetTreeCtrl().GetItemData(item)) : nullptr;
}

// ---- images

CImageList* CLeftView::GetImageList() {
  static CImageList images;  // offered to the forms' lists as well
  // Loaded on the first call only; if that fails the list stays empty and the next call tries
  // again.
  if (images.GetImageCount() == 0 && images.Create(IDB_TREE_IMAGES, 16, 1, kTransparent)) {
    CBitmap overlays;
    if (overlays.LoadBitmap(IDB_STATE_OVERLAYS)) {
      const int first = images.Add(&overlays, kTransparent);
      // Overlay numbers start at 1: the four added pictures become overlays 1 to 4, the numbers
      // StateOverlay returns. A failed Add gives a negative index and skips the loop.
      for (int i = 0; first >= 0 && i < 4; ++i) images.SetOverlayImage(first + i, i + 1);
    }
  }
  return &images;
}

// The parent matters because the same test is a different kind in the pool and in a scenario.
int CLeftView::ObjectImage(const TVKBase* object, const CTvkNode* parent) {
  if (!object) return 0;
  return ImageOfKind(KindOfObject(object, parent ? parent->m_object : nullptr));
}

// Returns the overlay's number, with 0 for none. A null object counts as uninitialized and so gets
// 0.
int CLeftView::StateOverlay(const TVKBase* object) {
  switch (object ? object->Status() : TVKBase::st_UNINIT) {
    case TVKBase::st_STARTED:
      return 4;
    case TVKBase::st_RUNNING:
      return 1;
    case TVKBase::st_ERROR:
      return 2;
    case TVKBase::st_EXCLUDED:
      return 3;
    default:
      return 0;
  }
}

// ---- building the tree

void CLeftView::OnUpdate(CView* sender, intptr_t hint, CObject* hintObject) {
  // Hints from this view or about a single node leave the tree as it is; rebuilding on them would
  // drop the selection that caused them.
  if (sender == this || hintObject) return;
  if (hint == 0 || hint == HINT_SETUP_CHANGED || hint == HINT_FOLDERS_CHANGED) Rebuild();
}

void CLeftView::Rebuild() {
  CTreeCtrl& tree = GetTreeCtrl();
  // Filling a tree that could not be emptied would show the objects twice.
  if (tree.GetCount() > 0 && !tree.DeleteAllItems()) return;
  tree.SetImageList(GetImageList(), TVSIL_NORMAL);
  tree.ModifyStyle(0, kTreeStyles);
  TVKClass* root = Doc() ? Doc()->Engine().Root() : nullptr;
  if (!root) return;
  // The set comes with its own children, and the two pools follow them as its last children.
  // RemovalOf counts on both pools being there.
  const HTREEITEM set = InsertSubtree(TVI_ROOT, root, false, TVI_LAST);
  InsertSubtree(set, const_cast<TVKPool*>(root->GetTestPool()), false, TVI_LAST);
  InsertSubtree(set, const_cast<TVKPool*>(root->GetCardPool()), false, TVI_LAST);
  PostSelect(set, true);
}

HTREEITEM CLeftView::InsertNode(HTREEITEM parent, TVKBase* object, HTREEITEM after) {
  CTreeCtrl& tree = GetTreeCtrl();
  const CTvkNode* parentNode = parent == TVI_ROOT ? nullptr : NodeOf(parent);
  const int kind = KindOfObject(object, parentNode ? parentNode->m_object : nullptr);
  CTvkNode* node = new CTvkNode(kind, object, nullptr);
  const HTREEITEM item = tree.InsertItem(object ? node->GetName() : kNoObject, ImageOfKind(kind),
                                         SelectedImageOfKind(kind), parent, after);
  // Without an item no deletion notice will ever come for the node, so it is freed here.
  if (!item) {
    delete node;
    return nullptr;
  }
  tree.SetItemState(item, INDEXTOOVERLAYMASK(StateOverlay(object)), TVIS_OVERLAYMASK);
  // The data is set only after the insertion, so a notification sent during InsertItem finds no
  // node; OnSelChanged allows for that.
  tree.SetItemData(item, reinterpret_cast<uintptr_t>(node));
  return item;
}

// Inserts the object and, recursively, its children. A null parent means the selected item, or the
// root without a selection. With skipSelf the parent stands for the object already and only the
// children are added, which is how a branch is refilled in place.
HTREEITEM CLeftView::InsertSubtree(HTREEITEM parent, TVKBase* object, bool skipSelf,
                                   HTREEITEM after) {
  if (!parent) parent = Selected();
  if (!parent) parent = TVI_ROOT;
  HTREEITEM item = parent;
  if (!skipSelf) item = InsertNode(parent, object, after);
  if (!item || !object) return item;
  if (const TVKList* children = object->GetChildList())
    for (int i = 0; i < children->Count(); ++i)
      if (TVKBase* child = (*children)[i]) InsertSubtree(item, child, false, TVI_LAST);
  return item;
}

// Takes the first child anew each time, as a deleted item can no longer lead to its sibling. Each
// deletion frees its node through OnDeleteItem.
void CLeftView::DeleteChildren(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  while (const HTREEITEM child = tree.GetChildItem(item)) tree.DeleteItem(child);
}

void CLeftView::RebuildSelectedBranch() {
  const HTREEITEM item = Selected();
  const CTvkNode* node = NodeOf(item);
  if (!node) return;
  // Only the children go; the item and its node stay valid, so the object can still be read from
  // the node for the refill.
  DeleteChildren(item);
  InsertSubtree(item, node->m_object, true, TVI_LAST);
  GetTreeCtrl().Expand(item, TVE_EXPAND);
  RebuildBranches(item);
}

void CLeftView::OnSelect(unsigned id) {
  CTvkNode* node = NodeOf(nullptr);
  // Edits pending in the form are settled first; if that is refused, for instance by Cancel, the
  // dialog does not open.
  if (!node || !node->m_object || !Doc() || !Doc()->ApplyChanges(false)) return;
  SelectionRequest request;
  request.owner = node->m_object;
  if (id == ID_SELECT_TESTS) {
    request.selectedColumns = request.availableColumns = TestColumns;
  } else {
    request.selectedColumns = request.availableColumns = CardColumns;
    auto* test = dynamic_cast<TVKTestBase*>(node->m_object);
    // Only a test with a function sets limits for the number of cards; otherwise the request keeps
    // its default limits.
    if (const STestFct* function = test ? test->GetTestFct() : nullptr) {
      request.minimum = unsigned(function->minCards);
      request.maximum = unsigned(function->maxCards);
    }
  }
  CSelectionDialog dialog(request, this);
  dialog.DoModal();
}

// Refills the branches under the set except the one that holds the item, because a test or card
// can stand in several of them. The spared branch keeps its items, so the caller's handle and the
// selection in it remain valid.
void CLeftView::RebuildBranches(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  if (!item) item = Selected();
  HTREEITEM keep = item;
  // Climbs from the item to its branch: a card in a pool test leads through the test to the test
  // pool. From the set itself the climb ends at null, and then no branch is spared.
  while (keep && !(NodeOf(keep) && IsBranchKind(NodeOf(keep)->m_kind)))
    keep = tree.GetParentItem(keep);
  const HTREEITEM set = tree.GetRootItem();
  for (HTREEITEM branch = set ? tree.GetChildItem(set) : nullptr; branch;
       branch = tree.GetNextSiblingItem(branch)) {
    if (branch == keep) continue;
    // Read before the children go, since a branch without children cannot stay expanded.
    const bool expanded = tree.GetItemState(branch, TVIS_EXPANDED) & TVIS_EXPANDED;
    DeleteChildren(branch);
    const CTvkNode* node = NodeOf(branch);
    InsertSubtree(branch, node ? node->m_object : nullptr, true, TVI_LAST);
    if (expanded) tree.Expand(branch, TVE_EXPAND);
  }
  if (Doc()) Doc()->UpdateAllViews(this, HINT_SHOW_NODE, NodeOf(nullptr));
}

void CLeftView::ShowItem(HTREEITEM item, bool expand) {
  if (!item) item = Selected();
  CTvkNode* node = NodeOf(item);
  if (!node || !Doc()) return;
  // The null sender makes this view rebuild too, which frees the item and its node; neither may be
  // used after this call.
  if (node->m_kind == TK_SET) {
    Doc()->UpdateAllViews(nullptr, HINT_SETUP_CHANGED);
    return;
  }
  PostSelect(item, expand);
  Doc()->UpdateAllViews(this, HINT_SHOW_NODE, node);
}

void CLeftView::PostSelect(HTREEITEM item, bool expand) {
  // The item may be gone by the time the event loop comes to it.
  PostCallback([this, item, expand] {
    // The handle is only compared with those of the tree until it is found there, since a handle
    // of a deleted item must not be passed to the control.
    if (!Contains(item)) return;
    GetTreeCtrl().SelectItem(item);
    if (expand) GetTreeCtrl().Expand(item, TVE_EXPAND);
  });
}

bool CLeftView::Contains(HTREEITEM item) const {
  const CTreeCtrl& tree = GetTreeCtrl();
  std::function<bool(HTREEITEM)> within = [&](HTREEITEM level) {
    for (HTREEITEM i = level; i; i = tree.GetNextSiblingItem(i))
      if (i == item || within(tree.GetChildItem(i))) return true;
    return false;
  };
  return item && within(tree.GetRootItem());
}

// Searches depth first, each item before its children, and returns the first match. Null or
// TVI_ROOT searches the whole tree, another start only that item and what lies below it. The kind
// has to match as well, so a card may bear the name of a test.
HTREEITEM CLeftView::FindItemByName(const std::string& text, int kind, HTREEITEM start) const {
  const CTreeCtrl& tree = GetTreeCtrl();
  std::function<HTREEITEM(HTREEITEM)> search = [&](HTREEITEM item) -> HTREEITEM {
    const CTvkNode* node = NodeOf(item);
    if (node && node->m_kind == kind && node->GetName() == text) return item;
    for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
      if (const HTREEITEM found = search(c)) return found;
    return nullptr;
  };
  if (start && start != TVI_ROOT) return search(start);
  for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top))
    if (const HTREEITEM found = search(top)) return found;
  return nullptr;
}

// Compares node pointers and not objects: an object standing in three places has three nodes, and
// this finds the item of the one given.
HTREEITEM CLeftView::FindItemOfNode(const CTvkNode* node) const {
  const CTreeCtrl& tree = GetTreeCtrl();
  std::function<HTREEITEM(HTREEITEM)> search = [&](HTREEITEM level) -> HTREEITEM {
    for (HTREEITEM i = level; i; i = tree.GetNextSiblingItem(i)) {
      if (NodeOf(i) == node) return i;
      if (const HTREEITEM found = search(tree.GetChildItem(i))) return found;
    }
    return nullptr;
  };
  return node ? search(tree.GetRootItem()) : nullptr;
}

CTvkNode* CLeftView::FindNodeByName(const std::string& text, int kind) const {
  const HTREEITEM item = FindItemByName(text, kind, TVI_ROOT);
  return item ? NodeOf(item) : nullptr;
}

void CLeftView::RefreshLabels(HTREEITEM start) {
  CTreeCtrl& tree = GetTreeCtrl();
  std::function<void(HTREEITEM)> refresh = [&](HTREEITEM item) {
    if (const CTvkNode* node = NodeOf(item)) tree.SetItemText(item, node->GetName());
    for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c)) refresh(c);
  };
  if (start && start != TVI_ROOT) {
    refresh(start);
    return;
  }
  for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top)) refresh(top);
}

// The mask limits the change to the overlay, so selection and expansion stay as they are.
void CLeftView::RefreshStates() {
  CTreeCtrl& tree = GetTreeCtrl();
  std::function<void(HTREEITEM)> refresh = [&](HTREEITEM level) {
    for (HTREEITEM i = level; i; i = tree.GetNextSiblingItem(i)) {
      const CTvkNode* node = NodeOf(i);
      tree.SetItemState(i, INDEXTOOVERLAYMASK(StateOverlay(node ? node->m_object : nullptr)),
                        TVIS_OVERLAYMASK);
      refresh(tree.GetChildItem(i));
    }
  };
  refresh(tree.GetRootItem());
}

// Counts the item itself too: an only child gives 1, and null gives 0.
int CLeftView::SiblingCount(HTREEITEM item) const {
  if (!item) return 0;
  const CTreeCtrl& tree = GetTreeCtrl();
  const HTREEITEM parent = tree.GetParentItem(item);
  int n = 0;
  for (HTREEITEM i = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); i;
       i = tree.GetNextSiblingItem(i))
    ++n;
  return n;
}

bool CLeftView::SelectItem(HTREEITEM item) {
  CTreeCtrl& tree = GetTreeCtrl();
  if (tree.GetCount() == 0) return true;
  if (!item) item = tree.GetRootItem();
  tree.SelectItem(item);
  // Compares because OnSelChanged may have put the old selection back; false tells the caller that
  // the move was refused.
  return tree.GetSelectedItem() == item;
}

// ---- notifications

void CLeftView::OnSelChanged(AfxNotify& n) {
  // Putting the old selection back below sends this notification again; the flag stops that second
  // round from asking the user once more.
  if (inSelChange_ || !n.itemNew || !NodeOf(n.itemNew)) return;
  inSelChange_ = true;
  CMainFrame* frame = GetMainFrame();
  if (Doc() && Doc()->IsRunning()) {
    AfxMessageBox(IDS_NO_SELECTION_CHANGE);
    GetTreeCtrl().SelectItem(n.itemOld);
  } else if (frame && !frame->ShowNode(NodeOf(n.itemNew))) {
    GetTreeCtrl().SelectItem(n.itemOld);
  }
  inSelChange_ = false;
}

void CLeftView::OnBeginLabelEdit(AfxNotify& n) {
  const CTvkNode* node = NodeOf(n.itemNew);
  const int kind = node ? node->m_kind : TK_INVALID;
  const bool running = Doc() && Doc()->IsRunning();  // the run reads the names
  // A nonzero result keeps the label from being edited; the set and the pools have fixed names.
  n.result = running || kind == TK_SET || kind == TK_TEST_POOL || kind == TK_CARD_POOL;
}

void CLeftView::OnEndLabelEdit(AfxNotify& n) {
  // Zero rejects the new label, so each early return below leaves the old one in place. A null
  // text means that the user cancelled the edit.
  n.result = 0;
  CTvkNode* node = NodeOf(n.itemNew);
  if (!n.text || !node) return;
  const std::string& text = *n.text;
  if (text.empty()) {
    AfxMessageBox(IDS_EMPTY_NAME, MB_ICONEXCLAMATION);
    return;
  }
  // Another object's item of the kind; the same object may stand in several places.
  const HTREEITEM same = FindItemByName(text, node->m_kind, TVI_ROOT);
  if (same && NodeOf(same)->m_object != node->m_object) {
    AfxMessageBox(IDS_DUPLICATE_NAME);
    return;
  }
  // The object is renamed first, since RefreshLabels reads the names back from the nodes and so
  // updates each place where the object stands.
  CTvkNodeRef(node).Rename(text);
  RefreshLabels(TVI_ROOT);
  if (Doc()) Doc()->UpdateAllViews(this, HINT_NODE_RENAMED, node);
  n.result = 1;
}

void CLeftView::OnDeleteItem(AfxNotify& n) {
  auto* node = reinterpret_cast<CTvkNode*>(n.itemData);
  if (!node) return;
  // The views must hear of it while the node still exists: the form shown may hold this very
  // pointer and drops it on the hint.
  if (Doc()) Doc()->UpdateAllViews(this, HINT_DELETE_NODE, node);
  delete node;
}

// A window on its way out sends no deletions: the nodes go here.
void CLeftView::OnDestroy() {
  CTreeCtrl& tree = GetTreeCtrl();
  std::function<void(HTREEITEM)> drop = [&](HTREEITEM level) {
    for (HTREEITEM i = level; i; i = tree.GetNextSiblingItem(i)) {
      drop(tree.GetChildItem(i));
      delete NodeOf(i);
      // With the data zeroed, a deletion notice that still arrives finds no node in OnDeleteItem,
      // and nothing is freed twice.
      tree.SetItemData(i, 0);
    }
  };
  drop(tree.GetRootItem());
  CTreeView::OnDestroy();
}

// ---- mouse and help

bool CLeftView::OnRButtonDown(unsigned flags, CPoint point) {
  // Compares for equality, so a right click with Ctrl, Shift or another button held is not handled
  // here.
  if (flags != MK_RBUTTON) return false;
  CTreeCtrl& tree = GetTreeCtrl();
  unsigned where = 0;
  const HTREEITEM hit = tree.HitTest(point, &where);
  // The menu's commands act on the selection, so a click on an item's label or icon selects it
  // first.
  if (hit && (where & (TVHT_ONITEMLABEL | TVHT_ONITEMICON | TVHT_ONITEMSTATEICON)) &&
      hit != Selected())
    tree.SelectItem(hit);
  // Indexed by kind, so the table's rows must stay in the order of the kinds' values. The kind is
  // read after the selection attempt, and the menu fits the old item if the change was refused.
  const PopupRule& rule = kPopups[SelectedKind()];
  CMenu menu;
  if (!rule.menu || !menu.LoadMenu(rule.menu)) return true;
  CMenu* popup = menu.GetSubMenu(0);
  for (unsigned id : rule.removed)
    if (id) popup->RemoveMenu(id, MF_BYCOMMAND);
  if (rule.ruled) {
    // Asks the handler bound in the constructor, so the menu and the other places that show this
    // command follow one rule.
    const bool on = AfxQueryCommand(*this, rule.ruled).IsEnabled();
    popup->EnableMenuItem(rule.ruled, on ? MF_ENABLED : MF_GRAYED);
  }
  ClientToScreen(&point);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  return true;
}

bool CLeftView::OnHelpInfo(HELPINFO* info) {
  const CMainFrame* frame = GetMainFrame();
  if (CGenFormView* pane = frame ? frame->GetDetailPane() : nullptr) return pane->OnHelpInfo(info);
  return CTreeView::OnHelpInfo(info);
}

// ---- commands

void CLeftView::OnInsert(ETVKObjectType type) {
  CTvkguiDoc* doc = Doc();
  const HTREEITEM selected = Selected();
  if (!doc || !selected || doc->IsRunning()) return;
  doc->SetModifiedFlag(true);
  TVKBase* object = doc->Engine().CreateObject(type);
  if (!object) return;
  // A new scenario goes in first, which keeps the scenarios above the two pools; tests and cards
  // go at the end of their pool.
  InsertSubtree(selected, object, false, type == T_SCENARIO ? TVI_FIRST : TVI_LAST);
  // For a scenario the selected item is the set, and ShowItem then has the whole tree rebuilt. The
  // handle is stale after that, hence no RebuildBranches for this type.
  ShowItem(selected, true);
  if (type != T_SCENARIO) RebuildBranches(selected);
}

void CLeftView::OnRemove() {
  CTreeCtrl& tree = GetTreeCtrl();
  const HTREEITEM item = Selected();
  const CTvkNode* node = NodeOf(item);
  const RemovalRule rule = RemovalOf(node ? node->m_kind : TK_INVALID);
  if (!rule.word || !Doc() || Doc()->IsRunning()) return;
  if (SiblingCount(item) <= rule.minimum) {
    AfxMessageBox(std::string("Minimum reached; cannot delete this ") + rule.word);
    return;
  }
  if (AfxMessageBox("Delete " + tree.GetItemText(item) + " ?", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  const HTREEITEM parent = tree.GetParentItem(item);
  // The selection leaves the item before it is deleted. If the form refuses to let go of its
  // edits, the selection stays and the removal is dropped with nothing changed.
  if (!SelectItem(parent)) return;
  DeleteChildren(item);
  // Kept apart from the node, which is freed when its item is deleted below.
  TVKBase* object = node->m_object;
  if (parent && object && Doc()) {
    Doc()->SetModifiedFlag(true);
    Doc()->Engine().RemoveObject(object);
  }
  tree.DeleteItem(item);
  ShowItem(parent, true);
  // Null and not the parent: when a scenario was removed the parent is the set, and ShowItem may
  // already have replaced that item in a rebuild.
  RebuildBranches(nullptr);
}

void CLeftView::OnPing() {
  const CTvkNode* node = NodeOf(nullptr);
  auto* card = node ? dynamic_cast<TVKTestCard*>(node->m_object) : nullptr;
  if (!card) return;
  const BString text = card->Ping();
  // An empty answer is the card's: it answered.
  AfxMessageBox(text.Length() > 0
                    ? std::string(static_cast<const char*>(text))
                    : std::string(static_cast<const char*>(card->GetID())) + kPingAnswered);
}

void CLeftView::OnPrintFile() {
  // What gets printed is the file on disk, so a document without a path has nothing to print.
  if (!Doc() || Doc()->GetPathName().empty()) return;
  if (!AfxPrinterInstalled())
    AfxMessageBox(AFX_IDP_NO_PRINTER, MB_ICONEXCLAMATION);
  else if (!AfxShellExecute("print", Doc()->GetPathName()))
    AfxMessageBox(kPrintFailed + Doc()->GetPathName(), MB_ICONEXCLAMATION);
}

bool CLeftView::OnPreparePrinting(CPrintInfo* info) {
  // The first of three steps: the file is loaded here, split into pages in OnBeginPrinting and
  // drawn page by page in OnPrint. A file that cannot be loaded stops the job before the print
  // dialog.
  return Doc() && printout_.Load(Doc()->GetPathName()) && DoPreparePrinting(info);
}

void CLeftView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  // The number of pages depends on the device, so it can be set only now that its context is at
  // hand.
  info->SetMaxPage(printout_.Paginate(dc));
}

void CLeftView::OnPrint(CDC* dc, CPrintInfo* info) { printout_.PrintPage(dc, info->m_nCurPage); }
