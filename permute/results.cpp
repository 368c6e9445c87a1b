/*
 * Computes the plans of a context's groups from its current settings. results_compute builds the
 * result tables, reads the generic settings and then runs the used groups one after the other. A
 * single generator variable, started from the seed, goes through them, so the order of the groups
 * is part of the result.
 */
#include "permute/results.h"

#include <initializer_list>

#include "permute/properties.h"
#include "permute/ri_data.h"
#include "permute/zqt_ids.h"

namespace zqt {

namespace {

// Indexed by ZqtGroupIndex, so the ids must stand in the order of that enum.
constexpr uint32_t kUseIds[kGroupCount] = {VXZQT_GEN_USE_RIBLK, VXZQT_GEN_USE_RIBEH,
                                           VXZQT_GEN_USE_RTBEH, VXZQT_GEN_USE_CIBEH,
                                           VXZQT_GEN_USE_CTBEH};

// Last Perm and the data results are worked out from the plan, so beh_plan_compute has to come
// first. Only RI gets data results, and it sees the block settings only when the block group is in
// use.
vx_errtype part_compute(ZqtContext& c, ZqtGroupIndex part, uint32_t algorithm, uint32_t& generator,
                        bool block_done, ZqtBehPlan& plan) {
  const ZqtGroup& group = c.groups[part];
  if (vx_errtype rc = beh_plan_compute(algorithm, generator, group, plan)) return rc;
  if (vx_errtype rc = beh_plan_last_perm(group, plan)) return rc;
  if (part != kRI) return VX_OK;
  return ri_data_results(group, plan, block_done ? &c.groups[kRIBlk].settings : nullptr);
}

}  // namespace

// A failed lookup counts as not used, like any value other than 1.
bool group_used(const ZqtContext& context, ZqtGroupIndex group) {
  uint32_t use = 0;
  return settings_get(context.generic, kUseIds[group], &use) == VX_OK && use == 1;
}

// parts starts at kRI, so kRIBlk would index in front of the array.
ZqtBehPlan& part_plan(ZqtResults& results, ZqtGroupIndex part) { return results.parts[part - kRI]; }

vx_errtype results_compute(ZqtContext& c, ZqtResults& r) {
  // The tables come before the plans because settings_put silently drops a value whose id the
  // table does not have.
  if (vx_errtype rc = result_table_build(kRIBlk, r.block.results)) return rc;
  for (ZqtGroupIndex part : {kRI, kRT, kCI, kCT})
    if (vx_errtype rc = result_table_build(part, part_plan(r, part).results)) return rc;
  uint32_t generator = 0, algorithm = 0, adb = 0;
  if (vx_errtype rc = settings_get(c.generic, VXZQT_GEN_SEED, &generator)) return rc;
  if (vx_errtype rc = settings_get(c.generic, VXZQT_GEN_ALGORITHM, &algorithm)) return rc;
  if (vx_errtype rc = settings_get(c.generic, VXZQT_GEN_ADBLIMITATION, &adb)) return rc;
  const bool block = group_used(c, kRIBlk);
  if (block)
    if (vx_errtype rc = blk_plan_compute(algorithm, generator, adb, c.groups[kRIBlk], r.block))
      return rc;
  for (ZqtGroupIndex part : {kRI, kRT, kCI, kCT})
    if (group_used(c, part))
      if (vx_errtype rc = part_compute(c, part, algorithm, generator, block, part_plan(r, part)))
        return rc;
  return VX_OK;
}

// with_results calls this after a failed computation too, so it also has to cope with plans that
// were never computed.
void results_free(ZqtResults& results) {
  blk_plan_free(results.block);
  for (ZqtBehPlan& plan : results.parts) beh_plan_free(plan);
}

}  // namespace zqt
