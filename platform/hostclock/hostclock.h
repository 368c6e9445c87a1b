// The system's view of time. Whatever decides behaviour by the time (seeds,
// dates) asks this clock, so that tests can install their own and run
// deterministic; production uses the real clock.
#pragma once

#include <ctime>

class HostClock {
 public:
  virtual ~HostClock() = default;
  // Calendar time in seconds.
  virtual std::time_t now() = 0;

  // The clock in use.
  static HostClock& get();
  // Installs a clock (not owned); null restores the real one.
  static void set(HostClock* clock);
};
