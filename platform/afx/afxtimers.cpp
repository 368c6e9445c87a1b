/*
 * Keeps periodic callbacks in one map by owner and id, and asks the host clock to wake the loop at
 * the earliest due time. Start and FireDue both end in Wake, and the wake calls FireDue, so the
 * cycle runs on while timers remain. Stop and StopAll only erase entries; a wake armed earlier may
 * then find nothing due and simply arms the next.
 */
#include "platform/afx/afxtimers.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "platform/hostclock/hostloop.h"

namespace {

struct Timer {
  int64_t due = 0;
  unsigned period = 0;
  uint64_t seq = 0;  // start order, for timers due at the same time
  bool running = false;
  std::function<void()> fire;
};

using Key = std::pair<const void*, unsigned>;

std::map<Key, Timer>& Timers() {
  static std::map<Key, Timer> timers;
  return timers;
}

uint64_t nextSeq = 0;

void Wake() {
  static HostLoopWake wake([] { AfxTimers::FireDue(); });
  const int64_t due = AfxTimers::NextDue();
  if (due != std::numeric_limits<int64_t>::max()) HostClock::Get().WakeAt(wake, due);
}

}  // namespace

namespace AfxTimers {

void Start(const void* owner, unsigned id, unsigned periodMs, std::function<void()> fire) {
  Timer& t = Timers()[{owner, id}];
  t.period = std::max(periodMs, 1u);
  t.due = HostClock::Get().NowMs() + t.period;
  t.seq = nextSeq++;
  t.fire = std::move(fire);
  Wake();
}

bool Stop(const void* owner, unsigned id) { return Timers().erase({owner, id}) > 0; }

void StopAll(const void* owner) {
  std::erase_if(Timers(), [owner](const auto& t) { return t.first.first == owner; });
}

int64_t NextDue() {
  int64_t due = std::numeric_limits<int64_t>::max();
  for (const auto& [key, t] : Timers()) due = std::min(due, t.due);
  return due;
}

void FireDue() {
  const int64_t now = HostClock::Get().NowMs();
  while (true) {
    auto best = Timers().end();
    for (auto it = Timers().begin(); it != Timers().end(); ++it)
      if (it->second.due <= now &&
          (best == Timers().end() || it->second.due < best->second.due ||
           (it->second.due == best->second.due && it->second.seq < best->second.seq)))
        best = it;
    if (best == Timers().end()) break;
    Timer& t = best->second;
    t.due += t.period;
    // With period 10, due 100 and now 135, the sum 110 is already past, so the next due is 145. A
    // due time beyond now also lets the loop end.
    if (t.due <= now) t.due = now + t.period;  // a late timer fires once, not in a burst
    if (t.running) continue;
    // The key is copied because the handler may erase the entry, which would leave t and best
    // dangling.
    const Key key = best->first;
    t.running = true;
    const std::function<void()> fire = t.fire;  // the handler may stop or restart it
    fire();
    const auto again = Timers().find(key);
    if (again != Timers().end()) again->second.running = false;
  }
  Wake();
}

}  // namespace AfxTimers
