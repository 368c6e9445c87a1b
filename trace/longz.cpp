#include "trace/longz.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {
// 2^64 - 1 has 20 decimal digits; one more position absorbs a final carry.
constexpr int kDigits = 21;
}  // namespace

// Adds the decimal digits of n into the digit array from position pos up;
// digits may exceed 9 until the caller carries.
void LongZ::addj(uint32_t n, int pos) {
  for (; n != 0 && pos < kDigits; n /= 10, ++pos) {
    text_[pos] = static_cast<char>(text_[pos] + n % 10);
  }
}

// Works in 16-bit groups so that no intermediate exceeds 32 bits: the text
// buffer serves as a little-endian decimal digit array, multiplied by 65536
// before each group is added.
char* LongZ::print() {
  printed_ = true;
  if (msw_ == 0 && lsw_ == 0) {
    std::strcpy(text_, "0");
    return text_;
  }
  std::memset(text_, 0, kDigits);
  const uint32_t groups[] = {msw_ >> 16, msw_ & 0xFFFFu, lsw_ >> 16, lsw_ & 0xFFFFu};
  for (const uint32_t group : groups) {
    // Top down, so that digits moved upwards are not scaled a second time.
    for (int i = kDigits - 1; i >= 0; --i) {
      const uint32_t d = static_cast<unsigned char>(text_[i]);
      text_[i] = 0;
      addj(d * 65536u, i);
    }
    addj(group, 0);
    for (int i = 0; i < kDigits; ++i) {
      const uint32_t d = static_cast<unsigned char>(text_[i]);
      if (d > 9) {
        text_[i] = static_cast<char>(d % 10);
        addj(d / 10, i + 1);
      }
    }
  }
  int top = kDigits - 1;
  while (text_[top] == 0) --top;
  for (int i = 0; i <= top; ++i) text_[i] = static_cast<char>('0' + text_[i]);
  std::reverse(text_, text_ + top + 1);
  text_[top + 1] = '\0';
  return text_;
}

char* LongZ::print_hex() {
  printed_ = true;
  std::snprintf(text_, kTextSize, "%08" PRIx32 "%08" PRIx32, msw_, lsw_);
  return text_;
}
