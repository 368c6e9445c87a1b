// Debug lines of the trace library: written to standard error while their
// bit of dbg_flag is set.
#pragma once

#include <cstdint>
#include <string>

void debug_line(uint32_t bit, const std::string& text);
