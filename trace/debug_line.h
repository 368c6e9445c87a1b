// Debug lines of the trace library: while their bit of dbg_flag is set they
// go to the host's text callback (la_dll_init), or to standard error when
// the host gave none.
#pragma once

#include <cstdint>
#include <string>

// Library entry point: the host's text-output callback, null for none.
void la_dll_init(void (*callback)(const char*));

void debug_line(uint32_t bit, const std::string& text);
