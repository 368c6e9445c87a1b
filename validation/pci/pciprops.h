// The property definitions of the classic test card: the port, which the
// constructor adds, and the rest, which an open adds (those with a card
// library parameter taking limits and defaults from it).
#pragma once

#include "validation/core/include/propdef.h"

extern const PropDefEntry kPCIPortDef;
// Ended by a record with a null key.
extern const PropDefEntry kPCIOpenDefs[];
