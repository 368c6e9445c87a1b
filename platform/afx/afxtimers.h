// Window timers on the host clock (platform/hostclock): production runs on the real one; tests
// install a virtual one (afxtest::Harness) and advance it, so timer-driven code runs fast and
// deterministic.
#pragma once

#include <cstdint>
#include <functional>

// Periodic timers by owner and id. Starting an id again restarts it. A timer whose handler is
// still running (inside a modal loop, say) skips its firings until the handler returns, so a
// handler never overlaps itself.
namespace AfxTimers {
void Start(const void* owner, unsigned id, unsigned periodMs, std::function<void()> fire);
bool Stop(const void* owner, unsigned id);  // false when it was not running
void StopAll(const void* owner);
// Fires every timer due on the host clock, earliest first.
void FireDue();
// The earliest due time, or INT64_MAX without timers.
int64_t NextDue();
}  // namespace AfxTimers
