/*
 * Keeps the contexts in a linked list keyed by handle and decides when each one can be freed.
 * zqt_list_lock guards the list and the user counts, while a context's own lock guards its
 * contents. A caller counts itself in before it waits for the context's lock, so the memory cannot
 * go away under it. Deleting only unlinks and marks a context; whoever drops the last count frees
 * it.
 */
#include "permute/context.h"

#include "permute/locks.h"
#include "permute/memory.h"

namespace zqt {

namespace {

ZqtContext* head = nullptr;

// zqt_list_lock for one scope, left on every path.
class ListLock {
 public:
  ListLock() { VornXEnterCriticalSection(&zqt_list_lock); }
  ~ListLock() { VornXLeaveCriticalSection(&zqt_list_lock); }
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;
};

ZqtContext* find(int handle) {
  for (ZqtContext* c = head; c; c = c->next)
    if (c->handle == handle) return c;
  return nullptr;
}

void unlink(ZqtContext* context) {
  for (ZqtContext** link = &head; *link; link = &(*link)->next)
    if (*link == context) {
      *link = context->next;
      return;
    }
}

void append(ZqtContext* context) {
  ZqtContext** link = &head;
  while (*link) link = &(*link)->next;
  *link = context;
}

void destroy(ZqtContext* context) {
  context_empty(*context);
  VornXDeleteMutex(context->lock);
  free_array(context);
}

// Drops one user; the last user of a deleted context frees it.
void unref(ZqtContext* context) {
  bool last = false;
  {
    ListLock list;
    // Decided under the list lock but acted on outside it: a deleted context is already unlinked,
    // so at zero users nobody can find it again.
    last = --context->users == 0 && context->deleted;
  }
  if (last) destroy(context);
}

// The caller must hold zqt_list_lock. The new context's lock is taken before it joins the list, so
// other calls wait until the opener releases it.
vx_errtype create(int handle, ZqtContext** out) {
  ZqtContext* context = alloc_array<ZqtContext>(1);
  if (!context) return VX_ERR_NO_MEMORY;
  context->handle = handle;
  vx_errtype rc = VornXCreateMutex(&context->lock);
  if (rc == VX_OK) {
    rc = VornXLockMutex(context->lock);
    if (rc != VX_OK) VornXDeleteMutex(context->lock);
  }
  if (rc != VX_OK) {
    free_array(context);
    return rc;
  }
  context->users = 1;
  append(context);
  *out = context;
  return VX_OK;
}

}  // namespace

vx_errtype context_acquire(int handle, ZqtContext** out) {
  ZqtContext* context = nullptr;
  {
    ListLock list;
    context = find(handle);
    if (!context) return VX_ERR_NO_CONTEXT;
    ++context->users;
  }
  // Without the lock only the count may be given back, hence unref and not context_release.
  if (vx_errtype rc = VornXLockMutex(context->lock)) {
    unref(context);
    return rc;
  }
  // Delete may have emptied the context while this call waited for the lock.
  if (context->deleted) {
    context_release(context);
    return VX_ERR_NO_CONTEXT;
  }
  *out = context;
  return VX_OK;
}

void context_release(ZqtContext* context) {
  // The context's lock goes first: Init and Delete wait for it while they
  // hold zqt_list_lock.
  VornXUnlockMutex(context->lock);
  unref(context);
}

vx_errtype context_open(int handle, ZqtContext** out) {
  // Held from look-up to append, so two opens of one handle cannot both create a context.
  ListLock list;
  ZqtContext* context = find(handle);
  if (!context) return create(handle, out);
  if (vx_errtype rc = VornXLockMutex(context->lock)) return rc;
  ++context->users;
  context_empty(*context);
  *out = context;
  return VX_OK;
}

vx_errtype context_delete(int handle) {
  ZqtContext* context = nullptr;
  {
    ListLock list;
    context = find(handle);
    if (!context) return VX_ERR_NO_CONTEXT;
    if (vx_errtype rc = VornXLockMutex(context->lock)) return rc;
    unlink(context);
    // Set with both locks held, since unref reads it under the list lock and context_acquire under
    // the context's lock.
    context->deleted = true;
    // Delete counts as a user itself, which gives context_release a count to drop.
    ++context->users;
  }
  context_empty(*context);
  context_release(context);
  return VX_OK;
}

void context_empty(ZqtContext& context) {
  settings_free(context.generic);
  settings_free(context.report);
  for (ZqtGroup& group : context.groups) group_free(group);
  text_free(context.text);
}

vx_errtype record_result(int handle, vx_errtype code) {
  // The code goes back even when the card library does not know the handle:
  // a context outlives a closed card.
  VornXLastErrorSet(handle, code);
  return code;
}

}  // namespace zqt
