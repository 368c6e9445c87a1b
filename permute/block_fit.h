// Fitting the blocks of an RI block plan into its region without overlap,
// optionally leaving lines for the gaps between them and avoiding the last
// bytes before 128-byte boundaries (ADB limitation).
#pragma once

#include <cstdint>

#include "permute/block_plan.h"

namespace zqt {

// ADB class of a range: 0 none, 1..3 how close it ends before a 128-byte
// boundary.
uint32_t adb_class(uint64_t start, uint32_t size);

struct ZqtFitParams {
  uint64_t region;  // start address
  uint32_t region_size;
  uint32_t lines;  // lines of the block memory the blocks may use
  uint32_t first;  // first permutation number
  bool fill_gaps;
  bool adb;
};

// Builds the chain of plan (slots, sequences and permutations of group
// ready);
// 1 when ADB limitation rules the region out or a gap cannot be merged.
vx_errtype blk_fit(const ZqtFitParams& params, const ZqtGroup& group, ZqtBlkPlan& plan);
// Last Permutation, Actual Size (doubled for two passes), Number of Gaps
// and Number of Skipped Perms from the chain.
void blk_fit_results(ZqtBlkPlan& plan, bool fill_gaps, uint32_t passes);
// Frees the chain.
void blk_chain_free(ZqtBlkPlan& plan);

}  // namespace zqt
