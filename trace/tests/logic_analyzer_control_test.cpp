/*
 * Drives one analyzer through setting a trigger, starting, stopping and restarting, and reads the
 * simulated card's call log to see what reached the card. Logging is switched on before the first
 * call so that none is missed.
 */
#include "trace/tests/trace_fixture.h"

namespace {

using AnalyzerControl = TraceTest;

TEST_F(AnalyzerControl, StartStopAndTriggerGoToTheCard) {
  cardsim_log_enable(true);
  EXPECT_EQ(analyzer().set_trigger("FRAME == 0"), nullptr);
  int programmed = 0;
  for (const std::string& line : cardsim_log())
    programmed +=
        line.rfind("VornXPattProg(", 0) == 0 && line.find("\"FRAME == 0\"") != std::string::npos;
  EXPECT_EQ(programmed, 1) << "term 0 programmed with the pattern as given";
  EXPECT_EQ(analyzer().start_la(), nullptr);
  EXPECT_GT(calls("VornXAnalyzerRun") + calls("VornXTraceRun"), 0);
  // A second start must return an error text, and start_la gives null again once stop_la has run.
  const char* refused = analyzer().start_la();
  ASSERT_NE(refused, nullptr) << "a running analyzer is not started again";
  EXPECT_EQ(analyzer().stop_la(), nullptr);
  EXPECT_EQ(analyzer().start_la(), nullptr);
}

}  // namespace
