// What the card families do differently in the interpreter, besides their
// card command catalogues (card_dispatch.h) and their own session commands
// (family_session_commands). cmdexecx links the PCI-X family's definitions
// (family_pcix.cpp), cmdexecp the classic one's (classic/family.cpp).
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_types.h"

// The signal groups (VX_SIGFLAG_* bits) of StringInt::hw_table_info's
// signal list argument: vornx passes a mask of groups, vorn2 a list kind.
uint32_t family_signal_groups(unsigned long list);

// The version record of the family's trace library.
const vx_vertype* family_trace_version();
