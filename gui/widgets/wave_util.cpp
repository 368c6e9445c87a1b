/*
 * Converts doubles to bounded integers, formats and checks number texts, and intersects boxes. The
 * rounding functions and field_int share one clamping step, so no input reaches an undefined cast.
 */
#include "gui/widgets/wave_util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

int32_t clamp32(double v) {
  if (std::isnan(v)) return 0;
  // Both limits are tested before the cast, because casting a double outside the int32_t range is
  // undefined behaviour.
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The cast drops the fraction: 2.5 becomes 3.0 and gives 3, -2.5 becomes -3.0 and gives -3.
int32_t wave_round(double v) { return clamp32(v < 0 ? v - 0.5 : v + 0.5); }

int32_t wave_trunc(double v) { return clamp32(v); }

std::string d2str(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2lf", v);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

bool is_numeric(std::string_view text) {
  size_t i = 0, digits = 0;
  auto skip_spaces = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  auto skip_digits = [&] {
    for (; i < text.size() && is_digit(text[i]); ++i) ++digits;
  };
  skip_spaces();
  if (i < text.size() && text[i] == '-') ++i;
  skip_digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    skip_digits();
  }
  skip_spaces();
  // Digits on either side count: "5." and ".5" pass, "-." does not.
  return i == text.size() && digits > 0;
}

int32_t field_int(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  double v = 0;  // a double cannot overflow on the digits a field holds
  for (; i < text.size() && is_digit(text[i]); ++i) v = v * 10 + (text[i] - '0');
  return clamp32(negative ? -v : v);
}

NDBox wave_intersect(const NDBox& a, const NDBox& b) {
  const int x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const int r = std::min(a.x + a.w, b.x + b.w), d = std::min(a.y + a.h, b.y + b.h);
  // Boxes ending at 10 and starting at 15 give -5, raised to 0.
  return {x, y, std::max(0, r - x), std::max(0, d - y)};
}
