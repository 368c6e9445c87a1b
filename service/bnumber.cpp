/*
 * Turns text into unsigned numbers through one shared reader, which settles the base, passes white
 * space, sign and prefix, and gathers digits up to a limit. The 32-bit functions pass 0xFFFFFFFF
 * and the 64-bit one UINT64_MAX, so overflow and negation both follow from that limit. The
 * whole-text check runs the same reader and looks at where it stopped.
 */
#include "service/bnumber.h"

#include <cctype>
#include <cstring>

namespace {

struct RadixMarker {
  const char* text;
  int base;
};
constexpr RadixMarker kMarkers[] = {{"/h", 16}, {"\\h", 16}, {"/b", 2}, {"\\b", 2}};

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// Asks for a hex digit behind the x: with base 0, "0x" alone is read as an octal 0 that ends at
// the x.
bool IsHexPrefix(const char* p) {
  return p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16;
}

// The reading up to a limit; beyond it the result is the limit.
uint64_t Read(const char* text, const char** end, int base, uint64_t limit, bool* overflow) {
  if (overflow) *overflow = false;
  if (!text) return 0;
  const char* marker = nullptr;
  for (const RadixMarker& m : kMarkers) {
    if ((marker = std::strstr(text, m.text)) != nullptr) {
      base = m.base;
      break;
    }
  }

  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (base == 0) {
    base = IsHexPrefix(p) ? 16 : (*p == '0' ? 8 : 10);
  }
  if (base == 16 && IsHexPrefix(p)) p += 2;

  const char* digits = p;
  uint64_t value = 0;
  bool over = false;
  for (int d; (d = DigitValue(*p)) < base; ++p) {
    const uint64_t u = static_cast<uint64_t>(d);
    // Tested before multiplying, so that the product cannot wrap: with limit 4294967295 and base
    // 10, 429496729 still takes a 5 but not a 6. After an overflow the loop runs on, so that end
    // lands behind the last digit.
    if (value > (limit - u) / static_cast<uint64_t>(base)) over = true;
    if (!over) value = value * static_cast<uint64_t>(base) + u;
  }
  if (p == digits) {
    if (end) *end = text;  // nothing read
    return 0;
  }
  if (*p && marker == p) p += std::strlen("\\h");
  if (end) *end = p;
  if (overflow) *overflow = over;
  if (over) return limit;
  return negative ? (0 - value) & limit : value;
}

}  // namespace

uint32_t StrToULong(const char* text, const char** end, int base) {
  return static_cast<uint32_t>(Read(text, end, base, 0xFFFFFFFFu, nullptr));
}

bool IsULong(const char* text, const char** end, int base) {
  if (!text) return false;
  const char* stop = text;
  bool overflow = false;
  Read(text, &stop, base, 0xFFFFFFFFu, &overflow);
  if (end) *end = stop;
  return *stop == '\0' && !overflow;
}

uint64_t StrToU64(const char* text, const char** end, int base, bool* overflow) {
  return Read(text, end, base, UINT64_MAX, overflow);
}
