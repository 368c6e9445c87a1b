/*
 * Tests the analyzer's own state and its trace access: instance numbers, the error mask, loading
 * from the card or a waveform file, and the listers. A trace is set up first, then loaded through
 * take or vorn_result, and only then read back with trigger_info, read_data or a lister. Calls
 * that can fail return null on success and a message otherwise.
 */
#include "trace/logic_analyzer.h"

#include <gtest/gtest.h>

#include "trace/tests/trace_fixture.h"

namespace {

class Analyzer : public TraceTest {};

TEST_F(Analyzer, InstanceNumbersCountUp) {
  // The counter is a static that other tests also move, so the expected numbers are relative to
  // its present value.
  const int before = LogicAnalyzer::usage_counter;
  LogicAnalyzer a(nullptr, nullptr, hw_.get(), &host_, &card_);
  LogicAnalyzer b(nullptr, nullptr, hw_.get(), &host_, &card_);
  EXPECT_EQ(a.instance(), before + 1);
  EXPECT_EQ(b.instance(), before + 2);
}

TEST_F(Analyzer, ErrorMaskIsHexadecimal) {
  EXPECT_EQ(analyzer().error_mask(), 0u);
  host_.set("Analyzer.ErrorMask", "");
  EXPECT_EQ(LogicAnalyzer(nullptr, nullptr, hw_.get(), &host_, &card_).error_mask(), 0u);
  host_.set("Analyzer.ErrorMask", "ff");
  EXPECT_EQ(LogicAnalyzer(nullptr, nullptr, hw_.get(), &host_, &card_).error_mask(), 255u);
}

TEST_F(Analyzer, NewTraceSetsTheTraceModeWord) {
  card_trace(300, 10);
  card_.set("PCIBus.BusWidth", "32");
  ASSERT_EQ(analyzer().vorn_result(nullptr, nullptr, 1), nullptr);
  EXPECT_EQ(hw_->get_pmode(), 1);
  card_.set("PCIBus.BusWidth", "64");
  // Empty file names are accepted like null ones, and the trace still comes from the card, as its
  // 300 lines and trigger 10 show below.
  ASSERT_EQ(analyzer().vorn_result("", "", 0), nullptr);
  EXPECT_EQ(hw_->get_pmode(), 2);
  uint32_t trigger = 0, lines = 0;
  int flags = 0;
  EXPECT_EQ(analyzer().trigger_info(&trigger, &lines, &flags), nullptr);
  EXPECT_EQ(trigger, 10u);
  EXPECT_EQ(lines, 300u);
}

TEST_F(Analyzer, UnwritableSaveFileFailsBeforeTheCacheIsTouched) {
  card_trace(300, 10);
  take();
  // The two card traces differ in length so that the line count tells them apart: 300 is the one
  // already loaded, 1000 the one the failed call must not bring in.
  card_trace(1000, 20);
  const char* e = analyzer().vorn_result(nullptr, (dir_ + "no/such/dir/x.wfm").c_str(), 0);
  ASSERT_NE(e, nullptr);
  uint32_t trigger = 0, lines = 0;
  analyzer().trigger_info(&trigger, &lines, nullptr);
  EXPECT_EQ(lines, 300u) << "still the old trace";
}

TEST_F(Analyzer, TraceFromAWaveformFile) {
  std::vector<TraceLine> t(5, TraceLine::idle());
  t[3].set(VX_SIG_AD32, 0xFEED);
  take(wfm(t, 2));
  uint32_t trigger = 0, lines = 0;
  analyzer().trigger_info(&trigger, &lines, nullptr);
  EXPECT_EQ(trigger, 2u);
  EXPECT_EQ(lines, 5u);
  uint32_t v[2] = {};
  EXPECT_EQ(analyzer().read_data(0, 3, 2, v), nullptr);
  EXPECT_EQ(v[0], 0xFEEDu);
  EXPECT_STREQ(analyzer().read_data(0, 4, 2, v), "Uploading this label did not work.");
  EXPECT_EQ(analyzer().read_data(0, 99, 0, nullptr), nullptr);
}

// Backward requests end at the line; the rows hold the window's lines in order.
TEST_F(Analyzer, TransactionWindowsAndTheLineLimit) {
  card_trace(400, 0);
  take();
  const std::vector<std::string> forward = transactions(0, 101);
  struct Case {
    uint32_t line, count, first, lines;
  };
  for (const Case& c :
       {Case{10, 50, 0, 11}, Case{100, 50, 51, 50}, Case{48, 49, 0, 49}, Case{49, 50, 0, 50}}) {
    SCOPED_TRACE(c.line);
    const std::vector<std::string> rows = transactions(c.line, c.count, 0);
    for (uint32_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(rows[i], i < c.lines ? forward[c.first + i] : "") << i;
    }
  }
  std::vector<char*> rows(4097, nullptr);
  // This text must survive the refused call, which shows that the limit is checked before a row is
  // touched.
  rows[0] = copy_text("kept");
  EXPECT_STREQ(analyzer().read_transaction_lister(0, 4097, 1, rows.data()),
               "Not more than 4096 lines in one chunk allowed.");
  EXPECT_STREQ(rows[0], "kept");
  LogicAnalyzer::erase_lister(rows.data(), 1);
  EXPECT_EQ(rows[0], nullptr);
  EXPECT_EQ(transactions(5, 0, 0).size(), 0u);
}

TEST_F(Analyzer, ListersRefuseLinesBeforeTheFirstTrace) {
  card_trace(300, 0);
  char* row = nullptr;
  EXPECT_STREQ(analyzer().read_buscycle_lister(0, 1, &row), "Cannot use this lister in PCI mode");
  take();
  analyzer().reset();
  EXPECT_STREQ(analyzer().read_buscycle_lister(0, 1, &row), "Cannot use this lister in PCI mode");
  take();
  // The expected text borrows the row's own tail from character 30 on, so just the fixed start up
  // to the equals sign and blank is compared.
  EXPECT_EQ(bus_cycles(0, 1)[0], "    0: * Memory Write  Addr = " + bus_cycles(0, 1)[0].substr(30));
}

TEST_F(Analyzer, WhichErrorsOnAFreshAnalyzer) {
  int32_t e[7] = {1, 1, 1, 1, 1, 1, 1};
  analyzer().which_errors(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], &e[6]);
  for (int32_t v : e) EXPECT_EQ(v, 0);
}

}  // namespace
