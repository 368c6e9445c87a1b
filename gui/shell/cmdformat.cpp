/*
 * Prepares and prints command formats: Widened gives integer conversions the "ll" that matches
 * arguments passed as long long, and VPrint measures a text before writing it.
 */
#include "gui/shell/cmdformat.h"

#include <cstdarg>

namespace cmdformat {

std::string Widened(const char* f) {
  std::string out;
  for (; *f; ++f) {
    out += *f;
    if (*f != '%') continue;
    if (f[1] == '%') {
      out += *++f;
      continue;
    }
    // Flags, width and precision are copied and old length modifiers dropped, so "%-5hd" becomes
    // "%-5lld" and "%08x" becomes "%08llx".
    while (f[1] && std::string_view("-+ 0#.0123456789").find(f[1]) != std::string_view::npos)
      out += *++f;
    while (f[1] == 'l' || f[1] == 'h') ++f;
    if (f[1] && std::string_view("diuxXo").find(f[1]) != std::string_view::npos) out += "ll";
  }
  return out;
}

std::string VPrint(const char* format, va_list args) {
  va_list again;
  // The measuring pass uses up args, so the second pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  std::string out(n > 0 ? size_t(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
  va_end(again);
  return out;
}

std::string Print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = VPrint(format, args);
  va_end(args);
  return out;
}

}  // namespace cmdformat
