// Version of the trace analysis library.
#pragma once

#include "platform/cardapix/cardapix.h"

// The library's static version record (3, 0, 0, 6).
const vx_vertype* la_version();
