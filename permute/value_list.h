// Variation lists and their text form, e.g. "3*Yes,No" or "1,2,0x10":
// items separated by ",", an item is a value or "count*value"; values are
// decimal, hexadecimal ("0x1F", "5h", "A\h"), radix-suffixed names read as
// numbers ("FF/h", "101/b") or value names of the list's parameter; "//"
// starts a comment to the end of the line. At most 255 values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/cardapix/cardapix.h"

namespace zqt {

struct ZqtValueList {
  const vx_param_infotype* param;  // the variation parameter it belongs to
  uint32_t* values;                // owned; null before the first parse
  uint32_t count;
};

constexpr uint32_t kMaxListValues = 255;

// Parses text into list. Values are range-checked against the list's
// parameter on handle. On failure the list keeps its values; a syntax
// error (28) leaves the text and its offset in handle's last-error record.
// A text that yields no value is refused with 28: nothing could walk it.
vx_errtype list_parse(int handle, ZqtValueList& list, const char* text);

// The list as text into *text, which is resized to fit (23 when text is
// null, 38 when it cannot grow).
vx_errtype list_format(const ZqtValueList& list, char** text);

// The first non-empty value name of param for value, or null.
const char* value_name(const vx_param_infotype& param, uint32_t value);

// Reads s[0..length) as a number whose base comes from the first of the
// patterns "/h", "\h" (16), "/b", "\b" (2) found in it, else from
// default_base (0: none, the text is then no number). Digits are read from
// the start up to the first one outside the base. False when there is no
// digit, no base, or the value exceeds 32 bits.
bool radix_number(const char* s, size_t length, uint32_t default_base, uint32_t* value);

}  // namespace zqt
