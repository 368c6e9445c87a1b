/*
 * Keeps the debug mask in one global word and flips bits in it by option name, taking the first
 * table entry that matches.
 */
#include "trace/debugflags.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

uint32_t dbg_flag = 0x80000000u;

namespace {

struct DebugOption {
  const char* name;
  uint32_t bit;
};

// The order decides which option a short prefix picks ("l" is la, not lab).
constexpr DebugOption kOptions[] = {
    {"set", 0x1},    {"parse", 0x2},       {"show", 0x4},  {"cd", 0x8},      {"exec", 0x10},
    {"cl", 0x20},    {"op", 0x40},         {"hash", 0x80}, {"ac", 0x100},    {"la", 0x8000},
    {"xact", 0x400}, {"formula", 0x800},   {"fs", 0x1000}, {"xref", 0x2000}, {"mkmap", 0x4000},
    {"lab", 0x200},  {"all", 0xFFFFFFFFu},
};

}  // namespace

void set_dbg(const char* option) {
  if (option == nullptr) option = "";
  // The length of the given text limits the compare, so length 0 matches the first entry at once.
  const size_t length = std::strlen(option);
  for (const DebugOption& entry : kOptions) {
    if (strncasecmp(entry.name, option, length) == 0) {
      // XOR makes a second call undo the first; "all" inverts the word, turning 0x80000000 into
      // 0x7FFFFFFF.
      dbg_flag ^= entry.bit;
      return;
    }
  }
  std::fprintf(stderr, "unknown debug option: '%s'\n", option);
}
