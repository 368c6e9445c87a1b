// The timing checker of the decoded-label generation and the hot swap
// control of the CompactPCI models. A card without the unit answers
// B_ERR_NOT_OFFERED.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_types.h"

// Timing checker. Each checked signal has a number (its bit in the status
// words, not its place in the list) and a mask: 1 masked (not checked),
// 0 checked.
b_errtype VornTimCheckSignalCountGet(int handle, uint32_t* count);
// The signal at a place of the list; the name belongs to the library.
b_errtype VornTimCheckSignalGet(int handle, uint32_t index, const char** name, uint32_t* number);
b_errtype VornTimCheckMaskSet(int handle, uint32_t signal, uint32_t masked);
b_errtype VornTimCheckMaskGet(int handle, uint32_t signal, uint32_t* masked);

enum b_tcstattype : uint32_t {
  B_TC_ACCUERR0 = 0,  // to B_TC_ACCUERR3: the accumulated errors of signals 0-31 .. 96-127
  B_TC_ACCUERR1 = 1,
  B_TC_ACCUERR2 = 2,
  B_TC_ACCUERR3 = 3,
  B_TC_CONDITION = 4,
};
// Condition word: the check cannot be performed (the card is not
// calibrated, or the bus frequency changed since).
constexpr uint32_t B_TC_IMPOSSIBLE = 0x2;
b_errtype VornTimCheckStatusGet(int handle, b_tcstattype which, uint32_t* value);
// Clears the accumulated errors.
b_errtype VornTimCheckStatusClear(int handle);

// Setup and hold in psec; with B_TC_AUTO 1 the card checks against the
// bus's standard times (the set ones are kept for when it is 0 again).
enum b_tcproptype : uint32_t { B_TC_SETUP = 0, B_TC_HOLD = 1, B_TC_AUTO = 2 };
b_errtype VornTimCheckPropSet(int handle, b_tcproptype prop, int32_t value);
b_errtype VornTimCheckPropGet(int handle, b_tcproptype prop, int32_t* value);
// Automatic times, every signal checked, no errors, calibrated to the bus.
b_errtype VornTimCheckDefaultSet(int handle);

// CompactPCI hot swap. The mode the card runs is read only; the mode
// preselected takes effect at the next power-up. Register bits read and
// take 1 set, 0 clear; the signals 0 asserted, 1 deasserted.
enum b_cpcitype : uint32_t {
  B_CPCI_MODE = 0,  // 1 non hot swap, 2 basic, 3 full, 4 high availability, 5 stealth
  B_CPCI_INS = 1,
  B_CPCI_EXT = 2,
  B_CPCI_LOO = 3,
  B_CPCI_EIM = 4,
  B_CPCI_BDSEL = 5,
  B_CPCI_ENUM = 6,
  B_CPCI_HEALTHY = 7,
  B_CPCI_NEXTMODE = 8,
};
b_errtype VornCPCIPropSet(int handle, b_cpcitype prop, uint32_t value);
b_errtype VornCPCIPropGet(int handle, b_cpcitype prop, uint32_t* value);
