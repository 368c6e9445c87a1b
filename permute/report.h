// The permutation report of one computation: hardware, settings, and for
// every enabled group its lists, list groups, results and permutation
// table, the fitted RI blocks and the RI byte-count statistics.
#pragma once

#include "permute/results.h"

namespace zqt {

// Rewrites the context's text with the report of results.
vx_errtype report_write(ZqtContext& context, ZqtResults& results);

}  // namespace zqt
