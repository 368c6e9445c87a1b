/*
 * Drives the analyzer side of the hardware class against the simulated card and judges it largely
 * by the library calls it makes. Tests put capture settings into card_, call LaRun, TrcPatternSet
 * or TriggerMode, and compare the logged arguments as strings. The log is switched on in the
 * set-up and again after each cardsim_reset made by a test. Closing the connection between cases
 * lets the next call open it anew with the settings then in force.
 */
#include <string>
#include <utility>
#include <vector>

#include "hwlayer/tests/hwclass_fixture.h"

namespace {

class HwclassAnalyzer : public HwclassTest {
 protected:
  void SetUp() override {
    HwclassTest::SetUp();
    cardsim_log_enable(true);
  }

  // Arguments after the handle of the logged calls of one function, in
  // order. Calls on a unit without lines log line 0 first.
  static std::vector<std::string> args_of(const std::string& fn) {
    std::vector<std::string> out;
    // The opening bracket is part of the match, so a function whose name merely begins with fn is
    // left out.
    for (const std::string& line : cardsim_log())
      if (line.rfind(fn + "(", 0) == 0) {
        // For fn "F" the line "F(3, 0, 1)" gives "3, 0, 1" here and "0, 1" after the next cut.
        // That cut is made at the first ", ", so the function needs at least one argument after
        // the handle.
        const std::string args = line.substr(fn.size() + 1, line.size() - fn.size() - 2);
        out.push_back(args.substr(args.find(", ") + 2));  // without the handle
      }
    return out;
  }

  // The trigger expression LaRun gave sequencer line 0.
  static std::string trigger_sent() {
    for (const std::string& a : args_of("VornXTrigCondSet"))
      if (a.rfind("0, 1, ", 0) == 0) return a.substr(6);
    return "<none>";
  }

  void settings(const std::vector<std::pair<const char*, const char*>>& keys) {
    for (const auto& [k, v] : keys) card_.set(k, v);
  }
};

struct ExpressionCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> keys;
  const char* trigger;                       // as logged, quoted
  std::vector<std::string> patterns_before;  // VornXPattProg before the read-back
};

TEST_F(HwclassAnalyzer, LaRunBuildsTheTriggerExpressionFromTheCaptureSettings) {
  // Command id 17 covers two codes, 2 and 3. Their alternatives are bracketed so that the bstate
  // condition applies to both.
  const std::string cmd17 =
      "7, \"(xact_cmd==2||xact_cmd==3) && (bstate==3 || bstate==2 || bstate==4)\"";
  // The leading 1 is neutral, since "1 && x" is just x, and in each row with events the first one
  // joins it by &&. An enabled address whose high part is empty adds neither a term nor a pattern,
  // while an enabled command without an id still joins as obs1, with "0" as its pattern. Blanks
  // within the quotes are compared too.
  const ExpressionCase cases[] = {
      {"no trigger key", {}, "\"1\"", {}},
      {"no event", {{"Capture.Trigger", "pattern"}}, "\"1 \"", {}},
      {"bus pattern joined by 1",
       {{"Capture.Trigger", "Pattern"},
        {"Capture.Trigger.BusPattern.Enabled", "TRUE"},
        {"Capture.Trigger.Bus0ANDOREvent.ID", "1"}},
       "\"1 &&bus0 \"",
       {}},
      {"negated bus pattern and observer pattern",
       {{"Capture.Trigger", "Pattern"},
        {"Capture.Trigger.BusPattern.Enabled", "true"},
        {"Capture.Trigger.NotBusPattern.Enabled", "TRUE"},
        {"Capture.Trigger.ObsPattern.Enabled", "TRUE"},
        {"Capture.Trigger.NotObsPattern.Enabled", "TRUE"}},
       "\"1 &&!bus0 ||!obs3\"",
       {}},
      {"error event",
       {{"Capture.Trigger", "Pattern"},
        {"Capture.Trigger.AnyErrorOccured.Enabled", "TRUE"},
        {"Capture.Trigger.ErrANDORBus.ID", "1"}},
       "\"1 &&err0 \"",
       {"12, \"proterr||dcomperr||spliterr\""}},
      {"command 17",
       {{"Capture.Trigger", "Pattern"},
        {"Capture.Trigger.BusCmd.Enabled", "TRUE"},
        {"Capture.Trigger.BusCmd.ID", "17"}},
       "\"1 &&obs1 \"",
       {cmd17}},
      {"command without id",
       {{"Capture.Trigger", "Pattern"}, {"Capture.Trigger.BusCmd.Enabled", "TRUE"}},
       "\"1 &&obs1 \"",
       {"7, \"0\""}},
      {"address with an empty high part",
       {{"Capture.Trigger", "Pattern"},
        {"Capture.Trigger.BusAddr.Enabled", "TRUE"},
        {"Capture.Trigger.BusAddrLo", "1000"},
        {"Capture.Trigger.BusAddrHI", ""},
        {"Capture.Trigger.BusAddrANDORMasterID.ID", "1"}},
       "\"1 \"",
       {}},
      {"address and initiator",
       {{"Capture.Trigger", "Pattern"},
        {"Capture.Trigger.BusAddr.Enabled", "TRUE"},
        {"Capture.Trigger.BusAddrLo", "1000"},
        {"Capture.Trigger.BusAddrHI", "0"},
        {"Capture.Trigger.BusAddrANDORMasterID.ID", "1"},
        {"Capture.Trigger.InitiatorID.Enabled", "TRUE"},
        {"Capture.Trigger.InitiatorID", "200"},
        {"Capture.Trigger.MasterIDANDORTermination.ID", "0"}},
       "\"1 &&bus1 &&obs2 \"",
       {"1, \"addr_phase==1 && ad32==1000\\h && ad64==0\\h\"", "8, \"xact_attr_ad==200\\h\""}},
  };
  for (const ExpressionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from a reset card, a closed connection and empty settings; otherwise keys of
    // the row before would still add their events.
    cardsim_reset();
    cardsim_log_enable(true);
    hw_.CloseVorn();
    card_.remove_all();
    settings(c.keys);
    ErrorClass err = hw_.LaRun();
    ASSERT_FALSE(err.Error()) << err.ErrStr();
    EXPECT_EQ(trigger_sent(), c.trigger);
    // Line 0 as the simple trigger wants it.
    const std::vector<std::string> tran = {"0, 0, 0", "0, 1, 0"};  // line, property, value
    EXPECT_EQ(args_of("VornXTrigTranSet"), tran);
    const std::vector<std::string> conds = args_of("VornXTrigCondSet");
    // One condition for each of the properties 0, 1 and 2. The middle one is the trigger already
    // checked through trigger_sent.
    ASSERT_EQ(conds.size(), 3u);
    EXPECT_EQ(conds[0], "0, 0, \"1\"");
    EXPECT_EQ(conds[2], "0, 2, \"obs0\"");
    // Patterns programmed before the read-back are those of the events.
    const std::vector<std::string> progs = args_of("VornXPattProg");
    const size_t before = progs.size() - 10;  // a Quandrel board reads back 10 terms
    EXPECT_EQ(std::vector<std::string>(progs.begin(), progs.begin() + before), c.patterns_before);
  }
}

TEST_F(HwclassAnalyzer, CommandIdsSelectTheirAlternatives) {
  // Builds "(xact_cmd==0||xact_cmd==1||", and so on up to "xact_cmd==15)", where the closing
  // bracket replaces the last "||".
  std::string all = "(";
  for (int cmd = 0; cmd <= 15; ++cmd)
    all += "xact_cmd==" + std::to_string(cmd) + (cmd < 15 ? "||" : ")");
  // Id 5 selects the code of the same number, whereas 16, 18 and 19 select groups; 19 takes in all
  // sixteen codes from 0 to 15.
  const std::pair<const char*, std::string> cases[] = {
      {"16", "(xact_cmd==6||xact_cmd==7||xact_cmd==14||xact_cmd==15)"},
      {"18", "(xact_cmd==10||xact_cmd==11)"},
      {"19", all},
      {"5", "(xact_cmd==5)"},
  };
  for (const auto& [id, text] : cases) {
    SCOPED_TRACE(id);
    cardsim_log_clear();
    hw_.CloseVorn();
    settings({{"Capture.Trigger", "Pattern"},
              {"Capture.Trigger.BusCmd.Enabled", "TRUE"},
              {"Capture.Trigger.BusCmd.ID", id}});
    ASSERT_FALSE(hw_.LaRun().Error());
    // Ends the capture, because LaRun refuses to start while one is running.
    hw_.LaStop();
    // The event's pattern is programmed ahead of the read-back, so the command term is the first
    // call in the log.
    EXPECT_EQ(args_of("VornXPattProg").front(),
              "7, \"" + text + " && (bstate==3 || bstate==2 || bstate==4)\"");
  }
}

TEST_F(HwclassAnalyzer, TriggerPositionKeepsTheLinesAfterTheTrigger) {
  // depth word - 1 minus its prehistory share, in 32 bits without overflow.
  const struct {
    vx_hwtype board;
    // A percentage, with the share rounded down: 50 % of 65535 is 32767, which leaves 32768 lines
    // after the trigger. An empty text counts as 50 %, like an absent key.
    const char* prehistory;
    const char* history;
  } cases[] = {
      {VX_HW_T4475A, "25", "2, 49152"},     // 65535 - 16383
      {VX_HW_T4475A, nullptr, "2, 32768"},  // 50 % when absent
      {VX_HW_T4475A, "", "2, 32768"},         {VX_HW_T4475A, "0", "2, 65535"},
      {VX_HW_T4475A, "100", "2, 0"},          {VX_HW_T4475A, "250", "2, 0"},  // clamped to 100 %
      {VX_HW_T4475A_DEEP, "75", "2, 262144"},                                 // 1048575 - 786431
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prehistory ? c.prehistory : "absent");
    hw_.CloseVorn();
    cardsim_reset();
    cardsim_log_enable(true);
    // The board decides the depth: the same percentage is taken from 65535 on the plain board and
    // from 1048575 on the deep one. The connection was closed above so that the new name is picked
    // up.
    host_.set("TestcardConfig.TestCard.MainBoard", hw_board_name(c.board));
    card_.remove_all();
    if (c.prehistory) card_.set("Capture.Trigger.PreHistory", c.prehistory);
    ASSERT_FALSE(hw_.LaRun().Error());
    EXPECT_EQ(args_of("VornXTraceWrite"), std::vector<std::string>{c.history});
    EXPECT_EQ(calls("VornXAnalyzerRun"), 1);
  }
}

TEST_F(HwclassAnalyzer, ARunningAnalyzerIsRefusedBeforeAnythingIsProgrammed) {
  ASSERT_FALSE(hw_.LaRun().Error());
  // Drops the calls of the successful first run, so that what remains in the log belongs to the
  // refused second one.
  cardsim_log_clear();
  ErrorClass err = hw_.LaRun();
  EXPECT_STREQ(err.ErrStr(), "Sorry: Analyzer already running ! Use Stop first");
  EXPECT_EQ(cardsim_log().size(), 1u);  // the status read only
  EXPECT_EQ(calls("VornXStatusRead"), 1);
}

TEST_F(HwclassAnalyzer, ACaptureRunsTriggersAndEndsWhileBeingPolled) {
  card_.set("Capture.Trigger.PreHistory", "25");
  ASSERT_FALSE(hw_.LaRun().Error());  // its own status read came before the run
  uint32_t running = 0, triggered = 0;
  std::vector<std::pair<uint32_t, uint32_t>> seen;
  // The simulated capture advances as it is polled: running in the first turn, triggered in the
  // second, ended in the third. The trigger flag stays set after the end, and further polls change
  // nothing.
  for (int i = 0; i < 5; ++i) {
    ASSERT_FALSE(hw_.StatusRead(VX_STAT_TRC_RUNNING, &running).Error());
    ASSERT_FALSE(hw_.StatusRead(VX_STAT_TRC_TRIGGER, &triggered).Error());
    seen.emplace_back(running, triggered);
  }
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {
      {1, 0}, {1, 1}, {0, 1}, {0, 1}, {0, 1}};
  EXPECT_EQ(seen, expected);
  uint32_t trigger = 0, lines = 0;
  hw_.StatusRead(VX_STAT_TRC_TRIGPOS, &trigger);
  hw_.StatusRead(VX_STAT_TRC_LINES, &lines);
  EXPECT_EQ(lines, 65536u);
  // With 25 % prehistory 49152 lines follow the trigger, so it sits at 65536 - 1 - 49152 = 16383,
  // the share kept before it.
  EXPECT_EQ(trigger, 65536u - 1 - 49152u);
}

TEST_F(HwclassAnalyzer, SequencerModeKeepsTheProgrammedSequencer) {
  // The pattern settings below would add bus0 to the trigger in the simple mode. Here they must
  // have no effect: no default and no condition is set, yet the sequencer is still programmed
  // once. The lower-case mode name works like the capitalised one used further down.
  card_.set("Mode.Analyzer.TriggerMode", "sequencer");
  card_.set("Capture.Trigger", "Pattern");
  card_.set("Capture.Trigger.BusPattern.Enabled", "TRUE");
  ASSERT_FALSE(hw_.LaRun().Error());
  EXPECT_EQ(calls("VornXTrigDefaultSet"), 0);
  EXPECT_EQ(calls("VornXTrigCondSet"), 0);
  EXPECT_EQ(calls("VornXTrigProg"), 1);
}

TEST_F(HwclassAnalyzer, ReadBackSkipsOrvelTermsOnQuandrelBoardsAndKeepsTexts) {
  // Gives term 0 a text other than the default, so that the read-back in LaRun can be seen to send
  // it again unchanged.
  ASSERT_FALSE(hw_.TrcPatternSet("bus0 && !obs1", VX_PATT_BUS0).Error());
  cardsim_log_clear();
  ASSERT_FALSE(hw_.LaRun().Error());
  const std::vector<std::string> progs = args_of("VornXPattProg");
  ASSERT_EQ(progs.size(), 10u);
  EXPECT_EQ(progs[0], "0, \"bus0 && !obs1\"");
  // Terms 4, 5, 10 and 11 are left out on this board, which turns 14 terms into 10. The T4481A
  // below gets all 14 read and programmed.
  for (const std::string& p : progs)
    for (const char* t : {"4, ", "5, ", "10, ", "11, "}) EXPECT_NE(p.rfind(t, 0), 0u) << p;

  hw_.LaStop();
  hw_.CloseVorn();
  host_.set("TestcardConfig.TestCard.MainBoard", "T4481A");
  cardsim_log_clear();
  ASSERT_FALSE(hw_.LaRun().Error());
  EXPECT_EQ(calls("VornXPattGet"), 14);
  EXPECT_EQ(calls("VornXPattProg"), 14);
}

TEST_F(HwclassAnalyzer, AFailingStepEndsLaRunWithItsError) {
  // Each of these calls comes before the analyzer is started, so a failure in it must keep
  // VornXAnalyzerRun from being reached. No capture is left running either, and the next row needs
  // no LaStop.
  for (const char* fn : {"VornXTrigProg", "VornXPattGet", "VornXTraceWrite", "VornXTrigCondSet"}) {
    SCOPED_TRACE(fn);
    cardsim_log_clear();
    cardsim_fault(fn, VX_ERR_RANGE);
    EXPECT_TRUE(hw_.LaRun().Error());
    EXPECT_EQ(calls("VornXAnalyzerRun"), 0);
  }
}

TEST_F(HwclassAnalyzer, StorageQualifierLeavesOutWaitAndIdleAsChosen) {
  // The list omits states 1 and 7: state 1 is added back when idle is not suppressed, and 7 when
  // wait is not. Its bracket stays open so that each row can add a state before closing it.
  const std::string states =
      "&&(bstate==0||bstate==2||bstate==3||bstate==4||bstate==5||bstate==6||bstate==8||"
      "bstate==9||bstate==10||bstate==11";
  const struct {
    // Null leaves the key out. Unless storage is "Selected", in either case of the first letter,
    // the OBS0 expression is replaced by "1".
    const char* storage;
    const char* wait;
    const char* idle;
    // The storage settings act on OBS0; the last row repeats the strictest settings with BUS0,
    // whose expression goes out unchanged.
    vx_patttype term;
    std::string sent;
  } cases[] = {
      {"Selected", "True", "true", VX_PATT_OBS0, "(bus0)" + states + ")"},
      {"selected", "True", nullptr, VX_PATT_OBS0, "(bus0)" + states + "||bstate==1)"},
      {"Selected", "FALSE", "TRUE", VX_PATT_OBS0, "(bus0)" + states + "||bstate==7)"},
      {"Selected", nullptr, nullptr, VX_PATT_OBS0, "bus0"},
      {"All", "True", "True", VX_PATT_OBS0, "1"},
      {nullptr, nullptr, nullptr, VX_PATT_OBS0, "1"},
      {"Selected", "True", "True", VX_PATT_BUS0, "bus0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    card_.remove_all();
    if (c.storage) card_.set("Capture.Storage", c.storage);
    if (c.wait) card_.set("Capture.Storage.SuppressWait.Enabled", c.wait);
    if (c.idle) card_.set("Capture.Storage.SuppressIdle.Enabled", c.idle);
    cardsim_log_clear();
    ASSERT_FALSE(hw_.TrcPatternSet("bus0", c.term).Error());
    EXPECT_EQ(args_of("VornXPattProg"),
              std::vector<std::string>{std::to_string(c.term) + ", \"" + c.sent + "\""});
  }
  // The sequencer's own programming passes every expression unchanged.
  card_.set("Mode.Analyzer.TriggerMode", "Sequencer");
  // In the simple mode this value would turn the expression into "1"; bus0 arriving intact shows
  // that the sequencer mode takes precedence.
  card_.set("Capture.Storage", "All");
  cardsim_log_clear();
  ASSERT_FALSE(hw_.TrcPatternSet("bus0", VX_PATT_OBS0).Error());
  EXPECT_EQ(args_of("VornXPattProg"), std::vector<std::string>{"6, \"bus0\""});
}

TEST_F(HwclassAnalyzer, PatternsReadBackAndDefaults) {
  ASSERT_FALSE(hw_.TrcPatternSet("(obs1 || obs2)", VX_PATT_OBS3).Error());
  const char* text = nullptr;
  ASSERT_FALSE(hw_.TrcPatternGet(&text, VX_PATT_OBS3).Error());
  EXPECT_STREQ(text, "(obs1 || obs2)");
  // Restoring the defaults must replace the text just set, which reads back as "1" afterwards.
  ASSERT_FALSE(hw_.TrcPatternDefSet().Error());
  ASSERT_FALSE(hw_.TrcPatternGet(&text, VX_PATT_OBS3).Error());
  EXPECT_STREQ(text, "1");
  // An expression the library refuses comes back as its error.
  EXPECT_TRUE(hw_.TrcPatternSet("(bus0", VX_PATT_BUS0).Error());
  EXPECT_TRUE(hw_.TrcPatternSet(nullptr, VX_PATT_BUS0).Error());
}

TEST_F(HwclassAnalyzer, TriggerModeWritesTheTraceProgramming) {
  // Writes are logged as property and value. Mode 0 switches property 0 on and puts the value into
  // property 1, mode 1 sets property 0 to 0 and ignores the value, mode 2 writes the value to
  // property 2, and mode 3 succeeds without writing.
  const struct {
    int mode;
    std::vector<std::string> writes;
  } cases[] = {
      {0, {"0, 1", "1, 77"}},
      {1, {"0, 0"}},
      {2, {"2, 77"}},
      {3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    cardsim_log_clear();
    EXPECT_FALSE(hw_.TriggerMode(static_cast<vx_triggermodetype>(c.mode), 77).Error());
    EXPECT_EQ(args_of("VornXTraceWrite"), c.writes);
  }
  // Mode 0 normally makes two writes; a count of 1 shows that the second is not tried once the
  // first has failed.
  cardsim_fault("VornXTraceWrite", VX_ERR_RANGE);
  cardsim_log_clear();
  EXPECT_TRUE(hw_.TriggerMode(static_cast<vx_triggermodetype>(0), 77).Error());
  EXPECT_EQ(calls("VornXTraceWrite"), 1);
}

TEST_F(HwclassAnalyzer, LaStopEndsTheCaptureAtOnce) {
  ASSERT_FALSE(hw_.LaRun().Error());
  ASSERT_FALSE(hw_.LaStop().Error());
  // Starts at 1, so a read that left the variable untouched would fail the check.
  uint32_t running = 1;
  hw_.StatusRead(VX_STAT_TRC_RUNNING, &running);
  EXPECT_EQ(running, 0u);
  EXPECT_FALSE(hw_.LaRun().Error());
}

}  // namespace
