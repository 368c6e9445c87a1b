// Test API of the simulated service library.
#pragma once

#include <cstdint>

// Forgets every port value and every pending fault.
void ServkitSimReset();
// The next read that covers port gets that byte XOR mask, once.
void ServkitSimPortReadFault(uint32_t port, uint8_t mask);
