/*
 * Checks, parses and formats the texts of 32-bit registers. SplitDigits is the common gate: it
 * strips blanks, finds the radix from the suffix and accepts only digits of that radix or 'x'. The
 * checks add their rules on top, and the parser turns the same digits into two bit sets, one for
 * fixed ones and one for changeable bits.
 */
#include "gui/windows/cfgspace_text.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr size_t kHexDigits = 8, kBinDigits = 32;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsX(char c) { return c == 'x' || c == 'X'; }

// The digits of a text with a valid suffix; false for anything else. hex tells the radix.
bool SplitDigits(const std::string& text, std::string* digits, bool* hex) {
  const std::string t = Trim(text);
  // At least one digit must stand before the two suffix characters, so "\h" alone is refused.
  if (t.size() <= 2 || t[t.size() - 2] != '\\') return false;
  const char suffix = t.back();
  if (suffix != 'h' && suffix != 'b') return false;
  *hex = suffix == 'h';
  *digits = t.substr(0, t.size() - 2);
  // These limits also keep the shifts in ParseMaskText below 32.
  if (digits->size() > (*hex ? kHexDigits : kBinDigits)) return false;
  for (char c : *digits) {
    const bool ok =
        IsX(c) || (*hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c == '0' || c == '1');
    if (!ok) return false;
  }
  return true;
}

// Read from the least significant digit up, no fixed digit may follow an 'x'.
bool OneRunToTheTop(const std::string& digits, size_t skipLowest) {
  bool seenX = false;
  // With digits "xx0x", skipping none meets 'x' and then '0', which fails; skipping the lowest
  // starts at '0' and then sees only 'x', which passes. Texts with no 'x' at all pass too.
  for (size_t i = digits.size() - skipLowest; i-- > 0;) {
    if (IsX(digits[i]))
      seenX = true;
    else if (seenX)
      return false;
  }
  return true;
}

}  // namespace

bool CheckMaskText(const std::string& text, MaskRule rule) {
  std::string digits;
  bool hex = false;
  if (!SplitDigits(text, &digits, &hex)) return false;
  switch (rule) {
    case MaskRule::kBar:
      return OneRunToTheTop(digits, 0);
    case MaskRule::kRom:
      return OneRunToTheTop(digits, 1);
    case MaskRule::kSyntax:
      break;
  }
  return true;
}

bool CheckValueText(const std::string& text) {
  std::string digits;
  bool hex = false;
  if (!SplitDigits(text, &digits, &hex)) return false;
  for (char c : digits)
    if (IsX(c)) return false;
  return true;
}

MaskBits ParseMaskText(const std::string& text) {
  MaskBits bits;
  std::string digits;
  bool hex = false;
  // A refused text gives zeros, just as "0\h" does, so callers must check the text first.
  if (!SplitDigits(text, &digits, &hex)) return bits;
  const unsigned width = hex ? 4 : 1;
  const uint32_t digitMask = hex ? 0xFu : 1u;
  unsigned shift = 0;
  // Works from the lowest digit up: "fx0\h" adds nothing for '0', sets changeable to 0xf0 for 'x'
  // and value to 0xf00 for 'f'.
  for (size_t i = digits.size(); i-- > 0; shift += width) {
    const char c = digits[i];
    if (IsX(c))
      bits.changeable |= digitMask << shift;
    else
      bits.value |= uint32_t(std::stoul(std::string(1, c), nullptr, 16)) << shift;
  }
  return bits;
}

uint32_t ParseValueText(const std::string& text) { return ParseMaskText(text).value; }

std::string RegisterText(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x\\h", value);
  return text;
}

std::string CapabilityText(uint32_t value, uint32_t mask) {
  std::string text;
  // The mask wins over the value: with value 5 and mask 4 the last three digits are "x01".
  for (int bit = 31; bit >= 0; --bit)
    text += (mask >> bit) & 1 ? 'x' : (value >> bit) & 1 ? '1' : '0';
  return text + "\\b";
}
