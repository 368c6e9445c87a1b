// Version of the card session library.
#pragma once

#include <cstdint>

#include "platform/cardapix/cardapix.h"

// The library's static version record, 3.0.0.6.
const vx_vertype* vorn_version();
// The same version as one word, 0x03000006.
uint32_t vorn_version_word();
