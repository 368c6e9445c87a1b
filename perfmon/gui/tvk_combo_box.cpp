/*
 * Fills the list from a table of names and values, then selects and reads entries by either.
 */
#include "perfmon/gui/tvk_combo_box.h"

void CTvkComboBox::Fill(const vx_param_stringlisttype* table) {
  ResetContent();
  for (const vx_param_stringlisttype* p = table; p && p->name; ++p) {
    // Only neighbours are compared, so names of one value must stand together in the table.
    if (p != table && p[-1].value == p->value) continue;  // another name of the value above
    SetItemData(AddString(p->name), p->value);
  }
  SetCurSel(0);
}

bool CTvkComboBox::SelectText(const std::string& text) { return SelectString(-1, text) != CB_ERR; }

bool CTvkComboBox::SelectValue(uint32_t value) {
  for (int i = 0; i < GetCount(); ++i) {
    if (GetItemData(i) != value) continue;
    SetCurSel(i);
    return true;
  }
  return false;
}

std::string CTvkComboBox::GetSelectedText() const {
  const int index = GetCurSel();
  return index == CB_ERR ? std::string() : GetLBText(index);
}
