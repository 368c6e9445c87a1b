// Descriptor look-up, search and value-name conversion.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/cardapix/src/descriptors.h"
#include "platform/cardapix/src/hardware.h"

namespace cardapix {

// Serves parameter descriptors: the calls fetch a group's table, find one descriptor in it, and
// check or translate values against it. Calls that take a handle run in on_card and resolve the
// group through card_group, which picks the view by the card's hardware and mode, so the handle
// matters as much as the group number. Their failures go through Card::fail with a text. Calls
// that work on a table, list or descriptor the caller passes in run in free_call and give back
// only the code; VornXParamRangeCheck does either, depending on its handle.
GroupView card_group(const Card& c, int id) {
  return group_view(id, hw_info(c.fig.hw)->deep, mode2(c));
}

// Prefers definename, then longname, then the word "parameter", since either name may be null.
// With longname "Latency", no definename and a range of 0 to 255, the value 300 gives "Latency:
// value 300 outside 0..255".
std::string range_text(const vx_param_infotype& d, uint32_t value) {
  const char* name = d.definename ? d.definename : d.longname;
  return std::string(name ? name : "parameter") + ": value " + std::to_string(value) + " outside " +
         std::to_string(d.min) + ".." + std::to_string(d.max);
}

namespace {

vx_errtype unknown_group(Card& c, int group) {
  return c.fail(VX_ERR_UNKNOWN_GROUP, "Parameter group " + std::to_string(group) + " unknown");
}

vx_errtype not_found(Card& c, int group, uint32_t key, uint32_t mode) {
  return c.fail(VX_ERR_PARAM_NOT_FOUND, "Parameter " + std::to_string(key) + " (search mode " +
                                            std::to_string(mode) + ") not in group " +
                                            std::to_string(group));
}

// Look-up shared by VornXParamInfoGet and both steps of VornXTDecoderInfo. It writes *out only on
// success, so after a failure the caller's pointer still holds what it held before.
vx_errtype param_info(Card& c, int group, uint32_t key, uint32_t mode,
                      const vx_param_infotype** out) {
  if (!out) return c.fail(VX_ERR_NULL_POINTER, "Null descriptor address");
  GroupView g = card_group(c, group);
  if (!g.info) return unknown_group(c, group);
  // The count comes from the same view as the table, so the two match; a count from another mode's
  // view could run past the end.
  const vx_param_infotype* p = search(g.params, g.info->count, key, mode);
  if (!p) return not_found(c, group, key, mode);
  *out = p;
  return VX_OK;
}

// Appends text to buf (room bytes in all); false when it does not fit.
bool append(char* buf, size_t& used, size_t room, const char* text) {
  const size_t n = std::strlen(text);
  // The extra 1 keeps room for the terminating zero: with used 3 and room 8, a text of 4
  // characters just fits and one of 5 is refused with nothing written.
  if (used + n + 1 > room) return false;
  // Copying n + 1 bytes brings the terminator along, so buf is a complete string after each
  // append. used leaves the terminator out, so the next append overwrites it.
  std::memcpy(buf + used, text, n + 1);
  used += n;
  return true;
}

}  // namespace
}  // namespace cardapix

using namespace cardapix;

vx_errtype VornXGenInfoGet(int handle, vx_paramtype group, const vx_generic_infotype** out) {
  return on_card(
      "VornXGenInfoGet", handle,
      [&](Card& c) {
        if (!out) return c.fail(VX_ERR_NULL_POINTER, "VornXGenInfoGet: null address");
        GroupView g = card_group(c, group);
        if (!g.info) return unknown_group(c, group);
        *out = g.info;
        return VX_OK;
      },
      group, out);
}

vx_errtype VornXParamInfoGet(int handle, vx_paramtype group, uint32_t key,
                             const vx_param_infotype** out, uint32_t mode) {
  return on_card(
      "VornXParamInfoGet", handle, [&](Card& c) { return param_info(c, group, key, mode, out); },
      group, key, out, mode);
}

// Either address may be null when the caller wants only the other half; the group is checked even
// when both are null.
vx_errtype VornXInfoGet(int handle, vx_paramtype group, const vx_generic_infotype** info,
                        const vx_param_infotype** params) {
  return on_card(
      "VornXInfoGet", handle,
      [&](Card& c) {
        GroupView g = card_group(c, group);
        if (!g.info) return unknown_group(c, group);
        if (info) *info = g.info;
        if (params) *params = g.params;
        return VX_OK;
      },
      group, info, params);
}

vx_errtype VornXTDecoderInfo(int handle, vx_dectype dec, vx_decproptype prop,
                             const vx_param_infotype** out) {
  return on_card(
      "VornXTDecoderInfo", handle,
      [&](Card& c) {
        const vx_param_infotype* d = nullptr;
        // Two look-ups in a row: the decoder's own descriptor carries in groupbits the number of
        // the group that holds its properties, and prop is then searched there. A null out is
        // noticed only in the second step, so an unknown decoder is reported first.
        if (vx_errtype rc = param_info(c, VX_PARAM_DECODERS, dec, VX_ID_SEARCH, &d)) return rc;
        return param_info(c, static_cast<int>(d->groupbits), prop, VX_ID_SEARCH, out);
      },
      dec, prop, out);
}

vx_errtype VornXParamSearch(const vx_param_infotype* table, uint32_t count, uint32_t key,
                            uint32_t mode, const vx_param_infotype** out) {
  return free_call<vx_errtype>(
      "VornXParamSearch", VX_OK,
      [&] {
        if (!table || !out) return VX_ERR_NULL_POINTER;
        const vx_param_infotype* p = search(table, count, key, mode);
        if (!p) return VX_ERR_PARAM_NOT_FOUND;
        *out = p;
        return VX_OK;
      },
      table, count, key, mode, out);
}

// Fills one entry of a table the caller owns. Nothing here knows the table's length, so place must
// lie inside it. The names and the valuenames list are stored as pointers and must live as long as
// the entry is used.
vx_errtype VornXAddParam(vx_param_infotype* table, uint32_t place, const char* longname,
                         const char* shortname, const char* definename, uint32_t min, uint32_t max,
                         uint32_t defaultval, const char* defaultname, uint32_t flags,
                         uint32_t propid, const vx_param_stringlisttype* valuenames,
                         uint32_t groupbits, uint32_t further) {
  return free_call<vx_errtype>(
      "VornXAddParam", VX_OK,
      [&] {
        if (!table) return VX_ERR_NULL_POINTER;
        // The values go in by position, so this order has to follow the declaration order of the
        // descriptor's fields.
        table[place] = {longname,    shortname, definename, min,        max,       defaultval,
                        defaultname, flags,     propid,     valuenames, groupbits, further};
        return VX_OK;
      },
      table, place, longname, shortname, definename, min, max, defaultval, defaultname, flags,
      propid, valuenames, groupbits, further);
}

vx_errtype VornXParamRangeCheck(int handle, const vx_param_infotype* desc, uint32_t value) {
  // Both paths below use this one check, so a value gets the same verdict with or without a card;
  // only the card path passes the text on.
  auto check = [&](std::string& why) {
    if (!desc) {
      why = "VornXParamRangeCheck: null descriptor";
      return VX_ERR_NULL_POINTER;
    }
    // Both ends belong to the range: min and max themselves pass.
    if (value < desc->min || value > desc->max) {
      why = range_text(*desc, value);
      return VX_ERR_RANGE;
    }
    return VX_OK;
  };
  // Without a card the check is made but recorded nowhere.
  if (handle == VX_NO_HANDLE) {
    return free_call<vx_errtype>(
        "VornXParamRangeCheck", VX_OK,
        [&] {
          std::string why;
          return check(why);
        },
        handle, desc, value);
  }
  return on_card(
      "VornXParamRangeCheck", handle,
      [&](Card& c) {
        std::string why;
        const vx_errtype rc = check(why);
        return rc == VX_OK ? rc : c.fail(rc, why);
      },
      desc, value);
}

vx_errtype VornXParamString2Value(const vx_param_stringlisttype* list, const char* name,
                                  uint32_t* value) {
  return free_call<vx_errtype>(
      "VornXParamString2Value", VX_OK,
      [&] {
        if (!list || !name || !value) return VX_ERR_NULL_POINTER;
        // The list ends at the entry with a null name. Case is ignored and the first match wins,
        // so several spellings may stand for one value; without a match *value stays as it was.
        for (; list->name; ++list)
          if (strcasecmp(list->name, name) == 0) {
            *value = list->value;
            return VX_OK;
          }
        return VX_ERR_NAME_NOT_FOUND;
      },
      list, name, value);
}

vx_errtype VornXParamValue2String(const vx_param_stringlisttype* list, uint32_t value, char* buf,
                                  uint32_t size) {
  return free_call<vx_errtype>(
      "VornXParamValue2String", VX_OK,
      [&] {
        if (!list || !buf) return VX_ERR_NULL_POINTER;
        // Has to come before the write to buf[0], which needs at least one byte.
        if (size == 0) return VX_ERR_BUFFER_TOO_SMALL;
        // Leaves an empty string for the caller if the value has no name or the name does not fit.
        buf[0] = '\0';
        const char* name = value_name(list, value);
        if (!name) return VX_ERR_NAME_NOT_FOUND;
        size_t used = 0;
        return append(buf, used, size, name) ? VX_OK : VX_ERR_BUFFER_TOO_SMALL;
      },
      list, value, buf, size);
}

// Takes no buffer size: buf must have room for VX_VALUELIST_SIZE bytes. When the list grows past
// that, the entries that fitted stay in buf, terminated, and the call returns
// VX_ERR_BUFFER_TOO_SMALL.
vx_errtype VornXParamValueListGet(const vx_param_infotype* desc, uint32_t min, uint32_t max,
                                  const char* sep, char* buf) {
  return free_call<vx_errtype>(
      "VornXParamValueListGet", VX_OK,
      [&] {
        if (!desc || !sep || !buf) return VX_ERR_NULL_POINTER;
        buf[0] = '\0';
        size_t used = 0;
        bool first = true;
        // Adds one entry with its separator, or nothing when it does not fit.
        auto add = [&](const char* item) {
          const size_t before = used;
          if ((first || append(buf, used, VX_VALUELIST_SIZE, sep)) &&
              append(buf, used, VX_VALUELIST_SIZE, item)) {
            first = false;
            return true;
          }
          // The separator may have fitted although the item did not; going back to before removes
          // it, so the list never ends in a dangling separator.
          used = before;
          buf[used] = '\0';
          return false;
        };
        if (desc->valuenames) {
          for (const vx_param_stringlisttype* n = desc->valuenames; n->name; ++n) {
            if (n->value < min || n->value > max) continue;
            // A value's second spelling is taken when given, never listed.
            bool named = false;
            // Looks through the entries before n for the same value: a list of "on" = 1, "yes" = 1
            // gives only "on".
            for (const vx_param_stringlisttype* e = desc->valuenames; e != n && !named; ++e)
              named = e->value == n->value;
            if (!named && !add(n->name)) return VX_ERR_BUFFER_TOO_SMALL;
          }
          return VX_OK;
        }
        // Lists the overlap of the caller's range and the descriptor's: 2 to 10 against 4 to 6
        // with "," gives "4,5,6". If they do not meet, lo exceeds hi and the result is an empty
        // string with VX_OK.
        const uint32_t lo = std::max(min, desc->min), hi = std::min(max, desc->max);
        // The counter is 64 bits wide because hi may be 0xFFFFFFFF: a 32-bit one would wrap to 0
        // and v <= hi would always hold.
        for (uint64_t v = lo; v <= hi; ++v) {
          char number[12];
          std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(v));
          if (!add(number)) return VX_ERR_BUFFER_TOO_SMALL;
        }
        return VX_OK;
      },
      desc, min, max, sep, buf);
}
