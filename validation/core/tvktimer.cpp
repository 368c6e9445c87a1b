#include "validation/core/include/tvktimer.h"

#include "validation/core/include/tvkclock.h"

bool TVKTimer::Wait(int64_t ms) {
  if (ms <= 0) return true;
  TVKClock& clock = TVKClock::Get();
  std::unique_lock<std::mutex> lock(m_mutex);
  // A kill makes the timer expire at once: the wait ends as it does at its time.
  clock.WaitUntil(lock, m_wake, clock.NowMs() + ms, [this] { return m_killed; });
  return true;
}

void TVKTimer::Kill() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_killed = true;
  }
  m_wake.notify_all();
}

void TVKTimer::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_killed = false;
}
