#include <gtest/gtest.h>

#include "trace/tests/trace_fixture.h"

namespace {

class AnalyzerLister : public TraceTest {
 protected:
  // Idle lines around one memory read at 00001000; TRDY# also falls on an
  // idle line, which breaks a protocol rule.
  std::string read_trace() {
    std::vector<TraceLine> t(80, TraceLine::idle());
    t[10].set(VX_SIG_FRAME, 0).set(VX_SIG_bstate, 3).set(VX_SIG_CBE3_0, 6).set(VX_SIG_AD32, 0x1000);
    t[11].set(VX_SIG_IRDY, 0).set(VX_SIG_DEVSEL, 0).set(VX_SIG_bstate, 7);
    t[12].set(VX_SIG_IRDY, 0).set(VX_SIG_DEVSEL, 0).set(VX_SIG_TRDY, 0).set(VX_SIG_bstate, 8);
    t[12].set(VX_SIG_AD32, 0xCAFE);
    t[20].set(VX_SIG_TRDY, 0);
    return wfm(t, 5);
  }
  std::vector<std::string> lister(int type, uint32_t first, uint32_t count,
                                  std::vector<uint32_t>* lines = nullptr) {
    std::vector<char*> rows(count, nullptr);
    if (lines) lines->assign(count, 0);
    const char* e =
        analyzer().read_lister(type, first, count, rows.data(), lines ? lines->data() : nullptr);
    EXPECT_EQ(e, nullptr) << e;
    return texts(rows);
  }
};

TEST_F(AnalyzerLister, BusCyclesAndTransactionsOfAWindow) {
  take(read_trace());
  std::vector<uint32_t> lines;
  const std::vector<std::string> rows = lister(kBusCycleLister, 10, 3, &lines);
  EXPECT_EQ(rows[0].rfind("    5: ", 0), 0u) << rows[0];
  EXPECT_NE(rows[0].find("Memory Read  A = 00001000"), std::string::npos) << rows[0];
  EXPECT_NE(rows[2].find("D = 0000cafe"), std::string::npos) << rows[2];
  EXPECT_EQ(lines, (std::vector<uint32_t>{10, 11, 12}));
  EXPECT_GE(analyzer().rows(), 50);

  const std::vector<std::string> xact = lister(kTransactionLister, 10, 2, &lines);
  EXPECT_NE(xact[0].find("Memory Read  A = 00001000"), std::string::npos) << xact[0];
  EXPECT_NE(xact[0].find("0000cafe"), std::string::npos) << xact[0];
  EXPECT_EQ(lines[0], 10u);

  char* row = nullptr;
  EXPECT_STREQ(analyzer().read_lister(12, 10, 1, &row, nullptr), "This is not a valid lister.");
  std::vector<char*> many(4097, nullptr);
  EXPECT_STREQ(analyzer().read_lister(kBusCycleLister, 0, 4097, many.data(), nullptr),
               "Too many lines to disassemble, sorry.");
}

// On this path the analyzer's sequence flag suppresses every check.
TEST_F(AnalyzerLister, ChecksAreSuppressedOnTheListerPath) {
  take(read_trace());
  const std::vector<std::string> rows = lister(kBusCycleLister, 18, 4);
  EXPECT_EQ(rows[2].find("ERROR"), std::string::npos) << rows[2];
  int32_t e[7] = {1, 1, 1, 1, 1, 1, 1};
  analyzer().which_errors(&e[0], &e[1], &e[2], &e[3], &e[4], &e[5], &e[6]);
  for (int32_t v : e) EXPECT_EQ(v, 0);
}

TEST_F(AnalyzerLister, LayoutSettingsShapeTheRows) {
  take(read_trace());
  // Only the line number, fixed at 3 characters; more entries than columns
  // are ignored.
  std::string layout = "3f";
  for (int i = 0; i < 60; ++i) layout += ",x";
  host_.set("bus_cycle_columns", layout.c_str());
  EXPECT_EQ(lister(kBusCycleLister, 10, 1)[0], "   ");
}

TEST_F(AnalyzerLister, NoLinesBeforeATraceOrBeyondIt) {
  char* row = nullptr;
  EXPECT_EQ(analyzer().read_lister(kBusCycleLister, 0, 1, &row, nullptr), nullptr);
  EXPECT_EQ(row, nullptr);
  take(read_trace());
  EXPECT_EQ(lister(kBusCycleLister, 80, 2), (std::vector<std::string>{"", ""}));
  analyzer().clear_all();
  EXPECT_EQ(analyzer().rows(), 0);
}

}  // namespace
