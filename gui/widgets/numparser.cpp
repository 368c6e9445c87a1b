/*
 * Turns a text into an unsigned value held as two 32-bit words, or into an error code. The
 * constructor runs everything: Parse checks the arguments, then Scan finds sign, base and digit
 * range, Collect gathers the digits and Convert computes the value, each step relying on members
 * that earlier steps set. The first failing step ends the chain and leaves both words zero. A
 * minus sign is no parse error; it is only remembered and then reported by GetValue.
 */
#include "gui/widgets/numparser.h"

#include <array>
#include <cctype>
#include <cstring>

namespace {

constexpr size_t kMaxText = 100;

struct BaseEntry {
  int base;
  char suffix;
  std::array<int, 3> maxDigits;  // at 16, 32 and 64 bits
};

// Decimal allows as many digits as the widest value of the width has; the value itself is
// checked against the width after conversion.
// clang-format off
constexpr std::array<BaseEntry, 3> kBases = {{
    {10, 'D', {5, 10, 20}},
    {2,  'B', {16, 32, 64}},
    {16, 'H', {4, 8, 16}},
}};
constexpr std::array<int, 3> kWidths = {16, 32, 64};

// Indexed by NumParser::Code, so the order of the texts must follow the enum.
constexpr std::array<const char*, 12> kTexts = {
    "No Errors",
    "Input was not a valid number",
    "Negative number was input (expected unsigned)",
    "Illegal character was input",
    "Illegal maximum number of bits (Only 16,32, or 64)",
    "Illegal base requested (Only Bin, Dec or Hex)",
    "Expected base did not match input base",
    "Number Overflow",
    "Null pointer passed",
    "No input received (expected a number)",
    "Too many characters input",
    "Unknown Error Message (not found)",
};
// clang-format on

int IndexOfBase(int base) {
  for (size_t i = 0; i < kBases.size(); ++i)
    if (kBases[i].base == base) return int(i);
  return -1;
}

int IndexOfSuffix(char letter) {
  const char up = char(std::toupper(static_cast<unsigned char>(letter)));
  for (size_t i = 0; i < kBases.size(); ++i)
    if (kBases[i].suffix == up) return int(i);
  return -1;
}

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsDigitOf(char c, int base) {
  switch (base) {
    case 2:
      return c == '0' || c == '1';
    case 10:
      return std::isdigit(static_cast<unsigned char>(c)) != 0;
    default:
      return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  }
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
}

}  // namespace

NumParser::NumParser(const char* text, int base, int width)
    : text_(text), base_(base), width_(width == -1 ? 64 : width) {
  Parse();
}

const char* NumParser::ErrorText(int code) {
  return code >= 0 && size_t(code) < kTexts.size() ? kTexts[size_t(code)] : kTexts[Unknown];
}

void NumParser::Parse() {
  parseError_ = NoError;
  if (!text_)
    parseError_ = NullText;
  else if (std::strlen(text_) > kMaxText)
    parseError_ = TooLong;
  else if (!*text_)
    parseError_ = NoInput;
  widthIndex_ = -1;
  for (size_t i = 0; i < kWidths.size(); ++i)
    if (kWidths[i] == width_) widthIndex_ = int(i);
  // Set after the text checks, so a bad width replaces an error of the text.
  if (widthIndex_ < 0) parseError_ = IllegalWidth;
  if (base_ == -1) base_ = 0;
  high_ = low_ = 0;
  first_ = 0;
  last_ = -1;
  digits_.clear();
  negative_ = false;
  baseIndex_ = -2;
  // Scan reads text_ without a null check, so no error may pass this point.
  if (parseError_) return;
  parseError_ = Scan();
  if (!parseError_) parseError_ = Collect();
  if (!parseError_) parseError_ = Convert();
  if (parseError_) high_ = low_ = 0;
}

int NumParser::Scan() {
  if (base_ != 0 && IndexOfBase(base_) < 0) return IllegalBase;
  const int len = int(std::strlen(text_));
  int pos = 0;
  while (pos < len && IsBlank(text_[pos])) ++pos;
  if (pos < len && (text_[pos] == '-' || text_[pos] == '+')) negative_ = text_[pos++] == '-';
  first_ = pos;
  bool prefix = false;
  if (pos + 1 < len && text_[pos] == '0' && (text_[pos + 1] == 'x' || text_[pos + 1] == 'X')) {
    prefix = true;
    first_ = pos + 2;
    if (base_ != 0 && base_ != 16) return BaseMismatch;
  }
  // Strips from the end, so "1F\h UL" loses its L, U and blank before the suffix is looked for;
  // only upper-case letters count.
  int end = len - 1;
  while (end >= first_ && (IsBlank(text_[end]) || text_[end] == 'U' || text_[end] == 'L')) --end;
  int suffixIndex = -1;
  if (end - 1 >= first_ && text_[end - 1] == '\\') {
    suffixIndex = IndexOfSuffix(text_[end]);
    if (suffixIndex >= 0) {
      const int suffixBase = kBases[size_t(suffixIndex)].base;
      if ((prefix && suffixBase != 16) || (base_ != 0 && suffixBase != base_)) return BaseMismatch;
    }
    end -= 2;
  }
  last_ = end;
  // A lone "0x" ends here: first_ is 2 and last_ is 1.
  if (last_ < first_) return NotANumber;
  // The suffix decides first, then the prefix, then the requested base; conflicts between them
  // were refused above.
  const int base = suffixIndex >= 0 ? kBases[size_t(suffixIndex)].base
                   : prefix         ? 16
                   : base_ != 0     ? base_
                                    : 10;
  baseIndex_ = IndexOfBase(base);
  return NoError;
}

int NumParser::Collect() {
  const BaseEntry& b = kBases[size_t(baseIndex_)];
  for (int i = first_; i <= last_; ++i) {
    const char c = text_[i];
    if (IsBlank(c)) continue;
    if (!IsDigitOf(c, b.base)) return IllegalChar;
    digits_ += c;
  }
  // Leading zeros count as digits: 000001 has six and overflows at 16 bits.
  if (int(digits_.size()) > b.maxDigits[size_t(widthIndex_)]) return Overflow;
  return NoError;
}

int NumParser::Convert() {
  const int base = kBases[size_t(baseIndex_)].base;
  const int bitsPerDigit = base == 2 ? 1 : 4;
  uint64_t value = 0;
  if (base == 10) {
    for (char c : digits_) {
      const uint64_t d = uint64_t(c - '0');
      // Tests value * 10 + d before it can wrap. With value 1844674407370955161, a digit 5 still
      // fits and a digit 6 gives Overflow.
      if (value > (UINT64_MAX - d) / 10) return Overflow;
      value = value * 10 + d;
    }
  } else {
    // No check is needed while shifting, as Collect let at most 64 binary or 16 hexadecimal digits
    // through.
    for (char c : digits_) value = value << bitsPerDigit | uint64_t(DigitValue(c));
  }
  // The width test comes first because shifting a 64-bit value by 64 is undefined. 65536 at 16
  // bits leaves 1 and overflows.
  if (width_ < 64 && value >> width_) return Overflow;
  high_ = uint32_t(value >> 32);
  low_ = uint32_t(value);
  return NoError;
}

int NumParser::GetValue(uint32_t* high, uint32_t* low) {
  const int code = parseError_ ? parseError_ : negative_ ? int(Negative) : int(NoError);
  valueError_ = code;
  if (code == NoError) {
    if (high) *high = high_;
    if (low) *low = low_;
  }
  return code;
}

// A negative number gives nullptr until GetValue has been called, since only that call sets
// valueError_.
const char* NumParser::GetErrorText() const {
  if (parseError_) return ErrorText(parseError_);
  if (valueError_) return ErrorText(valueError_);
  return nullptr;
}
