// Kernel events: notification events that stay signalled once set, and
// waits on them without time-out. Tests can see how many threads are
// blocked in such a wait (ntsim.h); a thread counts as released the moment
// its event is set.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/ntkernel/ntstatus.h"

enum EVENT_TYPE { NotificationEvent };

class KEVENT {
 public:
  KEVENT() = default;
  KEVENT(const KEVENT&) = delete;
  KEVENT& operator=(const KEVENT&) = delete;

 private:
  friend void KeInitializeEvent(KEVENT*, EVENT_TYPE, bool);
  friend void KeSetEvent(KEVENT*);
  friend void KeClearEvent(KEVENT*);
  friend NTSTATUS KeWaitForSingleObject(KEVENT*);

  std::mutex lock_;
  std::condition_variable changed_;
  bool signalled_ = false;
  uint64_t sets_ = 0;  // a waiter is released by any set after it began
  int waiting_ = 0;
};

void KeInitializeEvent(KEVENT* event, EVENT_TYPE type, bool signalled);
void KeSetEvent(KEVENT* event);
void KeClearEvent(KEVENT* event);
// Blocks until the event is signalled; always STATUS_SUCCESS.
NTSTATUS KeWaitForSingleObject(KEVENT* event);
