// The random numbers of the service classes (simulated performance values,
// random test data): the C library's range 0 to 32767, from one generator
// shared by all threads. It is seeded from the host clock on first use;
// tests seed it themselves to repeat a sequence.
#pragma once

#include <cstdint>

constexpr int BRANDOM_MAX = 32767;

// 0 to BRANDOM_MAX.
int BRandom();
void BRandomSeed(uint32_t seed);
