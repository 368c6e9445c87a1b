// The parameter records of the exerciser's block and attribute properties
// (groups B_PARAM_MASTER_BLOCK, B_PARAM_MASTER_ATTR, B_PARAM_TARGET_ATTR).
#pragma once

#include "platform/cardapia/b_params.h"
#include "platform/cardapia/src/sim.h"

namespace cardapia {

// The records of an exerciser group, null for another group.
const std::vector<b_param_infotype>* exerciser_records(b_paramtype group);
// The record of a property of the group, null when it has none.
const b_param_infotype* exerciser_record(b_paramtype group, uint32_t id);
// The group's line of defaults.
Line exerciser_defaults(b_paramtype group);

}  // namespace cardapia
