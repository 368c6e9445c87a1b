// The trigger sequencer of the analyzer, as the card was programmed, run
// over the simulated bus.
#pragma once

#include <cstdint>

#include "platform/cardapix/src/sim.h"

namespace cardapix {

// The errors the card sees on its bus now (bus::kProtocolError ..): a rule
// the observer records, a data-compare failure, a split error.
uint32_t bus_errors(const Card& card);

// True when the sequencer triggers on some rounds of the clean bus, followed
// by a clock that carries the errors (none: the clean bus alone).
bool sequencer_triggers(const Card& card, uint32_t errors);

}  // namespace cardapix
