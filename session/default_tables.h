// The built-in defaults of a session's two settings stores. Each table ends
// with a row whose key is null.
#pragma once

#include "hwlayer/prop.h"

extern const prop_default_t vorn_host_defaults[];
extern const prop_default_t vorn_card_defaults[];
