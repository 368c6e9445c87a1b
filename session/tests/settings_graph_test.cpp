/*
 * Tests the dependency graph that decides which card settings a counter update has to program
 * again. Each node remembers whether its settings or the card changed since it was last
 * programmed, and an update visits the nodes in a fixed order before it starts the counters. The
 * tests change one thing, run performance_ctr_control and read from the simulator's log which
 * nodes were programmed. The last test checks the trigger position arithmetic and needs no
 * session.
 */
#include "session/settings_graph.h"

#include <string>
#include <vector>

#include "session/tests/session_fixture.h"

namespace {

// Card calls that show which nodes of the counter path were programmed.
const char kPerfLock[] = "VornXResourceLock(1, 2)";
const char kExerciserLock[] = "VornXResourceLock(1, 0)";
const char kCounter0[] = "VornXPerfDefaultSet(1, 0)";
const char kCounter1[] = "VornXPerfDefaultSet(1, 1)";
const char kCountersRun[] = "VornXPerfProg(1, 0)";

class SettingsGraph : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    s_ = open();
    // The log is switched on after the open, so it holds only calls made by the tests.
    cardsim_log_enable(true);
  }
  // The card calls of one counter update, in order.
  std::vector<std::string> update() {
    cardsim_log_clear();
    // The start value 99 shows that the call really writes its result of 0.
    uint32_t result = 99;
    EXPECT_EQ(s_->performance_ctr_control(static_cast<vx_perfcntprogtype>(0), 0, 0, &result),
              nullptr);
    EXPECT_EQ(result, 0u);
    return cardsim_log();
  }
  static int count(const std::vector<std::string>& log, const std::string& call) {
    int n = 0;
    for (const std::string& line : log) n += line == call;
    return n;
  }
  // Answers -1 for a call that is missing. Once the first position is known to be 0 or more, a
  // chain of less-than checks also proves that the later calls are there.
  static long index(const std::vector<std::string>& log, const std::string& call) {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i] == call) return static_cast<long>(i);
    return -1;
  }
  // Which of resource lock, counter 0, counter 1 were programmed.
  static std::string programmed(const std::vector<std::string>& log) {
    // The words come in a fixed order whatever the order in the log, so this tells which nodes ran
    // and not when.
    std::string what;
    if (count(log, kPerfLock)) what += "locks ";
    if (count(log, kCounter0)) what += "seq0 ";
    if (count(log, kCounter1)) what += "seq1 ";
    return what;
  }

  std::unique_ptr<Vornclass> s_;
};

TEST_F(SettingsGraph, FirstUpdateProgramsThePathInMakeOrder) {
  // Nothing has been programmed yet, so every node on the path is due.
  const std::vector<std::string> log = update();
  const long lock = index(log, kPerfLock);
  const long exerciser = index(log, kExerciserLock);
  const long seq0 = index(log, kCounter0);
  const long seq1 = index(log, kCounter1);
  ASSERT_GE(lock, 0);
  EXPECT_LT(lock, exerciser);
  EXPECT_LT(exerciser, seq0);
  EXPECT_LT(seq0, seq1);
  // The counters run after both sequencers, as the last call.
  EXPECT_EQ(log.back(), kCountersRun);
  EXPECT_EQ(count(log, "VornXPerfProg(1, 1)"), 1);
}

TEST_F(SettingsGraph, WhatChangedDecidesWhatIsReprogrammed) {
  // Brings the graph up to date first. The cases share one session, and each relies on the update
  // of the case before it to leave nothing pending.
  update();
  const struct {
    const char* what;
    void (*change)(Vornclass&);
    const char* programmed;
  } cases[] = {
      {"nothing", [](Vornclass&) {}, ""},
      {"same value again",
       [](Vornclass& s) {
         s.SetVrnProp("PerfCtrSetup.Settings.Meas1.StdSetting", "PCI Efficiency");
       },
       ""},
      {"counter 1 setting",
       [](Vornclass& s) { s.SetVrnProp("PerfCtrSetup.Settings.Meas1.StdSetting", "Retry Rate"); },
       "seq1 "},
      {"counter 0 preload",
       [](Vornclass& s) { s.SetVrnProp("PerfCtrSetup.Settings.Meas0.PreloadValue", "7"); },
       "seq0 "},
      {"setting off the path",
       [](Vornclass& s) { s.SetVrnProp("Capture.Trigger.PreHistory", "10"); }, ""},
      {"card reset",
       [](Vornclass& s) {
         // The handle is taken only for the reset and given back at once. The graph has to notice
         // the reset by itself, as no property changes here.
         const int handle = s.hw_handle();
         cardsim_board_reset(handle);
         s.rel_handle();
       },
       "locks seq0 seq1 "},
      {"settings reset", [](Vornclass& s) { s.vrn_reset(); }, "locks seq0 seq1 "},
  };
  for (const auto& c : cases) {
    c.change(*s_);
    const std::vector<std::string> log = update();
    EXPECT_EQ(programmed(log), c.programmed) << c.what;
    // The counters are started by every update, even when no node had to be programmed.
    EXPECT_EQ(log.back(), kCountersRun) << c.what;
  }
}

TEST_F(SettingsGraph, ACardResetBeforeTheFirstUpdateIsSeenOnce) {
  const int handle = s_->hw_handle();
  cardsim_board_reset(handle);
  s_->rel_handle();
  const std::vector<std::string> first = update();
  // The nodes are due both because they are new and because the card was reset. The two reasons
  // must lead to one run, and the second update must find nothing left to do.
  EXPECT_EQ(count(first, kPerfLock), 1);
  EXPECT_EQ(programmed(first), "locks seq0 seq1 ");
  EXPECT_EQ(programmed(update()), "");
}

TEST_F(SettingsGraph, LoadingASettingsFileReprogramsEverything) {
  update();
  const std::string file = write_ini("card.ini", "PerfCtrSetup.Settings.Meas0.PreloadValue = 3\n");
  ASSERT_EQ(s_->vrn_file_saveload(file.c_str(), 1), nullptr);
  // The file names a single counter 0 setting, yet the load makes the whole path due, including
  // the locks and counter 1.
  EXPECT_EQ(programmed(update()), "locks seq0 seq1 ");
  // The log still holds the calls of the update just above, because it is cleared at the start of
  // an update and not at its end.
  EXPECT_EQ(count(cardsim_log(), "VornXPerfGenSet(1, 0, 0, 0)"), 1)
      << "standard mode preloads 0 whatever the setting";
}

TEST_F(SettingsGraph, FailedProgramIsRetriedOnTheNextUpdate) {
  update();
  s_->SetVrnProp("PerfCtrSetup.Settings.Meas0.StdSetting", "PCI Throughput");
  // Makes the programming of counter 0 fail halfway, after its setting was changed.
  cardsim_fault("VornXPerfCondSet", VX_ERR_RANGE);
  cardsim_log_clear();
  uint32_t result = 0;
  EXPECT_NE(s_->performance_ctr_control(static_cast<vx_perfcntprogtype>(0), 0, 0, &result),
            nullptr);
  EXPECT_EQ(count(cardsim_log(), kCountersRun), 0) << "the update ends at the failure";
  // The failed node was not marked as done, so it runs again, while the locks and counter 1 are
  // still up to date. The retry succeeds without setting the property again.
  EXPECT_EQ(programmed(update()), "seq0 ");
}

TEST_F(SettingsGraph, FreshStoreHoldsTheCounterSettings) {
  const std::string saved = (dir_ / "saved.ini").string();
  // No property was set before, so the saved text shows the defaults. The two counters differ only
  // in their standard setting.
  ASSERT_EQ(s_->vrn_file_saveload(saved.c_str(), 0), nullptr);
  const std::string text = read_file(saved);
  for (const char* line : {"PerfCtrSetup.Settings.Meas0.ProgMode = Standard\n",
                           "PerfCtrSetup.Settings.Meas0.StdSetting = PCI Utilization\n",
                           "PerfCtrSetup.Settings.Meas0.Conditions = \n",
                           "PerfCtrSetup.Settings.Meas0.PreloadValue = 0\n",
                           "PerfCtrSetup.Settings.Meas1.ProgMode = Standard\n",
                           "PerfCtrSetup.Settings.Meas1.StdSetting = PCI Efficiency\n",
                           "PerfCtrSetup.Settings.Meas1.Conditions = \n",
                           "PerfCtrSetup.Settings.Meas1.PreloadValue = 0\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(SettingsGraph, DeletingASettingTheGraphHoldsRebuildsIt) {
  s_->SetVrnProp("PerfCtrSetup.Settings.Meas1.StdSetting", "Retry Rate");
  update();
  // The graph refers to this entry, so the deletion must not leave it pointing at something that
  // is gone. The value then falls back from Retry Rate to the default.
  EXPECT_EQ(s_->DelVrnProp("PerfCtrSetup.Settings.Meas1.StdSetting"), nullptr);
  const char* value = nullptr;
  s_->GetVrnProp("PerfCtrSetup.Settings.Meas1.StdSetting", &value);
  EXPECT_STREQ(value, "PCI Efficiency");
  // The new graph holds the new entry and programs everything again.
  EXPECT_EQ(programmed(update()), "locks seq0 seq1 ");
  EXPECT_EQ(programmed(update()), "");
}

// The position is the depth less the given percentage of it, rounded down to a multiple of 4: 4096
// at 25 percent gives 4096 - 1024 = 3072. An empty or null text counts as 50, and values outside 0
// to 100 are clamped.
TEST(TriggerPosition, PercentOfTheDepthBeforeTheTrigger) {
  const struct {
    uint32_t depth;
    const char* prehistory;
    uint32_t position;
  } cases[] = {
      {4096, "50", 2048},
      {4096, "", 2048},
      {4096, nullptr, 2048},
      {4096, "0", 4096},
      {4096, "100", 0},
      {4096, "25", 3072},
      {1000, "33", 668},  // 1000 - 330 = 670, down to a multiple of 4
      {4096, "150", 0},
      {4096, "-5", 4096},                // taken as 0 to 100
      {0xFFFFFFF0u, "50", 0x7FFFFFF8u},  // no 32-bit wrap of depth x percent
  };
  for (const auto& c : cases)
    EXPECT_EQ(trigger_position(c.depth, c.prehistory), c.position)
        << c.depth << " " << (c.prehistory ? c.prehistory : "null");
}

}  // namespace
