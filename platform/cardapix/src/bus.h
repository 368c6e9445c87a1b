// The simulated PCI-X bus: a repeating demonstration mix of bus activity
// from which any trace line is computed on its own, so that no trace is
// ever held in memory.
//
// The bus repeats a round of kRoundLines lines; the seed varies addresses,
// data, byte counts, tags and gap lengths from round to round. Round 0
// starts at the trigger line, so the trigger line is always the address
// phase of the round's first transaction. A round, in order:
//   - Memory Write (7) from the card, 64-bit, 25-32 bytes over 4 data
//     phases; the byte enables of the last phase mask the bytes past the
//     byte count;
//   - Memory Read Block (14) from the card to the host bridge, answered
//     with a split response;
//   - a gap line (idle clocks not stored);
//   - Memory Write Block (15) from the host to the card, retried;
//   - the Split Completion (12) of the read: requester id and tag of the
//     read, the host bridge as completer, 8 data phases;
//   - Memory Write Block (15) from the host to the card, two wait lines,
//     disconnected at the next 128-byte boundary after 2 of its 3 data
//     phases;
//   - its continuation from the boundary: the same tag, the last data phase;
//   idle lines between them. A transaction without data phases (split
//   response, retry) ends with a termination line, not a recover line.
// Control signals are active low (0 = asserted). In mode 2 the data lines
// of commands 12 and 15 carry a second data word pair (words 4 and 5);
// byte counts and addresses follow that. Parity is not simulated.
#pragma once

#include <cstdint>

namespace cardapix::bus {

constexpr uint32_t kRoundLines = 56;

// Requester and completer ids: bus << 8 | device << 3 | function.
constexpr uint32_t kCardId = 0x200;  // bus 2, device 0: the card
constexpr uint32_t kHostId = 0x218;  // bus 2, device 3: the host bridge

// Error labels a line can carry.
constexpr uint32_t kProtocolError = 0x1, kCompareError = 0x2, kSplitError = 0x4;

struct Shape {
  uint32_t seed;
  uint32_t trigger;     // trigger line
  bool mode2;           // 6 words a line, else 4
  uint32_t errors = 0;  // what the trigger line shows (an error the card triggered on)
};

// Words of line `index` into out (4 words, or 6 in mode 2).
void line(const Shape& shape, uint32_t index, uint32_t* out);
// Sets the labels of the errors in a line.
void mark_errors(uint32_t* line, uint32_t errors);

}  // namespace cardapix::bus
