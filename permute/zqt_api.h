// The permutation library's frame, generic and report settings and
// information getters. Every function but VornXZqtVersion takes the card
// handle first and returns an error code (0 = success) that it also records
// as the handle's last error. Calls for different handles may run in
// parallel; calls for one handle are serialised.
#pragma once

#include <cstdint>

#include "permute/zqt_ids.h"
#include "platform/cardapix/cardapix.h"

extern "C" {

// Creates the handle's context, or returns an existing one to its defaults.
vx_errtype VornXZqtInit(int handle);
// Removes and frees the handle's context (76 when it has none).
vx_errtype VornXZqtDelete(int handle);
// Writes 3.0.0.6 into *version and returns version. No handle, no lock.
vx_vertype* VornXZqtVersion(vx_vertype* version);

vx_errtype VornXZqtGenDefaultSet(int handle);
vx_errtype VornXZqtGenSet(int handle, uint32_t id, uint32_t value);
vx_errtype VornXZqtGenGet(int handle, uint32_t id, uint32_t* value);

vx_errtype VornXZqtReportDefaultSet(int handle);
vx_errtype VornXZqtReportSet(int handle, uint32_t id, uint32_t value);
vx_errtype VornXZqtReportGet(int handle, uint32_t id, uint32_t* value);

// Group ids 34-45 name the context's tables; ids up to 32 the card's own
// groups (these need no context). The descriptors stay valid until the
// next Init or Delete on the handle.
vx_errtype VornXZqtGenInfoGet(int handle, int group, const vx_generic_infotype** info);
// Searches the group's table for key with mode (VX_ID_SEARCH: by id);
// *param, when given, receives the found descriptor.
vx_errtype VornXZqtParamInfoGet(int handle, int group, uint32_t key,
                                const vx_param_infotype** param, uint32_t mode);

// Every setting and list of the context as text; *text stays valid until
// the next Dump, Init or Delete on the handle.
vx_errtype VornXZqtDump(int handle, char** text);

}  // extern "C"
