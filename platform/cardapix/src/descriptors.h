// Descriptor helpers shared by the descriptor calls and the settings model.
#pragma once

#include <string>

#include "platform/cardapix/src/sim.h"
#include "platform/cardapix/tables/table.h"

namespace cardapix {

// A group as this card sees it (trace geometry follows the board).
GroupView card_group(const Card& card, int id);

// Error text of a value outside a descriptor's limits.
std::string range_text(const vx_param_infotype& desc, uint32_t value);

}  // namespace cardapix
