/*
 * Checks, call by call, how the sequencer programs are written to the card. Settings go in through
 * SetVrnProp. For the counters, update() then runs the session's counter control, and for the
 * trigger storage sequencer program() runs a node of its own. Both clear the simulator's log
 * first, so it holds the calls of one run, and calls_of picks the ones of interest by prefix.
 * Comparing whole lists checks the order as well as the values.
 */
#include <string>
#include <vector>

#include "session/settings_graph.h"
#include "session/tests/session_fixture.h"

namespace {

class SequencerPrograms : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    s_ = open();
    // Logging starts after the session is open, so the calls made while opening are left out.
    cardsim_log_enable(true);
  }
  // Programs the counter sequencers; answers the update's text.
  const char* update() {
    cardsim_log_clear();
    uint32_t result = 0;
    return s_->performance_ctr_control(static_cast<vx_perfcntprogtype>(0), 0, 0, &result);
  }
  // The logged calls that start with one of the prefixes, in order.
  static std::vector<std::string> calls_of(std::initializer_list<std::string> prefixes) {
    std::vector<std::string> out;
    for (const std::string& line : cardsim_log())
      for (const std::string& p : prefixes)
        if (line.compare(0, p.size(), p) == 0) out.push_back(line);
    return out;
  }

  std::unique_ptr<Vornclass> s_;
};

TEST_F(SequencerPrograms, Counter0EfficiencyPreset) {
  s_->SetVrnProp("PerfCtrSetup.Settings.Meas0.StdSetting", "PCI Efficiency");
  ASSERT_EQ(update(), nullptr);
  const std::vector<std::string> expected = {
      "VornXPerfGenSet(1, 0, 1, 1)",  // byte-enable counting on
      "VornXPerfGenSet(1, 0, 0, 0)",  // preload
      "VornXPerfCondSet(1, 0, 0, \"!pt6 \")", "VornXPerfCondSet(1, 0, 1, \"0\")",
      "VornXPerfCondSet(1, 0, 2, \"0\")",     "VornXPerfCondSet(1, 0, 3, \"0\")",
      "VornXPerfCondSet(1, 0, 4, \"0\")",
  };
  std::vector<std::string> got = calls_of({"VornXPerfGenSet(1, 0,", "VornXPerfCondSet(1, 0,"});
  // resize would fill a short list with empty strings; this check reports missing calls more
  // clearly.
  ASSERT_GE(got.size(), expected.size());
  got.resize(expected.size());
  EXPECT_EQ(got, expected);
  const std::vector<std::string> line1 = calls_of({"VornXPerfCondSet(1, 1,"});
  EXPECT_EQ(line1.front(), "VornXPerfCondSet(1, 1, 0, \"pt6 \")");
  const std::vector<std::string> lines23 =
      calls_of({"VornXPerfCondSet(1, 2,", "VornXPerfCondSet(1, 3,"});
  EXPECT_EQ(lines23[0], "VornXPerfCondSet(1, 2, 0, \"!pt4 \")");
  EXPECT_EQ(lines23[1], "VornXPerfCondSet(1, 2, 1, \"pt5 \")");
  EXPECT_EQ(lines23[5], "VornXPerfCondSet(1, 3, 0, \"pt4 \")");
}

TEST_F(SequencerPrograms, Counter1UtilizationPresetWritesTwoLines) {
  s_->SetVrnProp("PerfCtrSetup.Settings.Meas1.StdSetting", "PCI Utilization");
  ASSERT_EQ(update(), nullptr);
  // Counter 1's lines are logged from 16 on.
  const std::vector<std::string> expected = {
      "VornXPerfTranDefaultSet(1, 16)",    "VornXPerfTranSet(1, 16, 0, 0)",
      "VornXPerfTranSet(1, 16, 1, 0)",     "VornXPerfCondSet(1, 16, 0, \"pt8 \")",
      "VornXPerfCondSet(1, 16, 1, \"0\")", "VornXPerfCondSet(1, 16, 2, \"1\")",
      "VornXPerfCondSet(1, 16, 3, \"0\")", "VornXPerfCondSet(1, 16, 4, \"0\")",
      "VornXPerfTranDefaultSet(1, 17)",    "VornXPerfTranSet(1, 17, 0, 0)",
      "VornXPerfTranSet(1, 17, 1, 0)",     "VornXPerfCondSet(1, 17, 0, \"!pt8 \")",
      "VornXPerfCondSet(1, 17, 1, \"1\")", "VornXPerfCondSet(1, 17, 2, \"1\")",
      "VornXPerfCondSet(1, 17, 3, \"0\")", "VornXPerfCondSet(1, 17, 4, \"0\")",
  };
  EXPECT_EQ(
      calls_of({"VornXPerfTranDefaultSet(1, 1", "VornXPerfTranSet(1, 1", "VornXPerfCondSet(1, 1"})
          .size(),
      expected.size() + 8)
      << "counter 0 writes its line 1 as well";
  EXPECT_EQ(calls_of({"VornXPerfTranDefaultSet(1, 16", "VornXPerfTranSet(1, 16",
                      "VornXPerfCondSet(1, 16", "VornXPerfTranDefaultSet(1, 17",
                      "VornXPerfTranSet(1, 17", "VornXPerfCondSet(1, 17"}),
            expected);
  // The run node depends on both counter sequencers, so its program call closes the log.
  EXPECT_EQ(cardsim_log().back(), "VornXPerfProg(1, 0)");
}

TEST_F(SequencerPrograms, PresetsChooseProgramAndByteEnableCounting) {
  const struct {
    const char* setting;
    const char* first_condition;
    const char* byte_enable;
  } cases[] = {
      {"PCI Utilization", "\"pt4 \"", "VornXPerfGenSet(1, 0, 1, 0)"},
      {"PCI Throughput", "\"!pt5 \"", "VornXPerfGenSet(1, 0, 1, 1)"},
      {"Retry Rate", "\"!pt6 \"", "VornXPerfGenSet(1, 0, 1, 0)"},
      {"", "\"pt4 \"", "VornXPerfGenSet(1, 0, 1, 0)"},
      {"pci throughput", "\"pt4 \"", "VornXPerfGenSet(1, 0, 1, 0)"},  // unknown: utilization
  };
  for (const auto& c : cases) {
    // Each case differs from the one before, so the counter goes out of date and is written again.
    // If no call were logged, at(0) below would throw and fail the test.
    s_->SetVrnProp("PerfCtrSetup.Settings.Meas0.StdSetting", c.setting);
    ASSERT_EQ(update(), nullptr) << c.setting;
    EXPECT_EQ(calls_of({"VornXPerfCondSet(1, 0, 0,"}).at(0),
              std::string("VornXPerfCondSet(1, 0, 0, ") + c.first_condition + ")")
        << c.setting;
    EXPECT_EQ(calls_of({"VornXPerfGenSet(1, 0, 1,"}).at(0), c.byte_enable) << c.setting;
  }
  // Retry Rate's longest line, with both of its terms replaced.
  s_->SetVrnProp("PerfCtrSetup.Settings.Meas0.StdSetting", "Retry Rate");
  ASSERT_EQ(update(), nullptr);
  EXPECT_EQ(calls_of({"VornXPerfCondSet(1, 4, 0,"}).at(0),
            "VornXPerfCondSet(1, 4, 0, \"!pt7 &!(pt4 |pt5 )\")");
}

TEST_F(SequencerPrograms, AdvancedCounterProgramFromTheSettings) {
  // "0;1;A" gives the two states and the first condition. The four conditions left out are filled
  // with 1, 1, 0 and 0, as the expected calls show.
  const char* const settings[][2] = {
      {"PerfCtrSetup.Settings.Meas0.ProgMode", "advanced"},
      {"PerfCtrSetup.Settings.Meas0.CtrAMode", "byteenable"},
      {"PerfCtrSetup.Settings.Meas0.PreloadValue", "12"},
      {"PerfCtrSetup.Settings.Meas0.Conditions", "0;1;A"},
      {"PerfCtrSetup.Settings.Meas0.PattPT0", "FRAME=0"},
      {"PerfCtrSetup.Settings.Meas0.PattPT2", "IRDY=0"},
  };
  for (const auto& kv : settings) s_->SetVrnProp(kv[0], kv[1]);
  ASSERT_EQ(update(), nullptr);
  const std::vector<std::string> expected = {
      "VornXPerfGenSet(1, 0, 1, 1)",
      "VornXPerfGenSet(1, 0, 0, 12)",
      "VornXPerfTranDefaultSet(1, 0)",
      "VornXPerfTranSet(1, 0, 0, 0)",
      "VornXPerfTranSet(1, 0, 1, 1)",
      "VornXPerfCondSet(1, 0, 0, \"A\")",
      "VornXPerfCondSet(1, 0, 1, \"1\")",
      "VornXPerfCondSet(1, 0, 2, \"1\")",
      "VornXPerfCondSet(1, 0, 3, \"0\")",
      "VornXPerfCondSet(1, 0, 4, \"0\")",
      "VornXPerfProg(1, 0)",
      // Only terms with a text are written, numbered from 4 for counter 0.
      "VornXPattProg(1, 4, \"FRAME=0\")",
      "VornXPattProg(1, 6, \"IRDY=0\")",
  };
  // Terms 5 and 7 are asked for though none is expected, so a write for a pattern without text
  // would show up. The default-set prefix has no line number, so an extra line would show up too.
  std::vector<std::string> got =
      calls_of({"VornXPerfGenSet(1, 0,", "VornXPerfTranDefaultSet(1, ", "VornXPerfTranSet(1, 0,",
                "VornXPerfCondSet(1, 0,", "VornXPerfProg(1, 0)", "VornXPattProg(1, 4",
                "VornXPattProg(1, 5", "VornXPattProg(1, 6", "VornXPattProg(1, 7"});
  // Counter 1 and the counter run come after.
  got.resize(expected.size());
  EXPECT_EQ(got, expected);
}

TEST_F(SequencerPrograms, ProgramTextsOfAnyLength) {
  // One condition far longer than any fixed work area.
  std::string expression = "pt4";
  while (expression.size() < 2000) expression += "|pt5";
  s_->SetVrnProp("PerfCtrSetup.Settings.Meas0.ProgMode", "Advanced");
  s_->SetVrnProp("PerfCtrSetup.Settings.Meas0.Conditions",
                 ("0;0;" + expression + ";0;0;0;0;").c_str());
  ASSERT_EQ(update(), nullptr);
  EXPECT_EQ(calls_of({"VornXPerfCondSet(1, 0, 0,"}).at(0),
            "VornXPerfCondSet(1, 0, 0, \"" + expression + "\")");

  // Empty state fields after the first line leave their line numbers out.
  s_->SetVrnProp("PerfCtrSetup.Settings.Meas0.Conditions", ";;;;;;;;1;2;pt4");
  ASSERT_EQ(update(), nullptr);
  EXPECT_EQ(
      calls_of({"VornXPerfTranSet(1, 0,", "VornXPerfTranSet(1, 1,", "VornXPerfTranSet(1, 2,",
                "VornXPerfTranSet(1, 3,"}),
      (std::vector<std::string>{"VornXPerfTranSet(1, 0, 0, 0)", "VornXPerfTranSet(1, 0, 1, 0)",
                                "VornXPerfTranSet(1, 2, 0, 1)", "VornXPerfTranSet(1, 2, 1, 2)"}));

  // More lines than a sequencer has: refused before the card is touched.
  std::string program;
  // 253 lines of seven fields, one more than the limit of 252.
  for (int line = 0; line < 253; ++line) program += "0;0;1;1;1;0;0;";
  s_->SetVrnProp("PerfCtrSetup.Settings.Meas0.Conditions", program.c_str());
  EXPECT_STREQ(update(), "The sequencer program has more than 252 lines.");
  // Neither the reset to defaults nor the final program call is logged, so the previous program
  // stays in the card.
  EXPECT_EQ(calls("VornXPerfDefaultSet"), 0);
  EXPECT_EQ(calls("VornXPerfProg"), 0);
}

// The trigger storage sequencer is on no session path; it is written here
// through its own node over a second simulated card.
class TriggerSequencer : public SequencerPrograms {
 protected:
  const char* program() {
    // A new hardware object for each run, made before the log is cleared so that its opening calls
    // do not count.
    hw_ = std::make_unique<Hwclass>(&host_, nullptr, &card_);
    // The node lives only for this call and keeps plain pointers to the session and hardware,
    // which the fixture owns.
    TrigSeqXref node("TriggerStorageSeq", s_.get(), hw_.get(), "TriggerSequencer", 0);
    cardsim_log_clear();
    // Kept in a member because the text returned comes from it and must outlive this function.
    err_ = node.program();
    return err_.ErrStr();
  }
  // Declared before hw_, which is given pointers to both: members are destroyed in reverse order,
  // so hw_ goes first.
  Prop host_, card_;
  std::unique_ptr<Hwclass> hw_;
  ErrorClass err_;
};

TEST_F(TriggerSequencer, StandardModeWritesTheBuiltInProgramAndTerms) {
  ASSERT_EQ(program(), nullptr);
  const std::vector<std::string> log = cardsim_log();
  EXPECT_EQ(calls("VornXTrigTranDefaultSet"), 6);
  // Six lines with five conditions each.
  EXPECT_EQ(calls("VornXTrigCondSet"), 30);
  // The trigger pattern, term 8, is written first, then terms 0 to 2. "1" is the trigger term's
  // text when no pattern is asked for.
  const std::vector<std::string> terms = calls_of({"VornXPattProg"});
  const std::vector<std::string> expected = {
      "VornXPattProg(2, 8, \"1\")",
      "VornXPattProg(2, 0, \"T(FRAME)|T(STOP)|T(IRDY)|T(TRDY)|T(DEVSEL)|T(INTA)|T(INTB)|T(INTC)|"
      "T(INTD)|T(bstate)|T(trigger4)|T(trigger5)|T(trigger6)|T(trigger7)|T(trigger8)|T(trigger9)|"
      "T(trigger10)|T(trigger11)|T(trigger0)|T(trigger1)|T(trigger2)|T(trigger3)\")",
      "VornXPattProg(2, 1, \"bstate == 3 | bstate == 2\")",
      "VornXPattProg(2, 2, \"bstate == 1\")",
  };
  EXPECT_EQ(terms, expected);
  // Written into the card after the lines, before the terms.
  EXPECT_EQ(calls("VornXTrigProg"), 1);
  // 65536 lines deep: the trigger 32 lines before the end.
  EXPECT_EQ(calls_of({"VornXTraceWrite"}),
            std::vector<std::string>{"VornXTraceWrite(2, 2, 65504)"});
}

TEST_F(TriggerSequencer, TriggerPatternFollowsTheTriggerSetting) {
  const struct {
    const char* trigger;
    const char* term8;
  } cases[] = {{"Immediate", "\"1\""}, {"ALL", "\"1\""}, {"Pattern", "\"FRAME=0\""}};
  // "Immediate" and "ALL" leave the term at "1"; "Pattern" takes the text from the settings, where
  // FRAME=0 is already present, as this test does not set it.
  for (const auto& c : cases) {
    s_->SetVrnProp("Capture.Trigger", c.trigger);
    // The log is cleared on each run, so exactly one write of term 8 is expected per case.
    ASSERT_EQ(program(), nullptr);
    EXPECT_EQ(calls_of({"VornXPattProg(2, 8"}),
              std::vector<std::string>{std::string("VornXPattProg(2, 8, ") + c.term8 + ")"})
        << c.trigger;
  }
}

TEST_F(TriggerSequencer, AdvancedModeWritesTheUserProgram) {
  // A pre-history of 25 percent of 65536 lines is 16384, which puts the trigger at 49152. The
  // program text gives all seven fields of one line, states 1 and 2 and then five conditions, so
  // no defaults are filled in.
  const char* const settings[][2] = {
      {"Mode.Analyzer.TriggerMode", "sequencer"},
      {"Capture.Trigger.PreHistory", "25"},
      {"TriggerSequencer.Conditions", "1;2;pt0&pt1;0;1;0;1;"},
      {"TriggerSequencer.PreloadValue", "9"},
      {"TriggerSequencer.DiffPattPT0.Differential.Enabled", "true"},
      {"TriggerSequencer.DiffPattPT0", "FRAME=1"},
      {"TriggerSequencer.PattPT3", "IRDY=0"},
  };
  for (const auto& kv : settings) s_->SetVrnProp(kv[0], kv[1]);
  // Unlike the counter sequencers, which skip terms without a text, this one writes unset terms 1
  // and 2 as "1".
  ASSERT_EQ(program(), nullptr);
  EXPECT_EQ(
      calls_of({"VornXTrigGenSet", "VornXTrigTranSet", "VornXTrigCondSet", "VornXTraceWrite"}),
      (std::vector<std::string>{
          "VornXTraceWrite(2, 2, 49152)", "VornXTrigGenSet(2, 0, 9)",
          "VornXTrigTranSet(2, 0, 0, 1)", "VornXTrigTranSet(2, 0, 1, 2)",
          "VornXTrigCondSet(2, 0, 0, \"pt0&pt1\")", "VornXTrigCondSet(2, 0, 1, \"0\")",
          "VornXTrigCondSet(2, 0, 2, \"1\")", "VornXTrigCondSet(2, 0, 3, \"0\")",
          "VornXTrigCondSet(2, 0, 4, \"1\")"}));
  // No trigger pattern in advanced mode; the differential term replaces term 0.
  EXPECT_EQ(
      calls_of({"VornXPattProg"}),
      (std::vector<std::string>{"VornXPattProg(2, 0, \"FRAME=1\")", "VornXPattProg(2, 1, \"1\")",
                                "VornXPattProg(2, 2, \"1\")", "VornXPattProg(2, 3, \"IRDY=0\")"}));
}

TEST_F(TriggerSequencer, HardwareErrorEndsTheProgram) {
  // The fault hits the call that comes after the lines and before the terms. The error must come
  // back as text, and no term may be written after it.
  cardsim_fault("VornXTrigProg", VX_ERR_RANGE);
  EXPECT_NE(program(), nullptr);
  EXPECT_EQ(calls("VornXPattProg"), 0);
}

}  // namespace
