// One computation of every enabled group of a context. It lives for one
// call and changes no setting or list.
#pragma once

#include "permute/block_plan.h"
#include "permute/context.h"
#include "permute/engine.h"

namespace zqt {

struct ZqtResults {
  ZqtBlkPlan block;
  ZqtBehPlan parts[kGroupCount - kRI];  // RI, RT, CI, CT
};

// The generic Use setting of a group (kRIBlk .. kCT).
bool group_used(const ZqtContext& context, ZqtGroupIndex group);
// The plan of a behaviour part (kRI .. kCT).
ZqtBehPlan& part_plan(ZqtResults& results, ZqtGroupIndex part);

// Builds every result table and computes the enabled groups in the order
// RI block, RI, RT, CI, CT, handing the generator on. A disabled group
// keeps its results at 0.
vx_errtype results_compute(ZqtContext& context, ZqtResults& results);
void results_free(ZqtResults& results);

// Runs op(context, results) on a fresh computation under the context's
// frame; the computation is freed on every path.
template <class Op>
vx_errtype with_results(int handle, Op op) {
  return on_context(handle, [&](ZqtContext& c) {
    ZqtResults results{};
    vx_errtype rc = results_compute(c, results);
    if (rc == VX_OK) rc = op(c, results);
    results_free(results);
    return rc;
  });
}

}  // namespace zqt
