// A settings table: group descriptor, parameter descriptors and one current
// value per descriptor, in table order. Parameters are found by id.
#pragma once

#include <cstdint>

#include "platform/cardapix/cardapix.h"

namespace zqt {

struct ZqtSettings {
  vx_generic_infotype info;   // name, memory depth, number of parameters
  vx_param_infotype* params;  // owned, info.count entries
  uint32_t* values;           // owned, info.count entries
};

// Range-checked on handle; a refused value leaves the old one.
vx_errtype settings_set(int handle, ZqtSettings& settings, uint32_t id, uint32_t value);
vx_errtype settings_get(const ZqtSettings& settings, uint32_t id, uint32_t* value);
// Stores value under id when the table has it (results of a computation).
void settings_put(ZqtSettings& settings, uint32_t id, uint32_t value);
// Every value back to its descriptor's default.
void settings_default(ZqtSettings& settings);
// Place of the parameter with that id, or the search's code.
vx_errtype settings_place(const vx_param_infotype* params, uint32_t count, uint32_t id,
                          uint32_t* place);
void settings_free(ZqtSettings& settings);

}  // namespace zqt
