// Growable text of a context (the dump and the report are written into it).
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_types.h"

namespace zqt {

struct ZqtTextBuffer {
  char* start;        // owned, zero-terminated
  char* pos;          // at the terminating zero
  uint32_t capacity;  // characters; the allocation is one more
};

// Empties the text and sizes it for 1024 characters.
vx_errtype text_reset(ZqtTextBuffer& text);
// Empty or missing texts are ignored.
vx_errtype text_append(ZqtTextBuffer& text, const char* s);
// Formats into a line of at most 1024 characters, then appends it.
vx_errtype text_appendf(ZqtTextBuffer& text, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// n copies of c and a newline; n is capped at 510.
vx_errtype text_rule(ZqtTextBuffer& text, char c, uint32_t n);
void text_free(ZqtTextBuffer& text);

}  // namespace zqt
