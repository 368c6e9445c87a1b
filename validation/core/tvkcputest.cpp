/*
 * Runs a test function on a thread of its own and collects its log and its count of data
 * mismatches. Run writes the log header and hands over to TVKThread, RunLoop calls the function,
 * and the function reports each mismatch back through DataCompareError. That method may throw to
 * end the test early, and RunLoop turns the exception into the final state.
 */
#include "validation/core/include/tvkcputest.h"

#include <unistd.h>

#include <ostream>

#include "validation/core/include/tvktestbase.h"

// Both the function entry and the address are kept as pointers, so they must outlive this object.
// A null function is accepted: RunLoop then has nothing to call.
TVKCPUTest::TVKCPUTest(TVKBase* parent, const STestFct* function, const BAddress& address)
    : TVKThread(parent, T_CPUTEST), m_testFct(function), m_address(&address) {
  m_state = st_STARTED;
  if (function && function->caption) m_ID = function->caption;
}

// The thread has to be ended here, because RunLoop uses members of this class that are already
// gone when the base destructor runs.
TVKCPUTest::~TVKCPUTest() { EndThread(); }

void TVKCPUTest::Run() {
  m_state = st_STARTED;
  // Reset before TVKThread::Run(), so that a mismatch found by the new run cannot be wiped out.
  m_errorCount = 0;
  std::ostream& log = m_log.GetOStream();
  log << "Starting CPU Test " << std::endl;
  const BAddress& address = *m_address;
  if (address.Space() != BAddress::as_NONE) log << "Address is " << address << std::endl;
  if (const uint32_t* pointer = address) {
    log << "Virtual address is " << std::hex << reinterpret_cast<uintptr_t>(pointer) << std::dec
        << std::endl;
  }
  log << "Size is " << address.Size() << std::endl;
  TVKThread::Run();
}

void TVKCPUTest::RunLoop() {
  try {
    TVKBase::Run();
    if (m_state == st_RUNNING && m_testFct && m_testFct->run) m_testFct->run(this);
  } catch (const BErr& e) {
    // es_TESTERROR is what DataCompareError throws after logging and counting the mismatch, so it
    // is not pushed to m_err a second time. The state still becomes st_ERROR.
    if (e() != BErr::es_TESTERROR) {
      BErr::DbgPrint("Error in thread %ld: ", static_cast<long>(::gettid()));
      e.DbgPrint();
      m_err.Push(e);
    }
    m_state = st_ERROR;
  }
  // A function that returns normally ends as st_STOPPED, even if it counted mismatches on the way.
  if (m_state != st_ERROR) m_state = st_STOPPED;
}

std::ostream& TVKCPUTest::GetLog(std::ostream& os) {
  m_log.PutOStream(os);
  return os;
}

std::ostream& TVKCPUTest::FinalReport(std::ostream& os, int& errors) {
  os << "\tFound " << m_errorCount << " data compare errors." << '\n';
  // Adds to the caller's running total, which may already hold the errors of other tests.
  errors += m_errorCount;
  return TVKThread::FinalReport(os, errors);
}

void TVKCPUTest::DataCompareError(const char* width, uintptr_t address, uint32_t received,
                                  uint32_t expected) {
  std::ostream& log = m_log.GetOStream();
  log << "DATA COMPARE ERROR (" << width << " read)" << std::endl;
  // The stream stays in hex until the std::dec two lines down, so a received value of 255 is
  // logged as ff\h.
  log << std::hex << "\tAddress: " << address << "\\h" << std::endl;
  log << "\tReceived:" << received << "\\h" << std::endl;
  log << "\tExpected:" << expected << "\\h" << std::dec << std::endl;
  // Counted before the throw, so a run that stops at its first mismatch still reports 1 error.
  ++m_errorCount;
  if (StopOnError()) throw BErr(BErr::es_TESTERROR, "", 0);
}
