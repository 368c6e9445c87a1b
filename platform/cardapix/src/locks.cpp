// Memory, mutexes and critical sections over the standard library.
#include <cstdlib>
#include <mutex>

#include "platform/cardapix/src/sim.h"

// One type serves mutexes and critical sections alike. Being recursive, it lets the thread that
// holds it lock again, and it comes free only after as many unlocks.
struct vx_lock {
  std::recursive_mutex m;
};

using namespace cardapix;

namespace {

// The new lock belongs to the caller until the matching delete call.
vx_errtype create(vx_lock** out) {
  if (!out) return VX_ERR_NULL_POINTER;
  *out = new vx_lock;
  return VX_OK;
}

// Runs op on the mutex inside the lock and turns a null lock into an error before anything touches
// it.
template <class Op>
vx_errtype with(vx_lock* lock, Op op) {
  if (!lock) return VX_ERR_NULL_POINTER;
  op(lock->m);
  return VX_OK;
}

}  // namespace

void* VornXMemCalloc(uint32_t count, uint32_t size) {
  return unlocked_call<void*>(
      "VornXMemCalloc", nullptr, [&] { return std::calloc(count, size); }, count, size);
}

// Follows std::realloc: a null p allocates afresh, and on failure the answer is null while the old
// block stays valid, so the caller must not overwrite its only pointer with the result unchecked.
void* VornXMemRealloc(void* p, uint32_t size) {
  return unlocked_call<void*>(
      "VornXMemRealloc", nullptr, [&] { return std::realloc(p, size); }, p, size);
}

// Takes the address of the pointer so that it can null it; a second call then frees null, which
// does nothing.
void VornXMemFree(void** p) {
  unlocked_call<int>(
      "VornXMemFree", 0,
      [&] {
        if (p) {
          std::free(*p);
          *p = nullptr;
        }
        return 0;
      },
      p);
}

vx_errtype VornXCreateMutex(vx_mutextype* mutex) {
  return unlocked_call<vx_errtype>(
      "VornXCreateMutex", VX_OK, [&] { return create(mutex); }, mutex);
}

vx_errtype VornXLockMutex(vx_mutextype mutex) {
  return unlocked_call<vx_errtype>(
      "VornXLockMutex", VX_OK,
      [&] { return with(mutex, [](std::recursive_mutex& m) { m.lock(); }); }, mutex);
}

// The standard mutex demands that the unlocking thread is the one holding it; this is not checked
// here.
vx_errtype VornXUnlockMutex(vx_mutextype mutex) {
  return unlocked_call<vx_errtype>(
      "VornXUnlockMutex", VX_OK,
      [&] { return with(mutex, [](std::recursive_mutex& m) { m.unlock(); }); }, mutex);
}

// The handle comes by value, so the caller's copy still points to the deleted lock and must not be
// used again. No thread may hold the mutex at this point.
vx_errtype VornXDeleteMutex(vx_mutextype mutex) {
  return unlocked_call<vx_errtype>(
      "VornXDeleteMutex", VX_OK,
      [&] {
        if (!mutex) return VX_ERR_NULL_POINTER;
        delete mutex;
        return VX_OK;
      },
      mutex);
}

vx_errtype VornXCreateCriticalSection(vx_critsectype* cs) {
  return unlocked_call<vx_errtype>(
      "VornXCreateCriticalSection", VX_OK, [&] { return create(cs); }, cs);
}

// Critical sections are passed by address, so both a null address and a null handle end in
// VX_ERR_NULL_POINTER.
vx_errtype VornXEnterCriticalSection(vx_critsectype* cs) {
  return unlocked_call<vx_errtype>(
      "VornXEnterCriticalSection", VX_OK,
      [&] { return with(cs ? *cs : nullptr, [](std::recursive_mutex& m) { m.lock(); }); }, cs);
}

vx_errtype VornXLeaveCriticalSection(vx_critsectype* cs) {
  return unlocked_call<vx_errtype>(
      "VornXLeaveCriticalSection", VX_OK,
      [&] { return with(cs ? *cs : nullptr, [](std::recursive_mutex& m) { m.unlock(); }); }, cs);
}

vx_errtype VornXDeleteCriticalSection(vx_critsectype* cs) {
  return unlocked_call<vx_errtype>(
      "VornXDeleteCriticalSection", VX_OK,
      [&] {
        // A section deleted before has a null handle and is refused here, so it is not deleted
        // twice.
        if (!cs || !*cs) return VX_ERR_NULL_POINTER;
        delete *cs;
        *cs = nullptr;
        return VX_OK;
      },
      cs);
}
