/*
 * Computes an RI block plan from the group's settings and value lists. It binds a slot to each
 * list, replaces the bus commands by those that suit the direction, derives periods and sequences,
 * and hands the result to the fitting. Each step uses what the one before left in the plan, so
 * their order is fixed. On failure the partly built plan stays with the caller, and blk_plan_free
 * releases it.
 */
#include "permute/block_plan.h"

#include <utility>

#include "permute/block_fit.h"
#include "permute/memory.h"
#include "permute/zqt_ids.h"

namespace zqt {

namespace {

constexpr uint32_t kWriteThenRead = 3;
// Bit 0 tells writes from reads, as in keep, and the wide commands have bits in 0xC, which
// fallback tests.
constexpr uint32_t kWideRead = 14, kNarrowRead = 2, kWideWrite = 15, kNarrowWrite = 3;

struct BlkSettings {
  uint32_t direction, lo, hi, block_size, fill_gaps, first, start_offset, size_limit;
};

vx_errtype read_settings(const ZqtSettings& s, BlkSettings& b) {
  const std::pair<uint32_t, uint32_t*> wanted[] = {{VXZQT_RIBLKPERM_DIRECTION, &b.direction},
                                                   {VXZQT_RIBLKPERM_BUSADDR_LO, &b.lo},
                                                   {VXZQT_RIBLKPERM_BUSADDR_HI, &b.hi},
                                                   {VXZQT_RIBLKPERM_BLOCKSIZE, &b.block_size},
                                                   {VXZQT_RIBLKPERM_FILLGAPS, &b.fill_gaps},
                                                   {VXZQT_RIBLKPERM_FIRSTPERM, &b.first},
                                                   {VXZQT_RIBLKPERM_STARTOFFSET, &b.start_offset},
                                                   {VXZQT_RIBLKPERM_SIZELIMIT, &b.size_limit}};
  for (const auto& [id, value] : wanted)
    if (vx_errtype rc = settings_get(s, id, value)) return rc;
  return VX_OK;
}

// Lines of the block memory the blocks may use.
uint32_t usable_lines(const BlkSettings& b, uint32_t depth) {
  // An offset at or past the depth gives 0 instead of wrapping, and a size limit of 0 means no
  // limit. Depth 256 with offset 16 leaves 240 lines, or 120 for write-then-read, where every
  // block is needed twice.
  const uint32_t free_lines = depth > b.start_offset ? depth - b.start_offset : 0;
  const uint32_t lines = b.size_limit && b.size_limit < free_lines ? b.size_limit : free_lines;
  return b.direction == kWriteThenRead ? lines / 2 : lines;
}

vx_errtype command_list(const ZqtValueList& from, ZqtValueList& to) {
  to.param = from.param;
  to.count = 0;
  // Room for the whole source list is enough for the later steps, as neither filtering, the
  // fallback nor extend goes beyond its length.
  to.values = alloc_array<uint32_t>(from.count);
  return to.values ? VX_OK : VX_ERR_NO_MEMORY;
}

// The commands of from that write (bit 0 set) or read.
void keep(const ZqtValueList& from, bool writes, ZqtValueList& to) {
  for (uint32_t i = 0; i < from.count; ++i)
    if ((from.values[i] & 1) == (writes ? 1u : 0u)) to.values[to.count++] = from.values[i];
}

// An empty list gets the block or the plain command, after the kind of like.
void fallback(ZqtValueList& to, uint32_t like, uint32_t wide, uint32_t narrow) {
  if (to.count == 0) to.values[to.count++] = like & 0xC ? wide : narrow;
}

// Repeats the list's own entries until it has length entries.
void extend(ZqtValueList& list, uint32_t length) {
  // count must stay unchanged during the loop because it is the length being repeated: 7, 15
  // extended to five entries becomes 7, 15, 7, 15, 7.
  for (uint32_t i = list.count; i < length; ++i) list.values[i] = list.values[i % list.count];
  if (length > list.count) list.count = length;
}

vx_errtype command_lists(uint32_t direction, ZqtBlkPlan& plan) {
  const ZqtValueList& set = *plan.bus_cmd;
  const uint32_t first = set.values[0];
  if (vx_errtype rc = command_list(set, plan.slot_cmds)) return rc;
  ZqtValueList& slot = plan.slot_cmds;
  if (direction == kWriteThenRead) {
    ZqtValueList& read = plan.read_cmds;
    if (vx_errtype rc = command_list(set, read)) return rc;
    keep(set, true, slot);
    keep(set, false, read);
    // The set is not empty, so at most one of the two lists is, and the other supplies the example
    // for the fallback. Extending both ways gives equal lengths, so one position selects a pair:
    // 7, 6, 12 becomes writes 7, 7 and reads 6, 12.
    if (read.count == 0)
      fallback(read, slot.values[0], kWideRead, kNarrowRead);
    else
      fallback(slot, read.values[0], kWideWrite, kNarrowWrite);
    extend(slot, read.count);
    extend(read, slot.count);
  } else if (direction == 1) {
    keep(set, true, slot);
    fallback(slot, first, kWideWrite, kNarrowWrite);
  } else {
    keep(set, false, slot);
    fallback(slot, first, kWideRead, kNarrowRead);
  }
  return VX_OK;
}

// Periods of every slot as one set.
vx_errtype plan_periods(ZqtBlkPlan& plan, uint32_t bound) {
  ZqtPeriodPair* pairs = alloc_array<ZqtPeriodPair>(plan.slot_count);
  if (!pairs) return VX_ERR_NO_MEMORY;
  // Each pair points back into its slot, so periods_compute stores the periods there directly and
  // the pairs can be freed at once.
  for (uint32_t i = 0; i < plan.slot_count; ++i)
    pairs[i] = {plan.slots[i].list->count, &plan.slots[i].period};
  double product = 0;
  const vx_errtype rc = periods_compute(pairs, plan.slot_count, bound, &product);
  free_array(pairs);
  plan.permutations = saturate(product);
  return rc;
}

}  // namespace

vx_errtype blk_plan_compute(uint32_t algorithm, uint32_t& generator, uint32_t adb,
                            const ZqtGroup& group, ZqtBlkPlan& plan) {
  settings_default(plan.results);
  BlkSettings b{};
  if (vx_errtype rc = read_settings(group.settings, b)) return rc;
  plan.slot_count = group.var_info.count;
  plan.slots = alloc_array<ZqtListSlot>(plan.slot_count);
  if (!plan.slots) return VX_ERR_NO_MEMORY;
  for (uint32_t i = 0; i < plan.slot_count; ++i) {
    // Later steps read values[0] and divide by the count, so an empty list has to be refused here.
    if (!group.lists[i]->values || group.lists[i]->count == 0) return VX_ERR_LIST_SYNTAX;
    plan.slots[i].list = group.lists[i];
  }
  ZqtListSlot* cmd = nullptr;
  if (group_slot(group, plan.slots, VXZQT_RIBLK_BUSCMD, &cmd) == VX_OK) {
    plan.bus_cmd = cmd->list;
    if (vx_errtype rc = command_lists(b.direction, plan)) return rc;
    // This must come before plan_periods, which takes the period from the list's length. The slot
    // now points into plan itself, so the plan must not be copied to another place while its slots
    // are in use.
    cmd->list = &plan.slot_cmds;
  }
  const uint32_t lines = usable_lines(b, group.var_info.size);
  if (vx_errtype rc = plan_periods(plan, lines)) return rc;
  if (vx_errtype rc = sequences_fill(generator, algorithm, b.first, plan.slots, plan.slot_count))
    return rc;
  const ZqtFitParams fit{
      uint64_t{b.hi} << 32 | b.lo, b.block_size, lines, b.first, b.fill_gaps != 0, adb != 0};
  if (vx_errtype rc = blk_fit(fit, group, plan)) return rc;
  blk_fit_results(plan, b.fill_gaps != 0, b.direction == kWriteThenRead ? 2 : 1);
  return VX_OK;
}

void blk_plan_free(ZqtBlkPlan& plan) {
  blk_chain_free(plan);
  // Only the sequences are freed here. The value lists belong to the group, apart from the two
  // command lists released below.
  for (uint32_t i = 0; plan.slots && i < plan.slot_count; ++i) free_array(plan.slots[i].sequence);
  free_array(plan.slots);
  free_array(plan.slot_cmds.values);
  free_array(plan.read_cmds.values);
  settings_free(plan.results);
  plan = ZqtBlkPlan{};
}

}  // namespace zqt
