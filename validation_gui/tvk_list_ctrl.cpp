/*
 * Shows validation objects as list rows whose cells come from a column table. Setup binds the
 * table and image source and must come before a fill, because InsertRow and CellText work from
 * them. A row's data is a tree node after FillFromTree and an object after FillFromList;
 * rowsAreNodes_ records which, and code that reads the data depends on it. Refresh later
 * recomputes overlays and marked columns without rebuilding the rows.
 */
#include "validation_gui/tvk_list_ctrl.h"

#include "validation/core/include/tvklist.h"
#include "validation_gui/left_view.h"
#include "validation_gui/main_frame.h"
#include "validation_gui/time_span_value.h"
#include "validation_gui/tvk_node.h"

namespace {

constexpr int kMaxColumns = 21;

CTvkNode* NodeOfData(uintptr_t data) { return reinterpret_cast<CTvkNode*>(data); }

}  // namespace

ListImageSource& TreeImageSource() {
  // One static source serves all callers. Its image list pointer starts null, so Setup asks the
  // factory. An object's image depends on its parent, since the same type has different kinds in a
  // pool and in a scenario or test.
  static ListImageSource source{nullptr, &CLeftView::GetImageList,
                                [](const TVKBase* object, const TVKBase* parent) {
                                  return object ? ImageOfKind(KindOfObject(object, parent)) : 0;
                                },
                                &CLeftView::StateOverlay};
  return source;
}

CTvkListCtrl::CTvkListCtrl() {
  const auto changed = [this](AfxNotify&) {
    // Before the first fill ends filled_ is false, so its own insertions do not count. filled_ is
    // never cleared, so rows inserted by a second fill do count as a change.
    changed_ = filled_;
    return false;
  };
  BindReflect(LVN_INSERTITEM, changed);
  BindReflect(LVN_DELETEITEM, changed);
  BindReflect(NM_DBLCLK, [this](AfxNotify& n) {
    OnDoubleClick(n);
    return n.result != 0;
  });
}

void CTvkListCtrl::Setup(const ListColumn* table, ListImageSource* source) {
  if (!table) return;
  ModifyStyle(0, LVS_NOSORTHEADER);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  // Only the pointers are kept, so the table and the source must outlive the control.
  table_ = table;
  source_ = source;
  while (GetColumnCount() > 0) DeleteColumn(0);
  if (source) {
    CImageList* images = source->images ? source->images : source->factory();
    SetImageList(images, LVSIL_SMALL);
  }
  refreshable_ = false;
  columns_ = 0;
  // Stops at the null heading or after kMaxColumns columns, whichever comes first; columns_ then
  // bounds every later access to the table.
  for (const ListColumn* c = table; c->heading && columns_ < kMaxColumns; ++c) {
    InsertColumn(columns_++, c->heading, c->align, c->width);
    refreshable_ = refreshable_ || c->refresh;
  }
  // The columns fill the list as it grows with the window.
  if (columns_ > 0) SetColumnWidth(columns_ - 1, LVSCW_AUTOSIZE_USEHEADER);
}

bool CTvkListCtrl::SubclassAndSetup(unsigned id, CWnd* parent, const ListColumn* table,
                                    ListImageSource* source) {
  if (!SubclassDlgItem(id, parent)) return false;
  Setup(table, source);
  return true;
}

void CTvkListCtrl::FillFromTree(const CTreeCtrl& tree, HTREEITEM item, ETVKObjectType filter) {
  if (!GetSafeHwnd()) return;
  // Must agree with the data stored below: RowObject and OnDoubleClick cast a row's data according
  // to this flag.
  rowsAreNodes_ = true;
  DeleteAllItems();
  const CTvkNode* parent = item ? NodeOfData(tree.GetItemData(item)) : nullptr;
  if (parent && parent->m_object) {
    for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child)) {
      CTvkNode* node = NodeOfData(tree.GetItemData(child));
      if (!node) continue;
      // The filter tests the type behind the node's kind: T_TEST keeps both generic tests of the
      // pool and tests of a scenario.
      if (filter != T_UNKNOWN && ObjectTypeOfKind(node->m_kind) != filter) continue;
      InsertRow(node->m_object, parent->m_object, reinterpret_cast<uintptr_t>(node));
    }
  }
  filled_ = true;
}

void CTvkListCtrl::FillFromList(const TVKList* list) {
  rowsAreNodes_ = false;
  DeleteAllItems();
  for (int i = 0; list && i < list->Count(); ++i) {
    TVKBase* object = (*list)[i];
    InsertRow(object, object ? object->GetParent() : nullptr);
  }
  filled_ = true;
}

void CTvkListCtrl::InsertRow(TVKBase* object, const TVKBase* parent, uintptr_t data) {
  if (!object) return;
  const int image = source_ && source_->image ? source_->image(object, parent) : -1;
  const int row = InsertItem(GetItemCount(), static_cast<const char*>(object->GetID()), image);
  // Zero data means that the row stands for the object itself, as FillFromList wants it;
  // FillFromTree passes the node instead.
  SetItemData(row, data ? data : reinterpret_cast<uintptr_t>(object));
  if (source_ && source_->overlay)
    SetItemState(row, INDEXTOOVERLAYMASK(source_->overlay(object)), LVIS_OVERLAYMASK);
  // Column 0 already holds the ID given to InsertItem, so the table's columns start at 1.
  for (int col = 1; col < columns_; ++col) SetItemText(row, col, CellText(col, object));
}

std::string CTvkListCtrl::CellText(int column, const TVKBase* object) const {
  if (!table_ || column < 0 || column >= columns_) return {};
  const ListColumn& c = table_[column];
  // A list only reads: a property the object lacks shows its default and is not created.
  auto* readable = const_cast<TVKBase*>(object);
  if (c.kind == ListColumn::kDuration) {
    if (!c.key) return {};
    return CTimeSpanValue(int32_t(CPropRef::Find(c.key, readable).ToULong())).FormatText();
  }
  if (c.kind == ListColumn::kCallback) return c.text ? c.text(object) : std::string();
  // Duration and callback columns have returned by now. The remaining kinds from 0 to 7 show the
  // property's text, and a column without a key stays empty.
  if (c.kind < ListColumn::kCallback || c.kind > ListColumn::kDuration || !c.key) return {};
  return CPropRef::Find(c.key, readable).ToString();
}

TVKBase* CTvkListCtrl::RowObject(int row) const {
  const uintptr_t data = GetItemData(row);
  if (!rowsAreNodes_) return reinterpret_cast<TVKBase*>(data);
  const CTvkNode* node = NodeOfData(data);
  return node ? node->m_object : nullptr;
}

uintptr_t CTvkListCtrl::GetSelectedData() const {
  const int row = GetNextItem(-1, LVNI_SELECTED);
  // Row data is never 0, because InsertRow refuses null objects, so 0 can stand for no selection.
  return row < 0 ? 0 : GetItemData(row);
}

void CTvkListCtrl::Refresh() {
  const bool overlays = source_ && source_->overlay;
  // Leaves early when neither a column nor an overlay can change, which spares the walk over all
  // rows.
  if (!refreshable_ && !overlays) return;
  for (int row = 0; row < GetItemCount(); ++row) {
    const TVKBase* object = RowObject(row);
    if (overlays) SetItemState(row, INDEXTOOVERLAYMASK(source_->overlay(object)), LVIS_OVERLAYMASK);
    for (int col = 1; col < columns_; ++col)
      if (table_[col].refresh) SetItemText(row, col, CellText(col, object));
  }
}

void CTvkListCtrl::OnDoubleClick(AfxNotify& n) {
  if (!rowsAreNodes_) return;
  const int row = GetNextItem(-1, LVNI_SELECTED);
  CTvkNode* node = row < 0 ? nullptr : NodeOfData(GetItemData(row));
  CMainFrame* frame = GetMainFrame();
  CLeftView* tree = frame ? frame->GetLeftView() : nullptr;
  if (!node || !node->m_object || !tree) return;
  tree->SelectItem(tree->FindItemOfNode(node));
  // A nonzero result makes the handler bound in the constructor return true; it is set only once
  // the tree item has been selected.
  n.result = 1;
}
