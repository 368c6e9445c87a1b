/*
 * Tests the analyzer side of a session against the simulated card: starting and stopping, trigger
 * patterns, trace results, listers and error texts. Most calls answer null on success and a text
 * on failure, and deliver their values through pointers. A trace has to be fetched with la_result
 * before the trigger figures and the listers have something to work on. Status flags and the
 * simulator's log show whether a call reached the card.
 */
#include <string>

#include "hwlayer/hwclass.h"
#include "session/tests/session_fixture.h"

namespace {

using SessionAnalyzer = SessionTest;

TEST_F(SessionAnalyzer, StartStopAndStatus) {
  auto s = open();
  int status = -1;
  EXPECT_EQ(s->la_status(&status), nullptr);
  EXPECT_EQ(status & HW_TRC_RUNNING, 0);

  cardsim_log_enable(true);
  EXPECT_EQ(s->start_la(), nullptr);
  EXPECT_EQ(calls("VornXAnalyzerRun"), 1);
  s->la_status(&status);
  EXPECT_NE(status & HW_TRC_RUNNING, 0);
  // The second start is refused with a text and must not reach the card, which the run count at
  // the end confirms.
  EXPECT_STREQ(s->start_la(), "Sorry: Analyzer already running ! Use Stop first");

  EXPECT_EQ(s->stop_la(), nullptr);
  EXPECT_EQ(calls("VornXAnalyzerStop"), 1);
  s->la_status(&status);
  EXPECT_EQ(status & HW_TRC_RUNNING, 0);
  EXPECT_EQ(s->performance_start(), nullptr);
  EXPECT_EQ(s->performance_stop(), nullptr);
  // One run comes from start_la and one from performance_start, so the refused start added none.
  EXPECT_EQ(calls("VornXAnalyzerRun"), 2);
}

TEST_F(SessionAnalyzer, StartTakesTheCardBackAsTraceSource) {
  auto s = open();
  const std::string wfm = (dir_ / "saved.wfm").string();
  // With a null source the trace comes from the card and is saved to the file. The next call reads
  // that file back, which makes it the trace source.
  ASSERT_EQ(s->la_result(nullptr, wfm.c_str(), 0), nullptr);
  ASSERT_EQ(s->la_result(wfm.c_str(), nullptr, 0), nullptr);
  cardsim_log_enable(true);
  // The start must run the card although the last result came from a file.
  EXPECT_EQ(s->start_la(), nullptr);
  EXPECT_EQ(calls("VornXAnalyzerRun"), 1);
}

TEST_F(SessionAnalyzer, SetTriggerStopsFirstAndSetsTermZero) {
  auto s = open();
  // The analyzer has to be running, so that the stop made by set_trigger has something to end.
  // Logging begins afterwards and counts that stop alone.
  ASSERT_EQ(s->start_la(), nullptr);
  cardsim_log_enable(true);
  EXPECT_EQ(s->set_trigger("FRAME=1"), nullptr);
  EXPECT_EQ(calls("VornXAnalyzerStop"), 1);
  const char* pattern = nullptr;
  EXPECT_EQ(s->pattern_get(static_cast<vx_patttype>(0), &pattern), nullptr);
  EXPECT_STREQ(pattern, "FRAME=1");

  // A failed stop leaves the trigger alone.
  cardsim_fault("VornXAnalyzerStop", VX_ERR_NOT_CONNECTED);
  // The stop comes before the pattern is written, so its failure ends the call and pattern 0 still
  // reads FRAME=1.
  EXPECT_NE(s->set_trigger("FRAME=0"), nullptr);
  s->pattern_get(static_cast<vx_patttype>(0), &pattern);
  EXPECT_STREQ(pattern, "FRAME=1");
}

TEST_F(SessionAnalyzer, ResultAndTriggerFigures) {
  auto s = open();
  ASSERT_EQ(s->la_result(nullptr, nullptr, 0), nullptr);
  uint32_t trigger = 0, lines = 0;
  int flags = -1;
  EXPECT_EQ(s->trigger_info(&trigger, &lines, &flags), nullptr);
  EXPECT_EQ(trigger, 1024u);
  EXPECT_EQ(lines, 4096u);
  EXPECT_NE(flags & HW_TRC_TRIGGERED, 0);

  // A trace file that does not exist is reported as an error text.
  EXPECT_NE(s->la_result((dir_ / "missing.wfm").c_str(), nullptr, 0), nullptr);
}

TEST_F(SessionAnalyzer, TriggerInfoClearsAnEarlierSessionError) {
  auto s = open();
  // The fault makes la_status fail, and the session keeps that error for later calls.
  cardsim_fault("VornXStatusRead", VX_ERR_NOT_CONNECTED);
  int status = 0;
  const char* failure = s->la_status(&status);
  ASSERT_NE(failure, nullptr);
  // The exerciser start check reports the pending session error.
  EXPECT_STREQ(s->start_exe(static_cast<ExerciserCommand>(0)), failure);
  uint32_t trigger = 0, lines = 0;
  int flags = 0;
  // Reading the trigger figures succeeds and clears the kept error, so the same exerciser start
  // now passes.
  EXPECT_EQ(s->trigger_info(&trigger, &lines, &flags), nullptr);
  EXPECT_EQ(s->start_exe(static_cast<ExerciserCommand>(0)), nullptr);
}

TEST_F(SessionAnalyzer, TraceSizeInUnitsOf1024Lines) {
  auto s = open();
  uint32_t size = 99;
  EXPECT_EQ(s->GetMaxTraceSize(&size), nullptr);
  const int handle = s->hw_handle();
  const vx_generic_infotype* info = nullptr;
  ASSERT_EQ(VornXGenInfoGet(handle, VX_PARAM_TRACE, &info), VX_OK);
  s->rel_handle();
  // The shift by 10 divides by 1024, so a depth of 4096 lines would be answered as 4.
  EXPECT_EQ(size, info->size >> 10);
  EXPECT_GT(size, 0u);
}

TEST_F(SessionAnalyzer, ReadDataOfALabel) {
  auto s = open();
  uint32_t values[4] = {7, 7, 7, 7};
  // With a third argument of 0 the call succeeds before any trace was fetched, and the first value
  // keeps its 7.
  EXPECT_EQ(s->read_data(0, 0, 0, values), nullptr);
  EXPECT_EQ(values[0], 7u);
  ASSERT_EQ(s->la_result(nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(s->read_data(0, 0, 4, values), nullptr);
}

// Case does not matter for the stored mode, and sequencer is answered as Advanced. Unknown and
// empty texts give None, while a mode that was never set gives Standard.
TEST_F(SessionAnalyzer, TriggerModeNames) {
  const struct {
    const char* stored;
    const char* answer;
  } cases[] = {
      {nullptr, "Standard"},
      {"sequencer", "Advanced"},
      {"SEQUENCER", "Advanced"},
      {"performance", "Performance"},
      {"standard", "Standard"},
      {"Heartbeat", "None"},
      {"", "None"},
  };
  auto s = open();
  for (const auto& c : cases) {
    // The default case must come first, because each stored mode stays in the session for the
    // cases after it.
    if (c.stored) s->SetVrnProp("Mode.Analyzer.TriggerMode", c.stored);
    const char* name = nullptr;
    EXPECT_EQ(s->GetTriggerMode(&name), nullptr);
    EXPECT_STREQ(name, c.answer) << (c.stored ? c.stored : "(default)");
  }
}

TEST_F(SessionAnalyzer, DebugModeReachesTheCard) {
  auto s = open();
  cardsim_log_enable(true);
  EXPECT_EQ(s->DebugMode(1), nullptr);
  EXPECT_EQ(calls("VornXDebug"), 1);
}

TEST_F(SessionAnalyzer, ListersAfterAResult) {
  auto s = open();
  ASSERT_EQ(s->la_result(nullptr, nullptr, 0), nullptr);
  char* rows[5] = {};
  EXPECT_EQ(s->read_buscycle_lister(0, 5, rows), nullptr);
  for (char* row : rows) EXPECT_NE(row, nullptr);
  // The rows belong to the caller until erase_lister releases them, and it sets each pointer back
  // to null.
  EXPECT_EQ(s->erase_lister(rows, 5), nullptr);
  for (char* row : rows) EXPECT_EQ(row, nullptr);

  char* xrows[3] = {};
  EXPECT_EQ(s->read_transaction_lister(20, 3, 1, xrows), nullptr);
  s->erase_lister(xrows, 3);
  // 4097 is one more than the limit. The array has room for three rows only, so the refusal has to
  // come before any row is written.
  EXPECT_STREQ(s->read_transaction_lister(0, 4097, 1, xrows),
               "Not more than 4096 lines in one chunk allowed.");

  uint32_t found = 0;
  char* texts[11] = {};
  // The start value -7 shows whether the search wrote a result at all; the test does not fix which
  // one.
  int result = -7;
  s->split_search(0, &found, texts, &result);
  EXPECT_NE(result, -7);
  s->erase_lister(texts, 11);
}

}  // namespace
