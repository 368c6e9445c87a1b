// The card's trace memory: line geometry in the current mode, depth, and
// the stored lines, which the simulated bus computes on demand.
#pragma once

#include <cstdint>

#include "platform/cardapix/src/sim.h"

namespace cardapix {

uint32_t trace_words(const Card& card);
// Lines the memory holds (the trace group's size).
uint32_t trace_depth(const Card& card);
// VX_OK when lines first .. first + count - 1 are stored; else the reason
// is left in card.detail.
vx_errtype check_lines(Card& card, uint32_t first, uint32_t count);
// Those lines (checked before) into out, trace_words() words each.
void read_lines(const Card& card, uint32_t first, uint32_t count, uint32_t* out);

}  // namespace cardapix
