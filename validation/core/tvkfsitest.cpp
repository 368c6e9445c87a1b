/*
 * Starts, polls and stops a test that an agent carries out behind an FSIClass, and keeps its log
 * and error count here. The answers to start and stop, and each polled answer but a plain finish,
 * go through CheckTestStatus, which looks them up in kAnswers and logs, counts or throws. Run has
 * to bring the state to st_RUNNING before UpdateStatus asks the agent anything.
 */
#include "validation/core/include/tvkfsitest.h"

#include <iterator>
#include <ostream>

namespace {

// What the test makes of an agent's answer.
struct Answer {
  const char* text;  // logged as the status; null: nothing
  bool running;      // the agent's test still goes on
};
// clang-format off
constexpr Answer kAnswers[] = {
    {"Finished",                              false},
    {nullptr,                                 true},
    {"Already running",                       true},
    {"Data Error",                            false},
    {"General Error",                         false},
    {"No suitable BAR found",                 false},
    {"Cannot map physical to virtual memory", false},
};
// clang-format on
constexpr Answer kOtherAnswer = {nullptr, false};

}  // namespace

// The FSIClass is kept by pointer and not owned, so it must outlive the test.
TVKFSITest::TVKFSITest(TVKBase* parent, FSIClass& fsi, int bar, uint32_t size)
    : TVKBase(parent, T_FSITEST), m_fsi(&fsi), m_bar(bar), m_size(size) {
  m_state = st_STARTED;
}

void TVKFSITest::Run() {
  m_state = st_STARTED;
  m_errorCount = 0;
  // Comes before the log header and the base class's Run: a start that is refused throws here, and
  // neither of them happens.
  CheckTestStatus(m_fsi->TestStart(m_bar, m_size), FSI_TEST_RUNNING);
  m_log.GetOStream() << "Starting FSI Test " << std::endl;
  m_log.GetOStream() << "Size is " << m_size << std::endl;
  TVKBase::Run();
}

TVKBase::EState TVKFSITest::UpdateStatus() {
  if (m_state == st_RUNNING) {
    const _fsi_teststatus_type answer = m_fsi->TestStatus();
    // A finish is taken out first because CheckTestStatus expects a running test here and would
    // throw on it.
    if (answer == FSI_TEST_FINISHED) {
      m_state = st_STOPPED;
    } else {
      CheckTestStatus(answer, FSI_TEST_RUNNING);
    }
  }
  return m_state;
}

// Here a finished test is the expected answer; one that still goes on is an error only if
// StopOnError() is set.
void TVKFSITest::Stop() { CheckTestStatus(m_fsi->TestStop(), FSI_TEST_FINISHED); }

// The answer's number is the index into kAnswers, so the rows must stay in the order of the enum's
// values. Answer 2 gives "Already running" with running set: if that was not expected, it throws
// only under StopOnError(). Answer 3 gives "Data Error" with running clear, so it throws when
// unexpected, whatever that setting.
void TVKFSITest::CheckTestStatus(_fsi_teststatus_type answer, _fsi_teststatus_type expected) {
  const bool known = answer >= 0 && answer < static_cast<int>(std::size(kAnswers));
  // Numbers outside the table, below 0 or from 7 up, log no status and count as a test that has
  // ended.
  const Answer& meaning = known ? kAnswers[answer] : kOtherAnswer;
  std::ostream& log = m_log.GetOStream();
  if (answer == FSI_TEST_DATA_ERROR) {
    log << "FSI Test reporting data compare error" << std::endl;
    // Counted before the throw below, so that the final report includes it.
    ++m_errorCount;
  }
  if (meaning.text) log << "FSI Test Status: " << meaning.text << std::endl;
  if (answer != expected && (!meaning.running || StopOnError())) {
    throw BErr(BErr::es_TESTERROR,
               BString("FSI Test failed: ") + (meaning.text ? meaning.text : ""), 0);
  }
}

std::ostream& TVKFSITest::GetLog(std::ostream& os) {
  m_log.PutOStream(os);
  return os;
}

std::ostream& TVKFSITest::FinalReport(std::ostream& os, int& errors) {
  os << "\tFound " << m_errorCount << " data compare errors." << '\n';
  errors += m_errorCount;
  return TVKBase::FinalReport(os, errors);
}
