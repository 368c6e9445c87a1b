// Performance counter values a test sets on a simulated card: a counter set
// here reads its value (as its low and high words) until the next
// cardsim_reset; the others count what the card's bus carries.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/cardapix/cardsim.h"
#include "platform/cardapix/vx_perf.h"

inline void SetCounter(int handle, uint32_t measure, vx_perfctrtype counter, uint32_t value) {
  ASSERT_EQ(cardsim_perf_counter_set(handle, measure, counter, value), VX_OK);
}

// Both words of a 64-bit counter.
inline void SetCounter64(int handle, uint32_t measure, vx_perfctrtype low, vx_perfctrtype high,
                         uint64_t value) {
  SetCounter(handle, measure, low, static_cast<uint32_t>(value));
  SetCounter(handle, measure, high, static_cast<uint32_t>(value >> 32));
}
