// The built-in defaults of a session's two settings stores. Each table ends
// with a row whose key is null.
#pragma once

#include "hwlayer/prop.h"

extern const prop_default_t vorn_host_defaults[];
extern const prop_default_t vorn_card_defaults[];
// The main board a session assumes until the host settings name one: a
// board of the family the session is built for (its family file).
extern const char vorn_default_board[];
