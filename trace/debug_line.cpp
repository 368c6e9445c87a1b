/*
 * Drops a line when none of its bits is set in dbg_flag and adds the newline itself, so callers
 * pass bare text.
 */
#include "trace/debug_line.h"

#include <cstdio>

#include "trace/debugflags.h"

namespace {
void (*host_text)(const char*) = nullptr;
}  // namespace

void la_dll_init(void (*callback)(const char*)) { host_text = callback; }

void debug_line(uint32_t bit, const std::string& text) {
  if (!(dbg_flag & bit)) return;
  if (host_text) {
    host_text((text + "\n").c_str());
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}
