// Version of the hardware access library.
#pragma once

#include "platform/cardapix/cardapix.h"

// The library's static version record, 3.0.0.6.
const vx_vertype* hw_version();
