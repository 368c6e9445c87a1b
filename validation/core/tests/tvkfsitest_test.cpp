// The agent memory test: the agent's answers become log lines, counts,
// states and errors.
#include "validation/core/include/tvkfsitest.h"

#include <sstream>
#include <string>

#include "platform/fsikit/fsiprotocol.h"
#include "platform/fsikit/fsisim.h"
#include "validation/core/tests/cardsupport.h"

namespace {

class FsiTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes the framework skip the test body, so no test runs on an agent
  // connection that did not open.
  void SetUp() override {
    fsisim_reset();
    ASSERT_EQ(m_fsi.XOpen(1), 0);
  }
  void TearDown() override { fsisim_reset(); }

  // Reading the log also empties it: a second call returns just what was logged in between. The
  // tests use this to drop the start messages.
  static std::string LogOf(TVKFSITest& test) {
    std::ostringstream os;
    test.GetLog(os);
    return os.str();
  }
  FSIClass m_fsi;
};

// Answer 1 starts the test. Answer 2 depends on stop-on-error: the test goes on without it and
// throws with it. Answers 5, 6 and 7 throw even when errors are to be passed over, and 7 has no
// text, so its message ends after the colon. After a failed start the state stays st_STARTED.
TEST_F(FsiTest, TheStartAnswerDecides) {
  struct Case {
    uint16_t answer;
    bool stopOnError;
    const char* error;  // "no error" when it goes on
    const char* logged;
    TVKBase::EState state;
  };
  const Case cases[] = {
      {1, true, "no error", "Starting FSI Test \nSize is 4096\n", TVKBase::st_RUNNING},
      {2, false, "no error", "FSI Test Status: Already running\nStarting FSI Test \n",
       TVKBase::st_RUNNING},
      {2, true, "Test Error: FSI Test failed: Already running",
       "FSI Test Status: Already running\n", TVKBase::st_STARTED},
      {5, false, "Test Error: FSI Test failed: No suitable BAR found",
       "FSI Test Status: No suitable BAR found\n", TVKBase::st_STARTED},
      {6, false, "Test Error: FSI Test failed: Cannot map physical to virtual memory",
       "FSI Test Status: Cannot map physical to virtual memory\n", TVKBase::st_STARTED},
      {7, false, "Test Error: FSI Test failed: ", "", TVKBase::st_STARTED},
  };
  for (const Case& c : cases) {
    CardRoot root(false, c.stopOnError);
    FakeCard card(&root);
    TVKFSITest test(&card, m_fsi, 2, 4096);
    // The answer has to be scripted before Run, which asks the agent to start.
    fsisim_script(fsiagent::FSI_TEST_START, {c.answer});
    EXPECT_EQ(ErrorOf([&] { test.Run(); }), c.error) << c.answer;
    EXPECT_EQ(test.Status(), c.state) << c.answer;
    const std::string log = LogOf(test);
    EXPECT_EQ(log.rfind(c.logged, 0), 0u) << c.answer << ": " << log;
    EXPECT_FALSE(test.GetErr());
  }
}

// The agent answers the first poll with 1, still running, and the second with 0, done. The third
// poll must add no command, which the unchanged length of the command record proves.
TEST_F(FsiTest, PollsUntilTheAgentIsDoneAndCountsItsDataErrors) {
  CardRoot root(false, false);
  FakeCard card(&root);
  TVKFSITest test(&card, m_fsi, 0, 64);
  fsisim_script(fsiagent::FSI_TEST_STATUS, {1, 0});
  test.Run();
  LogOf(test);
  EXPECT_EQ(test.UpdateStatus(), TVKBase::st_RUNNING);
  EXPECT_EQ(test.UpdateStatus(), TVKBase::st_STOPPED);
  const size_t asked = fsisim_commands().size();
  EXPECT_EQ(test.UpdateStatus(), TVKBase::st_STOPPED);
  EXPECT_EQ(fsisim_commands().size(), asked) << "a finished test does not ask again";
  EXPECT_EQ(LogOf(test), "") << "finishing logs nothing";

  TVKFSITest failing(&card, m_fsi, 0, 64);
  // Answer 3 is a data error. It is logged, counted once and thrown, although this root does not
  // stop on errors.
  fsisim_script(fsiagent::FSI_TEST_STATUS, {3});
  failing.Run();
  LogOf(failing);
  EXPECT_EQ(ErrorOf([&] { failing.UpdateStatus(); }), "Test Error: FSI Test failed: Data Error");
  EXPECT_EQ(LogOf(failing), "FSI Test reporting data compare error\nFSI Test Status: Data Error\n");
  std::ostringstream report;
  int errors = 0;
  failing.FinalReport(report, errors);
  EXPECT_EQ(report.str(), "\tFound 1 data compare errors.\n");
  EXPECT_EQ(errors, 1);
}

// The first Stop is answered with 0 and logs that the test finished. The second gets 1, which has
// no text here and becomes an error only with stop-on-error. Neither changes the state, which
// remains st_RUNNING.
TEST_F(FsiTest, StoppingAFinishedOrARunningTest) {
  for (bool stopOnError : {false, true}) {
    CardRoot root(false, stopOnError);
    FakeCard card(&root);
    TVKFSITest test(&card, m_fsi, 0, 64);
    test.Run();
    LogOf(test);
    fsisim_script(fsiagent::FSI_TEST_STOP, {0, 1});
    EXPECT_EQ(ErrorOf([&] { test.Stop(); }), "no error");
    EXPECT_EQ(LogOf(test), "FSI Test Status: Finished\n");
    EXPECT_EQ(ErrorOf([&] { test.Stop(); }),
              stopOnError ? "Test Error: FSI Test failed: " : "no error");
    EXPECT_EQ(test.Status(), TVKBase::st_RUNNING) << "a stop leaves the state";
  }
}

}  // namespace
