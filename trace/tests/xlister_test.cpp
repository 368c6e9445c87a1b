/*
 * Checks the text listings of a bus trace, by bus cycle and by transaction, and the search that
 * pairs a split request with its completion. XListerTest works on a short hand-made trace whose
 * lines are known one by one, while SimBus loads 400 simulated lines with the trigger at 100
 * before each test. Rows come back indexed from the first line requested, but the number printed
 * in a row is counted from the trigger, so the two must be kept apart. The last test calls the
 * text helpers without a trace.
 */
#include "trace/xlister.h"

#include <gtest/gtest.h>

#include "trace/tests/trace_fixture.h"

namespace {

// Packs bus, device and function above a free low byte: (1,2,3) gives 0x10000 + 0x1000 + 0x300 =
// 0x11300.
uint32_t ids(uint32_t bus, uint32_t dev, uint32_t fn) { return bus << 16 | dev << 11 | fn << 8; }

// Starts from an idle line, so signals not set here keep their idle values; callers add to the
// result by chaining further set calls.
TraceLine phase(uint32_t p, uint32_t cmd) {
  return TraceLine::idle().set(VX_SIG_bstate, p).set(VX_SIG_xact_cmd, cmd);
}

// A 32-bit Memory Write of 2 bytes with one data line.
void memory_write(std::vector<TraceLine>& t, uint32_t address, uint32_t be) {
  t.push_back(phase(3, 7).set(VX_SIG_AD32, address).set(VX_SIG_FRAME, 0));
  // Tag 4 in the top byte, ids(1,2,3) and byte count 2 make the word 0x04011302.
  t.push_back(phase(5, 7).set(VX_SIG_AD32, 4u << 24 | ids(1, 2, 3) | 2));
  t.push_back(phase(6, 7));
  t.push_back(phase(8, 7).set(VX_SIG_AD32, 0xAABBCCDD).set(VX_SIG_CBE3_0, be).set(VX_SIG_term, 7));
  t.push_back(phase(9, 7));
}

// Lines 1-5 and 6-10: the two Memory Writes; then one line of each other
// kind.
std::vector<TraceLine> hand_trace() {
  // The leading idle line takes index 0, which puts the two writes at 1 and 6; a line added in
  // front of others shifts the indexes that the tests name.
  std::vector<TraceLine> t{TraceLine::idle()};
  memory_write(t, 0x1000, 0xC);
  memory_write(t, 0x1001, 0x9);
  t.push_back(TraceLine::idle()
                  .set(VX_SIG_gap, 1)
                  .set(VX_SIG_gap_count, 0)
                  .set(VX_SIG_addr_phase_occ, 1));                                           // 11
  t.push_back(phase(7, 15).set(VX_SIG_TRDY, 0));                                             // 12
  t.push_back(phase(10, 15));                                                                // 13
  t.push_back(phase(1, 0).set(VX_SIG_proterr, 1).set(VX_SIG_INTA, 0));                       // 14
  t.push_back(phase(0, 0));                                                                  // 15
  // The low byte is 0x44 | 1 = 0x45: bit 0 is listed as TYPE = 1 and the rest as REG = 44.
  t.push_back(phase(3, 10).set(VX_SIG_AD32, ids(5, 1, 2) | 0x44 | 1).set(VX_SIG_IDSEL, 1));  // 16
  // A byte count field of 0 stands for 4096, listed in hexadecimal as 1000.
  t.push_back(phase(5, 14).set(VX_SIG_AD32, 0));                                             // 17
  t.push_back(phase(11, 15).set(VX_SIG_term, 5));                                            // 18
  t.push_back(phase(2, 7).set(VX_SIG_AD32, 0x2000));                                         // 19
  t.push_back(phase(4, 7).set(VX_SIG_AD32, 0x1).set(VX_SIG_REQ64, 0));                       // 20
  t.push_back(TraceLine::idle());                                                            // 21
  return t;
}

class XListerTest : public TraceTest {};

TEST_F(XListerTest, BusCycleTextOfEachKindOfLine) {
  take(wfm(hand_trace(), 0));
  const std::vector<std::string> rows = bus_cycles(0, 22);
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "    0: <IDLE> "},
      {1, "    1: * Memory Write  Addr = 00001000 "},
      {2, "    2: Req = (1,2,3)  Tag = 4   BC = 2 "},
      {3, "    3: <Response> "},
      {4, "    4: Data = aabbccdd BE = 1100 "},
      {5, "    5: <Recover> "},
      {11, "   11: GAP of 4294967295\\d line(s)   (Address phase occured) "},
      {12, "   12: <WAIT> (no IRDY#, no DEVSEL#) "},
      {13, "   13: <Decoding> (no DEVSEL#, no IRDY#) "},
      {14, "   14: <IDLE> INTA# Protocol Error "},
      {15, "   15: <Inverse Assembler out of sync> "},
      {16, "   16: * Config Read   REG = 44  TYPE = 1 Bus5 Device1 Func2  IDSEL "},
      {17, "   17: Req = (0,0,0)  Tag = 0   BC = 1000 "},
      {18, "   18: <TERM>   -RETRY "},
      {19, "   19: Dual Addr Cycle LO Addr = 00002000 "},
      {20, "   20: * Memory Write  HI Addr = 00000001 REQ64# "},
  };
  for (const auto& [line, text] : expected) EXPECT_EQ(rows[line], text) << "line " << line;
}

TEST_F(XListerTest, TransactionLinesMaskBytesOutsideTheTransfer) {
  take(wfm(hand_trace(), 0));
  const std::vector<std::string> rows = transactions(0, 11);
  EXPECT_EQ(rows[1],
            "    1:    Memory Write     A = 00001000  D = xxxxccdd  BE = 0000  BE = 1100 "
            " Req = (1,2,3)  Tag = 4  BC = 2     WAIT = 1\\d   ");
  // Enables 1001 keep only the two middle bytes of 0xAABBCCDD, because a 1 disables its byte; that
  // agrees with a byte count of 2 from address 0x1001.
  EXPECT_EQ(rows[6],
            "    6:    Memory Write     A = 00001001  D = xxbbccxx  BE = 0000  BE = 1001 "
            " Req = (1,2,3)  Tag = 4  BC = 2     WAIT = 1\\d   ");
  // A transaction's text stands on its address line alone, and the lines it was gathered from stay
  // empty.
  for (int line : {0, 2, 3, 4, 5, 7, 8, 9, 10}) EXPECT_EQ(rows[line], "") << line;
}

// The simulated bus from its trigger line: a round of kRound lines (see the
// card library's bus): write 0-7, read 10-13, gap 16, retried write 17-21,
// split completion 24-35 (8 data lines 27-34), disconnected write 37-44,
// its continuation 46-50.
class SimBus : public XListerTest {
 protected:
  void SetUp() override {
    XListerTest::SetUp();
    card_trace(400, kTrigger);
    take();
  }
  static constexpr uint32_t kTrigger = 100, kRound = 56;
  static constexpr uint32_t kRead = kTrigger + 10, kCompletion = kTrigger + 24;
};

TEST_F(SimBus, TransactionAndBurstLinesAndTerminations) {
  const std::vector<std::string> rows = transactions(kTrigger, kRound);
  std::vector<int> filled;
  for (uint32_t i = 0; i < kRound; ++i)
    if (!rows[i].empty()) filled.push_back(static_cast<int>(i));
  EXPECT_EQ(filled,
            (std::vector<int>{0, 4, 5, 6, 10, 17, 24, 28, 29, 30, 31, 32, 33, 34, 37, 43, 46}));
  EXPECT_EQ(transactions(kTrigger, kRound), rows) << "the same lines again";
  EXPECT_NE(rows[0].find("   Memory Write "), std::string::npos);
  EXPECT_NE(rows[4].find("   - Burst -        A = "), std::string::npos);
  EXPECT_NE(rows[10].find("   Mem. Rd Blck "), std::string::npos);
  EXPECT_NE(rows[10].find("  -SPLIT RESPONSE "), std::string::npos);
  EXPECT_NE(rows[17].find("  -RETRY "), std::string::npos);
  EXPECT_NE(rows[24].find("   Split compl.     Lower A = "), std::string::npos);
  EXPECT_NE(rows[24].find("(Normal completion of READ)"), std::string::npos);
  // rfind with position 0 matches only at the start of the row. The printed 28 is counted from the
  // trigger; the trace line is 128.
  EXPECT_EQ(rows[28].rfind("   28:    - Burst -        D = ", 0), 0u) << rows[28];
  EXPECT_EQ(rows[34].find("-DISCONNECT"), std::string::npos);
  // The termination stands on the row of the last transfer, 43, and not on the opening row 37.
  EXPECT_NE(rows[43].find("  -DISCONNECT AT NEXT ADB "), std::string::npos);
  EXPECT_EQ(rows[37].find("-DISCONNECT"), std::string::npos) << "it has a further transfer";
  EXPECT_NE(rows[46].find("   Mem. Wt Blck "), std::string::npos);
}

TEST_F(SimBus, RequestInsideATransactionFillsOnlyItsLines) {
  // Lines 28 .. 31 of the split completion: its line 24 is built but not shown.
  const std::vector<std::string> rows = transactions(kTrigger + 28, 4);
  ASSERT_EQ(rows.size(), 4u);
  for (const std::string& r : rows) EXPECT_NE(r.find("- Burst -"), std::string::npos) << r;
  EXPECT_EQ(rows[0].rfind("   28:", 0), 0u);
}

TEST_F(SimBus, SuppressedTransfersGiveNoDataAndNoBursts) {
  host_.set("XLister.SuppressTransfers", "true");
  const std::vector<std::string> rows = transactions(kTrigger, 50);
  // Rows that hold only a further transfer vanish, while the opening row stays without its data.
  for (int i : {4, 5, 6, 28, 43}) EXPECT_EQ(rows[i], "") << i;
  EXPECT_EQ(rows[0].find(" D ="), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find("   Memory Write "), std::string::npos);
}

TEST_F(SimBus, RequestsAtAndPastTheEnd) {
  EXPECT_EQ(bus_cycles(400, 8), std::vector<std::string>(8)) << "first at the line count";
  // 4000000000 is above the signed 32-bit range and would look negative if line numbers were
  // compared as int.
  EXPECT_EQ(bus_cycles(4000000000u, 8), std::vector<std::string>(8)) << "far past the end";
  const std::vector<std::string> rows = bus_cycles(396, 8);
  for (int i = 0; i < 4; ++i) EXPECT_NE(rows[i], "");
  for (int i = 4; i < 8; ++i) EXPECT_EQ(rows[i], "");
  EXPECT_EQ(transactions(400, 8), std::vector<std::string>(8));
  // 0xFFFFFFF0 + 16 wraps to 0 in 32 bits, so an end worked out by plain addition would lie below
  // the first line.
  EXPECT_EQ(transactions(0xFFFFFFF0u, 16), std::vector<std::string>(16));
}

TEST_F(SimBus, SplitSearchPairsCompletionAndRequest) {
  // The list ends at the first null, so eleven slots leave room for ten texts if the loops below
  // are to stop inside the array.
  char* texts[11] = {};
  uint32_t found = 0;
  int result = -1;
  analyzer().split_search(kCompletion, &found, texts, &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(found, kRead);
  std::vector<std::string> got;
  for (char** t = texts; *t; ++t) got.push_back(*t);
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got[0], "Req = (2,0,0)");
  EXPECT_EQ(got[1], "Compl = (2,3,0)");
  EXPECT_EQ(got[3], "Original transaction command = Mem. Rd Blck ");
  EXPECT_EQ(got[4].rfind("Original data address = 0x200", 0), 0u);
  EXPECT_EQ(got[5], "Split completion type = Normal completion of READ");
  EXPECT_EQ(got[6], "Original byte count = 64");
  EXPECT_EQ(got[7], "Byte count at the start of split completion = 64");
  EXPECT_EQ(got[8], "Byte enables = 0000");
  // 14 lines apart, one of them a gap line of g clocks.
  const std::string& time = got.back();
  EXPECT_EQ(time.rfind("Time between original transaction and split completion =\n", 0), 0u);
  uint32_t clocks = 0, lines = 0, gaps = 0;
  ASSERT_EQ(std::sscanf(time.c_str() + time.find('\n') + 1,
                        "%u clock cycles (%u trace lines + %u gap lines)", &clocks, &lines, &gaps),
            3)
      << time;
  // The distance is 124 - 110 = 14 lines. The gap line at 116 counts by its clocks and not as a
  // line, which leaves 13, and the total is 13 plus those clocks.
  EXPECT_EQ(lines, 13u);
  EXPECT_EQ(clocks, lines + gaps);
  std::vector<uint32_t> gap(1);
  ASSERT_EQ(analyzer().read_data(1, kTrigger + 16, 1, gap.data()), nullptr);  // gap_count
  EXPECT_EQ(gaps, gap[0]);
  // The texts of the first search are released here because the array is used again for the
  // second.
  LogicAnalyzer::erase_lister(texts, 11);

  // From the request forwards: the same pair.
  analyzer().split_search(kRead, &found, texts, &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(found, kCompletion);
  std::vector<std::string> again;
  for (char** t = texts; *t; ++t) again.push_back(*t);
  EXPECT_EQ(again.back(), time);
  EXPECT_EQ(again[0], "Req = (2,0,0)");
  LogicAnalyzer::erase_lister(texts, 11);
}

TEST_F(SimBus, SplitSearchRefusals) {
  struct Case {
    uint32_t line;
    int result;
  };
  for (const Case& c : {Case{0, 1}, Case{400, 1}, Case{kTrigger, 2}, Case{kTrigger + 1, 2},
                        Case{kTrigger + 17, 2}}) {
    char* texts[11] = {};
    uint32_t found = 12345;
    int result = -1;
    analyzer().split_search(c.line, &found, texts, &result);
    EXPECT_EQ(result, c.result) << c.line;
    // A refusal must leave the outputs alone; 12345 is there to show that nothing was stored.
    EXPECT_EQ(found, 12345u);
    EXPECT_EQ(texts[0], nullptr);
  }
}

TEST(XListerTexts, Helpers) {
  EXPECT_STREQ(XLister::bits_text(0x9, 4), "1001");
  EXPECT_STREQ(XLister::bits_text(0xF0, 8), "11110000");
  EXPECT_STREQ(XLister::data_text(0x12345678, 0x0), "12345678");
  EXPECT_STREQ(XLister::data_text(0x12345678, 0x9), "xx3456xx");
  // The blank at the end belongs to the name, as in the command text of the split search.
  EXPECT_STREQ(XLister::command_name(12), "Split compl. ");
  EXPECT_STREQ(XLister::termination_name(4), "DISCONNECT SINGLE DATA PHASE");
  EXPECT_STREQ(XLister::completion_name(3), "Error completion");
}

}  // namespace
