// The analyzer's units for a run: the pattern terms, the performance
// measures, the trace memory's trigger sequencer and trigger I/O line, and
// the protocol observer's masks.
#include "trace/tests/golden.h"
#include "validation/pci/tests/pcifixture.h"

namespace {

using U = TVKTestCard::EUnit;

// Sets up the analyzer's units one at a time on a card whose units are already claimed, and reads
// from the call log what was programmed. Use chooses the units, Terms turns the logged pattern
// calls into short text, and Held lets another port take a term first. The terms tie the units
// together: the performance and trace sequencers refer to them by number, as in pt1 or !pt4, so a
// refused term decides which units can still run. The log is emptied after CardInit, and again
// before a step whose calls are counted.
class UnitSetupTest : public PCIRunTest {
 protected:
  void SetUp() override {
    PCIRunTest::SetUp();
    card->CardInit();
    cardasim_log_clear();
  }
  // Which units the run uses (and arms).
  void Use(bool performance, bool trace, bool observer) {
    for (auto [unit, on] :
         {std::pair{U::u_PERFORMANCE, performance}, std::pair{U::u_TRACEMEMORY, trace},
          std::pair{U::u_OBSERVER, observer}}) {
      // Both flags change together, because a unit can be in use without being armed and the tests
      // want neither half left over from an earlier case.
      card->m_useUnit[unit] = card->m_unitArmed[unit] = on;
    }
  }
  // The terms programmed, as "n: expression".
  std::vector<std::string> Terms() const {
    std::vector<std::string> terms;
    const std::string prefix = "VornPattSet(" + std::to_string(h) + ", ";
    for (const std::string& call : CallsOf("VornPattSet")) {
      // Cuts the prefix and the closing bracket. For 1, "b_state=7" the comma is at 1, so the
      // expression starts at 1 + 3 = 4, past the opening quote, and has 14 - 1 - 4 = 9 characters,
      // without the closing one.
      std::string term = call.substr(prefix.size(), call.size() - prefix.size() - 1);
      const size_t comma = term.find(", ");
      terms.push_back(term.substr(0, comma) + ": " +
                      term.substr(comma + 3, term.size() - comma - 4));
    }
    return terms;
  }
  // Another port holds pattern term n.
  void Held(uint32_t term) {
    // Terms count from 1 and their resource constants follow one another, so term 1 is the first
    // constant itself.
    const auto resource = static_cast<b_resourcetype>(B_RES_PATT_TERM_1 + term - 1);
    ASSERT_EQ(cardasim_resource_lock(h, resource, 1, B_PORT_RS232), B_OK);
  }
};

// Term 4 has no constant here because its text depends on the trigger settings. The lists below
// keep the order in which the card programs the terms, which is not that of their numbers.
constexpr char kTerm7[] = "7: b_state=2|b_state=3|b_state=4|b_state=5|b_state=6|b_state=7";
constexpr char kTerm1[] = "1: b_state=7";
constexpr char kTerm2[] = "2: m_act = 0 && t_act = 0";
constexpr char kTerm8[] = "8: xact_cmd=6 | xact_cmd=7 | xact_cmd=12 | xact_cmd=14 | xact_cmd=15";
constexpr char kTerm9[] = "9: b_state=3 | b_state=4";
constexpr char kTerm3[] = "3: (term=6|term=5) & (burst=1|burst=2)";
constexpr char kTerm5[] = "5: xact_cmd=10 | xact_cmd=11";
// True while all twelve trigger lines are 0, so a sequencer that wants to react to a line uses it
// negated.
constexpr char kTerm6[] =
    "6: trigger0 == 0 & trigger1 == 0 & trigger2 == 0 & trigger3 == 0 & trigger4 == 0 & "
    "trigger5 == 0 & trigger6 == 0 & trigger7 == 0 & trigger8 == 0 & trigger9 == 0 & "
    "trigger10 == 0 & trigger11 == 0";

TEST_F(UnitSetupTest, EachUnitGetsThePatternTermsItNeeds) {
  struct Case {
    const char* name;
    bool performance, trace, observer, trigIO, proterr, datacmp;
    std::vector<std::string> terms;
  };
  // Term 7 serves only the performance unit and term 6 only the trigger I/O. Terms 1, 2, 8 and 9
  // are shared; 3, 4 and 5 belong to the trace memory, and trigger I/O needs them even when that
  // is off. Term 4 starts as 1 and gains a part for each error watched; berr=0 needs the observer
  // as well as its setting.
  const Case cases[] = {
      {"observer alone", false, false, true, false, true, true, {}},
      {"everything",
       true,
       true,
       true,
       true,
       true,
       true,
       {kTerm7, kTerm1, kTerm2, kTerm8, kTerm9, kTerm3, "4: 1& berr=0& data_cmperr=0", kTerm5,
        kTerm6}},
      {"performance alone",
       true,
       false,
       false,
       false,
       true,
       true,
       {kTerm7, kTerm1, kTerm2, kTerm8, kTerm9}},
      {"trace memory without observer",
       false,
       true,
       false,
       false,
       true,
       false,
       {kTerm1, kTerm2, kTerm8, kTerm9, kTerm3, "4: 1", kTerm5}},
      {"trigger I/O alone",
       false,
       false,
       false,
       true,
       false,
       true,
       {kTerm1, kTerm2, kTerm8, kTerm9, kTerm3, "4: 1& data_cmperr=0", kTerm5, kTerm6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.performance, c.trace, c.observer);
    card->Props()[pUseTrigIO] = c.trigIO;
    card->Props()[pTraceTriggerProterr] = c.proterr;
    card->Props()[pTraceTriggerDatacmp] = c.datacmp;
    cardasim_log_clear();
    card->PatternTermSetup();
    EXPECT_EQ(Terms(), c.terms);
    EXPECT_EQ(CallsOf("VornResourceIsLocked").size(), c.terms.size()) << "each term claimed";
  }
}

TEST_F(UnitSetupTest, ARefusedTermSwitchesItsUnitsOff) {
  struct Case {
    const char* name;
    uint32_t held;
    bool thrown, performance, trace;
    std::vector<std::string> terms;
  };
  // A refused term 7 costs only the performance unit: the trace terms are still programmed and the
  // error is thrown after them. Term 2 is needed by both, so both go off and nothing follows. Term
  // 5 costs only the trace memory, and its error is kept but not thrown.
  const Case cases[] = {
      {"performance's own term",
       7,
       true,
       false,
       true,
       {kTerm1, kTerm2, kTerm8, kTerm9, kTerm3, "4: 1& berr=0& data_cmperr=0", kTerm5}},
      {"a shared term", 2, true, false, false, {kTerm7, kTerm1}},
      {"a trace memory term",
       5,
       false,
       true,
       false,
       {kTerm7, kTerm1, kTerm2, kTerm8, kTerm9, kTerm3, "4: 1& berr=0& data_cmperr=0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The other port's lock and the switched-off units would spoil the next case, so each one gets
    // a fresh library and card. The old card goes before the library is reset, and the log has to
    // be switched on again.
    card.reset();
    cardasim_reset();
    cardasim_log_enable(true);
    card = std::make_unique<TestPCICard>(&root, "T4473A");
    card->Default();
    h = card->Handle();
    card->CardInit();
    Use(true, true, true);
    card->Props()[pUseTrigIO] = false;
    Held(c.held);
    cardasim_log_clear();
    const std::string error = ErrorOf([&] { card->PatternTermSetup(); });
    const std::string lock = "Couldn't lock PATT_TERM_" + std::to_string(c.held);
    EXPECT_EQ(error, c.thrown ? "Card Error: " + lock + ". Maybe it is locked by another port"
                              : "no error");
    EXPECT_NE(std::string(card->GetErr().GetErrorText()).find(lock), std::string::npos) << "kept";
    EXPECT_EQ(Terms(), c.terms);
    for (auto [unit, on] :
         {std::pair{U::u_PERFORMANCE, c.performance}, std::pair{U::u_TRACEMEMORY, c.trace}}) {
      EXPECT_EQ(card->m_useUnit[unit], on) << unit;
      EXPECT_EQ(card->m_unitArmed[unit], on) << "a unit off takes no part either, " << unit;
    }
    EXPECT_TRUE(card->m_useUnit[U::u_OBSERVER]);
  }
}

TEST_F(UnitSetupTest, TheTraceMemoryTriggersOnTheErrorTerms) {
  struct Case {
    bool trigIO, busHang;
    const char* first;
    const char* second;
  };
  // Terms 4 and 6 hold while nothing has happened, so the trigger uses them negated. The trigger
  // I/O setting adds !pt6 to both conditions, while the bus hang setting adds tc only to the
  // second.
  const Case cases[] = {
      {false, false, "!pt4", "!pt4"},
      {true, true, "!pt4| !pt6", "!pt4| !pt6| tc"},
      {false, true, "!pt4", "!pt4| tc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    Use(false, true, false);
    card->Props()[pUseTrigIO] = c.trigIO;
    card->Props()[pTraceTriggerBushang] = c.busHang;
    cardasim_log_clear();
    card->TracememorySetup();
    const std::string handle = std::to_string(h);
    const std::vector<std::string> conditions = CallsOf("VornTrigSeqTranCondPropSet");
    // Searched for and not compared as a whole list, since the sequencer may have other
    // transitions.
    for (const std::string& expected :
         {"VornTrigSeqTranCondPropSet(" + handle + ", 0, 1, \"" + c.first + "\")",
          "VornTrigSeqTranCondPropSet(" + handle + ", 1, 1, \"" + c.second + "\")"}) {
      EXPECT_NE(std::find(conditions.begin(), conditions.end(), expected), conditions.end())
          << expected;
    }
    EXPECT_EQ(CallsOf("VornTrigIOSeqProg").size(), c.trigIO ? 1u : 0u);
    EXPECT_TRUE(card->m_unitSetUp[U::u_TRACEMEMORY]);
  }
}

TEST_F(UnitSetupTest, ACardDrivesTheTriggerLineOfItsBus) {
  Use(false, true, false);
  card->Props()[pUseTrigIO] = true;
  card->Props()[pTraceTriggerBushang] = true;
  BLocation location(static_cast<uint16_t>(14 << 8));
  location.SetBusSpeed(card->m_location.BusSpeed());
  location.SetBusWidth(card->m_location.BusWidth());
  card->m_location = location;
  card->TracememorySetup();
  EXPECT_GOLDEN("tracesetup_bus14.txt", LogText());
  const std::vector<std::string> outputs = CallsOf("VornTrigIOGenPropSet");
  ASSERT_EQ(outputs.size(), 14u) << "12 inputs, the own line, the preload";
  // Index 12 is the first call after those for the twelve inputs.
  EXPECT_EQ(outputs[12], "VornTrigIOGenPropSet(" + std::to_string(h) + ", 3, 1)")
      << "line 2 open drain";
}

TEST_F(UnitSetupTest, ATraceMemoryThatCannotStopTakesNoPart) {
  Use(false, true, false);
  // Unlike a refused shared term, this failure must not stop the run: the unit is dropped, a line
  // goes into the log, and neither the status nor the error object shows an error.
  cardasim_fault("VornAnalyzerStop", B_ERR_RANGE);
  card->TracememorySetup();
  EXPECT_EQ(card->NewLog(), "Cannot stop Tracememory: injected fault in VornAnalyzerStop\n");
  EXPECT_FALSE(card->m_useUnit[U::u_TRACEMEMORY]);
  EXPECT_FALSE(card->m_unitSetUp[U::u_TRACEMEMORY]);
  EXPECT_NE(card->Status(), TVKBase::st_ERROR);
  EXPECT_FALSE(card->GetErr());
  EXPECT_TRUE(CallsOf("VornTracePropDefaultSet").empty());
  // The run then leaves the unprogrammed trace memory alone.
  card->TracememoryRun();
  EXPECT_TRUE(CallsOf("VornTraceRun").empty());
}

TEST_F(UnitSetupTest, OneOrTwoPerformanceMeasures) {
  Use(true, false, false);
  // Values other than the starting ones, so that a reset shows up in the text.
  card->m_cardPerformance = BPerformance(0.5, 10, 0.25);
  const BString before = card->m_cardPerformance.GetText();
  // Removes pPerformanceCardmeasure as well, so the first set-up has one measure only and must
  // leave the card's figures alone.
  card->Props().DiscardProps();
  card->Props()[pPerformanceMeasure] = "B_PERFMEAS_2";
  card->PerformanceSetup();
  const std::string handle = std::to_string(h);
  EXPECT_EQ(
      CallsOf("VornPerfSeqTranCondPropSet"),
      (std::vector<std::string>{"VornPerfSeqTranCondPropSet(" + handle + ", 2, 0, 0, \"1\")",
                                "VornPerfSeqTranCondPropSet(" + handle + ", 2, 0, 1, \"pt1\")",
                                "VornPerfSeqTranCondPropSet(" + handle + ", 2, 0, 2, \"pt7\")"}));
  EXPECT_EQ(std::string(card->m_cardPerformance.GetText()), std::string(before));
  EXPECT_TRUE(card->m_unitSetUp[U::u_PERFORMANCE]);

  cardasim_log_clear();
  // The second measure is the card's own, so this set-up starts its figures afresh.
  card->Props()[pPerformanceCardmeasure] = "B_PERFMEAS_6";
  card->PerformanceSetup();
  EXPECT_GOLDEN("perfsetup_two.txt", LogText());
  EXPECT_NE(std::string(card->m_cardPerformance.GetText()), std::string(before)) << "reset";
}

TEST_F(UnitSetupTest, TheObserverMasksTheSettingsRules) {
  Use(false, false, true);
  const std::string handle = std::to_string(h);
  card->Props()[pRuleMaskLo] = 1u;
  card->Props()[pRuleMaskHi] = 0u;
  card->ObserverSetup();
  // The settings hold the masked rules, and the card gets them twice: first the complement under 0
  // (~1 = 4294967294, ~0 = 4294967295), then the mask itself under 1.
  EXPECT_EQ(
      CallsOf("VornObsMaskRegSet"),
      (std::vector<std::string>{"VornObsMaskRegSet(" + handle + ", 4294967294, 4294967295, 0)",
                                "VornObsMaskRegSet(" + handle + ", 1, 0, 1)"}));
  EXPECT_EQ(card->m_ruleMask[0], 1u);
  EXPECT_TRUE(card->m_unitSetUp[U::u_OBSERVER]);

  // The next run starts every counter at 0, in the same table.
  int32_t* table = card->m_ruleErrors.get();
  ASSERT_NE(table, nullptr);
  // A count left by an earlier run, in the last of the 64 counters, so that clearing which stops
  // short would be noticed.
  table[63] = 5;
  // A card without the mask settings takes the card's into them.
  ASSERT_EQ(VornObsMaskRegSet(h, 0x10, 0x20, 1), B_OK);
  card->Props().DiscardProps();
  card->ObserverSetup();
  EXPECT_EQ(card->m_ruleErrors.get(), table);
  EXPECT_EQ(table[63], 0);
  EXPECT_EQ(static_cast<uint32_t>(card->Props()[pRuleMaskLo]), 0x10u);
  EXPECT_EQ(static_cast<uint32_t>(card->Props()[pRuleMaskHi]), 0x20u);
}

}  // namespace
