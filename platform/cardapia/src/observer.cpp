// The protocol observer, the card's direct registers, the performance
// counters, the trigger I/O lines and the resource locks.
#include "platform/cardapia/src/rules.h"
#include "platform/cardapia/src/sim.h"

using namespace cardapia;

namespace {

// Guards the index into the observer array: VornObsStatusGet uses the value as a subscript once it
// has passed here.
bool is_status_word(b_obsstattype which) {
  return which == B_OBS_FIRSTERR || which == B_OBS_ACCUERR || which == B_OBS_FIRSTERR2 ||
         which == B_OBS_ACCUERR2;
}

// A caller can pass a number that matches no enumerator; it falls out of the switch and is
// answered with false.
bool is_counter(b_perfctrtype counter) {
  switch (counter) {
    case B_PERFCTR_A:
    case B_PERFCTR_B:
    case B_REFCTR:
    case B_PERFCTR_A_HI:
    case B_PERFCTR_B_HI:
    case B_REFCTR_HI:
      return true;
  }
  return false;
}

// Resources form two ranges, B_RES_EXERCISER to B_RES_PERFORMANCE and B_RES_PATT_TERM_1 to
// B_RES_LAST. Numbers in the gap between them are refused, so the test depends on the order of the
// enumerators.
bool is_resource(b_resourcetype resource) {
  return resource >= B_RES_EXERCISER && resource <= B_RES_LAST &&
         (resource <= B_RES_PERFORMANCE || resource >= B_RES_PATT_TERM_1);
}

b_errtype bad_resource(Card& c, b_resourcetype resource) {
  return c.fail(B_ERR_RANGE, "Resource " + std::to_string(resource) + " does not exist");
}

}  // namespace

b_errtype VornObsStatusGet(int handle, b_obsstattype which, uint32_t* value) {
  return card_call(
      "VornObsStatusGet", handle,
      [&](Card& c) {
        if (!value) return c.fail(B_ERR_NULL_POINTER, "VornObsStatusGet: null address");
        if (!is_status_word(which))
          return c.fail(B_ERR_BAD_ARGUMENT, "Unknown observer status " + std::to_string(which));
        *value = c.units.observer[which];
        return B_OK;
      },
      which, value);
}

b_errtype VornObsStatusClear(int handle) {
  return card_call("VornObsStatusClear", handle, [](Card& c) {
    // First-error and accumulated words are cleared together; there is no way here to clear just
    // one of them.
    c.units.observer.fill(0);
    return B_OK;
  });
}

b_errtype VornObsErrStringGet(int handle, uint32_t rule, const char** text) {
  return card_call(
      "VornObsErrStringGet", handle,
      [&](Card& c) {
        if (!text) return c.fail(B_ERR_NULL_POINTER, "VornObsErrStringGet: null address");
        // The text is the name field of the rule's record. The caller receives the record's own
        // pointer, not a copy to free.
        const b_param_infotype* record = rule_record(rule);
        if (!record)
          return c.fail(B_ERR_RANGE, "Protocol rule " + std::to_string(rule) + " does not exist");
        *text = record->name;
        return B_OK;
      },
      rule, text);
}

// Two mask pairs are kept, one for each mode, and setting one leaves the other alone.
b_errtype VornObsMaskRegSet(int handle, uint32_t lo, uint32_t hi, uint32_t mode) {
  return card_call(
      "VornObsMaskRegSet", handle,
      [&](Card& c) {
        // The mode is also the subscript into obs_masks, so anything above 1 must be stopped here.
        if (mode > 1)
          return c.fail(B_ERR_BAD_ARGUMENT, "Unknown mask mode " + std::to_string(mode));
        c.units.obs_masks[mode] = {lo, hi};
        return B_OK;
      },
      lo, hi, mode);
}

b_errtype VornObsMaskRegGet(int handle, uint32_t* lo, uint32_t* hi) {
  return card_call(
      "VornObsMaskRegGet", handle,
      [&](Card& c) {
        // Both addresses are checked before either is written, so a failed call leaves no
        // half-filled result.
        if (!lo || !hi) return c.fail(B_ERR_NULL_POINTER, "VornObsMaskRegGet: null address");
        *lo = c.units.obs_masks[1][0];
        *hi = c.units.obs_masks[1][1];
        return B_OK;
      },
      lo, hi);
}

b_errtype VornObsPropDefaultSet(int handle) {
  return card_call("VornObsPropDefaultSet", handle, [](Card& c) {
    c.units.observer.fill(0);
    return B_OK;
  });
}

// Only the low 16 bits of the stored value are reported: 0x12345678 reads as 0x5678.
b_errtype VornDirectRegRead(int handle, uint32_t reg, uint32_t* value) {
  return card_call(
      "VornDirectRegRead", handle,
      [&](Card& c) {
        if (!value) return c.fail(B_ERR_NULL_POINTER, "VornDirectRegRead: null address");
        *value = c.units.direct_regs[reg] & 0xFFFF;
        return B_OK;
      },
      reg, value);
}

// Sets the flag that VornPerfStatusGet reports. The counters are not reset, so values from before
// the run remain.
b_errtype VornPerfRun(int handle) {
  return card_call("VornPerfRun", handle, [](Card& c) {
    c.units.perf_running = true;
    return B_OK;
  });
}

b_errtype VornPerfStop(int handle) {
  return card_call("VornPerfStop", handle, [](Card& c) {
    c.units.perf_running = false;
    return B_OK;
  });
}

// Has no work in its body because VornPerfCtrRead reads the counters directly, with no snapshot to
// refresh.
b_errtype VornPerfUpdate(int handle) {
  return card_call("VornPerfUpdate", handle, [](Card&) { return B_OK; });
}

// One running flag serves the whole card, so the answer is the same for each measure.
b_errtype VornPerfStatusGet(int handle, uint32_t measure, uint32_t* status) {
  return card_call(
      "VornPerfStatusGet", handle,
      [&](Card& c) {
        if (!status) return c.fail(B_ERR_NULL_POINTER, "VornPerfStatusGet: null address");
        *status = c.units.perf_running ? 1 : 0;
        return B_OK;
      },
      measure, status);
}

// Values are kept under the pair of measure and counter, so the same counter under two measures
// holds two separate values. Only the counter is checked; the measure is taken as given.
b_errtype VornPerfCtrRead(int handle, uint32_t measure, b_perfctrtype counter, uint32_t* value) {
  return card_call(
      "VornPerfCtrRead", handle,
      [&](Card& c) {
        if (!value) return c.fail(B_ERR_NULL_POINTER, "VornPerfCtrRead: null address");
        if (!is_counter(counter))
          return c.fail(B_ERR_BAD_ARGUMENT, "Unknown counter " + std::to_string(counter));
        *value = c.units.counters[{measure, counter}];
        return B_OK;
      },
      measure, counter, value);
}

b_errtype VornTrigIORun(int handle) {
  return card_call("VornTrigIORun", handle, [](Card& c) {
    // Independent of perf_running: the trigger I/O lines and the performance counters start and
    // stop separately.
    c.units.trigio_running = true;
    return B_OK;
  });
}

b_errtype VornTrigIOStop(int handle) {
  return card_call("VornTrigIOStop", handle, [](Card& c) {
    c.units.trigio_running = false;
    return B_OK;
  });
}

b_errtype VornResourceIsLocked(int handle, b_resourcetype resource, uint32_t* count,
                               uint32_t* port) {
  return card_call(
      "VornResourceIsLocked", handle,
      [&](Card& c) {
        if (!count || !port)
          return c.fail(B_ERR_NULL_POINTER, "VornResourceIsLocked: null address");
        if (!is_resource(resource)) return bad_resource(c, resource);
        // Looks up with find so that a query adds no entry. A resource without an entry reads as
        // count 0 and port 0; otherwise the pair holds the count first and the port second.
        const auto it = c.units.locks.find(resource);
        *count = it != c.units.locks.end() ? it->second.first : 0;
        *port = it != c.units.locks.end() ? it->second.second : 0;
        return B_OK;
      },
      resource, count, port);
}

// Locks are counted: from the free state, two calls in a row leave a count of 2 held by
// B_PORT_CURRENT.
b_errtype VornResourceLock(int handle, b_resourcetype resource) {
  return card_call(
      "VornResourceLock", handle,
      [&](Card& c) {
        if (!is_resource(resource)) return bad_resource(c, resource);
        // Creates the entry on the first lock, with a count of 0, which lets that lock pass the
        // test below.
        auto& lock = c.units.locks[resource];
        // The port matters only while the count is above 0; with no lock held, whatever port is
        // stored there does not block a new one.
        if (lock.first > 0 && lock.second != B_PORT_CURRENT)
          return c.fail(B_ERR_BAD_ARGUMENT, "Resource " + std::to_string(resource) +
                                                " is locked by port " +
                                                std::to_string(lock.second));
        lock = {lock.first + 1, B_PORT_CURRENT};
        return B_OK;
      },
      resource);
}
