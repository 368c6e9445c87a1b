// Command texts built from a format that the compiler checks: the format must be a literal whose
// conversions match the arguments, so no outside text is ever read as a format. A text argument
// goes between the double quotes of a command; since the command language has no escape inside
// quotes, a text that holds a double quote would end the quoted value early and could append
// commands of its own. Such a command is refused instead of formatted.
#pragma once

#include <concepts>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace cmdformat {

enum class Conv { Text, Int, Float };

template <class T>
constexpr Conv ConvOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_floating_point_v<U>)
    return Conv::Float;
  else if constexpr (std::is_integral_v<U>)
    return Conv::Int;
  else
    return Conv::Text;
}

// The conversions of a printf format: %s, the integer ones (with h, l, ll) and %f, %g, %e;
// %% stands for itself. Anything else is not a command format.
consteval bool Matches(const char* f, const Conv* convs, size_t count) {
  size_t n = 0;
  for (; *f; ++f) {
    if (*f != '%') continue;
    ++f;
    if (*f == '%') continue;
    while (*f == '-' || *f == '+' || *f == ' ' || *f == '0' || *f == '#') ++f;
    while ((*f >= '0' && *f <= '9') || *f == '.') ++f;
    while (*f == 'l' || *f == 'h') ++f;
    Conv c;
    switch (*f) {
      case 's':
        c = Conv::Text;
        break;
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'o':
        c = Conv::Int;
        break;
      case 'f':
      case 'g':
      case 'e':
        c = Conv::Float;
        break;
      default:
        return false;
    }
    if (n >= count || convs[n] != c) return false;
    ++n;
  }
  return n == count;
}

template <class... Args>
struct Format {
  template <size_t N>
  consteval Format(const char (&text)[N]) : text(text) {
    constexpr Conv convs[] = {ConvOf<Args>()..., Conv::Text};
    if (!Matches(text, convs, sizeof...(Args))) throw "format and arguments do not match";
  }
  const char* text;
};

// What printf takes for an argument: texts as C strings, integers widened.
inline const char* Pass(const std::string& s) { return s.c_str(); }
inline const char* Pass(const char* s) { return s ? s : ""; }
inline long long Pass(std::integral auto v) { return static_cast<long long>(v); }
inline double Pass(std::floating_point auto v) { return v; }

// Length modifiers are rewritten to "ll" since every integer is passed as long long.
std::string Widened(const char* format);
std::string Print(const char* format, ...);
std::string VPrint(const char* format, va_list args);

inline bool Quotable(const std::string& s) { return s.find('"') == std::string::npos; }
inline bool Quotable(const char* s) {
  return !s || std::string_view(s).find('"') == std::string_view::npos;
}
inline bool Quotable(std::integral auto) { return true; }
inline bool Quotable(std::floating_point auto) { return true; }

}  // namespace cmdformat

// The command, or nullopt when a text argument holds a double quote.
template <class... Args>
std::optional<std::string> FormatCommand(cmdformat::Format<std::type_identity_t<Args>...> format,
                                         const Args&... args) {
  if (!(cmdformat::Quotable(args) && ...)) return std::nullopt;
  return cmdformat::Print(cmdformat::Widened(format.text).c_str(), cmdformat::Pass(args)...);
}
