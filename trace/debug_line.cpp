#include "trace/debug_line.h"

#include <cstdio>

#include "trace/debugflags.h"

void debug_line(uint32_t bit, const std::string& text) {
  if (dbg_flag & bit) std::fprintf(stderr, "%s\n", text.c_str());
}
