// The scope of one card's work with the classic permutation library: it
// creates the card's permutation context with the card's bus figures and
// holds the one process-wide permutation lock until it is destroyed, so
// that the classic cards of the process use the library one at a time. The
// caller holds the card's handle mutex while opening it (lock order: card
// handle, then the permutation lock).
#pragma once

#include "platform/cardapia/b_types.h"

class TVKZqtGuard {
 public:
  TVKZqtGuard() = default;
  // Deletes the context (of B_NO_HANDLE when none was made) and releases the
  // lock; both results are ignored.
  virtual ~TVKZqtGuard();
  TVKZqtGuard(const TVKZqtGuard&) = delete;
  TVKZqtGuard& operator=(const TVKZqtGuard&) = delete;

  // Opens the guard for the card: true when the context was made; false
  // when the lock was not obtained or the guard holds a card already. A
  // context the library refuses throws es_CARDERROR with its text.
  bool Init(int handle);

 private:
  int m_handle = B_NO_HANDLE;
};
