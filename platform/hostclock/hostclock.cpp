/*
 * Implements the real clock and holds the pointer to the clock in use, which starts at the real
 * one. Waits and wake-ups turn a deadline into the time left by the virtual NowMs, so a clock that
 * overrides only the milliseconds still gets matching waits.
 */
#include "platform/hostclock/hostclock.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

using Steady = std::chrono::steady_clock;

HostClock real_clock;
std::atomic<HostClock*> current{&real_clock};

}  // namespace

std::time_t HostClock::Now() { return std::time(nullptr); }

int64_t HostClock::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now().time_since_epoch())
      .count();
}

bool HostClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                          int64_t deadlineMs, const std::function<bool()>& done) {
  // What is left by this clock's own milliseconds, waited in real time.
  const int64_t left = std::max<int64_t>(0, deadlineMs - NowMs());
  // With nothing left, done is still checked; the predicate also absorbs spurious wake-ups, and
  // its last value is returned.
  return cv.wait_until(lock, Steady::now() + std::chrono::milliseconds(left), done);
}

void HostClock::WakeAt(HostWake& wake, int64_t dueMs) {
  wake.Start(std::max<int64_t>(0, dueMs - NowMs()));
}

void HostClock::SleepMs(int64_t ms) {
  std::mutex mutex;
  std::condition_variable never;
  std::unique_lock<std::mutex> lock(mutex);
  WaitUntil(lock, never, NowMs() + ms, [] { return false; });
}

HostClock& HostClock::Get() { return *current.load(); }

void HostClock::Set(HostClock* clock) { current.store(clock ? clock : &real_clock); }
