/*
 * Checks MCTSetupRun, which programs the analyzer's trigger as a watchdog and starts the trace.
 * The counter preload follows from the bus speed. The main test compares the complete list of
 * pattern, trigger and trace calls, in order, with one built from tables. The other two plant a
 * fault early or late in the sequence and check which units stay in use and what was not called.
 */
#include <string>

#include "platform/cardapix/cardsim.h"
#include "validation/pcix/tests/pcixfixture.h"

namespace {

class PcixMct : public PcixTest {};

TEST_F(PcixMct, ThePreloadIsTenMicrosecondsOfBusClocks) {
  TestPcixCard& card = Offline();
  const struct {
    double hz;
    // Ten microseconds are hz / 100000 clocks: 66000000 gives 660, and 133333333 gives 1333 with
    // the fraction dropped. Zero and negative speeds count as 133 MHz.
    uint32_t preload;
  } cases[] = {{133333333, 1333}, {66000000, 660}, {100000000, 1000}, {0, 1333}, {-5, 1333}};
  for (const auto& c : cases) {
    card.m_location.SetBusSpeed(c.hz);
    EXPECT_EQ(card.MCTPreload(), c.preload) << c.hz;
  }
}

TEST_F(PcixMct, TheWatchdogIsProgrammedAndTheTraceStarted) {
  TestPcixCard& card = Prepared(false);
  // Set before the set-up, which turns it into the preload of 660 expected below.
  card.m_location.SetBusSpeed(66000000);
  card.MCTSetupRun();
  EXPECT_EQ(card.Status(), TVKBase::st_RUNNING);
  // The watchdog run takes the performance unit out of use and keeps the trace memory.
  EXPECT_FALSE(card.m_useUnit[TVKTestCard::u_PERFORMANCE]);
  EXPECT_TRUE(card.m_useUnit[TVKTestCard::u_TRACEMEMORY]);

  // The calls the simulator recorded, in the Part's order.
  std::vector<std::string> calls;
  // The log holds other calls as well; only the pattern, trigger and trace calls and the analyzer
  // stop are compared. The expected texts start with handle 1, the first one the freshly reset
  // simulator gives out.
  for (const std::string& c : cardsim_log()) {
    if (c.rfind("VornXPattProg", 0) == 0 || c.rfind("VornXTrig", 0) == 0 ||
        c.rfind("VornXTrace", 0) == 0 || c.rfind("VornXAnalyzerStop", 0) == 0) {
      calls.push_back(c);
    }
  }
  std::vector<std::string> expected = {
      "VornXAnalyzerStop(1)",
      "VornXPattProg(1, 6, \"bstate==8\")",
      "VornXPattProg(1, 7, \"(xact_cmd==6||xact_cmd==7||xact_cmd==12||xact_cmd==14||xact_cmd==15) "
      "&& (bstate==3 || bstate==2)\")",
      "VornXTrigDefaultSet(1)",
      "VornXTrigGenDefaultSet(1)",
      "VornXTraceWrite(1, 2, 32)",
      "VornXTrigGenSet(1, 0, 660)",
  };
  // One row per transition, with its conditions in the order X, TRIG, SQ, FBALOAD, FBADEC. The
  // obs1 pattern leads from state 0 to 1 and loads the counter, and obs0 leads back. While state 1
  // waits for obs0 the counter is decremented, and only there does tc_fba join err0 as a trigger.
  const char* conditions[4][5] = {{"!obs1", "err0", "1", "0", "0"},
                                  {"obs1", "err0", "1", "1", "0"},
                                  {"obs0", "err0 || tc_fba", "1", "0", "0"},
                                  {"!obs0", "err0 || tc_fba", "1", "0", "1"}};
  // Transition t goes from state from[t] to to[t]: 0 and 1 leave state 0, 2 and 3 leave state 1.
  const int from[4] = {0, 0, 1, 1};
  const int to[4] = {0, 1, 0, 1};
  // Condition ids in the call order: X, TRIG, SQ, FBALOAD, FBADEC.
  const int ids[5] = {0, 1, 2, 4, 3};
  for (int t = 0; t < 4; ++t) {
    const std::string tt = std::to_string(t);
    // Each transition is put back to its defaults first; done later, that would wipe the
    // conditions just set.
    expected.push_back("VornXTrigTranCondDefaultSet(1, " + tt + ")");
    expected.push_back("VornXTrigTranSet(1, " + tt + ", 0, " + std::to_string(from[t]) + ")");
    expected.push_back("VornXTrigTranSet(1, " + tt + ", 1, " + std::to_string(to[t]) + ")");
    for (int c = 0; c < 5; ++c) {
      expected.push_back("VornXTrigCondSet(1, " + tt + ", " + std::to_string(ids[c]) + ", \"" +
                         conditions[t][c] + "\")");
    }
  }
  // The trigger is programmed once, after all four transitions, and the trace starts only then.
  expected.push_back("VornXTrigProg(1)");
  expected.push_back("VornXTraceRun(1)");
  EXPECT_EQ(calls, expected);

  // The call texts and lines.
  EXPECT_EQ(Traced("2238: VornXTrigTranCondDefaultSet (m_handle, 1) success.").size(), 1u);
  EXPECT_EQ(
      Traced("2250: VornXTrigTranSet (m_handle, 2, VX_TRIGTRAN_NEXTSTATE, 0) success.").size(), 1u);
  EXPECT_EQ(Traced("2251: VornXTrigCondSet (m_handle, 2, VX_TRIGCOND_X, \"obs0\") success.").size(),
            1u);
  EXPECT_EQ(
      Traced("2265: VornXTrigCondSet (m_handle, 3, VX_TRIGCOND_FBADEC, \"1\") success.").size(),
      1u);
  EXPECT_EQ(Traced("2223: VornXTrigGenSet(m_handle, VX_TRIGGEN_FBA, cPrel) success.").size(), 1u);
  EXPECT_EQ(Traced("2205: VornXPattProg( m_handle, VX_PATT_OBS1, \"(xact_cmd==6").size(), 1u);
  EXPECT_EQ(Traced("2269: VornXTrigProg(m_handle) success.").size(), 1u);
}

TEST_F(PcixMct, AnAnalyzerThatWillNotStopProgramsNothing) {
  TestPcixCard& card = Prepared(false);
  // Kept for the comparison below, which only asks that the status does not change.
  const TVKBase::EState before = card.Status();
  cardsim_fault("VornXAnalyzerStop", VX_ERR_BAD_ARGUMENT);
  // This failure is logged and not thrown, so the call returns normally. It comes before the
  // performance unit is taken out, hence that unit is still in use at the end.
  card.MCTSetupRun();
  EXPECT_NE(std::string(card.Log().GetString()).find("Cannot stop Tracememory: "),
            std::string::npos);
  EXPECT_FALSE(card.m_useUnit[TVKTestCard::u_TRACEMEMORY]);
  EXPECT_TRUE(Calls("VornXPattProg").empty());
  EXPECT_TRUE(Calls("VornXTrig").empty());
  EXPECT_EQ(card.Status(), before);
  EXPECT_TRUE(card.m_useUnit[TVKTestCard::u_PERFORMANCE]);
}

TEST_F(PcixMct, ThePerformanceUnitStaysOutAfterAFailure) {
  TestPcixCard& card = Prepared(false);
  cardsim_fault("VornXTrigProg", VX_ERR_BAD_ARGUMENT, true);
  // A failure this late is thrown. The performance unit was already taken out and is not put back,
  // and the trace is never started.
  EXPECT_THROW(card.MCTSetupRun(), BErr);
  EXPECT_FALSE(card.m_useUnit[TVKTestCard::u_PERFORMANCE]);
  EXPECT_TRUE(Calls("VornXTraceRun").empty());
  EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
}

}  // namespace
