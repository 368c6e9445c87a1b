/*
 * SetColumns builds the columns and keeps their table; Fill later reads the property keys from it,
 * so it must come first.
 */
#include "perfmon/gui/tvk_list_ctrl.h"

#include "validation/core/include/tvklist.h"

// The check comes before GetPropA, so a missing property leaves the text empty.
PropText::PropText(TVKBase* object, const char* key) {
  if (object && key && object->CheckProp(key))
    text_ = static_cast<const char*>(object->GetPropA(key));
}

void CTvkListCtrl::SetColumns(const ListColumn* table, CImageList* images) {
  ModifyStyle(0, LVS_SINGLESEL | LVS_NOSORTHEADER);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  while (GetColumnCount() > 0) DeleteColumn(0);
  SetImageList(images, LVSIL_SMALL);
  images_ = images != nullptr;
  // Only the pointer is kept, so the table must outlive its use by Fill.
  table_ = table;
  columns_ = 0;
  for (const ListColumn* c = table; c && c->caption && columns_ < kMaxColumns; ++c)
    InsertColumn(columns_++, c->caption, c->align, c->width);
}

void CTvkListCtrl::Fill(const TVKList* objects) {
  DeleteAllItems();
  if (!objects || !table_) return;
  for (int row = 0; row < objects->Count(); ++row) {
    TVKBase* object = (*objects)[row];
    InsertItem(row, static_cast<const char*>(object->GetID()), images_ ? 0 : -1);
    for (int col = 1; col < columns_; ++col)
      SetItemText(row, col, PropText(object, table_[col].key).Text());
  }
}
