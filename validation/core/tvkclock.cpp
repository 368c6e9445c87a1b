/*
 * Hands out the process-wide clock: the one last passed to Set, or HostClock::Get() while that is
 * null.
 */
#include "validation/core/include/tvkclock.h"

#include <atomic>

namespace {

std::atomic<HostClock*> current{nullptr};

}  // namespace

HostClock& TVKClock::Get() {
  HostClock* clock = current.load();
  return clock ? *clock : HostClock::Get();
}

// Only the pointer is kept, so the clock must outlive its use here; passing null brings the host
// clock back.
void TVKClock::Set(HostClock* clock) { current.store(clock); }
