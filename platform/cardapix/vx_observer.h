// Protocol observer: one mask per rule (1 = masked), library copy and card
// copy (Prog/Read). Rule index, bit position and rule id are the same
// number (0 .. rules of group 28 - 1). A rule reads as accumulated error
// when the bus broke it since the observer was last programmed (Prog) or
// its error status (26) cleared, and the card does not mask it; the first
// of those rules also reads as first error; status 26 reads 1 while there
// is one. The simulated bus breaks no rule unless a test makes it
// (cardsim.h).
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
// One line on the observer: "no protocol error" while no rule fired.
vx_errtype VornXObsStatusGet(int handle, const char** text);
// The rule's bit in the status words (the rule's own number).
vx_errtype VornXObsBitPosGet(int handle, vx_obsruletype rule, uint32_t* bitpos);
// What VornXObsRuleInfoGet answers.
constexpr uint32_t VX_OBSINFO_NAME = 0;  // the rule's description
constexpr uint32_t VX_OBSINFO_TEXT = 1;  // "NAME: what a violation of the rule is"
// Other types: the rule's bit position as text.
vx_errtype VornXObsRuleInfoGet(int handle, vx_obsruletype rule, uint32_t type, const char** text);
