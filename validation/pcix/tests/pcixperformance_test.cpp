/*
 * Exercises the performance unit of a simulated test card: the set-up, run, status and stop steps
 * and the percentages that a status poll writes to the card's log. The tests take a card from
 * Prepared, adjust its armed and use flags where the case needs it, drive the steps, and then
 * check the simulator's call log, the traced calls or the card's own log. The polling tests need
 * set-up, run and the running state, in that order, before UpdateStatus.
 */
#include <string>

#include "platform/cardapix/cardsim.h"
#include "validation/pcix/tests/pcixfixture.h"

namespace {

class PcixPerformance : public PcixTest {
 protected:
  // Returns what the card's log gained since position seen and moves seen to the new end, so that
  // repeated calls split the log poll by poll. The log may only grow in between: with seen beyond
  // its end, substr throws std::out_of_range.
  std::string NewLog(TestPcixCard& card, size_t& seen) {
    const std::string all(card.Log().GetString());
    const std::string added = all.substr(seen);
    seen = all.size();
    return added;
  }
};

// The check for an empty call log also relies on Prepared leaving no calls behind, since nothing
// is cleared here.
TEST_F(PcixPerformance, NotArmedMakesNoCall) {
  TestPcixCard& card = Prepared(false);
  card.m_unitArmed[TVKTestCard::u_PERFORMANCE] = false;
  card.m_useUnit[TVKTestCard::u_PERFORMANCE] = false;
  const std::string before(card.Log().GetString());
  card.PerformanceSetup();
  card.PerformanceRun();
  card.PerformanceStatus();
  card.PerformanceStop();
  EXPECT_TRUE(cardsim_log().empty());
  EXPECT_EQ(std::string(card.Log().GetString()), before);
  EXPECT_FALSE(card.m_unitSetUp[TVKTestCard::u_PERFORMANCE]);
}

// Differs from the test above in the use flag alone: the unit is still unarmed, yet the stop now
// reaches the library once.
TEST_F(PcixPerformance, TheStopFollowsTheUseFlag) {
  TestPcixCard& card = Prepared(false);
  card.m_unitArmed[TVKTestCard::u_PERFORMANCE] = false;
  card.m_useUnit[TVKTestCard::u_PERFORMANCE] = true;
  card.PerformanceStop();
  EXPECT_EQ(Traced("2601: VornXPerfStop(m_handle)").size(), 1u);
}

TEST_F(PcixPerformance, TheTwoMeasuresAreProgrammed) {
  TestPcixCard& card = Prepared(false);
  ASSERT_TRUE(card.m_unitArmed[TVKTestCard::u_PERFORMANCE]);
  card.PerformanceSetup();
  EXPECT_TRUE(card.m_unitSetUp[TVKTestCard::u_PERFORMANCE]);
  // Trace lines carry the source text of a call, so both measures read as the word "measure" here;
  // the simulator's calls checked below carry the numbers 0 and 1. The two VornXPerfProg calls
  // stand at 10 and 20, each after the conditions it puts into effect.
  const std::vector<std::string> perf = Traced("VornXPerf");
  ASSERT_EQ(perf.size(), 21u);
  EXPECT_EQ(perf[0], "3325: VornXPerfStop(m_handle) success.");
  EXPECT_EQ(perf[2],
            "3344: VornXPerfGenSet( m_handle, measure, VX_PERFGEN_CTRAMODE, "
            "VX_PERFGEN_CTRAMODE_INCBYTEN ) success.");
  EXPECT_EQ(
      perf[9],
      "3359: VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRBINC, \"!obs3\") success.");
  EXPECT_EQ(perf[10], "3362: VornXPerfProg(m_handle, measure) success.");
  EXPECT_EQ(perf[18],
            "3391: VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRAINC, \"obs0 && !obs1 \") "
            "success.");
  EXPECT_EQ(perf[20], "3398: VornXPerfProg(m_handle, measure) success.");
  const std::vector<std::string> conds = Calls("VornXPerfCondSet");
  ASSERT_EQ(conds.size(), 6u);
  EXPECT_NE(conds[5].find("\"!obs3 && !obs1 \")"), std::string::npos) << conds[5];
  const std::vector<std::string> gens = Calls("VornXPerfGenSet");
  ASSERT_EQ(gens.size(), 2u);
  EXPECT_EQ(gens[0], "VornXPerfGenSet(1, 0, 1, 1)");
  EXPECT_EQ(gens[1], "VornXPerfGenSet(1, 1, 1, 1)");
}

TEST_F(PcixPerformance, EveryPollWritesThreeLines) {
  m_root.m_stopOnError = false;
  TestPcixCard& card = Prepared(false);
  card.m_unitArmed[TVKTestCard::u_TRACEMEMORY] = false;
  card.PerformanceSetup();
  card.PerformanceRun();
  EXPECT_EQ(Traced("2475: VornXPerfRun(m_handle)").size(), 1u);
  card.SetState(TVKBase::st_RUNNING);
  // Taken after set-up, run and the state change, so that the first NewLog returns the first
  // poll's text and nothing older.
  size_t seen = std::string(card.Log().GetString()).size();
  for (int poll = 0; poll < 2; ++poll) {
    card.UpdateStatus();
    const std::string log = NewLog(card, seen);
    EXPECT_EQ(log.rfind("Performance Status\n  whole bus: Utilization", 0), 0u) << log;
    EXPECT_NE(log.find("\n  this card: Utilization"), std::string::npos) << log;
  }
  EXPECT_EQ(Traced("4477: VornXPerfUpdate(m_handle)").size(), 2u);
  EXPECT_EQ(Traced("4526: VornXPerfCtrRead(m_handle,measure,VX_PERFCTR_REF_HI, &hiVal)").size(),
            2u);
}

TEST_F(PcixPerformance, EachCounterIsMadeOfItsTwoHalves) {
  TestPcixCard& card = Prepared(false);
  card.m_unitArmed[TVKTestCard::u_TRACEMEMORY] = false;
  card.PerformanceSetup();
  card.PerformanceRun();
  const int h = card.Handle();
  struct Half {
    uint32_t measure;
    vx_perfctrtype counter;
    uint32_t value;
  };
  // Whole bus: 2^33 clocks, 2^32 busy, 2^33 bytes. This card: 1.5 * 2^32
  // clocks, 2^32 busy, 2^31 bytes (a low half alone).
  for (const Half& c :
       {Half{0, VX_PERFCTR_REF_HI, 2}, Half{0, VX_PERFCTR_REF, 0}, Half{0, VX_PERFCTR_B_HI, 1},
        Half{0, VX_PERFCTR_B, 0}, Half{0, VX_PERFCTR_A_HI, 2}, Half{0, VX_PERFCTR_A, 0},
        Half{1, VX_PERFCTR_REF_HI, 1}, Half{1, VX_PERFCTR_REF, 0x80000000u},
        Half{1, VX_PERFCTR_B_HI, 1}, Half{1, VX_PERFCTR_B, 0}, Half{1, VX_PERFCTR_A_HI, 0},
        Half{1, VX_PERFCTR_A, 0x80000000u}}) {
    ASSERT_EQ(cardsim_perf_counter_set(h, c.measure, c.counter, c.value), VX_OK);
  }
  card.SetState(TVKBase::st_RUNNING);
  size_t seen = std::string(card.Log().GetString()).size();
  card.UpdateStatus();
  // A counter is high * 2^32 + low. Utilization is B / REF, throughput A / (REF * 8) and
  // efficiency A / (B * 8), at 8 bytes a clock. For this card: 1 / 1.5 = 66.67%, 0.5 / (1.5 * 8) =
  // 4.17% and 0.5 / 8 = 6.25%, in units of 2^32. Mixing up the halves or the measures would change
  // the figures.
  EXPECT_EQ(NewLog(card, seen),
            "Performance Status\n"
            "  whole bus: Utilization  50.00% / Throughput  12.50% / Efficiency  25.00%\n"
            "  this card: Utilization  66.67% / Throughput   4.17% / Efficiency   6.25%\n");
}

}  // namespace
