// The analyzer's pattern terms as the card holds them (its programmed
// copy), for the expressions the card evaluates on its bus.
#pragma once

#include <cstdint>

#include "platform/cardapix/src/expr.h"
#include "platform/cardapix/src/sim.h"

namespace cardapix {

// One clock of the card's bus: a trace line, the line before (or null).
expr::Clock bus_clock(const Card& card, const uint32_t* line, const uint32_t* previous);

// The trigger I/O lines of a line as the card's status 41 shows them (the
// trace lines leave them out).
void take_trigger_io(const Card& card, uint32_t* line);

// Value of a label in a trace line.
uint32_t label_of(const uint32_t* line, vx_sigtype code);

}  // namespace cardapix
