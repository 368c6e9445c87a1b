// Numbers as the validation family writes them: an optional radix marker
// anywhere in the text ("/h" or "\h" base 16, "/b" or "\b" base 2, searched
// in that order) chooses the base; without one the caller's base counts (0:
// "0x" hexadecimal, a leading "0" octal, else decimal). Reading starts at
// the beginning like the C library's unsigned conversion (white space, a
// sign, in base 16 an optional "0x"); a marker standing right behind the
// digits is taken as part of the number.
#pragma once

#include <cstdint>

// The 32-bit reading: a minus negates modulo 2^32, a value beyond 32 bits
// gives 0xFFFFFFFF. A null text gives 0 and leaves end alone; otherwise end
// (when not null) gets the first character not read.
uint32_t StrToULong(const char* text, const char** end, int base);
// Whether the 32-bit reading takes the whole text without overflow ("" is a
// whole number, a null text none).
bool IsULong(const char* text, const char** end, int base);
// The same reading for 64-bit values; overflow (when not null) tells whether
// the value was beyond 64 bits.
uint64_t StrToU64(const char* text, const char** end, int base, bool* overflow);
