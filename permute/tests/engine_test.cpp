// Prime periods, coupling, index sequences, generator and tuples.
#include "permute/engine.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "permute/properties.h"
#include "permute/tests/part_fixture.h"
#include "permute/zqt_ids.h"
#include "platform/cardapix/cardsim.h"

namespace {

using namespace zqt;

// Runs periods_compute on plain lengths and returns the periods in the order of the input. Results
// arrive through pointers into out, which therefore gets its full size first; growing it later
// would leave those pointers dangling.
std::vector<uint32_t> periods(std::vector<uint32_t> lengths, uint32_t bound, double* product) {
  std::vector<uint32_t> out(lengths.size());
  std::vector<ZqtPeriodPair> pairs;
  for (size_t i = 0; i < lengths.size(); ++i) pairs.push_back({lengths[i], &out[i]});
  EXPECT_EQ(periods_compute(pairs.data(), static_cast<uint32_t>(pairs.size()), bound, product),
            VX_OK);
  return out;
}

TEST(Periods, DistinctPrimesAtLeastTheLengthWithinTheBound) {
  // Shorter lengths are served first, each with the smallest unused prime not below it: for 5, 3,
  // 3 the threes take 3 and 5, and the five is left with 7. When no such prime remains, the choice
  // goes downward: five nines under bound 10 get 7, 5, 3, 2 and finally 1.
  const struct {
    std::vector<uint32_t> lengths;
    uint32_t bound;
    std::vector<uint32_t> periods;
    double product;
  } cases[] = {
      {{3, 3, 5}, 256, {3, 5, 7}, 105},
      {{5, 3, 3}, 256, {7, 3, 5}, 105},  // equal lengths keep list order
      {{1, 1, 1}, 256, {1, 1, 1}, 1},
      {{1, 2}, 256, {1, 2}, 2},
      {{4, 6}, 256, {5, 7}, 35},
      {{2, 2, 2}, 256, {2, 3, 5}, 30},
      {{20}, 10, {7}, 7},  // longer than the bound: the largest prime below
      {{20, 20}, 10, {7, 5}, 35},
      {{9, 9, 9, 9, 9}, 10, {7, 5, 3, 2, 1}, 210},
      {{3}, 1, {1}, 1},
      {{}, 256, {}, 1},
  };
  for (const auto& c : cases) {
    // Starts at 0 so that the product 1 of the empty list must really be written.
    double product = 0;
    EXPECT_EQ(periods(c.lengths, c.bound, &product), c.periods);
    EXPECT_EQ(product, c.product);
  }
}

TEST(Periods, PrimePickGivesPrimesOutOnceAndZeroAndOneForEver) {
  ZqtPrimeTable t{};
  // Bound 12 gives the primes 2, 3, 5, 7 and 11. Each pick uses one up, so the order of the checks
  // below matters.
  ASSERT_EQ(prime_table_make(12, t), VX_OK);
  EXPECT_EQ(prime_pick(t, 4), 5u);
  EXPECT_EQ(prime_pick(t, 4), 7u);
  EXPECT_EQ(prime_pick(t, 4), 11u);
  EXPECT_EQ(prime_pick(t, 4), 3u);    // none above: downward
  EXPECT_EQ(prime_pick(t, 100), 2u);  // clipped to 12
  // All five primes are gone, so a length of 4 has to make do with period 1.
  EXPECT_EQ(prime_pick(t, 4), 1u);
  EXPECT_EQ(prime_pick(t, 1), 1u);
  EXPECT_EQ(prime_pick(t, 0), 0u);
  prime_table_free(t);
}

TEST(Saturate, ClipsToUnsigned32) {
  EXPECT_EQ(saturate(-1), 0u);
  EXPECT_EQ(saturate(0.9), 0u);
  EXPECT_EQ(saturate(123.9), 123u);
  EXPECT_EQ(saturate(4294967295.0), 4294967295u);
  // The first whole number that no longer fits. Converting such a double to uint32_t directly is
  // undefined in C++, so clipping has to come before the cast.
  EXPECT_EQ(saturate(4294967296.0), 4294967295u);
  EXPECT_EQ(saturate(1e30), 4294967295u);
}

TEST(Generator, KnownValuesAndSkipping) {
  uint32_t x = 0;
  EXPECT_EQ(generator_value(x), 0x000f7304u);
  EXPECT_EQ(generator_value(x), 0xcca6aa1fu);
  EXPECT_EQ(generator_value(x), 0xd5a4775au);
  EXPECT_EQ(generator_value(x), 0x1b4f95acu);
  // The state in x differs from the value handed out: the fourth value is 0x1b4f95ac, while the
  // state after it is 0x69acc4c4. Skipping four draws must land on this same state.
  EXPECT_EQ(x, 0x69acc4c4u);
  x = 1;
  EXPECT_EQ(generator_value(x), 0x38c9fb81u);
  uint32_t skipped = 0;
  generator_skip(skipped, 4);
  EXPECT_EQ(skipped, 0x69acc4c4u);
  uint32_t walked = 77, jumped = 77;
  // Bit 20 is clear in each value drawn here, so the values do not cover the full 32-bit range.
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(generator_value(walked) & (1u << 20), 0u);
  generator_skip(jumped, 1000);
  EXPECT_EQ(jumped, walked);
}

TEST(Combinations, LexicographicKOutOfN) {
  const struct {
    uint32_t k, n;
    std::vector<std::vector<uint32_t>> all;
  } cases[] = {
      {2, 4, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}},
      {3, 3, {{0, 1, 2}}},
      {1, 2, {{0}, {1}}},
      {0, 3, {}},
  };
  for (const auto& c : cases) {
    ZqtCombination comb;
    // Start only prepares the walk; the first combination comes from the first call of
    // combination_next, which returns false after the last. With k of 0 there is none at all, not
    // one empty combination.
    combination_start(comb, c.k, c.n);
    std::vector<std::vector<uint32_t>> got;
    while (combination_next(comb)) got.emplace_back(comb.index, comb.index + comb.k);
    EXPECT_EQ(got, c.all) << c.k << " of " << c.n;
  }
}

// Keeps one plan and one generator state per test. The plan is freed in TearDown, also after a
// computation that failed.
class Plan : public ::testing::Test {
 protected:
  void SetUp() override { cardsim_reset(); }
  void TearDown() override { beh_plan_free(plan); }

  // Builds a plan from scratch, so a test may call it repeatedly. The order is fixed: the result
  // table first, then the groups and sequences, then the last permutations that are stored in that
  // table. Afterwards generator holds the state after the draws, not the seed.
  void compute(const Part& part, uint32_t algorithm = VXZQT_GEN_ALGORITHM_PERM, uint32_t seed = 0) {
    beh_plan_free(plan);
    ASSERT_EQ(result_table_build(kRT, plan.results), VX_OK);
    generator = seed;
    ASSERT_EQ(beh_plan_compute(algorithm, generator, part.group, plan), VX_OK);
    ASSERT_EQ(beh_plan_last_perm(part.group, plan), VX_OK);
  }

  uint32_t result(uint32_t id) {
    // A value that no test expects, so a result that was never written does not pass as 0.
    uint32_t v = 0xDEAD;
    EXPECT_EQ(settings_get(plan.results, id, &v), VX_OK);
    return v;
  }

  // Values of a slot at permutations 1..n.
  std::vector<uint32_t> walk(uint32_t slot, uint32_t n) {
    std::vector<uint32_t> out;
    // Permutations count from 1. Going past the period of a slot is allowed and starts its
    // sequence again.
    for (uint32_t p = 1; p <= n; ++p) out.push_back(slot_value(plan.slots[slot], p));
    return out;
  }

  // Turns the member pointers of a group into slot numbers, which match the positions of the lists
  // in the Part.
  std::vector<uint32_t> members(uint32_t g) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < plan.groups[g].member_count; ++i)
      out.push_back(static_cast<uint32_t>(plan.groups[g].members[i] - plan.slots));
    return out;
  }

  // Zeroed, because the first compute frees the plan before anything has been built.
  ZqtBehPlan plan{};
  uint32_t generator = 0;
};

TEST_F(Plan, TwoListGroupsOfPrimesTwoAndThree) {
  const Part part(256, {{0x1, {8, 16}}, {0x2, {0, 1, 2}}});
  compute(part);
  ASSERT_EQ(plan.group_count, 2u);
  EXPECT_EQ(plan.groups[0].prime, 2u);
  EXPECT_EQ(plan.groups[1].prime, 3u);
  EXPECT_EQ(plan.permutations, 6u);
  EXPECT_EQ(result(VXZQT_BEHRES_LASTPERM), 6u);
  EXPECT_EQ(result(VXZQT_BEHRES_TUPLES_LASTPERM), 6u);  // tuples 3 of 2 groups: both
  EXPECT_EQ(walk(0, 6), (std::vector<uint32_t>{8, 16, 8, 16, 8, 16}));
  EXPECT_EQ(walk(1, 6), (std::vector<uint32_t>{0, 1, 2, 0, 1, 2}));
}

TEST_F(Plan, TuplesAndFirstPermShiftTheLastPermutations) {
  const struct {
    uint32_t first, tuples, last, tuples_last;
  } cases[] = {
      {1, 0, 30, 0}, {1, 1, 30, 5}, {1, 2, 30, 15}, {1, 3, 30, 30}, {5, 2, 34, 19}, {5, 0, 34, 4},
  };
  // Lengths 2, 3 and 4 get primes 2, 3 and 5, so there are 30 permutations. For k tuples the count
  // is the largest product of k primes: 5, then 3 * 5 = 15, then 30. First perm 5 adds 4 to each:
  // 30 becomes 34, 15 becomes 19, and 0 tuples give 4.
  for (const auto& c : cases) {
    const Part part(256, {{0x1, {1, 2}}, {0x2, {1, 2, 3}}, {0x4, {1, 2, 3, 4}}}, c.first, c.tuples);
    compute(part);
    EXPECT_EQ(plan.permutations, 30u);
    EXPECT_EQ(result(VXZQT_BEHRES_LASTPERM), c.last) << c.first << "/" << c.tuples;
    EXPECT_EQ(result(VXZQT_BEHRES_TUPLES_LASTPERM), c.tuples_last) << c.first << "/" << c.tuples;
  }
}

TEST_F(Plan, ListsSharingGroupBitsAreCoupled) {
  const Part part(256, {{0x1, {1, 2, 3}},
                        {0x3, {1, 2, 3}},
                        {0x4, {1, 2}},
                        {0x0, {9, 8}},
                        {0x6, {1, 2, 3, 4, 5}},
                        {0x8, {7}}});
  compute(part);
  // 0x1 takes 0x3, then 0x6, and with it 0x4; 0x8 stays alone.
  ASSERT_EQ(plan.group_count, 2u);
  EXPECT_EQ(plan.groups[0].bits, 0x7u);
  EXPECT_EQ(plan.groups[1].bits, 0x8u);
  // Members are kept in slot order, not in the order of joining: slot 2 came in through slot 4 but
  // stands before it.
  EXPECT_EQ(members(0), (std::vector<uint32_t>{0, 1, 2, 4}));
  EXPECT_EQ(members(1), (std::vector<uint32_t>{5}));
  // Within the group, lengths 3, 3, 2 and 5 get the periods 3, 5, 2 and 7.
  EXPECT_EQ(plan.groups[0].period, 3u * 5 * 2 * 7);
  EXPECT_EQ(plan.slots[3].period, 0u);  // in no list group: not varied
  EXPECT_EQ(walk(3, 3), (std::vector<uint32_t>{9, 9, 9}));
}

TEST_F(Plan, CouplingRepeatsUntilNothingChanges) {
  // The second list shares no bit with the first and is linked to it only by the third. A single
  // pass down the lists would already have gone by it.
  const Part part(256, {{0x1, {1, 2}}, {0x4, {1, 2}}, {0x5, {1, 2}}});
  compute(part);
  ASSERT_EQ(plan.group_count, 1u);
  EXPECT_EQ(plan.groups[0].bits, 0x5u);
  EXPECT_EQ(members(0), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(plan.groups[0].period, 30u);  // 2, 3, 5
}

TEST_F(Plan, PermWalksEachListCyclicallyFromFirstPerm) {
  const Part part(256, {{0x1, {10, 11, 12}}, {0x1, {0, 1, 2}}, {0x1, {5, 6, 7, 8, 9}}});
  compute(part);
  EXPECT_EQ(plan.slots[1].period, 5u);
  const std::vector<uint32_t> seq(plan.slots[1].sequence, plan.slots[1].sequence + 5);
  // The three values are repeated to fill the period of 5, and the cycle then starts again at 0
  // even though it broke off in the middle of the list. The values equal their indexes, so
  // sequence and walk can be compared directly.
  EXPECT_EQ(seq, (std::vector<uint32_t>{0, 1, 2, 0, 1}));
  EXPECT_EQ(walk(1, 10), (std::vector<uint32_t>{0, 1, 2, 0, 1, 0, 1, 2, 0, 1}));
  const Part later(256, {{0x1, {10, 11, 12}}, {0x1, {0, 1, 2}}, {0x1, {5, 6, 7, 8, 9}}}, 4);
  compute(later);
  // Permutation p now gives what p + 3 gave before: steps 4 to 8 of 0, 1, 2, 0, 1, 0, 1, 2.
  EXPECT_EQ(walk(1, 5), (std::vector<uint32_t>{0, 1, 0, 1, 2}));  // starts at step 4
}

TEST_F(Plan, RandomDiscardsTheDrawsBeforeFirstPerm) {
  const std::vector<std::pair<uint32_t, std::vector<uint32_t>>> lists = {
      {0x1, {0, 1, 2, 3, 4, 5, 6}}, {0x2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
  // The lengths 7 and 11 are primes, so each period equals its list length, and the values equal
  // their indexes. The walks therefore show the drawn indexes directly.
  const Part first1(256, lists, 1), first4(256, lists, 4);
  compute(first1, VXZQT_GEN_ALGORITHM_RANDOM, 42);
  const std::vector<uint32_t> from1 = walk(0, 7), other1 = walk(1, 11);
  const uint32_t after1 = generator;
  compute(first4, VXZQT_GEN_ALGORITHM_RANDOM, 42);
  const std::vector<uint32_t> from4 = walk(0, 7), other4 = walk(1, 11);
  for (uint32_t p = 1; p <= 11; ++p) {
    if (p <= 7) {
      // Permutations before the first one keep index 0, but their draws are still made. From 4 on,
      // both plans therefore agree.
      EXPECT_EQ(from4[p - 1], p < 4 ? 0u : from1[p - 1]) << p;
    }
    EXPECT_EQ(other4[p - 1], p < 4 ? 0u : other1[p - 1]) << p;
  }
  EXPECT_EQ(generator, after1);  // as many draws, discarded or not
  // Draw by draw, as the generator gives them.
  uint32_t x = 42;
  // The first slot takes its seven draws in a row before the second slot gets any, and each is
  // reduced modulo the list length.
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(from1[i], generator_value(x) % 7) << i;
}

TEST_F(Plan, RandomDependsOnTheSeedOnly) {
  const std::vector<std::pair<uint32_t, std::vector<uint32_t>>> lists = {
      {0x1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}};
  const Part part(256, lists);
  compute(part, VXZQT_GEN_ALGORITHM_RANDOM, 0);
  const std::vector<uint32_t> seed0 = walk(0, 13);
  compute(part, VXZQT_GEN_ALGORITHM_RANDOM, 1);
  EXPECT_NE(walk(0, 13), seed0);
  // Going back to seed 0 after another seed must repeat the first walk, so nothing from earlier
  // computations may carry over.
  compute(part, VXZQT_GEN_ALGORITHM_RANDOM, 0);
  EXPECT_EQ(walk(0, 13), seed0);
}

TEST_F(Plan, OtherAlgorithmsLeaveEveryIndexAtZero) {
  const Part part(256, {{0x1, {4, 5, 6}}});
  // A value that is neither of the two algorithms is not refused; the indexes simply stay 0 and
  // each permutation gives the first value.
  compute(part, 7);
  EXPECT_EQ(walk(0, 3), (std::vector<uint32_t>{4, 4, 4}));
}

TEST_F(Plan, SingleValuesGiveOnePermutation) {
  const Part part(256, {{0x1, {3}}, {0x2, {4}}, {0x4, {5}}});
  compute(part);
  EXPECT_EQ(plan.permutations, 1u);
  for (uint32_t g = 0; g < plan.group_count; ++g) EXPECT_EQ(plan.groups[g].prime, 1u);
}

TEST_F(Plan, CountsSaturate) {
  std::vector<std::pair<uint32_t, std::vector<uint32_t>>> lists;
  for (uint32_t g = 0; g < 5; ++g) lists.push_back({1u << g, std::vector<uint32_t>(100 + g, 1)});
  const Part part(1000, lists);
  compute(part);
  // The product is 13710311357, more than 32 bits hold, so the count stops at the largest value
  // instead of wrapping.
  EXPECT_EQ(plan.permutations, 4294967295u);  // 101 * 103 * 107 * 109 * 113
  EXPECT_EQ(result(VXZQT_BEHRES_LASTPERM), 4294967295u);
}

TEST_F(Plan, AGroupLongerThanItsPrimeSpoilsItsTuples) {
  // Bound 5: members get 3 and 5 (period 15), the group only the prime 5.
  const Part part(5, {{0x1, {1, 2, 3}}, {0x1, {1, 2, 3}}, {0x2, {1, 2}}}, 1, 1);
  compute(part);
  // A group whose period exceeds its prime cannot run through all its members within that many
  // permutations. It counts as 0 in every product, so one tuple gives 2 from the other group and
  // two tuples give 0.
  EXPECT_EQ(plan.groups[0].period, 15u);
  EXPECT_EQ(plan.groups[0].prime, 5u);
  EXPECT_EQ(result(VXZQT_BEHRES_TUPLES_LASTPERM), 2u);  // only the second group counts
  EXPECT_EQ(tuples_product(plan, 2), 0);
}

TEST_F(Plan, AnEmptyListNeverReachesTheWalk) {
  const Part part(256, {{0x1, {}}});
  ASSERT_EQ(result_table_build(kRT, plan.results), VX_OK);
  // Called directly because compute insists on success. The empty list is refused here, before any
  // index is reduced by a length of 0.
  EXPECT_EQ(beh_plan_compute(VXZQT_GEN_ALGORITHM_PERM, generator, part.group, plan),
            VX_ERR_LIST_SYNTAX);
}

TEST_F(Plan, AFailedAllocationEndsTheComputation) {
  const Part part(256, {{0x1, {1, 2}}, {0x2, {1, 2, 3}}});
  for (bool always : {false, true}) {
    beh_plan_free(plan);
    ASSERT_EQ(result_table_build(kRT, plan.results), VX_OK);
    // Armed only after the result table is built, so the failure falls into the computation
    // itself. The first round fails one allocation, the second all of them.
    cardsim_fault("VornXMemCalloc", VX_ERR_NO_MEMORY, always);
    EXPECT_EQ(beh_plan_compute(VXZQT_GEN_ALGORITHM_PERM, generator, part.group, plan),
              VX_ERR_NO_MEMORY);
    // The lasting fault of the second round would otherwise stay armed after the loop.
    cardsim_fault_clear();
  }
}

}  // namespace
