/*
 * Gives the block group and the four behaviour groups their C functions for defaults, settings and
 * lists. Each exported function only names its group and passes on to a shared helper, which runs
 * the matching settings or list operation inside on_context. The exception is
 * VornXZqtRIBlkListSet, which looks up its list itself so that the bus command list can go through
 * bus_command_set and its extra check.
 */
#include "permute/zqt_parts.h"

#include <cstring>

#include "permute/context.h"
#include "permute/memory.h"

using namespace zqt;

namespace {

// Defaults the block group first and then the part's own group. If the block group fails, the part
// is left untouched; if the part fails, the block group has already been changed.
vx_errtype part_default(int handle, ZqtGroupIndex part) {
  return on_context(handle, [&](ZqtContext& c) {
    if (vx_errtype rc = group_defaults(handle, c.groups[kRIBlk])) return rc;
    return group_defaults(handle, c.groups[part]);
  });
}

// Works on the group's settings alone and leaves its lists as they are, unlike part_default, which
// hands over whole groups.
vx_errtype perm_default(int handle, ZqtGroupIndex group) {
  return on_context(handle, [&](ZqtContext& c) {
    settings_default(c.groups[group].settings);
    return VX_OK;
  });
}

vx_errtype perm_set(int handle, ZqtGroupIndex group, uint32_t id, uint32_t value) {
  return on_context(handle, [&](ZqtContext& c) {
    return settings_set(handle, c.groups[group].settings, id, value);
  });
}

vx_errtype perm_get(int handle, ZqtGroupIndex group, uint32_t id, uint32_t* value) {
  return on_context(
      handle, [&](ZqtContext& c) { return settings_get(c.groups[group].settings, id, value); });
}

vx_errtype list_default_set(int handle, ZqtGroupIndex group, uint32_t id) {
  return on_context(handle,
                    [&](ZqtContext& c) { return group_list_default(handle, c.groups[group], id); });
}

vx_errtype list_set(int handle, ZqtGroupIndex group, uint32_t id, const char* text) {
  return on_context(
      handle, [&](ZqtContext& c) { return group_list_set(handle, c.groups[group], id, text); });
}

vx_errtype list_get(int handle, ZqtGroupIndex group, uint32_t id, char** text) {
  return on_context(handle,
                    [&](ZqtContext& c) { return group_list_get(c.groups[group], id, text); });
}

// I/O commands (2, 3) and others cannot share one block list.
bool mixes_io(const ZqtValueList& list) {
  bool io = false, other = false;
  // The mask drops bit 0, so 2 and 3 both become 2 while 6 and 7 become 6. A list of 2,3 is
  // therefore not mixed, 2,6 is, and an empty list is not.
  for (uint32_t i = 0; i < list.count; ++i) ((list.values[i] & 0xE) == 2 ? io : other) = true;
  return io && other;
}

// Whether commands are mixed can be told only after parsing, and a successful list_parse frees the
// previous values. A copy is therefore taken first and put back on refusal: with 6 in the list,
// the text "2,6" parses, is found mixed, and the list returns to 6.
vx_errtype bus_command_set(int handle, ZqtValueList& list, const char* text) {
  uint32_t* old = alloc_array<uint32_t>(list.count);
  if (!old) return VX_ERR_NO_MEMORY;
  const uint32_t old_count = list.count;
  // A list that was never parsed has null values, which must not reach memcpy.
  if (old_count) std::memcpy(old, list.values, old_count * sizeof *old);
  vx_errtype rc = list_parse(handle, list, text);
  if (rc == VX_OK && mixes_io(list)) {
    free_array(list.values);
    // Ownership of the copy passes to the list, so this path must not free old.
    list.values = old;
    list.count = old_count;
    return VX_ERR_MIXED_IO;
  }
  // Reached when the new values stay or when parsing failed; in the second case the list still
  // holds its original array, so the copy is surplus either way.
  free_array(old);
  return rc;
}

}  // namespace

// Block lists keep their values here; they have their own default function, which works on one id
// at a time.
vx_errtype VornXZqtRIBlkPermDefaultSet(int handle) { return perm_default(handle, kRIBlk); }
vx_errtype VornXZqtRIBlkPermSet(int handle, uint32_t id, uint32_t value) {
  return perm_set(handle, kRIBlk, id, value);
}
vx_errtype VornXZqtRIBlkPermGet(int handle, uint32_t id, uint32_t* value) {
  return perm_get(handle, kRIBlk, id, value);
}
vx_errtype VornXZqtRIBlkListDefaultSet(int handle, uint32_t id) {
  return list_default_set(handle, kRIBlk, id);
}
vx_errtype VornXZqtRIBlkListSet(int handle, uint32_t id, const char* text) {
  return on_context(handle, [&](ZqtContext& c) {
    ZqtValueList* list = nullptr;
    // The list found belongs to the context, so it is used only inside this lambda. An id that
    // group_list refuses ends the call before anything is parsed.
    if (vx_errtype rc = group_list(c.groups[kRIBlk], id, &list)) return rc;
    return id == VXZQT_RIBLK_BUSCMD ? bus_command_set(handle, *list, text)
                                    : list_parse(handle, *list, text);
  });
}
vx_errtype VornXZqtRIBlkListGet(int handle, uint32_t id, char** text) {
  return list_get(handle, kRIBlk, id, text);
}

// Runs the defaults of the block group as well as those of kRI, so adjust the block group after
// this call, not before it.
vx_errtype VornXZqtRIDefaultSet(int handle) { return part_default(handle, kRI); }
vx_errtype VornXZqtRIBehPermDefaultSet(int handle) { return perm_default(handle, kRI); }
vx_errtype VornXZqtRIBehPermSet(int handle, uint32_t id, uint32_t value) {
  return perm_set(handle, kRI, id, value);
}
vx_errtype VornXZqtRIBehPermGet(int handle, uint32_t id, uint32_t* value) {
  return perm_get(handle, kRI, id, value);
}
vx_errtype VornXZqtRIBehListDefaultSet(int handle, uint32_t id) {
  return list_default_set(handle, kRI, id);
}
// No check for mixed commands applies here; that rule belongs to the block group's bus command
// list.
vx_errtype VornXZqtRIBehListSet(int handle, uint32_t id, const char* text) {
  return list_set(handle, kRI, id, text);
}
vx_errtype VornXZqtRIBehListGet(int handle, uint32_t id, char** text) {
  return list_get(handle, kRI, id, text);
}
// Touches the block group too, whereas the other RT functions below work on kRT alone.
vx_errtype VornXZqtRTDefaultSet(int handle) { return part_default(handle, kRT); }
vx_errtype VornXZqtRTBehPermDefaultSet(int handle) { return perm_default(handle, kRT); }
vx_errtype VornXZqtRTBehPermSet(int handle, uint32_t id, uint32_t value) {
  return perm_set(handle, kRT, id, value);
}
vx_errtype VornXZqtRTBehPermGet(int handle, uint32_t id, uint32_t* value) {
  return perm_get(handle, kRT, id, value);
}
vx_errtype VornXZqtRTBehListDefaultSet(int handle, uint32_t id) {
  return list_default_set(handle, kRT, id);
}
vx_errtype VornXZqtRTBehListSet(int handle, uint32_t id, const char* text) {
  return list_set(handle, kRT, id, text);
}
vx_errtype VornXZqtRTBehListGet(int handle, uint32_t id, char** text) {
  return list_get(handle, kRT, id, text);
}
// Defaulting several parts in a row repeats the block defaults each time but leaves the parts
// already handled alone.
vx_errtype VornXZqtCIDefaultSet(int handle) { return part_default(handle, kCI); }
vx_errtype VornXZqtCIBehPermDefaultSet(int handle) { return perm_default(handle, kCI); }
vx_errtype VornXZqtCIBehPermSet(int handle, uint32_t id, uint32_t value) {
  return perm_set(handle, kCI, id, value);
}
vx_errtype VornXZqtCIBehPermGet(int handle, uint32_t id, uint32_t* value) {
  return perm_get(handle, kCI, id, value);
}
vx_errtype VornXZqtCIBehListDefaultSet(int handle, uint32_t id) {
  return list_default_set(handle, kCI, id);
}
vx_errtype VornXZqtCIBehListSet(int handle, uint32_t id, const char* text) {
  return list_set(handle, kCI, id, text);
}
vx_errtype VornXZqtCIBehListGet(int handle, uint32_t id, char** text) {
  return list_get(handle, kCI, id, text);
}
// As with the other parts, block settings made earlier do not outlast this call;
// VornXZqtCTBehPermDefaultSet is the narrower choice that spares them.
vx_errtype VornXZqtCTDefaultSet(int handle) { return part_default(handle, kCT); }
vx_errtype VornXZqtCTBehPermDefaultSet(int handle) { return perm_default(handle, kCT); }
vx_errtype VornXZqtCTBehPermSet(int handle, uint32_t id, uint32_t value) {
  return perm_set(handle, kCT, id, value);
}
vx_errtype VornXZqtCTBehPermGet(int handle, uint32_t id, uint32_t* value) {
  return perm_get(handle, kCT, id, value);
}
vx_errtype VornXZqtCTBehListDefaultSet(int handle, uint32_t id) {
  return list_default_set(handle, kCT, id);
}
vx_errtype VornXZqtCTBehListSet(int handle, uint32_t id, const char* text) {
  return list_set(handle, kCT, id, text);
}
vx_errtype VornXZqtCTBehListGet(int handle, uint32_t id, char** text) {
  return list_get(handle, kCT, id, text);
}
