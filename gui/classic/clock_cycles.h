// The clock-cycle fields of the classic analyzer and exerciser windows. Cards with hardware
// meta flag 0 count in 32 bits, others in 16.
#pragma once

#include <optional>
#include <string>

// A 32-bit count as typed: at most 10 characters, not empty, and with 10 characters not above
// "4294967295" character by character.
bool Cycles32Valid(const std::string& text);
// The leading decimal digits of text (none: 0); nullopt when there are more than fit 32 bits.
std::optional<unsigned long> LeadingNumber(const std::string& text, bool* anyDigit = nullptr);
