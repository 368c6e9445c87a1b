// Protocol observer: one mask per rule (1 = masked), library copy and card
// copy (Prog/Read). Rule index, bit position and rule id are the same
// number (0 .. rules of group 28 - 1). The simulated bus breaks no rule.
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_types.h"

using vx_obsruletype = uint32_t;

vx_errtype VornXObsRuleGet(int handle, uint32_t index, vx_obsruletype* rule);
vx_errtype VornXObsMaskSet(int handle, vx_obsruletype rule, uint32_t mask);
vx_errtype VornXObsMaskGet(int handle, vx_obsruletype rule, uint32_t* mask);
vx_errtype VornXObsDefaultSet(int handle);
vx_errtype VornXObsProg(int handle);
vx_errtype VornXObsRead(int handle);
vx_errtype VornXObsFirstErrorGet(int handle, vx_obsruletype rule, uint32_t* value);
vx_errtype VornXObsAccuErrorGet(int handle, vx_obsruletype rule, uint32_t* value);
// The rule's description (library-owned).
vx_errtype VornXObsRuleStringGet(int handle, vx_obsruletype rule, const char** text);
