// Programming the fitted RI blocks into the card's block memory.
#pragma once

#include "permute/block_plan.h"

namespace zqt {

// Writes one line per block not skipped (and per gap with Fill Gaps
// on) from Start Offset on: blocks by permutation number, then gaps from
// the highest address down. Write, read and compare writes the lines
// twice, the read pass after the write pass. Then sets the card's block
// count to the last line written + 1 (left alone when nothing is written).
vx_errtype blk_program(int handle, const ZqtGroup& group, ZqtBlkPlan& plan);

}  // namespace zqt
