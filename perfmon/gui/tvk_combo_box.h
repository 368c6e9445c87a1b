// perf's drop-down list of names with values: each item carries its value as item data, and
// of several names of one value only the first is listed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/afx/afx.h"
#include "platform/cardapix/vx_params.h"

class CTvkComboBox : public CComboBox {
 public:
  // The names of the table up to its null name; the first item selected.
  void Fill(const vx_param_stringlisttype* table);
  // The first item that begins with text, ignoring case; false (selection kept) when none.
  bool SelectText(const std::string& text);
  // The first item of the value; false (selection kept) when none.
  bool SelectValue(uint32_t value);
  // Empty without a selection.
  std::string GetSelectedText() const;
};
