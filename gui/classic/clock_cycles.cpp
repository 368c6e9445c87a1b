/*
 * Checks and reads clock-cycle counts typed as text, character by character and without changing
 * the text.
 */
#include "gui/classic/clock_cycles.h"

#include <cstdint>

bool Cycles32Valid(const std::string& text) {
  constexpr size_t kDigits = 10;
  if (text.empty() || text.size() > kDigits) return false;
  // Ten digits sort as text just as they do as numbers, so "4294967296" fails on its last
  // character. Shorter texts pass without a look at their characters.
  return text.size() < kDigits || text <= "4294967295";
}

std::optional<unsigned long> LeadingNumber(const std::string& text, bool* anyDigit) {
  unsigned long n = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + unsigned(text[i] - '0');
    if (n > UINT32_MAX) return std::nullopt;
  }
  if (anyDigit) *anyDigit = i > 0;
  return n;
}
