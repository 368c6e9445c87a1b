// Time source of the toolkit's alarms. Production runs on the real clock; tests install a
// virtual one and advance it, so alarm-driven code runs fast and deterministic.
#pragma once

#include <cstdint>

class NDClock {
 public:
  virtual ~NDClock() = default;
  virtual int64_t NowMs() const = 0;
  // Called whenever the earliest pending alarm changes; the clock must call NDFireDueAlarms
  // once that time has come.
  virtual void WakeAt(int64_t dueMs) = 0;
};

// nullptr restores the real clock. The caller keeps ownership.
void NDSetClock(NDClock* clock);
NDClock& NDCurrentClock();

// Fires every alarm that is due on the current clock, earliest first.
void NDFireDueAlarms();
