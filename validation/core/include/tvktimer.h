// The timer a test waits on for its start delay, on the run clock. Killing
// it wakes a waiter at once, and a wait that starts after the kill ends at
// once too, so a stop is never held up by a delay still to come.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class TVKTimer {
 public:
  // Waits ms milliseconds of the run clock; 0 returns at once. True once the
  // timer expired, by its time or by a kill.
  bool Wait(int64_t ms);
  void Kill();
  // Ready for the next run: no longer killed.
  void Reset();

 private:
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_killed = false;
};
