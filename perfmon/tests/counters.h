// The performance counters of the simulated card, which the card library
// itself always reads as 0: the tests' link wraps VornXPerfCtrRead, so that
// a counter set here answers its value; every other read, and every fault
// armed in the simulation, goes to the library.
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_perf.h"

// The value counter of measure reads from now on (as its low and high words).
void SetCounter(uint32_t measure, vx_perfctrtype counter, uint32_t value);
// Both words of a 64-bit counter.
void SetCounter64(uint32_t measure, vx_perfctrtype low, vx_perfctrtype high, uint64_t value);
// Every counter back to the library's answer.
void ClearCounters();
