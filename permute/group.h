// One permutation group of a context: its settings table and its variation
// table with one value list per variation parameter, in table order.
#pragma once

#include <cstdint>

#include "permute/settings.h"
#include "permute/value_list.h"

namespace zqt {

struct ZqtGroup {
  ZqtSettings settings;
  vx_generic_infotype var_info;   // depth = lines of the card memory it fills
  vx_param_infotype* var_params;  // owned, var_info.count entries
  ZqtValueList** lists;           // owned, one per variation parameter
  char* list_text;                // reallocated by every list formatting
};

// The list of the variation parameter with that id.
vx_errtype group_list(const ZqtGroup& group, uint32_t id, ZqtValueList** list);
// A list back to the single value of its parameter's default.
vx_errtype list_default(int handle, ZqtValueList& list);
vx_errtype group_list_default(int handle, ZqtGroup& group, uint32_t id);
vx_errtype group_list_set(int handle, ZqtGroup& group, uint32_t id, const char* text);
// The list as text in the group's list text; *text receives it.
vx_errtype group_list_get(ZqtGroup& group, uint32_t id, char** text);
// Every list to its default, then the settings.
vx_errtype group_defaults(int handle, ZqtGroup& group);
void group_free(ZqtGroup& group);

}  // namespace zqt
