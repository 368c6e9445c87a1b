// The base address registers of the classic card's address map: kinds, sizes, the value that
// goes with a size, and whether a register is PCI compliant.
#pragma once

#include <cstdint>
#include <string>

enum BarKind : int {
  kMem32 = 0,
  kMemBelow1M = 1,
  kMem64 = 2,
  kMemReserved = 3,
  kIo = 4,
  kExpansionRom = 5,  // for the size search only
};

// The kind a value's low bits give.
int BarType(uint32_t value);
// The lowest writable address bit of a mask (from bit 4, bit 2 for I/O, bit 11 for the ROM);
// 0 when none, and for 64-bit and reserved memory.
uint32_t BarSizeExponent(uint32_t mask, int type);
// All bits from exponent up; 0 for 0.
uint32_t SizeMask(uint32_t exponent);
// The register's new value: its current address bits under the mask, and the low bits of the
// kind (none while the register decodes nothing).
uint32_t ComposeBarValue(uint32_t current, uint32_t mask, int type, bool prefetchable);
// "16" .. "16M" for exponents 4 to 24, else "Disabled"; and back (0 for others).
std::string BarSizeName(uint32_t exponent);
uint32_t BarSizeOfName(const std::string& name);
bool IsBarCompliant(uint32_t value, uint32_t mask);
