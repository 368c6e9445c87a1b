// The clock that start delays, test durations, poll intervals and timers of a
// run go by: the host clock, unless a test gives the run's threads a clock of
// their own (a run of minutes that ends in moments of real time, while the
// windows keep the harness's virtual clock).
#pragma once

#include "platform/hostclock/hostclock.h"

class TVKClock {
 public:
  // The clock in use; any thread may ask.
  static HostClock& Get();
  // Installs a clock (not owned); null gives the run the host clock again.
  static void Set(HostClock* clock);
};
