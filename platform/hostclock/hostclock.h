// The system's view of time: calendar seconds, monotonic milliseconds, waits
// on a condition until a time, and an event loop woken at a time. Whatever
// decides behaviour by the time (seeds, dates, poll intervals, durations,
// alarms and timers) asks this clock, so that tests can install their own
// and run fast and deterministic; production uses the real clock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <utility>

// A timer on an event loop that runs the loop owner's handler (the toolkits
// fire their due alarms and timers from it). platform/hostclock/hostloop.h
// has the one for Qt's loop.
class HostWake {
 public:
  explicit HostWake(std::function<void()> handler) : handler_(std::move(handler)) {}
  virtual ~HostWake() = default;
  // Runs the handler on the loop after ms real milliseconds, 0 at the next
  // event pass; a start replaces the one pending.
  virtual void Start(int64_t ms) = 0;
  // Runs the handler now, for a clock that drives the loop itself.
  void Fire() { handler_(); }

 private:
  std::function<void()> handler_;
};

// Each verb is the real clock's; a test clock replaces those it fakes.
class HostClock {
 public:
  virtual ~HostClock() = default;
  // Calendar time in seconds.
  virtual std::time_t Now();
  // Milliseconds since some fixed point; never goes back.
  virtual int64_t NowMs();
  // Waits on cv (lock held) until done() holds or the clock reaches
  // deadlineMs; true when done() holds.
  virtual bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                         int64_t deadlineMs, const std::function<bool()>& done);
  // Has wake run its handler once the clock reaches dueMs.
  virtual void WakeAt(HostWake& wake, int64_t dueMs);

  // Waits ms on this clock with nothing to wake it early.
  void SleepMs(int64_t ms);

  // The clock in use; any thread may ask.
  static HostClock& Get();
  // Installs a clock (not owned); null restores the real one.
  static void Set(HostClock* clock);
};
