// The performance unit counting over the simulated bus.
#include <algorithm>
#include <vector>

#include "platform/cardapix/tests/fixture.h"

namespace {

// One interval's counters with their halves joined. The defaulted comparison lets a test compare
// whole intervals at once.
struct Counts {
  uint64_t a = 0, b = 0, ref = 0;
  bool operator==(const Counts&) const = default;
};

class Perf : public CardTest {
 protected:
  // The pattern terms and a measure as the validation driver programs them.
  static void terms(int h) {
    // These terms are named in the measures' conditions: obs0 is the data state, obs1 holds while
    // none of the four activity flags is set, and obs3 covers the two states that do not count as
    // busy. The tests program them before any measure that uses them.
    ASSERT_EQ(VornXPattProg(h, VX_PATT_OBS0, "bstate==8"), VX_OK);
    ASSERT_EQ(
        VornXPattProg(h, VX_PATT_OBS1, "(ri_act==0) && (rt_act==0) && (ci_act==0) && (ct_act==0)"),
        VX_OK);
    ASSERT_EQ(VornXPattProg(h, VX_PATT_OBS3, "(bstate==0)||(bstate==1)"), VX_OK);
  }
  static void measure(int h, uint32_t meas, const char* a, const char* b,
                      uint32_t mode = VX_PERFGEN_CTRAMODE_INCBYTEN) {
    // Each group is set to its defaults before single values are changed, because the other order
    // would wipe the changes. The sequence has one state that leads back to itself under the
    // condition "1", so the two increment conditions alone decide what is counted. Programming
    // comes last, when the settings are complete.
    ASSERT_EQ(VornXPerfGenDefaultSet(h, meas), VX_OK);
    ASSERT_EQ(VornXPerfGenSet(h, meas, VX_PERFGEN_CTRAMODE, mode), VX_OK);
    ASSERT_EQ(VornXPerfDefaultSet(h, meas), VX_OK);
    ASSERT_EQ(VornXPerfTranDefaultSet(h, meas, 0), VX_OK);
    ASSERT_EQ(VornXPerfTranSet(h, meas, 0, VX_PERFTRAN_STATE, 0), VX_OK);
    ASSERT_EQ(VornXPerfTranSet(h, meas, 0, VX_PERFTRAN_NEXTSTATE, 0), VX_OK);
    ASSERT_EQ(VornXPerfCondSet(h, meas, 0, VX_PERFCOND_X, "1"), VX_OK);
    ASSERT_EQ(VornXPerfCondSet(h, meas, 0, VX_PERFCOND_CTRAINC, a), VX_OK);
    ASSERT_EQ(VornXPerfCondSet(h, meas, 0, VX_PERFCOND_CTRBINC, b), VX_OK);
    ASSERT_EQ(VornXPerfProg(h, meas), VX_OK);
  }
  // The start value shows whether the call wrote anything: a read that leaves the output alone
  // gives it back.
  static uint32_t half(int h, uint32_t meas, vx_perfctrtype counter, uint32_t start = 0) {
    uint32_t v = start;
    EXPECT_EQ(VornXPerfCtrRead(h, meas, counter, &v), VX_OK);
    return v;
  }
  static Counts counts(int h, uint32_t meas) {
    // A counter is read as two 32-bit halves. The high half is widened before the shift, since
    // shifting a 32-bit value by 32 is undefined.
    auto both = [&](vx_perfctrtype lo, vx_perfctrtype hi) {
      const uint64_t low = half(h, meas, lo);
      return uint64_t{half(h, meas, hi)} << 32 | low;
    };
    return {both(VX_PERFCTR_A, VX_PERFCTR_A_HI), both(VX_PERFCTR_B, VX_PERFCTR_B_HI),
            both(VX_PERFCTR_REF, VX_PERFCTR_REF_HI)};
  }
};

TEST_F(Perf, TheCountersCountWhatTheMeasuresWereProgrammedFor) {
  const int h = open_offline();
  terms(h);
  // Data bytes and busy clocks of the whole bus, in bytes and in clocks.
  measure(h, 0, "obs0", "!obs3");
  // Same conditions as measure 0, but this mode adds one a clock instead of the bytes moved.
  // Dividing one A counter by the other therefore gives the bytes per data clock.
  measure(h, 1, "obs0", "!obs3", VX_PERFGEN_CTRAMODE_INC);
  ASSERT_EQ(VornXPerfRun(h), VX_OK);
  ASSERT_EQ(VornXPerfUpdate(h), VX_OK);
  const Counts bytes = counts(h, 0), clocks = counts(h, 1);
  EXPECT_EQ(bytes.ref, 66000000u) << "one second of the 66 MHz bus";
  EXPECT_EQ(clocks.ref, bytes.ref);
  EXPECT_EQ(clocks.b, bytes.b) << "both measures see the same interval";
  // Busy clocks must lie between 5 and 80 percent of the interval, here between 3300000 and
  // 52800000 of 66000000.
  EXPECT_GT(bytes.b, bytes.ref / 20);
  EXPECT_LT(bytes.b, bytes.ref * 4 / 5);
  EXPECT_GT(clocks.a, 0u);
  EXPECT_LT(clocks.a, clocks.b) << "data phases are some of the busy clocks";
  // A full 64-bit data phase moves 8 bytes, so 1000 data clocks may give at most 8000 bytes and
  // must give more than 4000.
  EXPECT_GT(bytes.a, 4 * clocks.a) << "mostly 64-bit data phases";
  EXPECT_LE(bytes.a, 8 * clocks.a);
  EXPECT_EQ(counts(h, 0), bytes) << "the reads answer the latched interval";

  // This card's share: only the clocks its units take part in, which other masters' traffic
  // on the bus leaves well below the whole bus's and changing from one interval to the next.
  // Their narrower data phases move fewer bytes a clock than the card's.
  measure(h, 1, "obs0 && !obs1 ", "!obs3 && !obs1 ");
  std::vector<double> shares;
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(VornXPerfUpdate(h), VX_OK);
    const Counts whole = counts(h, 0), card = counts(h, 1);
    EXPECT_GT(card.b, whole.b / 5) << i;
    EXPECT_LT(card.b, whole.b * 9 / 10) << i;
    EXPECT_GT(card.a, whole.a / 5) << i;
    EXPECT_LT(card.a, whole.a * 9 / 10) << i;
    shares.push_back(double(card.b) / double(whole.b));
    // Bytes per busy clock for the card must be over 10 percent above those of the whole bus: with
    // 2.0 for the bus, the card needs more than 2.2.
    EXPECT_GT(double(card.a) / double(card.b), 1.1 * double(whole.a) / double(whole.b)) << i;
  }
  const auto [least, most] = std::minmax_element(shares.begin(), shares.end());
  // The share has to move between intervals: a lowest share of 0.40 and a highest of 0.65 would
  // pass, a constant one would not.
  EXPECT_GT(*most - *least, 0.2);

  // A measure left at its defaults counts on neither counter.
  ASSERT_EQ(VornXPerfDefaultSet(h, 1), VX_OK);
  ASSERT_EQ(VornXPerfProg(h, 1), VX_OK);
  ASSERT_EQ(VornXPerfUpdate(h), VX_OK);
  EXPECT_EQ(counts(h, 1), (Counts{0, 0, 66000000}));
}

TEST_F(Perf, TheLoadRisesAndFallsOverTheIntervals) {
  cardsim_figures fig;
  // The speed is set before the card is opened. An interval is one second, so the reference
  // counter must equal the bus speed exactly; asserting that also keeps the division below from
  // having a zero divisor.
  fig.bus_speed_hz = 133333333;
  cardsim_offline_figures_set(fig);
  const int h = open_offline();
  terms(h);
  measure(h, 0, "obs0", "!obs3");
  ASSERT_EQ(VornXPerfRun(h), VX_OK);
  std::vector<double> load;
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(VornXPerfUpdate(h), VX_OK);
    const Counts c = counts(h, 0);
    ASSERT_EQ(c.ref, 133333333u);
    load.push_back(double(c.b) / double(c.ref));
  }
  const auto [low, high] = std::minmax_element(load.begin(), load.end());
  // All forty intervals stay between 5 and 80 percent load, while the highest and lowest must lie
  // more than 0.25 apart, which a steady load would fail.
  EXPECT_GT(*low, 0.05);
  EXPECT_LT(*high, 0.8);
  EXPECT_GT(*high - *low, 0.25);
}

TEST_F(Perf, RunStartsFromZeroAndStopKeepsTheLastInterval) {
  const int h = open_offline();
  cardsim_figures fig;
  cardsim_place_card(VX_PORT_USB, 1, fig);
  int usb = VX_NO_HANDLE;
  ASSERT_EQ(VornXOpenAdv(&usb, VX_PORT_USB, 1, nullptr, 1, 1), VX_OK);
  // Before a run: offline the caller's own value stays, a card on a port counted nothing.
  EXPECT_EQ(half(h, 0, VX_PERFCTR_REF, 77), 77u);
  EXPECT_EQ(half(usb, 0, VX_PERFCTR_REF, 77), 0u);
  ASSERT_EQ(VornXPerfUpdate(h), VX_OK);
  EXPECT_EQ(half(h, 0, VX_PERFCTR_REF, 77), 77u) << "an update before a run latches nothing";

  // A run empties the counters, and they stay at zero until the first update latches an interval.
  ASSERT_EQ(VornXPerfRun(h), VX_OK);
  EXPECT_EQ(counts(h, 0), Counts{});
  ASSERT_EQ(VornXPerfUpdate(h), VX_OK);
  const Counts first = counts(h, 0);
  EXPECT_EQ(first.ref, 66000000u);
  // After a stop an update latches nothing new, so the last interval stays readable until the next
  // run clears it.
  ASSERT_EQ(VornXPerfStop(h), VX_OK);
  ASSERT_EQ(VornXPerfUpdate(h), VX_OK);
  EXPECT_EQ(counts(h, 0), first);
  ASSERT_EQ(VornXPerfRun(h), VX_OK);
  EXPECT_EQ(counts(h, 0), Counts{});
  EXPECT_EQ(half(usb, 0, VX_PERFCTR_REF, 77), 0u) << "the other card did not run";
}

TEST_F(Perf, ATestsCounterValuesWinUntilCleared) {
  const int h = open_offline();
  ASSERT_EQ(VornXPerfRun(h), VX_OK);
  // The set values outlast the update, though it latches new counts for the rest. A high half of 1
  // over a low half of 0 reads as 4294967296, which also checks that the halves are joined the
  // right way round.
  ASSERT_EQ(cardsim_perf_counter_set(h, 1, VX_PERFCTR_B_HI, 1), VX_OK);
  ASSERT_EQ(cardsim_perf_counter_set(h, 1, VX_PERFCTR_B, 0), VX_OK);
  ASSERT_EQ(VornXPerfUpdate(h), VX_OK);
  EXPECT_EQ(counts(h, 1).b, uint64_t{1} << 32);
  EXPECT_EQ(counts(h, 1).ref, 66000000u) << "the others count on";
  // Clearing brings the simulated count back. It is zero here because this test never gave the
  // measure any conditions.
  ASSERT_EQ(cardsim_perf_counter_clear(h), VX_OK);
  EXPECT_EQ(counts(h, 1).b, 0u) << "a measure at its defaults";

  // Refusals change nothing.
  EXPECT_EQ(cardsim_perf_counter_set(h, 2, VX_PERFCTR_A, 1), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(cardsim_perf_counter_set(h, 0, static_cast<vx_perfctrtype>(6), 1), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(cardsim_perf_counter_set(VX_NO_HANDLE, 0, VX_PERFCTR_A, 1), VX_ERR_INVALID_HANDLE);
  EXPECT_EQ(cardsim_perf_counter_clear(VX_NO_HANDLE), VX_ERR_INVALID_HANDLE);
  EXPECT_EQ(counts(h, 0).a, 0u);
  uint32_t v = 0;
  EXPECT_EQ(VornXPerfCtrRead(h, 0, VX_PERFCTR_A, nullptr), VX_ERR_NULL_POINTER);
  EXPECT_EQ(VornXPerfCtrRead(h, 2, VX_PERFCTR_A, &v), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VornXPerfCtrRead(h, 0, static_cast<vx_perfctrtype>(6), &v), VX_ERR_BAD_ARGUMENT);
  // The last error is that of the latest failed call, so the null pointer refusal above has
  // already been replaced.
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_BAD_ARGUMENT);
  for (auto call : {&VornXPerfRun, &VornXPerfStop, &VornXPerfUpdate})
    EXPECT_EQ(call(VX_NO_HANDLE), VX_ERR_INVALID_HANDLE);
}

}  // namespace
