// The permutation engine: turns the variation lists of one group into a
// numbered sequence of permutations. Every list repeats with a prime period;
// lists whose parameters share group bits form a list group, whose period
// is the product of its members' periods and which gets a prime of its own;
// permutation p shows every list's value at step p of its period, walked
// cyclically (Perm) or drawn from a generator (Random).
#pragma once

#include <cstdint>

#include "permute/group.h"
#include "permute/settings.h"

namespace zqt {

// Marks 0..size-1: 1 available, 0 not prime, -1 prime given out. 0 and 1
// stay available for ever.
struct ZqtPrimeTable {
  uint32_t size;
  int8_t* marks;
};

// Primes up to bound.
vx_errtype prime_table_make(uint32_t bound, ZqtPrimeTable& table);
// The first available number at or above start (start clipped to the
// table), else the first below it; primes above 1 are given out.
uint32_t prime_pick(ZqtPrimeTable& table, uint32_t start);
void prime_table_free(ZqtPrimeTable& table);

// A list length and where its period goes.
struct ZqtPeriodPair {
  uint32_t length;
  uint32_t* period;
};

// Distinct primes for a set of lists, each at least its length where the
// bound allows; *product = the product of the periods. Equal lengths keep
// their order.
vx_errtype periods_compute(ZqtPeriodPair* pairs, uint32_t count, uint32_t bound, double* product);

// A count as unsigned 32-bit: below 0 gives 0, above the range its maximum.
uint32_t saturate(double count);

// The generator: x = x * 0x41C64E6D + 0x3039; a value takes three steps.
uint32_t generator_value(uint32_t& state);
// As many values drawn and thrown away, in logarithmic time.
void generator_skip(uint32_t& state, uint64_t values);

// Combinations of k out of n in lexicographic order.
constexpr uint32_t kMaxListGroups = 32;  // disjoint sets of 32 group bits
struct ZqtCombination {
  uint32_t state;
  uint32_t k, n;
  uint32_t index[kMaxListGroups];
};
// k and n at most kMaxListGroups, k at most n.
void combination_start(ZqtCombination& c, uint32_t k, uint32_t n);
bool combination_next(ZqtCombination& c);

struct ZqtListSlot {
  const ZqtValueList* list;
  uint32_t period;     // 0 for a list in no list group
  uint32_t* sequence;  // period entries: indexes into the list's values
};

struct ZqtListGroup {
  uint32_t member_count;
  uint32_t period;  // product of the members' periods
  uint32_t prime;
  uint32_t bits;
  ZqtListSlot** members;
};

struct ZqtBehPlan {
  uint32_t group_count;
  ZqtListGroup* groups;
  uint32_t slot_count;
  uint32_t permutations;
  ZqtSettings results;  // the part's result table (result_table_build)
  ZqtListSlot* slots;
};

// Index sequences of the slots from first permutation first.
vx_errtype sequences_fill(uint32_t& generator, uint32_t algorithm, uint32_t first,
                          ZqtListSlot* slots, uint32_t count);
// The list's value at permutation p (from 1); a list in no list group is
// not varied and shows its first value.
uint32_t slot_value(const ZqtListSlot& slot, uint32_t p);

// The slot of the group's list with that id (slots in the group's list
// order), or the search's code.
vx_errtype group_slot(const ZqtGroup& group, ZqtListSlot* slots, uint32_t id, ZqtListSlot** slot);

// Plan of a behaviour part from its group; plan.results must hold the
// part's result table. The generator state is handed on.
vx_errtype beh_plan_compute(uint32_t algorithm, uint32_t& generator, const ZqtGroup& group,
                            ZqtBehPlan& plan);
// The largest product of the primes of k list groups (k clipped to the
// number of groups); a group whose prime is below its period spoils its
// products.
double tuples_product(const ZqtBehPlan& plan, uint32_t k);
// Last Permutation and Last tuples Permutation from the part's settings.
vx_errtype beh_plan_last_perm(const ZqtGroup& group, ZqtBehPlan& plan);
// Frees what compute made (the result table too).
void beh_plan_free(ZqtBehPlan& plan);

}  // namespace zqt
