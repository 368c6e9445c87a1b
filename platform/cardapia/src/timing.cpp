// The timing checker of the decoded-label generation.
#include <iterator>

#include "platform/cardapia/src/sim.h"

namespace cardapia {

namespace {

struct CheckedSignal {
  const char* name;
  // The number also places the signal in the error words: number / 32 is the word and number % 32
  // the bit. AD32_39 with 64 is therefore bit 0 of word 2.
  uint32_t number;
  bool wide;  // on 64-bit cards only
};

// clang-format off
constexpr CheckedSignal kSignals[] = {
    {"AD0_7", 0, false},    {"AD8_15", 1, false},   {"AD16_23", 2, false},  {"AD24_31", 3, false},
    {"CBE0_3", 4, false},   {"PAR", 5, false},      {"FRAME", 8, false},    {"IRDY", 9, false},
    {"TRDY", 10, false},    {"STOP", 11, false},    {"DEVSEL", 12, false},  {"IDSEL", 13, false},
    {"REQ", 16, false},     {"GNT", 17, false},     {"AD32_39", 64, true},  {"AD40_47", 65, true},
    {"AD48_55", 66, true},  {"AD56_63", 67, true},  {"CBE4_7", 68, true},   {"PAR64", 69, true},
    {"REQ64", 70, true},    {"ACK64", 71, true},
};
// clang-format on

constexpr uint32_t kSignalsPerWord = 32;
constexpr uint32_t kStandardSetupFast = 3000;  // psec, above 35 MHz
constexpr uint32_t kStandardSetupSlow = 7000;
// The comparison is "below", so a bus at exactly this speed gets the fast setup time.
constexpr uint32_t kSlowBusHz = 35000000;

bool on_card(const CheckedSignal& s, const Card& c) { return !s.wide || c.fig.bus_width == 64; }

// The numbers have gaps, such as 6, 7, 14 and 15, so a number is looked up in the table instead of
// compared with a limit.
bool has_signal(const Card& c, uint32_t number) {
  for (const CheckedSignal& s : kSignals)
    if (s.number == number && on_card(s, c)) return true;
  return false;
}

// The checker is there, else the card's answer for its absence.
b_errtype offered(Card& c) {
  // A failing call also leaves its text in the card, so callers just pass the code on.
  return c.fig.decoded ? B_OK : c.fail(B_ERR_NOT_OFFERED, "The card has no timing checker");
}

b_errtype unknown_signal(Card& c, uint32_t number) {
  return c.fail(B_ERR_RANGE, "The timing checker has no signal " + std::to_string(number));
}

}  // namespace

// A bus of 33333333 Hz gets 7000 psec, one of 66666666 Hz gets 3000.
int32_t standard_setup(const Card& card) {
  return card.fig.bus_speed_hz < kSlowBusHz ? kStandardSetupSlow : kStandardSetupFast;
}

void checker_defaults(Card& card) {
  // Drops the masks, the accumulated errors and the impossible condition along with the times.
  card.checker = TimingChecker{};
  // Depends on the bus speed, so the card's figures must be in place before this runs.
  card.checker.setup = standard_setup(card);
}

}  // namespace cardapia

using namespace cardapia;

b_errtype VornTimCheckSignalCountGet(int handle, uint32_t* count) {
  return card_call(
      "VornTimCheckSignalCountGet", handle,
      [&](Card& c) {
        if (!count) return c.fail(B_ERR_NULL_POINTER, "VornTimCheckSignalCountGet: null address");
        // The test relies on B_OK being zero: any other code leaves the call here.
        if (const b_errtype rc = offered(c)) return rc;
        *count = 0;
        // A 32-bit card counts 14 signals; the 8 wide ones bring a 64-bit card to 22.
        for (const CheckedSignal& s : kSignals) *count += on_card(s, c) ? 1 : 0;
        return B_OK;
      },
      count);
}

b_errtype VornTimCheckSignalGet(int handle, uint32_t index, const char** name, uint32_t* number) {
  return card_call(
      "VornTimCheckSignalGet", handle,
      [&](Card& c) {
        if (!name || !number)
          return c.fail(B_ERR_NULL_POINTER, "VornTimCheckSignalGet: null address");
        if (const b_errtype rc = offered(c)) return rc;
        // Counts just the signals this card has, so that indexes run without gaps from 0 to one
        // below the count VornTimCheckSignalCountGet answers.
        uint32_t at = 0;
        for (const CheckedSignal& s : kSignals) {
          if (!on_card(s, c)) continue;
          // Compares first and then steps. Index 13 finds GNT with number 17; index 14 finds
          // AD32_39 on a 64-bit card and runs off the table on a 32-bit one.
          if (at++ == index) {
            *name = s.name;
            *number = s.number;
            return B_OK;
          }
        }
        return c.fail(B_ERR_RANGE, "Timing checker signal index " + std::to_string(index));
      },
      index, name, number);
}

b_errtype VornTimCheckMaskSet(int handle, uint32_t signal, uint32_t masked) {
  return card_call(
      "VornTimCheckMaskSet", handle,
      [&](Card& c) {
        if (const b_errtype rc = offered(c)) return rc;
        // The signal is given by its number, not by its index in the list.
        if (!has_signal(c, signal)) return unknown_signal(c, signal);
        if (masked > 1) return c.fail(B_ERR_RANGE, "A mask is 0 or 1");
        c.checker.masked[signal] = masked == 1;
        return B_OK;
      },
      signal, masked);
}

b_errtype VornTimCheckMaskGet(int handle, uint32_t signal, uint32_t* masked) {
  return card_call(
      "VornTimCheckMaskGet", handle,
      [&](Card& c) {
        if (!masked) return c.fail(B_ERR_NULL_POINTER, "VornTimCheckMaskGet: null address");
        if (const b_errtype rc = offered(c)) return rc;
        // Checked before the map is touched, because the look-up below adds an entry for a number
        // it does not hold. A signal never masked reads as 0.
        if (!has_signal(c, signal)) return unknown_signal(c, signal);
        *masked = c.checker.masked[signal] ? 1 : 0;
        return B_OK;
      },
      signal, masked);
}

b_errtype VornTimCheckStatusGet(int handle, b_tcstattype which, uint32_t* value) {
  return card_call(
      "VornTimCheckStatusGet", handle,
      [&](Card& c) {
        if (!value) return c.fail(B_ERR_NULL_POINTER, "VornTimCheckStatusGet: null address");
        if (const b_errtype rc = offered(c)) return rc;
        // The condition is no index into the error words, so it is taken out before the bounds
        // check. Of the four words, the signals in the table reach 0 and 2; the others stay 0.
        if (which == B_TC_CONDITION) {
          *value = c.checker.impossible ? B_TC_IMPOSSIBLE : 0;
        } else if (which < c.checker.errors.size()) {
          *value = c.checker.errors[which];
        } else {
          return c.fail(B_ERR_BAD_ARGUMENT,
                        "Unknown timing checker status " + std::to_string(which));
        }
        return B_OK;
      },
      which, value);
}

b_errtype VornTimCheckStatusClear(int handle) {
  return card_call("VornTimCheckStatusClear", handle, [](Card& c) {
    if (const b_errtype rc = offered(c)) return rc;
    // The masks, the times and the impossible condition survive a clear.
    c.checker.errors.fill(0);
    return B_OK;
  });
}

b_errtype VornTimCheckPropSet(int handle, b_tcproptype prop, int32_t value) {
  return card_call(
      "VornTimCheckPropSet", handle,
      [&](Card& c) {
        if (const b_errtype rc = offered(c)) return rc;
        switch (prop) {
          case B_TC_SETUP:
            // Stored even while the checker is automatic, though it shows in a read only once that
            // is off.
            c.checker.setup = value;
            return B_OK;
          case B_TC_HOLD:
            c.checker.hold = value;
            return B_OK;
          case B_TC_AUTO:
            if (value != 0 && value != 1) return c.fail(B_ERR_RANGE, "Automatic is 0 or 1");
            // Switching to automatic leaves the set times in place, so switching back brings them
            // up again.
            c.checker.automatic = value == 1;
            return B_OK;
        }
        return c.fail(B_ERR_BAD_ARGUMENT,
                      "Unknown timing checker property " + std::to_string(prop));
      },
      prop, value);
}

b_errtype VornTimCheckPropGet(int handle, b_tcproptype prop, int32_t* value) {
  return card_call(
      "VornTimCheckPropGet", handle,
      [&](Card& c) {
        if (!value) return c.fail(B_ERR_NULL_POINTER, "VornTimCheckPropGet: null address");
        if (const b_errtype rc = offered(c)) return rc;
        // While automatic, a read answers the standard setup time and a hold of 0. With a 33 MHz
        // bus and a setup set to 5000, it gives 7000 until B_TC_AUTO is set to 0, then 5000.
        const bool automatic = c.checker.automatic;
        switch (prop) {
          case B_TC_SETUP:
            *value = automatic ? standard_setup(c) : c.checker.setup;
            return B_OK;
          case B_TC_HOLD:
            *value = automatic ? 0 : c.checker.hold;
            return B_OK;
          case B_TC_AUTO:
            *value = automatic ? 1 : 0;
            return B_OK;
        }
        return c.fail(B_ERR_BAD_ARGUMENT,
                      "Unknown timing checker property " + std::to_string(prop));
      },
      prop, value);
}

b_errtype VornTimCheckDefaultSet(int handle) {
  return card_call("VornTimCheckDefaultSet", handle, [](Card& c) {
    if (const b_errtype rc = offered(c)) return rc;
    // Goes further than the properties: masks and errors are reset as well.
    checker_defaults(c);
    return B_OK;
  });
}

// Takes the lock by itself instead of going through card_call, so it is not logged, takes no armed
// fault and leaves the card's last error alone.
b_errtype cardasim_tc_error(int handle, uint32_t signal) {
  std::lock_guard guard(lock());
  Card* c = card_of(handle);
  if (!c) return B_ERR_INVALID_HANDLE;
  if (!has_signal(*c, signal)) return B_ERR_RANGE;
  // Errors add up until they are cleared, and the mask is not consulted. Signal 66 sets bit 2 of
  // word 2, the value 4.
  c->checker.errors[signal / kSignalsPerWord] |= 1u << (signal % kSignalsPerWord);
  return B_OK;
}

b_errtype cardasim_tc_uncalibrated(int handle, bool uncalibrated) {
  std::lock_guard guard(lock());
  Card* c = card_of(handle);
  if (!c) return B_ERR_INVALID_HANDLE;
  // Seen through VornTimCheckStatusGet as B_TC_IMPOSSIBLE in B_TC_CONDITION; clearing the status
  // does not lift it.
  c->checker.impossible = uncalibrated;
  return B_OK;
}
