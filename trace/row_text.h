// Numbers and texts of lister rows written straight into a buffer, the
// characters printf gives for the same conversions. The number writers
// return the end of what they wrote, without a terminating zero.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace row_text {

// "%0<digits>lx" for digits 1 .. 16.
inline char* hex(char* at, uint64_t value, int digits) {
  if (digits == 8) {
    // All eight at once: each nibble spread to a byte, then a digit.
    uint64_t x = value & 0xFFFFFFFF;
    x = (x | x << 16) & 0x0000FFFF0000FFFFu;
    x = (x | x << 8) & 0x00FF00FF00FF00FFu;
    x = (x | x << 4) & 0x0F0F0F0F0F0F0F0Fu;
    const uint64_t letters = ((x + 0x0606060606060606u) >> 4) & 0x0101010101010101u;
    const uint64_t text = __builtin_bswap64(x + 0x3030303030303030u + letters * ('a' - '0' - 10));
    std::memcpy(at, &text, sizeof text);
    return at + 8;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int i = digits - 1; i >= 0; --i) at[digits - 1 - i] = kDigits[(value >> (4 * i)) & 0xF];
  return at + digits;
}

// The decimal digits of a value, two at a time, written backwards to end
// at `end`; their first character.
inline char* decimal_digits(char* end, uint64_t value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  for (; value >= 100; value /= 100) {
    const uint64_t pair = value % 100;
    *--end = kPairs[2 * pair + 1];
    *--end = kPairs[2 * pair];
  }
  if (value < 10) {
    *--end = static_cast<char>('0' + value);
  } else {
    *--end = kPairs[2 * value + 1];
    *--end = kPairs[2 * value];
  }
  return end;
}

// The characters from `first` to `end`, right-aligned in `width` blanks.
inline char* right_aligned(char* at, const char* first, const char* end, int width) {
  for (int i = static_cast<int>(end - first); i < width; ++i) *at++ = ' ';
  while (first < end) *at++ = *first++;
  return at;
}

// "%lu", right-aligned in `width` blanks as "%<width>lu".
inline char* unsigned_number(char* at, uint64_t value, int width = 0) {
  char digits[20];
  char* end = digits + sizeof digits;
  return right_aligned(at, decimal_digits(end, value), end, width);
}

// "%ld", right-aligned as "%<width>ld".
inline char* signed_number(char* at, int64_t value, int width = 0) {
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
  char digits[21];
  char* end = digits + sizeof digits;
  char* first = decimal_digits(end, magnitude);
  if (value < 0) *--first = '-';
  return right_aligned(at, first, end, width);
}

// vsnprintf into out (room bytes, always terminated); the length written.
// The conversions of the listers' texts (d i u x X c s, the flags - and 0,
// a width, the length modifiers l and ll) are written directly, any other
// format goes to vsnprintf.
int format(char* out, size_t room, const char* format, va_list args);

}  // namespace row_text
