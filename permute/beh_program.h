// Programming a behaviour part's plan into the card: every list group
// fills as many behaviour lines as its prime, and the card repeats each
// behaviour group with that length.
#pragma once

#include "permute/context.h"
#include "permute/engine.h"

namespace zqt {

// Clears the part's behaviour memory, writes the lines from the part's
// First Perm on and the line counts of the card's behaviour groups. The
// first failing card call ends it with its code.
vx_errtype beh_program(int handle, ZqtGroupIndex part, const ZqtGroup& group,
                       const ZqtBehPlan& plan);

}  // namespace zqt
