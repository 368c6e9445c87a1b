/*
 * Translates between the raw bits of a base address register and its kind, its size as an exponent
 * of two, and the name of that size. BarSizeExponent finds the size from the mask, SizeMask goes
 * the other way, and ComposeBarValue uses the former to decide whether any kind bits remain. The
 * functions keep no state.
 */
#include "gui/classic/bar_model.h"

namespace {

constexpr uint32_t kIoBit = 1u, kPrefetchBit = 8u;
constexpr uint32_t kFirstNamed = 4, kLastNamed = 24;
// clang-format off
constexpr const char* kSizeNames[] = {
    "16", "32", "64", "128", "256", "512", "1k", "2k", "4k", "8k", "16k", "32k", "64k",
    "128k", "256k", "512k", "1M", "2M", "4M", "8M", "16M"};
// clang-format on
static_assert(std::size(kSizeNames) == kLastNamed - kFirstNamed + 1);

}  // namespace

int BarType(uint32_t value) {
  if (value & kIoBit) return kIo;
  return int((value >> 1) & 3);
}

uint32_t BarSizeExponent(uint32_t mask, int type) {
  uint32_t first = 4;
  if (type == kMem64 || type == kMemReserved) return 0;
  if (type == kIo) first = 2;
  if (type == kExpansionRom) first = 11;
  for (uint32_t bit = first; bit < 32; ++bit)
    if ((mask >> bit) & 1) return bit;
  return 0;
}

uint32_t SizeMask(uint32_t exponent) {
  // Exponents above 31 are caught because shifting a 32-bit value by 32 or more is undefined; 12
  // gives 0xFFFFF000.
  return exponent == 0 || exponent > 31 ? 0 : ~0u << exponent;
}

uint32_t ComposeBarValue(uint32_t current, uint32_t mask, int type, bool prefetchable) {
  uint32_t low = type == kIo ? kIoBit : 2u * uint32_t(type) + (prefetchable ? kPrefetchBit : 0);
  if (BarSizeExponent(mask, type) == 0) low = 0;
  return (current & mask) | low;
}

std::string BarSizeName(uint32_t exponent) {
  if (exponent < kFirstNamed || exponent > kLastNamed) return "Disabled";
  return kSizeNames[exponent - kFirstNamed];
}

uint32_t BarSizeOfName(const std::string& name) {
  for (uint32_t e = kFirstNamed; e <= kLastNamed; ++e)
    if (name == kSizeNames[e - kFirstNamed]) return e;
  return 0;
}

bool IsBarCompliant(uint32_t value, uint32_t mask) {
  const bool io = (value & kIoBit) != 0;
  if (mask != 0) {
    // One run of ones from bit 31 down, then only zeros, at least 2 (I/O) or 4 of them.
    const uint32_t zeros = ~mask;
    // Adding one to a low run of ones clears it: mask 0xFFFFF000 leaves zeros = 0xFFF, and 0xFFF &
    // 0x1000 is 0.
    if ((zeros & (zeros + 1)) != 0 || mask == ~0u) return false;
    if ((zeros >> (io ? 1 : 3)) == 0) return false;
  }
  if (io) return (value & 2u) == 0;
  return (value & ~mask & ~0xFu) == 0;
}
