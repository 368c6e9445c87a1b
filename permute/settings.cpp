/*
 * Finds a parameter's index by its id and reads or writes the value at the same index. The
 * accessors by id go through settings_place, so params and values must stay parallel arrays of
 * info.count entries.
 */
#include "permute/settings.h"

#include "permute/memory.h"

namespace zqt {

vx_errtype settings_place(const vx_param_infotype* params, uint32_t count, uint32_t id,
                          uint32_t* place) {
  // The search has to return a pointer into params, because the place is the distance from its
  // start.
  const vx_param_infotype* found = nullptr;
  if (vx_errtype rc = VornXParamSearch(params, count, id, VX_ID_SEARCH, &found)) return rc;
  *place = static_cast<uint32_t>(found - params);
  return VX_OK;
}

vx_errtype settings_set(int handle, ZqtSettings& settings, uint32_t id, uint32_t value) {
  uint32_t place = 0;
  if (vx_errtype rc = settings_place(settings.params, settings.info.count, id, &place)) return rc;
  if (vx_errtype rc = VornXParamRangeCheck(handle, &settings.params[place], value)) return rc;
  settings.values[place] = value;
  return VX_OK;
}

vx_errtype settings_get(const ZqtSettings& settings, uint32_t id, uint32_t* value) {
  uint32_t place = 0;
  if (vx_errtype rc = settings_place(settings.params, settings.info.count, id, &place)) return rc;
  // The id is looked up first, so an unknown id gives the search's code even when value is null.
  if (!value) return VX_ERR_NO_OUTPUT_POINTER;
  *value = settings.values[place];
  return VX_OK;
}

// There is no range check here, and an unknown id is ignored without an error.
void settings_put(ZqtSettings& settings, uint32_t id, uint32_t value) {
  uint32_t place = 0;
  if (settings_place(settings.params, settings.info.count, id, &place) == VX_OK)
    settings.values[place] = value;
}

void settings_default(ZqtSettings& settings) {
  // A table that has no values yet is left alone.
  if (!settings.values) return;
  for (uint32_t i = 0; i < settings.info.count; ++i)
    settings.values[i] = settings.params[i].defaultval;
}

void settings_free(ZqtSettings& settings) {
  free_array(settings.params);
  free_array(settings.values);
  // Clearing the struct leaves no stale pointer or count behind.
  settings = ZqtSettings{};
}

}  // namespace zqt
