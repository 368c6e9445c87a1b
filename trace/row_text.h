// Numbers and texts of lister rows written straight into a buffer, the
// characters printf gives for the same conversions. The number writers
// return the end of what they wrote, without a terminating zero.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace row_text {

// "%0<digits>lx" for digits 1 .. 16.
inline char* hex(char* at, uint64_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int i = digits - 1; i >= 0; --i) at[digits - 1 - i] = kDigits[(value >> (4 * i)) & 0xF];
  return at + digits;
}

// "%lu", right-aligned in `width` blanks as "%<width>lu".
inline char* unsigned_number(char* at, uint64_t value, int width = 0) {
  char digits[20];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < width; ++i) *at++ = ' ';
  while (n > 0) *at++ = digits[--n];
  return at;
}

// "%ld", right-aligned as "%<width>ld".
inline char* signed_number(char* at, int64_t value, int width = 0) {
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
  char digits[21];
  int n = 0;
  uint64_t v = magnitude;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (value < 0) digits[n++] = '-';
  for (int i = n; i < width; ++i) *at++ = ' ';
  while (n > 0) *at++ = digits[--n];
  return at;
}

// vsnprintf into out (room bytes, always terminated); the length written.
// The conversions of the listers' texts (d i u x X c s, the flags - and 0,
// a width, the length modifiers l and ll) are written directly, any other
// format goes to vsnprintf.
int format(char* out, size_t room, const char* format, va_list args);

}  // namespace row_text
