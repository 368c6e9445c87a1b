// The unit programming of a run, seen in the card library's call log.
#include "perfmon/tests/fixture.h"

namespace {

using namespace perf;
// perf's card, not the framework's it is made from.
using perf::TVKTestCard;

// Each test drives an online card, switches the simulator's log on and reads back which card calls
// PrepareRun made. The tests compare the logged text exactly, down to the quotes and double blanks
// inside a pattern.
class Setup : public PerfTest {
 protected:
  // The pattern programmed for a term, as the log shows it.
  static std::vector<std::string> Patterns(const char* term) {
    // A logged call reads like VornXPattProg(1, 6, "bstate==8"). The first ", " ends the handle
    // and the second ends the term, so a later comma inside the pattern does no harm. Here the
    // second comma is at 18 and the size is 32, so the pattern starts at 20 and runs 32 - 18 - 3 =
    // 11 characters, which keeps both quotes and drops the closing parenthesis.
    std::vector<std::string> found;
    const std::string prefix = "VornXPattProg(";
    for (const std::string& call : Calls(prefix)) {
      const size_t comma = call.find(", ");
      const size_t second = call.find(", ", comma + 2);
      if (call.substr(comma + 2, second - comma - 2) == term) {
        found.push_back(call.substr(second + 2, call.size() - second - 3));
      }
    }
    return found;
  }
};

TEST_F(Setup, TheMeasureTypesChooseTheBusTerm) {
  struct Case {
    const char* seqa1;
    const char* seqb1;
    std::vector<std::string> obs0;
    std::vector<std::string> bus1;
  };
  const std::string transfer = "\"( (DEVSEL==1) && (STOP==1) && (TRDY==0) && (IRDY==0) )\"";
  const std::string retry = "\"( (DEVSEL==0)  && (STOP==0) && (TRDY==1) && (IRDY==0) )\"";
  // Either type 8 on sequencer A or type 3 on sequencer B turns term 1 from the transfer to the
  // retry pattern. With 11/3 term 1 gets no pattern and term 6 is programmed twice, so the order
  // within obs0 counts too.
  const Case cases[] = {
      {"7", "2", {"\"bstate==8\""}, {transfer}},
      {"8", "2", {"\"bstate==8\""}, {retry}},
      {"7", "3", {"\"bstate==8\""}, {retry}},
      {"11", "3", {"\"bstate==8\"", "\"term==2\""}, {}},
  };
  TVKPCIXCard& card = OnlineCard();
  for (const Case& c : cases) {
    card.GetPropA(pMeasureTypeSeqA1) = c.seqa1;
    card.GetPropA(pMeasureTypeSeqB1) = c.seqb1;
    // The same card is prepared for each case, so the log has to be emptied first or the patterns
    // of earlier cases would be found again.
    cardsim_log_clear();
    cardsim_log_enable(true);
    card.PrepareRun();
    EXPECT_EQ(Patterns("6"), c.obs0) << c.seqa1 << "/" << c.seqb1;
    EXPECT_EQ(Patterns("1"), c.bus1) << c.seqa1 << "/" << c.seqb1;
  }
}

TEST_F(Setup, TheErrorTermNamesTheChosenTriggersAndIsSentEvenEmpty) {
  TVKPCIXCard& card = OnlineCard();
  card.GetPropA(pUseTracememory) = true;
  cardsim_log_enable(true);
  card.PrepareRun();
  EXPECT_EQ(Patterns("12"), std::vector<std::string>{"\"dcomperr|spliterr\""})
      << "protocol errors trigger only with the observer in use";
  card.GetPropA(pUseObserver) = true;
  cardsim_log_clear();
  card.PrepareRun();
  EXPECT_EQ(Patterns("12"), std::vector<std::string>{"\"proterr|dcomperr|spliterr\""});
  // With all three triggers off, the pattern must still be sent as an empty string. Otherwise the
  // term would keep what the previous preparation programmed.
  for (const char* key : {pTraceTriggerProterr, pTraceTriggerDatacmp, pTraceTriggerSpliterr}) {
    card.GetPropA(key) = false;
  }
  cardsim_log_clear();
  card.PrepareRun();
  EXPECT_EQ(Patterns("12"), std::vector<std::string>{"\"\""});
  // The log was cleared before this preparation, so at(1) is its second trigger condition. at()
  // throws when there are fewer than two.
  EXPECT_EQ(Calls("VornXTrigCondSet(").at(1),
            "VornXTrigCondSet(" + std::to_string(card.Handle()) + ", 0, 1, \"err0\")");
}

TEST_F(Setup, CounterAOfEachSequencerCountsBytesOrEvents) {
  TVKPCIXCard& card = OnlineCard();
  card.GetPropA(pMeasureTypeSeqB2) = "5";
  cardsim_log_enable(true);
  card.PrepareRun();
  const std::string h = std::to_string(card.Handle());
  EXPECT_EQ(Calls("VornXPerfGenSet("),
            (std::vector<std::string>{"VornXPerfGenSet(" + h + ", 0, 1, 1)",
                                      "VornXPerfGenSet(" + h + ", 1, 1, 0)"}));
  const std::vector<std::string> conditions = Calls("VornXPerfCondSet(");
  ASSERT_EQ(conditions.size(), 6u);
  // Each text starts with the opening quote and must end a logged call, so it matches a whole
  // condition: "obs0") is not found in a longer condition that merely ends in obs0. Order among
  // the six calls is not checked.
  for (const std::string condition : {"\"1\")", "\"obs0\")", "\"!obs3\")", "\"1\")",
                                      "\"obs0 && !obs1\")", "\"!obs3 && !obs1\")"}) {
    EXPECT_NE(std::find_if(conditions.begin(), conditions.end(),
                           [&](const std::string& c) {
                             return c.size() > condition.size() &&
                                    c.compare(c.size() - condition.size(), condition.size(),
                                              condition) == 0;
                           }),
              conditions.end())
        << condition;
  }
}

TEST_F(Setup, TheRuleMaskSettingsReachTheCardOverAllThreeWords) {
  TVKPCIXCard& card = OnlineCard();
  card.GetPropA(pUseObserver) = true;
  // Bit n of the low word is rule n, and bit n of the high word is rule 32 + n. So 32 = 1 << 5
  // masks rule 5 and 256 = 1 << 8 masks rule 40; their neighbours 4 and 41 must stay clear.
  card.GetPropA(pRuleMaskLo) = "32";
  card.GetPropA(pRuleMaskHi) = "256";
  card.PrepareRun();
  ASSERT_EQ(VornXObsRead(card.Handle()), VX_OK) << "what the card holds";
  for (uint32_t rule : {4u, 5u, 40u, 41u}) {
    uint32_t mask = 0;
    ASSERT_EQ(VornXObsMaskGet(card.Handle(), rule, &mask), VX_OK);
    EXPECT_EQ(mask, rule == 5 || rule == 40 ? 1u : 0u) << rule;
  }
}

TEST_F(Setup, WithoutPerformanceNoRunIsPossible) {
  TVKPCIXCard& card = OnlineCard();
  card.GetPropA(pUsePerformance) = false;
  EXPECT_EQ(ErrorOf([&] { card.PrepareRun(); }),
            "Card Error: Card does not have Performance Capability!");
}

TEST_F(Setup, PreparingARunningCardStopsItsUnitsBeforeProgrammingThem) {
  TVKPCIXCard& card = OnlineCard();
  card.GetPropA(pUseTracememory) = true;
  card.PrepareRun();
  card.Run();
  // Logging starts only after Run, so the log holds the second preparation alone and not the
  // programming calls of the first.
  cardsim_log_enable(true);
  card.PrepareRun();
  const std::vector<std::string> log = cardsim_log();
  // A prefix that is not in the log gives log.end(), so a missing stop call fails the comparisons
  // below. The iterators can be compared because they all point into the one local copy of the
  // log.
  const auto first = [&](const std::string& prefix) {
    return std::find_if(log.begin(), log.end(),
                        [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_LT(first("VornXPerfStop("), first("VornXPerfProg("));
  EXPECT_LT(first("VornXTraceStop("), first("VornXTrigProg("));
  EXPECT_EQ(card.Status(), TVKBase::st_STARTED);
}

}  // namespace
