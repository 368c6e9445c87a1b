/*
 * Tests how a PCI-X card sets up its trace memory, notices a trigger while its status is polled,
 * and uploads the capture to a file. A test gets its card from Prepared, or from Tracing, which
 * also starts the trace memory and puts the card in the running state. It then fires a simulated
 * trigger and calls UpdateStatus, where the card notices it. Results are read from the card's log,
 * the simulator's call log, the traced text and the files in TraceRoot's folder. The clock is
 * fixed, so the time within a file name is known beforehand.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/cardapix/cardsim.h"
#include "platform/hostclock/hostclock.h"
#include "validation/core/include/tvkclass.h"
#include "validation/pcix/tests/pcixfixture.h"
#include "validation/pcix/tests/wfmreadback.h"

namespace {

// A calendar that stands still.
class FixedClock : public HostClock {
 public:
  explicit FixedClock(std::time_t t) : m_t(t) {}
  std::time_t now() override { return m_t; }
  std::time_t m_t;
};

// A root whose uploaded traces go into a folder of the test's own.
class TraceRoot : public CardRoot {
 public:
  // The folder name holds the process id and the name of the current test, so tests running side
  // by side do not share files. current_test_info is null outside a running test, so this root can
  // only be made within one.
  TraceRoot()
      : CardRoot(true),
        m_dir(std::filesystem::path(::testing::TempDir()) /
              ("pcixtrace_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        m_class(("TVK_PcixTrace_" + std::to_string(::getpid())).c_str()) {
    std::filesystem::create_directories(m_dir);
    m_class.SetDefaultDir(TVKClass::FT_WFM, m_dir.c_str());
  }
  ~TraceRoot() override { std::filesystem::remove_all(m_dir); }
  // The method is const but hands out a changeable class, hence the cast. The class stays owned by
  // this root. Clearing m_root makes the root look as if it had none.
  TVKClass* GetTVKClass() const override {
    return m_root ? const_cast<TVKClass*>(&m_class) : nullptr;
  }

  std::filesystem::path m_dir;
  TVKClass m_class;
  bool m_root = true;
};

class PcixTracememory : public PcixTest {
 protected:
  // The clock is a member, so the destructor takes it out of HostClock before the member goes.
  // Stopping on an error is off, so that a trigger leaves the card running unless a test asks
  // otherwise.
  PcixTracememory() {
    HostClock::set(&m_clock);
    m_files.m_stopOnError = false;
  }
  ~PcixTracememory() override { HostClock::set(nullptr); }

  // A card under the trace root with the trace memory set up and running.
  TestPcixCard& Tracing(bool upload, const char* file = "tracemem") {
    m_card = std::make_unique<TestPcixCard>(&m_files, "T4475A");
    m_card->Init();
    m_card->Default();
    // Set after Default, so that the defaults cannot replace it, and before the trace memory is
    // set up.
    m_card->Props()[pUploadTrace] = upload;
    // Not among the settings Default gives a card: used only when it is there.
    if (file) m_card->Props()[pUploadTraceFile] = file;
    m_card->CardInit();
    // Attached only now, which keeps the calls of Init and CardInit out of the traced text.
    m_card->m_trace = &m_traced;
    m_card->TracememorySetup();
    m_card->TracememoryRun();
    // The state is set by hand because only the trace memory was started, not the whole card.
    // Clearing the log afterwards leaves a test with just the calls that it causes itself.
    m_card->SetState(TVKBase::st_RUNNING);
    cardsim_log_clear();
    return *m_card;
  }
  // A failed ASSERT returns from this helper only; the calling test is marked as failed but goes
  // on.
  static void Trigger(int h) { ASSERT_EQ(cardsim_trace_trigger(h), VX_OK); }
  // The search resumes one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  FixedClock m_clock{1700000000};
  TraceRoot m_files;
};

TEST_F(PcixTracememory, TheTriggerIsOnTheChosenErrors) {
  TestPcixCard& card = Prepared(false);
  card.TracememorySetup();
  EXPECT_TRUE(card.m_unitSetUp[TVKTestCard::u_TRACEMEMORY]);
  const std::vector<std::string> conds = Calls("VornXTrigCondSet");
  ASSERT_EQ(conds.size(), 3u);
  EXPECT_EQ(conds[1], "VornXTrigCondSet(1, 0, 1, \"err0\")");
  EXPECT_EQ(Traced("3472: VornXTraceWrite(m_handle, VX_TRACE_TRIG_HISTORY, 0x20)").size(), 1u);
  EXPECT_TRUE(Calls("VornXBoardSet").empty()) << "no trigger I/O";
}

// The number of conditions stays at three; only the text of the second one changes, from "err0" to
// "err0| bus0".
TEST_F(PcixTracememory, WithTriggerIoLineZeroJoinsTheTrigger) {
  TestPcixCard& card = Prepared(false);
  card.Props()[pUseTrigIO] = true;
  card.TracememorySetup();
  const std::vector<std::string> conds = Calls("VornXTrigCondSet");
  ASSERT_EQ(conds.size(), 3u);
  EXPECT_EQ(conds[1], "VornXTrigCondSet(1, 0, 1, \"err0| bus0\")");
  const std::vector<std::string> traced = Traced(": Vorn");
  // The checks below count back from the end, leaving open how many calls came earlier. The size
  // is unsigned, so with fewer than three entries size() - 3 would wrap around to a huge index.
  ASSERT_GE(traced.size(), 3u);
  EXPECT_EQ(traced[traced.size() - 3].substr(0, 6), "3472: ");
  EXPECT_EQ(traced[traced.size() - 2],
            "3479: VornXBoardSet(m_handle, VX_BOARD_TRIGIO0_MODE, VX_BOARD_TRIGIO_MODE_OPENDRAIN) "
            "success.");
  EXPECT_EQ(traced.back(),
            "3481: VornXBoardSet(m_handle, VX_BOARD_TRIGIO0_OUT, VX_BOARD_TRIGIO_OUT_TRACETRIG) "
            "success.");
}

// A failed stop must clear all three flags of the unit. With them cleared, the later run and stop
// make no library call at all.
TEST_F(PcixTracememory, AnAnalyzerThatWillNotStopLeavesTheTraceMemoryOut) {
  TestPcixCard& card = Prepared(false);
  cardsim_fault("VornXAnalyzerStop", VX_ERR_BAD_ARGUMENT);
  card.TracememorySetup();
  EXPECT_NE(std::string(card.Log().GetString()).find("Cannot stop Tracememory: "),
            std::string::npos);
  EXPECT_FALSE(card.m_useUnit[TVKTestCard::u_TRACEMEMORY]);
  EXPECT_FALSE(card.m_unitArmed[TVKTestCard::u_TRACEMEMORY]) << "not driven unprogrammed";
  EXPECT_FALSE(card.m_unitSetUp[TVKTestCard::u_TRACEMEMORY]);
  EXPECT_TRUE(Calls("VornXTrig").empty());
  cardsim_log_clear();
  card.TracememoryRun();
  card.TracememoryStop();
  EXPECT_TRUE(cardsim_log().empty());
}

TEST_F(PcixTracememory, NotArmedMakesNoCall) {
  TestPcixCard& card = Prepared(false);
  card.m_unitArmed[TVKTestCard::u_TRACEMEMORY] = false;
  card.m_useUnit[TVKTestCard::u_TRACEMEMORY] = false;
  card.TracememorySetup();
  card.TracememoryRun();
  card.TracememoryStop();
  card.SetState(TVKBase::st_RUNNING);
  card.m_unitArmed[TVKTestCard::u_OBSERVER] = false;
  card.m_unitArmed[TVKTestCard::u_PERFORMANCE] = false;
  // Nothing captures: the status alone says triggered.
  ASSERT_EQ(cardsim_status_set(card.Handle(), VX_STAT_TRC_TRIGGER, 1), VX_OK);
  cardsim_log_clear();
  card.UpdateStatus();
  EXPECT_TRUE(Calls("VornXTrace").empty());
  EXPECT_TRUE(Calls("VornXStatusRead(1, 28").empty());
}

// The first poll reports the trigger and sets m_triggerReported, which keeps the next two quiet.
// Without an upload nothing arms the trace memory again, so the flag stays set.
TEST_F(PcixTracememory, ATriggerIsReportedOnce) {
  TestPcixCard& card = Tracing(false);
  Trigger(card.Handle());
  for (int poll = 0; poll < 3; ++poll) card.UpdateStatus();
  const std::string log(card.Log().GetString());
  EXPECT_EQ(Count(log, "Tracememory trigger occurred\n"), 1u) << log;
  EXPECT_EQ(Count(log, "Saving Analyzer Trace"), 0u);
  EXPECT_TRUE(card.m_triggerReported);
  EXPECT_EQ(card.Status(), TVKBase::st_RUNNING);
}

TEST_F(PcixTracememory, StopOnErrorStopsTheCard) {
  TestPcixCard& card = Tracing(false);
  // Switched on after the set-up, which works because the root is asked when the trigger is
  // noticed.
  m_files.m_stopOnError = true;
  std::ostringstream& debug = Debug();
  Trigger(card.Handle());
  card.UpdateStatus();
  EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
  EXPECT_NE(debug.str().find("Stopping card because trigger occurred\n"), std::string::npos);
  // The card says why it ended the run, once.
  card.SetState(TVKBase::st_RUNNING);
  card.UpdateStatus();
  // The whole text is compared, so a second copy of the error recorded by the second poll would
  // show here.
  EXPECT_STREQ(card.GetErr().GetErrorText(), "Test Error: Tracememory trigger occurred");
}

TEST_F(PcixTracememory, TheUploadedTraceReadsBack) {
  TestPcixCard& card = Tracing(true);
  card.SetCardNumber(3);
  const int h = card.Handle();
  ASSERT_EQ(cardsim_trace_set(h, 64, 32, true, 7), VX_OK);
  Trigger(h);
  card.UpdateStatus();
  // The name is the file setting, an underscore, the card number and the time: "tracemem", "_", 3
  // and 1700000000.
  const std::filesystem::path file = m_files.m_dir / "tracemem_31700000000.wfm";
  const std::string log(card.Log().GetString());
  EXPECT_NE(log.find("Tracememory trigger occurred\nSaving Analyzer Trace to file " +
                     file.string() + "\n"),
            std::string::npos)
      << log;
  ASSERT_TRUE(std::filesystem::exists(file)) << log;
  EXPECT_FALSE(card.m_triggerReported) << "re-armed";
  const std::vector<std::string> traced = Traced(": VornXTrace");
  ASSERT_GE(traced.size(), 3u);
  // The order matters: the capture is stopped before it is dumped, and started again only when the
  // file is written.
  EXPECT_EQ(traced[traced.size() - 3], "4449: VornXTraceStop(m_handle) success.");
  EXPECT_EQ(traced[traced.size() - 2],
            "4458: VornXTraceDump(m_handle, (char *) (const char *) fname) success.");
  EXPECT_EQ(traced.back(), "4461: VornXTraceRun(m_handle) success.");

  const WfmFigures read = ReadBackWfm(file.string());
  ASSERT_FALSE(read.error.Error()) << (read.error.ErrStr() ? read.error.ErrStr() : "");
  EXPECT_GT(read.lines, 0u);
  EXPECT_TRUE(read.flags & HW_TRC_TRIGGERED);

  // The next trigger is reported again, into a file of its own time.
  m_clock.m_t += 5;
  // Polled without a new trigger: the count must stay at one, which shows that the restart cleared
  // the old trigger.
  card.UpdateStatus();
  EXPECT_EQ(Count(std::string(card.Log().GetString()), "Tracememory trigger occurred"), 1u)
      << "capturing again, not triggered";
  Trigger(h);
  card.UpdateStatus();
  EXPECT_EQ(Count(std::string(card.Log().GetString()), "Tracememory trigger occurred"), 2u);
  EXPECT_TRUE(std::filesystem::exists(m_files.m_dir / "tracemem_31700000005.wfm"));
}

// The default name is followed directly by card number 0 and the time, without the underscore that
// a file setting gets.
TEST_F(PcixTracememory, WithoutAFileSettingTheNameIsAnalyzerTrace) {
  TestPcixCard& card = Tracing(true, nullptr);
  Trigger(card.Handle());
  card.UpdateStatus();
  EXPECT_TRUE(std::filesystem::exists(m_files.m_dir / "AnalyzerTrace01700000000.wfm"))
      << card.Log().GetString();
}

TEST_F(PcixTracememory, AFileSettingWithAFolderKeepsIt) {
  TestPcixCard& card = Tracing(true);
  const std::filesystem::path other = m_files.m_dir / "other";
  std::filesystem::create_directories(other);
  // Changed after the set-up, so this also shows that the setting is read at the time of the
  // upload. Its folder is used as it stands, not placed under the default one.
  card.Props()[pUploadTraceFile] = (other / "run").c_str();
  Trigger(card.Handle());
  card.UpdateStatus();
  EXPECT_TRUE(std::filesystem::exists(other / "run_01700000000.wfm")) << card.Log().GetString();
}

// The root loses its class only after the set-up, so the error arises within the poll. It leaves
// UpdateStatus before the trace memory is started again, and so the reported flag remains set.
TEST_F(PcixTracememory, AnUploadWithoutRootIsAnAssertion) {
  TestPcixCard& card = Tracing(true);
  m_files.m_root = false;
  Trigger(card.Handle());
  try {
    card.UpdateStatus();
    FAIL() << "no root";
  } catch (const BErr& e) {
    EXPECT_NE(std::string(e.GetErrorText()).find("pcixcard: myClass"), std::string::npos)
        << e.GetErrorText();
  }
  EXPECT_TRUE(card.m_triggerReported) << "stays set while stopped";
}

}  // namespace
