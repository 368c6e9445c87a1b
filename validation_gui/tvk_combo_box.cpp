/*
 * Turns a table of name and value pairs, ended by a null name, into the items of a drop-down list
 * and later finds an item again by its text or its value.
 */
#include "validation_gui/tvk_combo_box.h"

namespace {

template <class Pair>
void FillPairs(CTvkComboBox& combo, const Pair* list) {
  if (!combo.GetSafeHwnd()) return;
  combo.ResetContent();
  if (!list) return;
  for (const Pair* p = list; p->name; ++p) {
    // Only neighbours are compared: values 1, 1, 2 give two items, but 1, 2, 1 give three.
    if (p != list && p[-1].value == p->value) continue;  // another name of the value above
    combo.SetItemData(combo.AddString(p->name), uintptr_t(uint32_t(p->value)));
  }
  combo.SetCurSel(0);
}

}  // namespace

void CTvkComboBox::Fill(const PropStrList* list) { FillPairs(*this, list); }

void CTvkComboBox::Fill(const v_param_stringlisttype* list) { FillPairs(*this, list); }

void CTvkComboBox::SelectByText(const std::string& text) {
  const int index = FindString(-1, text);
  if (index != CB_ERR) SetCurSel(index);
}

int CTvkComboBox::SelectByValue(uint32_t value) {
  for (int i = 0; i < GetCount(); ++i) {
    if (GetItemData(i) != value) continue;
    SetCurSel(i);
    return i;
  }
  return -1;
}

std::string CTvkComboBox::GetSelectedText() const {
  const int index = GetCurSel();
  return index == CB_ERR ? std::string() : GetLBText(index);
}
