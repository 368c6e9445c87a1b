/*
 * Implements kernel events on a mutex and condition variable and counts the blocked threads. A
 * waiter adds itself to the count, pokes and sleeps; KeSetEvent takes the waiters off the count
 * before they wake. ntsim_wait_for checks its condition again when poked.
 */
#include "platform/ntkernel/ntevent.h"

#include <atomic>

#include "platform/ntkernel/ntsim.h"

namespace {

std::atomic<int> waiting_threads{0};

struct Activity {
  std::mutex lock;
  std::condition_variable changed;
};

Activity& activity() {
  static Activity a;
  return a;
}

}  // namespace

void KeInitializeEvent(KEVENT* event, EVENT_TYPE, bool signalled) {
  std::lock_guard guard(event->lock_);
  event->signalled_ = signalled;
}

void KeSetEvent(KEVENT* event) {
  {
    std::lock_guard guard(event->lock_);
    event->signalled_ = true;
    ++event->sets_;
    waiting_threads -= event->waiting_;
    event->waiting_ = 0;
    event->changed_.notify_all();
  }
  // The event may be gone by now: its waiter can return at once.
  ntsim_poke();
}

void KeClearEvent(KEVENT* event) {
  std::lock_guard guard(event->lock_);
  event->signalled_ = false;
}

NTSTATUS KeWaitForSingleObject(KEVENT* event) {
  std::unique_lock guard(event->lock_);
  if (event->signalled_) return STATUS_SUCCESS;
  // Compared instead of signalled_, so a set followed at once by a clear still releases the
  // waiter, as does a set during the unlocked poke below.
  const uint64_t sets = event->sets_;
  ++event->waiting_;
  ++waiting_threads;
  guard.unlock();
  ntsim_poke();
  guard.lock();
  event->changed_.wait(guard, [&] { return event->sets_ != sets; });
  return STATUS_SUCCESS;
}

int ntsim_waiting_threads() { return waiting_threads; }

void ntsim_wait_for(const std::function<bool()>& condition) {
  std::unique_lock guard(activity().lock);
  activity().changed.wait(guard, condition);
}

// Taking the lock briefly keeps the notification from falling between a waiter's check and its
// sleep.
void ntsim_poke() {
  { std::lock_guard guard(activity().lock); }
  activity().changed.notify_all();
}
