// The card's protocol rules (group B_PARAM_OBSRULES); records live as long
// as the library.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_params.h"

namespace cardapia {

const b_generic_infotype& rule_group();
// Null for a number above the last rule.
const b_param_infotype* rule_record(uint32_t number);

}  // namespace cardapia
