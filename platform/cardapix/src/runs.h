// Runs of the card that end after a few status reads: the analyzer's
// capture (status 27) and the exerciser (status 47).
#pragma once

#include "platform/cardapix/src/sim.h"

namespace cardapix {

// Called for every read of a status item before its value is taken.
void status_polled(Card& card, int item);
// Ends a running capture with a fresh trace.
void end_capture(Card& card);

}  // namespace cardapix
