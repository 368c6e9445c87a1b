// Zeroed arrays through the card library's allocator, so that every
// allocation of this library can fail the way the card library decides.
#pragma once

#include <cstdint>

#include "platform/cardapix/cardapix.h"

namespace zqt {

// Null when the allocation fails. Element types are plain records.
template <class T>
T* alloc_array(uint32_t count) {
  return static_cast<T*>(VornXMemCalloc(count ? count : 1, sizeof(T)));
}

template <class T>
void free_array(T*& p) {
  void* raw = const_cast<void*>(static_cast<const void*>(p));
  VornXMemFree(&raw);
  p = nullptr;
}

}  // namespace zqt
