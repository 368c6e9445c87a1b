// Resource locks (one set per card) and interrupt lines.
#include "platform/cardapix/src/sim.h"

using namespace cardapix;

namespace cardapix {

// Keeps counted locks on a card's resources and the state of its four interrupt lines. Locks live
// in the shared state under port, port number and resource, so connections to the same port
// compete for one entry, and the entry names the handle that holds it. Locking raises the count,
// unlocking lowers it and erases the entry at zero, and release_resources drops whatever a handle
// still holds. Interrupt calls go through drive, which keeps the card's mask and its status values
// in step.
void release_resources(int handle) {
  auto& locks = state().resources;
  // erase returns the entry after the erased one, so the iterator is advanced by hand only when
  // the entry stays.
  for (auto it = locks.begin(); it != locks.end();)
    it = it->second.holder == handle ? locks.erase(it) : std::next(it);
}

}  // namespace cardapix

namespace {

// The handle is left out on purpose of matching: two handles on the same port and number must meet
// at the same lock.
ResourceKey key(const Card& c, vx_resourcetype res) {
  return {static_cast<int>(c.port), c.portnum, static_cast<int>(res)};
}

vx_errtype check_resource(Card& c, vx_resourcetype res) {
  if (res >= VX_RES_EXERCISER && res < VX_RES_COUNT) return VX_OK;
  return c.fail(VX_ERR_BAD_ARGUMENT, "Resource " + std::to_string(res) + " does not exist");
}

vx_errtype check_lines(Card& c, uint32_t mask) {
  // Bits 0 to 3 stand for the four lines, so 0xF is the largest mask. A mask of 0 passes and
  // changes nothing.
  if (mask <= 0xF) return VX_OK;
  return c.fail(VX_ERR_BAD_ARGUMENT, "Interrupt mask " + std::to_string(mask) + " names no line");
}

// Lines of the mask on or off, in the mask and in status 22-25.
vx_errtype drive(Card& c, uint32_t mask, bool on) {
  // Checked before anything is written, so a bad mask leaves both status and mask as they were.
  if (vx_errtype rc = check_lines(c, mask)) return rc;
  for (int line = 0; line < 4; ++line)
    if (mask & (1u << line)) c.status[VX_STAT_INTA + line] = on ? 1 : 0;
  c.interrupts = on ? c.interrupts | mask : c.interrupts & ~mask;
  return VX_OK;
}

}  // namespace

vx_errtype VornXResourceLock(int h, vx_resourcetype res) {
  return on_card(
      "VornXResourceLock", h,
      [&](Card& c) {
        if (vx_errtype rc = check_resource(c, res)) return rc;
        // Creates the entry if the resource is free; its zero count then tells it from a lock that
        // is held.
        ResourceLock& lock = state().resources[key(c, res)];
        if (lock.count && lock.holder != h)
          return c.fail(VX_ERR_RESOURCE_LOCKED,
                        "Resource " + std::to_string(res) + " is locked by another connection");
        const bool again = lock.count != 0;
        lock.holder = h;
        lock.port = c.port;
        ++lock.count;
        // A repeated lock by the holder does count, although the code returned is not VX_OK: after
        // two locks it takes two unlocks to free the resource.
        return again ? VX_ERR_RESOURCE_OWN_LOCK : VX_OK;
      },
      res);
}

vx_errtype VornXResourceUnlock(int h, vx_resourcetype res) {
  return on_card(
      "VornXResourceUnlock", h,
      [&](Card& c) {
        if (vx_errtype rc = check_resource(c, res)) return rc;
        auto it = state().resources.find(key(c, res));
        if (it == state().resources.end() || it->second.holder != h)
          return c.fail(VX_ERR_BAD_ARGUMENT,
                        "Resource " + std::to_string(res) + " is not locked by this connection");
        if (--it->second.count == 0) state().resources.erase(it);
        return VX_OK;
      },
      res);
}

vx_errtype VornXAllResourceUnlock(int h) {
  return on_card("VornXAllResourceUnlock", h, [&](Card&) {
    release_resources(h);
    return VX_OK;
  });
}

vx_errtype VornXResourceIsLocked(int h, vx_resourcetype res, uint32_t* count, vx_porttype* port) {
  return on_card(
      "VornXResourceIsLocked", h,
      [&](Card& c) {
        if (!count || !port)
          return c.fail(VX_ERR_NULL_POINTER, "VornXResourceIsLocked: null address");
        if (vx_errtype rc = check_resource(c, res)) return rc;
        auto it = state().resources.find(key(c, res));
        // Uses find rather than indexing, so that asking about a free resource does not create an
        // entry.
        if (it == state().resources.end()) {
          *count = 0;
          *port = VX_PORT_UNKNOWN;
          return VX_OK;
        }
        *count = it->second.count;
        *port = it->second.holder == h ? VX_PORT_CURRENT : it->second.port;
        return VX_OK;
      },
      res, count, port);
}

// Replaces any lock on the resource, whoever holds it; a count of 0 removes it. The holder is
// written as 0, so a connection with another handle finds the resource locked by someone else,
// with port as the place reported.
vx_errtype cardsim_resource_lock(int handle, vx_resourcetype res, uint32_t count,
                                 vx_porttype port) {
  std::lock_guard guard(lock());
  Card* c = find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  if (vx_errtype rc = check_resource(*c, res)) return rc;
  if (count == 0)
    state().resources.erase(key(*c, res));
  else
    state().resources[key(*c, res)] = ResourceLock{0, port, count};
  return VX_OK;
}

vx_errtype VornXInterruptGenerate(int h, uint32_t mask) {
  return on_card(
      "VornXInterruptGenerate", h, [&](Card& c) { return drive(c, mask, true); }, mask);
}

vx_errtype VornXInterruptClear(int h, uint32_t mask) {
  return on_card(
      "VornXInterruptClear", h, [&](Card& c) { return drive(c, mask, false); }, mask);
}

vx_errtype VornXInterruptStatus(int h, uint32_t* mask) {
  return on_card(
      "VornXInterruptStatus", h,
      [&](Card& c) {
        if (!mask) return c.fail(VX_ERR_NULL_POINTER, "VornXInterruptStatus: null address");
        *mask = c.interrupts;
        return VX_OK;
      },
      mask);
}
