// The data results of the RI part: bytes moved in one pass of all
// permutations (and of the tuples) and the blocks of Block Size bytes that
// pass needs.
#pragma once

#include "permute/engine.h"
#include "permute/group.h"

namespace zqt {

// Data and Tuples Data from the byte-count list; Runs and Tuples Runs when
// block settings are given (the RI block group was computed too), else 0.
// A part without byte-count list leaves all four at 0.
vx_errtype ri_data_results(const ZqtGroup& ri, ZqtBehPlan& plan, const ZqtSettings* block);

}  // namespace zqt
