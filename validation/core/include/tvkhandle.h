// The card handle of a test card, guarded by its own mutex, so that the
// threads of several tests never call the card library on one card at the
// same time. A card call is made inside a Guard, which knows whether it holds
// the mutex.
#pragma once

#include <atomic>

#include "validation/core/include/tvkmutex.h"

class TVKHandle {
 public:
  // The handle value that means no card.
  static constexpr int kNoCard = 128;

  TVKHandle() = default;
  explicit TVKHandle(int handle) { Init(handle); }

  // Replaces the handle; the same handle is true at once. Never waits: while
  // another thread makes a card call it throws BErr es_CARDERROR "Cannot
  // lock handle to testcard".
  bool Init(int handle);
  // The handle without the mutex (logs, comparisons).
  int ConstHandle() const { return m_value; }
  // Holds the mutex across several card calls (waiting without limit), and
  // gives it back; false when the calling thread does not hold it.
  bool Lock() { return m_mutex.Lock(true); }
  bool Unlock() { return m_mutex.Unlock(); }

  // Holds the mutex for one card call, waiting without limit.
  class Guard {
   public:
    explicit Guard(TVKHandle& handle) : m_handle(handle), m_held(handle.m_mutex.Lock(true)) {}
    ~Guard() {
      if (m_held) m_handle.m_mutex.Unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    bool Held() const { return m_held; }
    // The handle while held, else no card.
    int Value() const { return m_held ? m_handle.m_value.load() : kNoCard; }

   private:
    TVKHandle& m_handle;
    bool m_held;
  };

 private:
  TVKMutex m_mutex;
  std::atomic<int> m_value{kNoCard};
};
