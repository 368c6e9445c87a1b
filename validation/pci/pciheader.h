// The places of the classic card's own configuration header (PCI
// configuration space) that the driver reads and writes.
#pragma once

#include <cstdint>

namespace pciheader {

// The command register (low half of the dword) and its space enables.
inline constexpr uint32_t kCommand = 0x04;
inline constexpr uint32_t kCommandIo = 0x1;
inline constexpr uint32_t kCommandMemory = 0x2;
// The dword whose low byte is the cache line size.
inline constexpr uint32_t kCacheLine = 0x0C;
// The six base address registers.
inline constexpr uint32_t kFirstBar = 0x10;
inline constexpr uint32_t kBars = 6;
// Interrupt line in bits 0-7, interrupt pin in bits 8-15.
inline constexpr uint32_t kInterrupt = 0x3C;

}  // namespace pciheader
