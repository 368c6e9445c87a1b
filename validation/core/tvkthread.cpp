/*
 * Runs TVKBase::Run on a separate std::thread and then keeps that thread parked until it is woken.
 * Run starts ThreadProc, which calls RunLoop and afterwards records the exit code and the end flag
 * under m_wakeMutex. RunLoop waits in Suspend for a Resume or a stop request, and keeps an error
 * of the base run in m_err and st_ERROR. WaitForThread joins the thread and throws a nonzero exit
 * code as a BErr.
 */
#include "validation/core/include/tvkthread.h"

#include <unistd.h>

namespace {

// The exit code the operating system reads as "still active".
constexpr int kStillActive = 259;

long ThreadId() { return static_cast<long>(::gettid()); }

}  // namespace

TVKThread::TVKThread(TVKBase* parent, ETVKObjectType type) : TVKBase(parent, type) {}

TVKThread::~TVKThread() { EndThread(); }

void TVKThread::EndThread() {
  if (!m_thread.joinable()) return;
  // Set before Resume takes m_wakeMutex, so a body waiting in Suspend sees the request when it
  // wakes.
  m_stopRequest = true;
  Resume();
  m_thread.join();
}

void TVKThread::Run() {
  // The body of an earlier run that ended on its own is taken back first.
  EndThread();
  m_state = st_STARTED;
  m_stopRequest = false;
  {
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_resumed = false;
    m_ended = false;
    m_exitCode = 0;
  }
  m_thread = std::thread(&TVKThread::ThreadProc, this);
}

void TVKThread::JoinThread() {
  m_stopRequest = true;
  if (m_thread.joinable()) WaitForThread(true);
}

void TVKThread::Stop() {
  BErr errors;
  try {
    // Errors are collected so that the base class is stopped even when the join throws.
    JoinThread();
  } catch (const BErr& e) {
    errors.Push(e);
  }
  try {
    TVKBase::Stop();
  } catch (const BErr& e) {
    errors.Push(e);
  }
  if (errors) throw errors;
}

void TVKThread::ThreadProc() {
  int code = 0;
  try {
    RunLoop();
  } catch (const BErr& e) {
    BErr::DbgPrint("Error in thread %ld", ThreadId());
    e.DbgPrint();
    code = e() == kStillActive ? kStillActive - 1 : e();
  }
  std::lock_guard<std::mutex> lock(m_wakeMutex);
  m_exitCode = code;
  m_ended = true;
}

void TVKThread::RunLoop() {
  try {
    TVKBase::Run();
    const EState state = m_state;
    if (!m_stopRequest && (state == st_RUNNING || state == st_STARTED)) Suspend();
  } catch (const BErr& e) {
    BErr::DbgPrint("Error in thread %ld: ", ThreadId());
    e.DbgPrint();
    m_err.Push(e);
    m_state = st_ERROR;
  }
  if (m_state != st_ERROR) m_state = st_STOPPED;
}

void TVKThread::Suspend() {
  std::unique_lock<std::mutex> lock(m_wakeMutex);
  m_wake.wait(lock, [this] { return m_resumed || m_stopRequest; });
  // Used up here: a Resume that came before the wait stays set and lets that wait pass at once.
  m_resumed = false;
}

void TVKThread::Resume() {
  {
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_resumed = true;
  }
  m_wake.notify_all();
}

bool TVKThread::WaitForThread(bool wait) {
  Resume();
  if (!wait) {
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    if (!m_ended) {
      BErr::DbgPrint("TVKWaitForThread: wait timeout\n");
      return false;
    }
  }
  m_thread.join();
  // After the join the body can no longer write the code, so no lock is needed.
  const int code = m_exitCode;
  if (code != 0) throw BErr(static_cast<BErr::EErrstate>(code), "", 0);
  return true;
}
