/*
 * Exercises the simulated card library through its public Vorn calls: opening ports, reading model
 * figures and parameter records, error texts, the call log, board reset, trace captures and trace
 * dumps. The cardasim_ calls steer the simulation from outside by placing cards, injecting faults
 * or filling the trace, and the Vorn calls then show the effect. Out values often start at
 * something the call must overwrite, so a call that returns B_OK without writing is noticed. Order
 * matters inside a test: status reads advance a running capture, reading the reset flag clears it,
 * and a one-shot fault is consumed by the first matching call.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cardapia/tests/fixture.h"

namespace {

class cardapiaCard : public ClassicCardTest {};

TEST_F(cardapiaCard, OfflineModelsOpenWithTheFiguresOfTheirWord) {
  struct Case {
    b_hwtype hw;
    // Expected answer of VornHasTessaro, which is 1 or 0 rather than an error code.
    bool decoded;
    // The depth is compared with the size field of the trace group, so it counts trace lines, not
    // bytes.
    uint32_t width, speed, depth;
  };
  const Case cases[] = {
      {B_HW_T4471A, false, 32, 33333333, 65536},
      {B_HW_T4471B, true, 32, 33333333, 65536},
      {B_HW_T4471B_DEEP, true, 32, 33333333, 1048576},
      {B_HW_T4472A, true, 64, 33333333, 65536},
      {B_HW_T4473A, true, 64, 66666666, 65536},
      {B_HW_T4474A_DEEP, true, 64, 66666666, 1048576},
  };
  for (const Case& c : cases) {
    // Adds the model to failure messages from this pass, since the checks below look the same for
    // each row.
    SCOPED_TRACE(c.hw);
    const int h = open_offline(c.hw);
    b_hwtype hw = B_HW_NONE;
    uint32_t width = 0, speed = 0;
    EXPECT_EQ(VornGetHWFromHandle(h, &hw), B_OK);
    EXPECT_EQ(VornSystemInfoGet(h, B_SINFO_BUSWIDTH, &width), B_OK);
    EXPECT_EQ(VornSystemInfoGet(h, B_SINFO_BUSSPEED, &speed), B_OK);
    const b_generic_infotype* info = nullptr;
    EXPECT_EQ(VornGenInfoGet(h, B_PARAM_TRACE, &info), B_OK);
    EXPECT_EQ(hw, c.hw);
    EXPECT_EQ(VornHasTessaro(h), c.decoded ? 1 : 0);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(speed, c.speed);
    EXPECT_EQ(info->size, c.depth);
    // A trace line is six 32-bit words on a 64-bit bus (24 bytes) and four on a 32-bit bus (16
    // bytes).
    EXPECT_EQ(info->bytesperline, c.width == 64 ? 24u : 16u);
    VornClose(h);
  }
}

// Every rule has a name and a description; index and number agree.
TEST_F(cardapiaCard, TheProtocolRulesAreTheirOwnGroup) {
  const int h = open_offline(B_HW_T4472B);
  const b_generic_infotype* group = nullptr;
  ASSERT_EQ(VornGenInfoGet(h, B_PARAM_OBSRULES, &group), B_OK);
  // Fatal on mismatch, because the count bounds the loop below.
  ASSERT_EQ(group->count, B_PROTOCOL_RULES);
  for (uint32_t n = 0; n < group->count; ++n) {
    const b_param_infotype *by_index = nullptr, *by_number = nullptr;
    // The same n is used as an index and then as a number. Both lookups must succeed before the
    // records are dereferenced.
    ASSERT_EQ(VornParamInfoGet(h, B_PARAM_OBSRULES, n, 0, &by_index, B_INDEX_SEARCH), B_OK);
    ASSERT_EQ(VornParamInfoGet(h, B_PARAM_OBSRULES, n, 0, &by_number, B_ID_SEARCH), B_OK);
    // Compares addresses: both searches must return the same record, not two equal ones.
    EXPECT_EQ(by_index, by_number);
    EXPECT_EQ(by_index->id, n);
    EXPECT_EQ(std::string(by_index->name), "Rule " + std::to_string(n));
    EXPECT_GT(std::string(by_index->description).size(), 20u);
  }
  const b_param_infotype* none = nullptr;
  // The first number past the end. The error text shows it as 53, so valid rules run from 0 to 52.
  EXPECT_EQ(VornParamInfoGet(h, B_PARAM_OBSRULES, B_PROTOCOL_RULES, 0, &none, B_ID_SEARCH),
            B_ERR_RANGE);
  EXPECT_EQ(none, nullptr);
  EXPECT_STREQ(VornLastErrorStringGet(h), "Protocol rule 53 does not exist");
  // Rule 0 exists, so the refusal comes from the search mode 7, which is neither by index nor by
  // number.
  EXPECT_EQ(VornParamInfoGet(h, B_PARAM_OBSRULES, 0, 0, &none, 7), B_ERR_BAD_ARGUMENT);
}

TEST_F(cardapiaCard, PortsAnswerOnlyWhereACardIs) {
  int a = 0, b = 0;
  ASSERT_EQ(VornOpenAdv(&a, B_PORT_OFFLINE, cardasim_offline_word(B_HW_T4472B), nullptr, 1), B_OK);
  // Differs from the first open in the last argument only, 6 instead of 1, which must not lead to
  // a second handle.
  ASSERT_EQ(VornOpenAdv(&b, B_PORT_OFFLINE, cardasim_offline_word(B_HW_T4472B), nullptr, 6), B_OK);
  EXPECT_EQ(a, b) << "the same port and number give the same handle";
  EXPECT_NE(a, B_NO_HANDLE);

  int c = 0;
  // Nothing has been placed at 0x218 yet, so the same call that succeeds further down fails here.
  EXPECT_EQ(VornOpenAdv(&c, B_PORT_PCI, 0x218, nullptr, 1), B_ERR_NO_CARD);
  cardasim_figures fig;
  fig.hw = B_HW_T4483A;
  cardasim_place_card(B_PORT_PCI, 0x218, fig);
  ASSERT_EQ(VornOpenAdv(&c, B_PORT_PCI, 0x218, nullptr, 1), B_OK);
  EXPECT_EQ(VornPing(c), B_OK);
  EXPECT_EQ(VornOpenAdv(nullptr, B_PORT_OFFLINE, 0, nullptr, 1), B_ERR_NULL_POINTER);
  EXPECT_EQ(VornClose(c), B_OK);
  // Closing makes the handle invalid, even though the simulated card was never removed from its
  // port.
  EXPECT_EQ(VornPing(c), B_ERR_INVALID_HANDLE);
}

TEST_F(cardapiaCard, FailuresLeaveTheirTextAsTheLastError) {
  const int h = open_offline(B_HW_T4472B);
  // A freshly opened handle has a text too, so the last error string can be printed without a
  // check.
  EXPECT_STREQ(VornLastErrorStringGet(h), "No error");
  EXPECT_EQ(VornRS232BaudRateSet(h, 1200), B_ERR_RANGE);
  EXPECT_EQ(VornLastErrorGet(h), B_ERR_RANGE);
  EXPECT_STREQ(VornLastErrorStringGet(h), "Baud rate 1200 not supported");
  EXPECT_EQ(VornSystemInfoGet(h, B_SINFO_BUSSPEED, nullptr), B_ERR_NULL_POINTER);
  // Group 3 is unknown as well, but the null pointer is reported first. With a valid pointer the
  // same group gives B_ERR_UNKNOWN_GROUP below.
  EXPECT_EQ(VornGenInfoGet(h, static_cast<b_paramtype>(3), nullptr), B_ERR_NULL_POINTER);
  const b_generic_infotype* info = nullptr;
  EXPECT_EQ(VornGenInfoGet(h, static_cast<b_paramtype>(3), &info), B_ERR_UNKNOWN_GROUP);
  EXPECT_STREQ(VornLastErrorStringGet(h), "Parameter group 3 is unknown");
  // The return value doubles as the error of the query itself, so a bad handle is reported the
  // same way as a stored error.
  EXPECT_EQ(VornLastErrorGet(B_NO_HANDLE), B_ERR_INVALID_HANDLE);
  EXPECT_STREQ(VornErrorStringGet(B_ERR_NO_CARD), "No card on port");
  // Unlike the last error string of a handle, the text for B_OK is a null pointer, so callers must
  // test it before printing.
  EXPECT_EQ(VornErrorStringGet(B_OK), nullptr);
  // A code without a text of its own falls back to a generic one that carries the number.
  EXPECT_STREQ(VornErrorStringGet(static_cast<b_errtype>(7)), "Card error 7");
}

TEST_F(cardapiaCard, LogAndFaultsFollowTheCalls) {
  const int h = open_offline(B_HW_T4472B);
  // Enabled after the open, so the expected log starts with VornPattSet.
  cardasim_log_enable(true);
  const char* text = nullptr;
  EXPECT_EQ(VornPattSet(h, 2, "b_state=3"), B_OK);
  EXPECT_EQ(VornPattGet(h, 2, &text), B_OK);
  // The log keeps call order and writes string arguments in quotes, but an output pointer just as
  // "ptr", which keeps the text independent of addresses.
  EXPECT_EQ(cardasim_log(),
            (std::vector<std::string>{"VornPattSet(" + std::to_string(h) + ", 2, \"b_state=3\")",
                                      "VornPattGet(" + std::to_string(h) + ", 2, ptr)"}));

  // Without the third argument the fault hits one call; with true, as below, it stays until
  // cardasim_fault_clear.
  cardasim_fault("VornPing", static_cast<b_errtype>(1));
  EXPECT_EQ(VornPing(h), 1);
  EXPECT_STREQ(VornLastErrorStringGet(h), "injected fault in VornPing");
  EXPECT_EQ(VornPing(h), B_OK) << "a one-shot fault is used up";
  cardasim_fault("VornHasTessaro", static_cast<b_errtype>(1), true);
  // This call has no error code to return, so a fault shows as 0, the same answer as a card
  // without the unit.
  EXPECT_EQ(VornHasTessaro(h), 0);
  EXPECT_EQ(VornHasTessaro(h), 0);
  cardasim_fault_clear();
  EXPECT_EQ(VornHasTessaro(h), 1);
  // Calls that hit a fault are logged too: two faulted ones and one normal one make three.
  EXPECT_EQ(cardasim_calls("VornHasTessaro("), 3);

  cardasim_log_enable(false);
  // A fault can name a whole call in the log's own format. It then matches those arguments only,
  // and matching works while the log is off.
  cardasim_fault("VornPattSet(" + std::to_string(h) + ", 3, \"1\")", B_ERR_RANGE);
  EXPECT_EQ(VornPattSet(h, 2, "1"), B_OK) << "other arguments";
  EXPECT_EQ(VornPattSet(h, 3, "1"), B_ERR_RANGE) << "the one call, also with the log off";
  EXPECT_EQ(VornPattSet(h, 3, "1"), B_OK);
}

TEST_F(cardapiaCard, BoardResetRestoresTheAnalyzerAndIsSeenOnce) {
  const int h = open_offline(B_HW_T4472B);
  ASSERT_EQ(VornPattSet(h, 0, "b_state=7"), B_OK);
  ASSERT_EQ(VornTracePropSet(h, B_TRC_TRIG_HISTORY, 100), B_OK);
  int reset = -1;
  EXPECT_EQ(VornBasicIsBoardReset(h, &reset), B_OK);
  // Opening a card does not count as a reset.
  EXPECT_EQ(reset, 0);
  ASSERT_EQ(VornBoardReset(h), B_OK);
  const char* text = nullptr;
  // Starts at 1 so that the expected 0 must come from the call.
  uint32_t history = 1;
  EXPECT_EQ(VornPattGet(h, 0, &text), B_OK);
  // The reset puts the pattern back to "1", replacing the "b_state=7" set above.
  EXPECT_STREQ(text, "1");
  EXPECT_EQ(VornTracePropGet(h, B_TRC_TRIG_HISTORY, &history), B_OK);
  EXPECT_EQ(history, 0u);
  EXPECT_EQ(VornBasicIsBoardReset(h, &reset), B_OK);
  // The first read reports the reset and clears the flag, so the second read gives 0 again.
  EXPECT_EQ(reset, 1);
  EXPECT_EQ(VornBasicIsBoardReset(h, &reset), B_OK);
  EXPECT_EQ(reset, 0);
  EXPECT_EQ(VornPattSet(h, B_PATT_TERMS, "1"), B_ERR_RANGE);
  // An index past the end gives a range error, while an unknown condition type below gives a bad
  // argument.
  EXPECT_EQ(VornTrigSeqTranPropSet(h, B_TRIGSEQ_LINES, B_TRIGSEQ_STATE, 0), B_ERR_RANGE);
  EXPECT_EQ(VornTrigSeqTranCondPropSet(h, 0, static_cast<b_trigseqcondtype>(5), "1"),
            B_ERR_BAD_ARGUMENT);
}

// Returns one status value. Reading B_TRC_STAT is not neutral: each read moves a running capture
// forward, so adding or removing a call shifts the expected states in the tests below.
uint32_t trace_status(int h, b_tracestattype which = B_TRC_STAT) {
  uint32_t v = 0;
  EXPECT_EQ(VornTraceStatusGet(h, which, &v), B_OK);
  return v;
}

TEST_F(cardapiaCard, ACaptureEndsOnTheThirdStatusReadWithAFullTrace) {
  const int h = open_offline(B_HW_T4472B);
  // A card that has not captured anything already holds a trace of 4096 lines with its trigger at
  // 1024.
  EXPECT_EQ(trace_status(h, B_TRC_LINES), 4096u);
  EXPECT_EQ(trace_status(h, B_TRC_TRIGPOS), 1024u);
  ASSERT_EQ(VornTracePropSet(h, B_TRC_TRIG_HISTORY, 1000), B_OK);
  ASSERT_EQ(VornTracePropSet(h, B_TRC_PERFANALYZER_MODE, B_PERFORMANCE), B_OK);
  ASSERT_EQ(VornTraceRun(h), B_OK);
  EXPECT_EQ(trace_status(h), B_TRCSTAT_RUNNING);
  uint32_t line[6];
  // Data cannot be read while the capture runs, and this refused read does not count as a status
  // read: the next one is still the second.
  EXPECT_EQ(VornTraceDataRead(h, 0, 1, line), B_ERR_RUNNING);
  EXPECT_EQ(trace_status(h), B_TRCSTAT_RUNNING | B_TRCSTAT_TRIGGERED);
  EXPECT_EQ(trace_status(h), B_TRCSTAT_TRIGGERED | B_TRCSTAT_GAPCLOCKS | B_TRCSTAT_PERFORMANCE);
  EXPECT_EQ(trace_status(h, B_TRC_LINES), 65536u);
  // The history is the number of lines after the trigger: 64535 before it, the trigger itself and
  // 1000 after it make 65536.
  EXPECT_EQ(trace_status(h, B_TRC_TRIGPOS), 65536u - 1 - 1000);

  // Without gap counters a performance trace stores every clock.
  const int a = open_offline(B_HW_T4472A);
  ASSERT_EQ(VornTracePropSet(a, B_TRC_PERFANALYZER_MODE, B_PERFORMANCE), B_OK);
  ASSERT_EQ(VornTraceRun(a), B_OK);
  // Stopping by hand completes the capture at once, trigger included, with no status reads needed.
  ASSERT_EQ(VornAnalyzerStop(a), B_OK);
  EXPECT_EQ(trace_status(a), B_TRCSTAT_TRIGGERED | B_TRCSTAT_PERFORMANCE);
  EXPECT_EQ(VornTraceDataRead(a, 65535, 2, line), B_ERR_RANGE);
  EXPECT_EQ(VornTraceDataRead(a, 65535, 1, line), B_OK);
}

TEST_F(cardapiaCard, ACaptureThatMustNotTriggerRunsUntilStopped) {
  const int h = open_offline(B_HW_T4472B);
  ASSERT_EQ(cardasim_capture_triggers(h, false), B_OK);
  // Both ways of stopping must behave alike, and the second pass shows that the no-trigger setting
  // outlasts a run.
  for (const auto stop : {VornTraceStop, VornAnalyzerStop}) {
    ASSERT_EQ(VornTraceRun(h), B_OK);
    // Five reads are more than the three after which an ordinary capture would have ended.
    for (int read = 0; read < 5; ++read) EXPECT_EQ(trace_status(h), B_TRCSTAT_RUNNING);
    ASSERT_EQ(stop(h), B_OK);
    EXPECT_EQ(trace_status(h), 0u) << "stored, without the trigger";
    EXPECT_EQ(trace_status(h, B_TRC_LINES), 4096u) << "the trace keeps its lines";
  }
  ASSERT_EQ(cardasim_capture_triggers(h, true), B_OK);
  ASSERT_EQ(VornTraceRun(h), B_OK);
  ASSERT_EQ(VornAnalyzerStop(h), B_OK);
  EXPECT_EQ(trace_status(h), B_TRCSTAT_TRIGGERED) << "the next capture triggers again";
  // This test opened one card, so the next number is not an open handle.
  EXPECT_EQ(cardasim_capture_triggers(h + 1, false), B_ERR_INVALID_HANDLE);
}

class cardapiaDump : public ClassicCardTest {
 protected:
  void SetUp() override {
    ClassicCardTest::SetUp();
    // One file per test process: ctest runs the tests of this suite side by side.
    path_ = ::testing::TempDir() + "cardapia_dump_" + std::to_string(getpid()) + ".wfm";
  }
  // Also runs when no dump was written: std::filesystem::remove returns false for a missing file
  // instead of throwing.
  void TearDown() override {
    std::filesystem::remove(path_);
    ClassicCardTest::TearDown();
  }
  // Reads the dump without line ends. A file that cannot be opened gives an empty vector, which
  // the size checks then catch.
  std::vector<std::string> lines() const {
    std::ifstream in(path_);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  std::string path_;
};

TEST_F(cardapiaDump, WritesTheWindowAroundTheTrigger) {
  const int h = open_offline(B_HW_T4473A);
  ASSERT_EQ(cardasim_trace_generate(h, 100, 40, 3, true), B_OK);
  ASSERT_EQ(VornTraceMemoryFileDumpAdv(h, path_.c_str(), 10, 5, nullptr, 8), B_OK);
  std::vector<std::string> text = lines();
  // One header line plus 10 lines before the trigger, the trigger line and 5 after it: 1 + 16 =
  // 17.
  ASSERT_EQ(text.size(), 17u);
  // Performance, 64-bit, triggered, 66 MHz, gap clocks.
  EXPECT_EQ(text[0], "Trigger: 10 Lines: 16 Hardware: T4473A Mode: " +
                         std::to_string(0x1 | 0x2 | 0x4 | 66 << 3 | 0x800) + " SW: 6.0.2.2");
  const StoredTrace t(h);
  // Six words of eight hex digits, five spaces and the terminator take 54 bytes.
  char first[64];
  std::snprintf(first, sizeof first, "%08x %08x %08x %08x %08x %08x", t.words()[30 * 6],
                t.words()[30 * 6 + 1], t.words()[30 * 6 + 2], t.words()[30 * 6 + 3],
                t.words()[30 * 6 + 4], t.words()[30 * 6 + 5]);
  EXPECT_EQ(text[1], first) << "the window starts 10 lines before the trigger";

  // All 40 lines before the trigger, the trigger and the 59 after it make 100, plus the header
  // line.
  ASSERT_EQ(VornTraceMemoryFileDumpAdv(h, path_.c_str(), -1, 500, nullptr, 0), B_OK);
  text = lines();
  EXPECT_EQ(text.size(), 101u) << "negative and too large counts take every line of that side";
  EXPECT_EQ(text[0].substr(0, 22), "Trigger: 40 Lines: 100");
}

TEST_F(cardapiaDump, ACancelledDumpLeavesNoFile) {
  const int h = open_offline(B_HW_T4472B);
  // Static, so the lambda can count without a capture and still convert to a plain function
  // pointer.
  static int calls;
  // A static keeps its value when the test is repeated in the same process, so it is set back
  // here.
  calls = 0;
  auto cancel_at_50 = [](int percent) { return ++calls, percent >= 50 ? 1 : 0; };
  EXPECT_EQ(VornTraceMemoryFileDumpAdv(h, path_.c_str(), -1, -1, cancel_at_50, 0), B_ERR_CANCELLED);
  EXPECT_FALSE(std::filesystem::exists(path_));
  // Matches one call per percent from 0 to 50, the last of which cancels.
  EXPECT_EQ(calls, 51);
  EXPECT_EQ(VornTraceMemoryFileDumpAdv(h, "/no/such/dir/x.wfm", -1, -1, nullptr, 0), B_ERR_FILE);
  EXPECT_EQ(VornTraceMemoryFileDumpAdv(h, nullptr, -1, -1, nullptr, 0), B_ERR_NULL_POINTER);
}

}  // namespace
