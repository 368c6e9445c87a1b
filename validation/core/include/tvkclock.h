// The clock that start delays, test durations, poll intervals and timers of a
// run go by. Tests install a clock of their own so that a run of minutes ends
// in moments of real time; production uses the steady clock of the machine.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class TVKClock {
 public:
  virtual ~TVKClock() = default;
  // Milliseconds since some fixed point; never goes back.
  virtual int64_t NowMs() = 0;
  // Waits on cv (lock held) until done() holds or the clock reaches
  // deadlineMs; true when done() holds.
  virtual bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                         int64_t deadlineMs, const std::function<bool()>& done) = 0;

  // The clock in use.
  static TVKClock& Get();
  // Installs a clock (not owned); null restores the real one.
  static void Set(TVKClock* clock);
};
