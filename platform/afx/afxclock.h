// Time source of window timers. Production runs on the real clock; tests install a virtual one
// and advance it, so timer-driven code runs fast and deterministic. Calendar time (CTime) comes
// from platform/hostclock.
#pragma once

#include <cstdint>
#include <functional>

class AfxClock {
 public:
  virtual ~AfxClock() = default;
  virtual int64_t NowMs() const = 0;
  // Called whenever the earliest pending timer changes; the clock must call AfxFireDueTimers
  // once that time has come.
  virtual void WakeAt(int64_t dueMs) = 0;
};

// nullptr restores the real clock. The caller keeps ownership.
void AfxSetClock(AfxClock* clock);
AfxClock& AfxCurrentClock();

// Periodic timers by owner and id. Starting an id again restarts it. A timer whose handler is
// still running (inside a modal loop, say) skips its firings until the handler returns, so a
// handler never overlaps itself.
namespace AfxTimers {
void Start(const void* owner, unsigned id, unsigned periodMs, std::function<void()> fire);
bool Stop(const void* owner, unsigned id);  // false when it was not running
void StopAll(const void* owner);
// Fires every timer due on the current clock, earliest first.
void FireDue();
// The earliest due time, or INT64_MAX without timers.
int64_t NextDue();
}  // namespace AfxTimers
