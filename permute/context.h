// The permutation context of one card handle, the list of contexts and the
// frame every exported call runs in: look-up, the context's lock held for
// the whole call, and the result recorded as the handle's last error.
#pragma once

#include <cstdint>

#include "permute/group.h"
#include "permute/settings.h"
#include "permute/text_buffer.h"

namespace zqt {

// The five groups, in this order everywhere.
enum ZqtGroupIndex : uint32_t { kRIBlk, kRI, kRT, kCI, kCT, kGroupCount };

struct ZqtContext {
  int handle;  // the list key
  ZqtSettings generic;
  ZqtSettings report;
  ZqtGroup groups[kGroupCount];
  ZqtTextBuffer text;  // dump and report
  vx_mutextype lock;   // held for the whole of every call
  ZqtContext* next;
  // Under zqt_list_lock: callers between look-up and release. Under the
  // context's lock: set once Delete has emptied it, so waiting calls give up.
  uint32_t users;
  bool deleted;
};

// Finds the handle's context and takes its lock (76 when there is none).
vx_errtype context_acquire(int handle, ZqtContext** context);
// Releases what acquire or open took; frees a deleted context on the way
// out of its last user.
void context_release(ZqtContext* context);
// For Init: finds or creates the context, takes its lock and empties it.
vx_errtype context_open(int handle, ZqtContext** context);
// Unlinks the context, waits for calls in progress and frees it.
vx_errtype context_delete(int handle);
// Frees every table, list and text of the context.
void context_empty(ZqtContext& context);

// Records code as the handle's last error and returns it.
vx_errtype record_result(int handle, vx_errtype code);

// Runs op(context) under the context's lock and records its result.
template <class Op>
vx_errtype on_context(int handle, Op op) {
  ZqtContext* context = nullptr;
  vx_errtype rc = context_acquire(handle, &context);
  if (rc == VX_OK) {
    rc = op(*context);
    context_release(context);
  }
  return record_result(handle, rc);
}

}  // namespace zqt
