// Debug switch word of the card stack and its option parser.
#pragma once

#include <cstdint>

// Bit per debug option; 0x80000000 at load.
extern uint32_t dbg_flag;

// Toggles the bit of the first option (in the library's table order) whose
// name starts with the given text, compared without regard to case; an empty
// or null text picks "set". An unknown text is reported on stderr and changes
// nothing.
void set_dbg(const char* option);
