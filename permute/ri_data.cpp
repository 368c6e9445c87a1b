/*
 * Works out the bytes moved by the RI permutations without visiting each one. The byte counts are
 * taken to repeat with the prime of their list group, so one such pass is summed and multiplied by
 * the number of passes. The plan's slots, groups and permutation count must be ready before.
 */
#include "permute/ri_data.h"

#include "permute/zqt_ids.h"
#include "platform/cardapix/vx_params.h"

namespace zqt {

namespace {

// Sum of the slot's values at permutations from .. from + count - 1.
double value_sum(const ZqtListSlot& slot, uint32_t from, uint32_t count) {
  // A double keeps the sum from wrapping at 32 bits; the caller saturates it.
  double sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum += slot_value(slot, from + i);
  return sum;
}

// The prime of the list group the slot belongs to; 1 when in none.
uint32_t group_prime(const ZqtBehPlan& plan, const ZqtListSlot& slot) {
  for (uint32_t i = 0; i < plan.group_count; ++i)
    if (plan.groups[i].bits & slot.list->param->groupbits) return plan.groups[i].prime;
  return 1;
}

}  // namespace

vx_errtype ri_data_results(const ZqtGroup& ri, ZqtBehPlan& plan, const ZqtSettings* block) {
  ZqtListSlot* bytes = nullptr;
  if (group_slot(ri, plan.slots, VX_RIBEH_BYTECOUNT, &bytes) != VX_OK) return VX_OK;
  uint32_t first = 0, tuples = 0;
  if (vx_errtype rc = settings_get(ri.settings, VXZQT_BEHPERM_FIRSTPERM, &first)) return rc;
  if (vx_errtype rc = settings_get(ri.settings, VXZQT_BEHPERM_TUPLES, &tuples)) return rc;
  const uint32_t n = group_prime(plan, *bytes);
  const double pass = value_sum(*bytes, first, n);
  // With 6 permutations, n = 2 and byte counts 8 and 16, a pass is 24 bytes and the result 6 / 2 *
  // 24 = 72.
  const uint32_t data = saturate(double(plan.permutations / n) * pass);
  const uint32_t t = saturate(tuples_product(plan, tuples));
  // The tuples may end inside a pass. With t = 5 and n = 2 there are 2 whole passes, plus the one
  // value at first + 4.
  const uint32_t tuples_data =
      saturate(double(t / n) * pass + value_sum(*bytes, first + (t - t % n), t % n));
  settings_put(plan.results, VXZQT_BEHRES_DATA, data);
  settings_put(plan.results, VXZQT_BEHRES_TUPLES_DATA, tuples_data);
  if (!block) return VX_OK;
  uint32_t block_size = 0;
  if (vx_errtype rc = settings_get(*block, VXZQT_RIBLKPERM_BLOCKSIZE, &block_size)) return rc;
  // 72 bytes in blocks of 50 give 72 / 50 + 1 = 2.
  settings_put(plan.results, VXZQT_BEHRES_RUNS, data / block_size + 1);
  settings_put(plan.results, VXZQT_BEHRES_TUPLES_RUNS, tuples_data / block_size + 1);
  return VX_OK;
}

}  // namespace zqt
