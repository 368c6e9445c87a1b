/*
 * Grows a zero-terminated text by appending at a remembered write position. text_appendf and
 * text_rule build a line on the stack and hand it to text_append, which starts an unallocated
 * buffer through text_reset and enlarges a full one through resize. A successful non-empty append
 * leaves pos on the terminating zero.
 */
#include "permute/text_buffer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/cardapix/cardapix.h"

namespace zqt {

namespace {

constexpr uint32_t kInitialCapacity = 1024;
constexpr size_t kLineLength = 1024;
constexpr uint32_t kMaxRule = 510;

// Resizes the allocation to capacity + 1 and recomputes the write position.
vx_errtype resize(ZqtTextBuffer& text, uint32_t capacity) {
  const size_t used = text.start ? std::strlen(text.start) : 0;
  char* p = static_cast<char*>(VornXMemRealloc(text.start, capacity + 1));
  if (!p) return VX_ERR_NO_MEMORY;
  if (!text.start) p[0] = '\0';
  text.start = p;
  text.pos = p + used;
  text.capacity = capacity;
  return VX_OK;
}

}  // namespace

vx_errtype text_reset(ZqtTextBuffer& text) {
  // Emptying first makes resize measure a length of 0, so shrinking a large buffer to 1024 cannot
  // put pos beyond the allocation.
  if (text.start) text.start[0] = '\0';
  if (vx_errtype rc = resize(text, kInitialCapacity)) return rc;
  text.start[0] = '\0';
  text.pos = text.start;
  return VX_OK;
}

vx_errtype text_append(ZqtTextBuffer& text, const char* s) {
  if (!s || !*s) return VX_OK;
  if (!text.start)
    if (vx_errtype rc = text_reset(text)) return rc;
  const size_t n = std::strlen(s);
  const size_t used = static_cast<size_t>(text.pos - text.start);
  if (used + n > text.capacity) {
    // The larger of the two wins: at capacity 1024, 100 more characters give 2048 and 3000 more
    // give 4024.
    const uint64_t twice = 2ull * text.capacity, more = uint64_t{text.capacity} + n;
    const uint64_t capacity = twice > more ? twice : more;
    if (capacity >= UINT32_MAX) return VX_ERR_NO_MEMORY;
    if (vx_errtype rc = resize(text, static_cast<uint32_t>(capacity))) return rc;
  }
  // n + 1 copies the zero as well, which pos then lands on.
  std::memcpy(text.pos, s, n + 1);
  text.pos += n;
  return VX_OK;
}

vx_errtype text_appendf(ZqtTextBuffer& text, const char* format, ...) {
  char line[kLineLength + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  return text_append(text, line);
}

vx_errtype text_rule(ZqtTextBuffer& text, char c, uint32_t n) {
  char line[kMaxRule + 2];
  if (n > kMaxRule) n = kMaxRule;
  std::memset(line, c, n);
  line[n] = '\n';
  line[n + 1] = '\0';
  return text_append(text, line);
}

void text_free(ZqtTextBuffer& text) {
  void* raw = text.start;
  VornXMemFree(&raw);
  // The null start lets a later text_append begin again through text_reset.
  text = ZqtTextBuffer{};
}

}  // namespace zqt
