// What the performance unit counts: each measure's sequencer, as the card
// was programmed, runs over the simulated bus, whose load rises and falls
// from one interval to the next; the card's own share of that traffic rises
// and falls too, the rest being other masters'.
#pragma once

#include <array>
#include <cstdint>

#include "platform/cardapix/src/sim.h"

namespace cardapix {

// Bus time one update of the counters covers.
constexpr double kPerfIntervalSeconds = 1.0;

// Counter A, counter B and the reference counter of a measure over the
// interval with that number.
std::array<uint64_t, 3> perf_interval(const Card& card, uint32_t meas, uint32_t interval);

}  // namespace cardapix
