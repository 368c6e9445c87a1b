/*
 * Builds the numbered permutations of one group. beh_plan_compute gives each list a slot, merges
 * lists with common group bits, works out prime periods and fills an index sequence per slot;
 * slot_value then looks up any permutation from those sequences. Periods must be known before the
 * sequences, whose lengths they set, and beh_plan_last_perm needs a computed plan. A failed
 * compute leaves a partly built plan, which beh_plan_free can take apart. The generator state is
 * passed by reference and moves on from slot to slot.
 */
#include "permute/engine.h"

#include "permute/memory.h"
#include "permute/zqt_ids.h"

namespace zqt {

namespace {

constexpr uint32_t kMultiplier = 0x41C64E6D;
constexpr uint32_t kIncrement = 0x3039;
// Must match the number of steps generator_value takes, or generator_skip lands on the wrong
// state.
constexpr uint64_t kStepsPerValue = 3;

uint32_t step(uint32_t& x) { return x = x * kMultiplier + kIncrement; }

// Merges group bits until no two lists share a bit; the surviving sets
// are the list groups, in list order.
void couple(uint32_t* bits, uint32_t count) {
  // One sweep may not be enough. Bits 1, 2, 3 first become 3, 2, 0, and only the next sweep joins
  // the 2 to give 3, 0, 0. An emptied entry shares no bit with anything, so the loop ends.
  for (bool changed = true; changed;) {
    changed = false;
    for (uint32_t i = 0; i < count; ++i)
      for (uint32_t j = i + 1; j < count; ++j)
        if (bits[i] & bits[j]) {
          bits[i] |= bits[j];
          bits[j] = 0;
          changed = true;
        }
  }
}

vx_errtype make_groups(ZqtBehPlan& plan, const uint32_t* sets) {
  // Added to and not set, so the plan must arrive with group_count 0. Lists without group bits
  // have an empty set, join no group and keep period 0.
  for (uint32_t i = 0; i < plan.slot_count; ++i)
    if (sets[i]) ++plan.group_count;
  plan.groups = alloc_array<ZqtListGroup>(plan.group_count);
  if (!plan.groups) return VX_ERR_NO_MEMORY;
  ZqtListGroup* g = plan.groups;
  for (uint32_t i = 0; i < plan.slot_count; ++i) {
    if (!sets[i]) continue;
    g->bits = sets[i];
    // Tests the parameter's own bits against the merged set; as the merged sets are disjoint, a
    // list lands in at most one group.
    auto member = [&](uint32_t j) { return (plan.slots[j].list->param->groupbits & g->bits) != 0; };
    uint32_t count = 0;
    for (uint32_t j = 0; j < plan.slot_count; ++j) count += member(j);
    g->members = alloc_array<ZqtListSlot*>(count);
    if (!g->members) return VX_ERR_NO_MEMORY;
    for (uint32_t j = 0; j < plan.slot_count; ++j)
      if (member(j)) g->members[g->member_count++] = &plan.slots[j];
    ++g;
  }
  return VX_OK;
}

// Periods of a list group's members, or of the list groups themselves.
template <class Each>
vx_errtype periods_of(uint32_t count, uint32_t bound, double* product, Each each) {
  // periods_compute sorts this scratch array. The results travel through the period pointers, so
  // the members themselves stay in list order.
  ZqtPeriodPair* pairs = alloc_array<ZqtPeriodPair>(count);
  if (!pairs) return VX_ERR_NO_MEMORY;
  for (uint32_t i = 0; i < count; ++i) pairs[i] = each(i);
  const vx_errtype rc = periods_compute(pairs, count, bound, product);
  free_array(pairs);
  return rc;
}

// Primes are handed out twice, first to the lists within each group, then to the groups by their
// products. Lists of lengths 2 and 3 in one group get periods 2 and 3, product 6; a lone list of
// length 4 gets 5. The groups then get primes 7 and 5, giving 35 permutations if the bound is at
// least 7.
vx_errtype plan_periods(ZqtBehPlan& plan, uint32_t bound) {
  for (uint32_t i = 0; i < plan.group_count; ++i) {
    ZqtListGroup& g = plan.groups[i];
    double product = 0;
    if (vx_errtype rc = periods_of(g.member_count, bound, &product, [&](uint32_t j) {
          return ZqtPeriodPair{g.members[j]->list->count, &g.members[j]->period};
        }))
      return rc;
    g.period = saturate(product);
  }
  double product = 0;
  if (vx_errtype rc = periods_of(plan.group_count, bound, &product, [&](uint32_t i) {
        return ZqtPeriodPair{plan.groups[i].period, &plan.groups[i].prime};
      }))
    return rc;
  plan.permutations = saturate(product);
  return VX_OK;
}

}  // namespace

vx_errtype prime_table_make(uint32_t bound, ZqtPrimeTable& table) {
  // bound + 1 would wrap to an empty table.
  if (bound == UINT32_MAX) return VX_ERR_NO_MEMORY;
  table.size = bound + 1;
  table.marks = alloc_array<int8_t>(table.size);
  if (!table.marks) return VX_ERR_NO_MEMORY;
  for (uint32_t i = 0; i < table.size; ++i) table.marks[i] = 1;
  // 64-bit counters keep m from wrapping when the table reaches close to 2^32 entries.
  for (uint64_t i = 2; i < table.size; ++i)
    if (table.marks[i])
      for (uint64_t m = 2 * i; m < table.size; m += i) table.marks[m] = 0;
  return VX_OK;
}

// The table must hold at least one entry. With a bound of 10, 7 already given out and start 8, the
// upward search finds nothing and the downward one passes 7 and returns 5.
uint32_t prime_pick(ZqtPrimeTable& table, uint32_t start) {
  if (start >= table.size) start = table.size - 1;
  uint32_t found = 0;
  bool any = false;
  for (uint32_t n = start; n < table.size && !any; ++n)
    if (table.marks[n] >= 1) found = n, any = true;
  for (uint32_t n = start; !any; --n) {
    if (table.marks[n] >= 1) found = n, any = true;
    // Leaves before the unsigned counter would wrap below zero.
    if (n == 0) break;
  }
  // 0 and 1 are not used up, so several lists can get period 1 once no prime is left.
  if (found > 1) table.marks[found] = -1;
  return found;
}

void prime_table_free(ZqtPrimeTable& table) {
  free_array(table.marks);
  table.size = 0;
}

vx_errtype periods_compute(ZqtPeriodPair* pairs, uint32_t count, uint32_t bound, double* product) {
  *product = 1;
  if (count == 0) return VX_OK;
  // Insertion sort: stable, so equal lengths keep their list order.
  for (uint32_t i = 1; i < count; ++i)
    for (uint32_t j = i; j > 0 && pairs[j - 1].length > pairs[j].length; --j) {
      const ZqtPeriodPair t = pairs[j];
      pairs[j] = pairs[j - 1];
      pairs[j - 1] = t;
    }
  ZqtPrimeTable table{};
  if (vx_errtype rc = prime_table_make(bound, table)) return rc;
  uint32_t previous = *pairs[0].period = prime_pick(table, pairs[0].length);
  *product = previous;
  for (uint32_t i = 1; i < count; ++i) {
    const uint32_t length = pairs[i].length;
    // A length not above the last period starts the search just past that period, and a length of
    // 1 asks for period 1. Lengths 3, 3, 4 give periods 3, 5, 7 and a product of 105.
    const uint32_t start = length > previous ? length : length <= 1 ? 1 : previous + 1;
    previous = *pairs[i].period = prime_pick(table, start);
    *product *= previous;
  }
  prime_table_free(table);
  return VX_OK;
}

uint32_t saturate(double count) {
  // Written as a negation so that NaN gives 0 too. Both range checks must precede the cast, which
  // is undefined for a double outside the target range.
  if (!(count > 0)) return 0;
  if (count > 4294967295.0) return UINT32_MAX;
  return static_cast<uint32_t>(count);
}

uint32_t generator_value(uint32_t& state) {
  // Three separate initialisers fix the order of the steps; calls inside one expression could run
  // in any order.
  const uint32_t x1 = step(state), x2 = step(state), x3 = step(state);
  return ((x1 >> 16) & 0x7FF) << 21 | ((x2 >> 16) & 0x3FF) << 10 | ((x3 >> 16) & 0x3FF);
}

void generator_skip(uint32_t& state, uint64_t values) {
  // Steps compose as affine maps x -> a * x + c; square and multiply.
  uint32_t a = 1, c = 0, step_a = kMultiplier, step_c = kIncrement;
  for (uint64_t steps = values * kStepsPerValue; steps; steps >>= 1) {
    // Applies the current power of the step for each set bit. One value is three steps, binary 11:
    // the single step is applied, then the doubled one.
    if (steps & 1) {
      a *= step_a;
      c = c * step_a + step_c;
    }
    // The offset is doubled before the multiplier because it needs the old multiplier: a(ax + c) +
    // c = a²x + ac + c.
    step_c = step_c * step_a + step_c;
    step_a *= step_a;
  }
  state = state * a + c;
}

void combination_start(ZqtCombination& c, uint32_t k, uint32_t n) {
  // State 0 means finished, 1 not started, 2 that index holds the last combination. With k = 0
  // there is no combination at all, not one empty one.
  c.state = k > 0 ? 1 : 0;
  c.k = k;
  c.n = n;
}

bool combination_next(ZqtCombination& c) {
  if (c.state == 0) return false;
  if (c.state == 1) {
    for (uint32_t i = 0; i < c.k; ++i) c.index[i] = i;
    c.state = 2;
    return true;
  }
  // Position i can rise to i + n - k. The rightmost one with room moves up and those after it
  // follow directly: for 2 out of 4, 0 3 is followed by 1 2.
  for (uint32_t i = c.k; i-- > 0;)
    if (c.index[i] < i + c.n - c.k) {
      ++c.index[i];
      for (uint32_t j = i + 1; j < c.k; ++j) c.index[j] = c.index[j - 1] + 1;
      return true;
    }
  c.state = 0;
  return false;
}

vx_errtype sequences_fill(uint32_t& generator, uint32_t algorithm, uint32_t first,
                          ZqtListSlot* slots, uint32_t count) {
  // Permutations count from 1, so a first permutation of 0 or 1 skips nothing.
  const uint64_t skipped = first ? first - 1u : 0u;
  for (uint32_t s = 0; s < count; ++s) {
    ZqtListSlot& slot = slots[s];
    slot.sequence = alloc_array<uint32_t>(slot.period);
    if (!slot.sequence) return VX_ERR_NO_MEMORY;
    // Used as a divisor below, so it must not be 0; beh_plan_compute has refused empty lists by
    // then.
    const uint32_t values = slot.list->count;
    if (algorithm == VXZQT_GEN_ALGORITHM_PERM) {
      // The walk is rotated to begin at the first permutation. Period 5, three values and first 2
      // give indexes 1, 2, 0, 1, 0. The sum is 64-bit, so it cannot wrap.
      for (uint32_t i = 0; i < slot.period; ++i)
        slot.sequence[i] = static_cast<uint32_t>((skipped + i) % slot.period % values);
    } else if (algorithm == VXZQT_GEN_ALGORITHM_RANDOM) {
      // While skipped does not exceed any slot's period, the entries drawn match those a run from
      // permutation 1 draws at the same places.
      generator_skip(generator, skipped);
      for (uint64_t i = skipped; i < slot.period; ++i)
        slot.sequence[i] = generator_value(generator) % values;
    }
  }
  return VX_OK;
}

uint32_t slot_value(const ZqtListSlot& slot, uint32_t p) {
  // Also keeps the modulo below from dividing by zero.
  if (slot.period == 0) return slot.list->values[0];
  return slot.list->values[slot.sequence[(p - 1u) % slot.period]];
}

vx_errtype group_slot(const ZqtGroup& group, ZqtListSlot* slots, uint32_t id, ZqtListSlot** slot) {
  uint32_t place = 0;
  if (vx_errtype rc = settings_place(group.var_params, group.var_info.count, id, &place)) return rc;
  *slot = &slots[place];
  return VX_OK;
}

vx_errtype beh_plan_compute(uint32_t algorithm, uint32_t& generator, const ZqtGroup& group,
                            ZqtBehPlan& plan) {
  uint32_t first = 0;
  if (vx_errtype rc = settings_get(group.settings, VXZQT_BEHPERM_FIRSTPERM, &first)) return rc;
  settings_default(plan.results);
  plan.permutations = 0;
  plan.slot_count = group.var_info.count;
  plan.slots = alloc_array<ZqtListSlot>(plan.slot_count);
  if (!plan.slots) return VX_ERR_NO_MEMORY;
  for (uint32_t i = 0; i < plan.slot_count; ++i) {
    // Refused list texts never leave a list empty; a context whose Init
    // failed may still have one.
    if (!group.lists[i]->values || group.lists[i]->count == 0) return VX_ERR_LIST_SYNTAX;
    plan.slots[i].list = group.lists[i];
  }
  // A scratch copy, because couple overwrites the sets while make_groups still needs each
  // parameter's own bits.
  uint32_t* sets = alloc_array<uint32_t>(plan.slot_count);
  if (!sets) return VX_ERR_NO_MEMORY;
  for (uint32_t i = 0; i < plan.slot_count; ++i) sets[i] = group.lists[i]->param->groupbits;
  couple(sets, plan.slot_count);
  vx_errtype rc = make_groups(plan, sets);
  free_array(sets);
  if (rc != VX_OK) return rc;
  // A card memory of no lines still holds one.
  const uint32_t bound = group.var_info.size ? group.var_info.size : 1;
  if ((rc = plan_periods(plan, bound))) return rc;
  return sequences_fill(generator, algorithm, first, plan.slots, plan.slot_count);
}

// With primes 5, 7 and 11 and k = 2 the result is 77. A group whose prime fell below its period
// turns the product to -1, which never beats the starting 0, so 0 means that no combination
// qualified.
double tuples_product(const ZqtBehPlan& plan, uint32_t k) {
  ZqtCombination c;
  combination_start(c, k < plan.group_count ? k : plan.group_count, plan.group_count);
  double best = 0;
  while (combination_next(c)) {
    double product = 1;
    for (uint32_t i = 0; i < c.k; ++i) {
      const ZqtListGroup& g = plan.groups[c.index[i]];
      if (g.prime < g.period) {
        product = -1;
        break;
      }
      product *= g.prime;
    }
    if (product > best) best = product;
  }
  return best;
}

vx_errtype beh_plan_last_perm(const ZqtGroup& group, ZqtBehPlan& plan) {
  uint32_t first = 0, tuples = 0;
  if (vx_errtype rc = settings_get(group.settings, VXZQT_BEHPERM_FIRSTPERM, &first)) return rc;
  if (vx_errtype rc = settings_get(group.settings, VXZQT_BEHPERM_TUPLES, &tuples)) return rc;
  // 35 permutations starting at 10 end at 44. The sum is taken modulo 2^32.
  settings_put(plan.results, VXZQT_BEHRES_LASTPERM, plan.permutations + first - 1);
  settings_put(plan.results, VXZQT_BEHRES_TUPLES_LASTPERM,
               saturate(tuples_product(plan, tuples)) + first - 1);
  return VX_OK;
}

void beh_plan_free(ZqtBehPlan& plan) {
  // The counts are set before the arrays are allocated, so the pointer is tested as well. Inner
  // arrays go before the array that holds their pointers.
  for (uint32_t i = 0; plan.groups && i < plan.group_count; ++i) free_array(plan.groups[i].members);
  free_array(plan.groups);
  for (uint32_t i = 0; plan.slots && i < plan.slot_count; ++i) free_array(plan.slots[i].sequence);
  free_array(plan.slots);
  settings_free(plan.results);
  plan = ZqtBehPlan{};
}

}  // namespace zqt
