// A drop-down list filled from an enum string list of the validation library: each item carries
// its enum value as item data, and only the first of several names of one value is listed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/afx/afx.h"
#include "platform/cardapia/b_scan.h"
#include "validation/core/include/propdef.h"

class CTvkComboBox : public CComboBox {
 public:
  CTvkComboBox() = default;
  // The list is filled at once when the window exists; callers usually fill later.
  explicit CTvkComboBox(const PropStrList* list) { Fill(list); }

  // Removes every item, adds the list's names (null: none) and selects the first item.
  void Fill(const PropStrList* list);
  // The card models of both card libraries.
  void Fill(const v_param_stringlisttype* list);
  // The first item from the top whose text begins with text, ignoring case; no match keeps the
  // selection.
  void SelectByText(const std::string& text);
  // The index of the first item with the value, selected; -1 (selection kept) when none.
  int SelectByValue(uint32_t value);
  // Empty when nothing is selected.
  std::string GetSelectedText() const;
};
