/*
 * Looks up, sets, formats and resets the value lists of one group. var_params and lists run in
 * parallel: the place found for an id in the first indexes the second.
 */
#include "permute/group.h"

#include <cstdio>

#include "permute/memory.h"

namespace zqt {

vx_errtype group_list(const ZqtGroup& group, uint32_t id, ZqtValueList** list) {
  uint32_t place = 0;
  if (vx_errtype rc = settings_place(group.var_params, group.var_info.count, id, &place)) return rc;
  *list = group.lists[place];
  return VX_OK;
}

vx_errtype list_default(int handle, ZqtValueList& list) {
  // Room for the ten digits of the largest 32-bit number and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%u", list.param->defaultval);
  // The default goes through the same parser as a caller's text.
  return list_parse(handle, list, text);
}

vx_errtype group_list_default(int handle, ZqtGroup& group, uint32_t id) {
  ZqtValueList* list = nullptr;
  if (vx_errtype rc = group_list(group, id, &list)) return rc;
  return list_default(handle, *list);
}

vx_errtype group_list_set(int handle, ZqtGroup& group, uint32_t id, const char* text) {
  ZqtValueList* list = nullptr;
  if (vx_errtype rc = group_list(group, id, &list)) return rc;
  return list_parse(handle, *list, text);
}

vx_errtype group_list_get(ZqtGroup& group, uint32_t id, char** text) {
  ZqtValueList* list = nullptr;
  if (vx_errtype rc = group_list(group, id, &list)) return rc;
  // Checked after the id, so an unknown id reports its own code even without an output pointer.
  if (!text) return VX_ERR_NO_TEXT_OUTPUT;
  if (vx_errtype rc = list_format(*list, &group.list_text)) return rc;
  *text = group.list_text;
  return VX_OK;
}

vx_errtype group_defaults(int handle, ZqtGroup& group) {
  for (uint32_t i = 0; i < group.var_info.count; ++i)
    if (vx_errtype rc = list_default(handle, *group.lists[i])) return rc;
  // Reached only when each list took its default; after a failure the settings keep their values.
  settings_default(group.settings);
  return VX_OK;
}

void group_free(ZqtGroup& group) {
  // Copes with a partly built group, where the array or single entries may still be null.
  for (uint32_t i = 0; group.lists && i < group.var_info.count; ++i) {
    if (!group.lists[i]) continue;
    free_array(group.lists[i]->values);
    free_array(group.lists[i]);
  }
  free_array(group.lists);
  free_array(group.var_params);
  free_array(group.list_text);
  settings_free(group.settings);
  // Clears counts and pointers, so a second call finds nothing to free. That happens on deletion,
  // where the context is emptied once by context_delete and again by destroy.
  group = ZqtGroup{};
}

}  // namespace zqt
