/*
 * Checks how the session drives its performance object and the card's performance counters. Most
 * tests pass a factory that builds a fake, whose static log shows which calls arrived, in what
 * order and with which arguments. Others pass a null factory to see the refusals, or open the
 * session with its default object and read a real report. The log outlives sessions and tests, so
 * it has to be cleared before a new sequence is compared.
 */
#include <string>
#include <vector>

#include "session/tests/session_fixture.h"

namespace {

// Records what the session asks of its performance object.
class FakePerformance : public PerformancePort {
 public:
  // The log is static because the session owns the fake, which leaves a test no pointer to ask.
  // Creating it on first use avoids depending on initialization order.
  static std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
  }
  void reset(int keep_sets) override { calls().push_back("reset " + std::to_string(keep_sets)); }
  const char* restart_and_calc(int continue_run, int32_t* aborted, Prop* settings) override {
    // The log line holds the continue value in decimal and adds " settings" when a settings store
    // was handed over, so 0x20 with settings reads "calc 32 settings".
    calls().push_back("calc " + std::to_string(continue_run) + (settings ? " settings" : ""));
    if (aborted) *aborted = 0;
    return nullptr;
  }
  const char* ReportFile(const char** text, int html) override {
    *text = html ? "<pre>report</pre>" : "report";
    return nullptr;
  }
  const char* GiveBusActHash(int to_line, int32_t value, int32_t* out) override {
    *out = to_line ? value + 1 : value - 1;
    // The value is written before the error is decided, so a negative line still yields a number
    // alongside its text.
    return value < 0 ? "no such line" : nullptr;
  }
  const char* ChartData(int chart, int* count, double** values, int* valid) override {
    // The array is static because the caller reads it through a pointer after the call has
    // returned.
    static double data[] = {0.25, 0.75};
    *count = chart;
    *values = data;
    *valid = 1;
    return nullptr;
  }
};

std::unique_ptr<PerformancePort> make_fake(LogicAnalyzer* analyzer, Prop* card) {
  // "over both" appears when the session supplies both an analyzer and a card store, which lets
  // the tests check the factory's arguments.
  FakePerformance::calls().push_back(std::string("made") + (analyzer && card ? " over both" : ""));
  return std::make_unique<FakePerformance>();
}

class SessionPerformance : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    FakePerformance::calls().clear();
  }
};

TEST_F(SessionPerformance, ResetTakesATraceUnlessTheFlagsKeepIt) {
  // Flags 0x04, 0x20 and 0x40 each keep the old trace, while 0x00 and 0x01 take a new one. Of the
  // flags, 0x20 reaches the calculation as 32, and 0x36 as 50, which is 0x36 without 0x04. For the
  // rows that take a trace, the calc text is not compared.
  const struct {
    int flags;
    bool takes_trace;
    const char* calc;
  } cases[] = {
      {0x00, true, "calc 0 settings"},   {0x01, true, "calc 0 settings"},
      {0x04, false, "calc 0 settings"},  {0x20, false, "calc 32 settings"},
      {0x36, false, "calc 50 settings"}, {0x40, false, "calc 0 settings"},
  };
  for (const auto& c : cases) {
    // Cleared before open, because the factory writes its "made" line while the session is being
    // used or opened and that line belongs to this row.
    FakePerformance::calls().clear();
    auto s = open("NOLOAD", make_fake);
    // A trace taken from a missing file fails, so only a reset that takes
    // one answers its text.
    const std::string missing = (dir_ / "missing.wfm").string();
    int32_t aborted = -1;
    const char* text = s->performance_reset(missing.c_str(), nullptr, c.flags, &aborted);
    if (c.takes_trace) {
      EXPECT_NE(text, nullptr) << c.flags;
      // A failed trace ends the request early: neither reset nor calc reaches the object.
      EXPECT_EQ(FakePerformance::calls(), std::vector<std::string>{"made over both"}) << c.flags;
    } else {
      EXPECT_EQ(text, nullptr) << c.flags;
      EXPECT_EQ(aborted, 0);
      EXPECT_EQ(FakePerformance::calls(),
                (std::vector<std::string>{"made over both", "reset 0", c.calc}))
          << c.flags;
    }
  }
}

TEST_F(SessionPerformance, ResetAfterANewTraceCalculates) {
  auto s = open("NOLOAD", make_fake);
  int32_t aborted = -1;
  // Without a file name the trace comes from the simulated card and succeeds, so the calculation
  // follows.
  EXPECT_EQ(s->performance_reset(nullptr, nullptr, 0, &aborted), nullptr);
  EXPECT_EQ(FakePerformance::calls().back(), "calc 0 settings");
}

TEST_F(SessionPerformance, ReportChartsAndBusActivityComeFromThePerformanceObject) {
  auto s = open("NOLOAD", make_fake);
  const char* text = nullptr;
  EXPECT_EQ(s->performance_report(1, &text), nullptr);
  EXPECT_STREQ(text, "<pre>report</pre>");
  int32_t out = 0;
  EXPECT_EQ(s->performance_busacthash(1, 10, &out), nullptr);
  EXPECT_EQ(out, 11);
  EXPECT_STREQ(s->performance_busacthash(0, -3, &out), "no such line");
  int count = 0, valid = 0;
  double* values = nullptr;
  EXPECT_EQ(s->performance_chartdata(2, &count, &values, &valid), nullptr);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(values[1], 0.75);
}

TEST_F(SessionPerformance, WithoutAPerformanceObjectTheRequestsSaySo) {
  // A null factory leaves the session without a performance object.
  auto s = open("NOLOAD", nullptr);
  const char* text = nullptr;
  int32_t out = 0;
  int count = 0, valid = 0;
  double* values = nullptr;
  EXPECT_STREQ(s->performance_report(0, &text), "Performance data not available.");
  EXPECT_STREQ(s->performance_busacthash(0, 1, &out), "Performance data not available.");
  EXPECT_STREQ(s->performance_chartdata(0, &count, &values, &valid),
               "Performance data not available.");
  // Flag 0x04 skips the trace, so the refusal comes from the absent object and not from taking a
  // trace.
  EXPECT_STREQ(s->performance_reset(nullptr, nullptr, 0x04, &out),
               "Performance data not available.");
}

TEST_F(SessionPerformance, PlaceholdersTouchNothing) {
  auto s = open();
  // Pointing row at itself gives a non-null value that a write would change; it is compared but
  // never dereferenced.
  char* row = reinterpret_cast<char*>(&row);
  char* const before = row;
  EXPECT_EQ(s->performance_lister(3, &row), nullptr);
  EXPECT_EQ(row, before);
  int32_t lines = 77;
  EXPECT_EQ(s->performance_busactlines(&lines), nullptr);
  EXPECT_EQ(lines, 77);
}

TEST_F(SessionPerformance, CounterTasks) {
  auto s = open();
  uint32_t result = 99;
  cardsim_log_enable(true);
  EXPECT_EQ(s->performance_ctr_control(static_cast<vx_perfcntprogtype>(3), 0, 0, &result), nullptr);
  EXPECT_EQ(calls("VornXPerfCtrRead"), 1);
  EXPECT_STREQ(s->performance_ctr_control(static_cast<vx_perfcntprogtype>(5), 0, 0, &result),
               "Wrong Performance Access.");
  // Task 0 runs through the settings graph.
  result = 99;
  EXPECT_EQ(s->performance_ctr_control(static_cast<vx_perfcntprogtype>(0), 0, 0, &result), nullptr);
  // The earlier 99 must be overwritten, so 0 is a real answer and not a leftover.
  EXPECT_EQ(result, 0u);
}

}  // namespace

// The session's own performance object over the simulated card's trace.
TEST_F(SessionPerformance, ReportOfTheCardTraceComesFromTheTraceLibrary) {
  auto s = open();
  // The section has to be switched on before the reset, since the report is built from these
  // settings.
  ASSERT_EQ(s->SetVrnProp("PerfSetup.Report.BasicBusStat", "TRUE"), nullptr);
  int32_t aborted = -1;
  const char* e = s->performance_reset(nullptr, nullptr, 1, &aborted);
  ASSERT_EQ(e, nullptr) << e;
  EXPECT_EQ(aborted, 0);
  const char* text = nullptr;
  ASSERT_EQ(s->performance_report(0, &text), nullptr);
  const std::string report = text;
  EXPECT_NE(report.find("2 BASIC BUS STATISTICS\n======================\n\n"), std::string::npos)
      << report;
  EXPECT_EQ(report.find("No data available"), std::string::npos);
  // The closing line is 23 characters long: 21 of text and two line breaks.
  EXPECT_EQ(report.substr(report.size() - 23), " -- End of Report -- \n\n");
}
