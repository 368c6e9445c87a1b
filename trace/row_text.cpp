/*
 * Formats printf-style text into a bounded buffer, writing the common conversions itself and
 * leaving the rest to vsnprintf. The entry point tries formatted first, which walks the format
 * string and has parse read each conversion. At the first one that parse refuses, the partial text
 * is dropped and vsnprintf writes the whole string again from a second copy of the arguments.
 * Either way the text is cut at room - 1 characters, and the result is the length written, not the
 * length wanted.
 */
#include "trace/row_text.h"

#include <cstdio>
#include <cstring>

namespace row_text {

namespace {

// One conversion of a format: flags, width, length and the letter.
struct Conversion {
  bool left = false, zeros = false;
  int width = 0;
  int longs = 0;  // the l modifiers
  char letter = 0;
};

// Reads the conversion after a '%'; false for one the direct writer leaves
// to vsnprintf.
bool parse(const char*& p, Conversion& c) {
  // Flags may repeat and come in either order; when both are given, formatted lets - win over 0.
  for (;; ++p) {
    if (*p == '-') {
      c.left = true;
    } else if (*p == '0') {
      c.zeros = true;
    } else {
      break;
    }
  }
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Tested before each further digit, so the width stays at or below 1000009 and cannot overflow
    // an int.
    if (c.width > 100000) return false;
    c.width = c.width * 10 + (*p - '0');
  }
  for (; *p == 'l'; ++p) ++c.longs;
  // A precision, a + or a * ends up here as the letter, as does the end of the string after a lone
  // %; all of these are refused below.
  c.letter = *p;
  if (c.longs > 2) return false;
  switch (c.letter) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'c':
    case 's':
      return true;
    default:
      return false;
  }
}

// The direct writer; -1 at the first conversion it does not write.
int formatted(char* out, size_t room, const char* format, va_list args) {
  char* at = out;
  // One byte is kept back for the terminating zero, so room must be at least 1; the caller returns
  // early for 0.
  char* const end = out + room - 1;
  const auto put = [&](const char* text, size_t n) {
    const size_t fits = static_cast<size_t>(end - at) < n ? static_cast<size_t>(end - at) : n;
    std::memcpy(at, text, fits);
    at += fits;
  };
  const auto pad = [&](int n, char ch) {
    for (; n > 0 && at < end; --n) *at++ = ch;
  };
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      const char* literal = p;
      while (p[1] && p[1] != '%') ++p;
      put(literal, static_cast<size_t>(p - literal + 1));
      continue;
    }
    ++p;
    if (*p == '%') {
      put("%", 1);
      continue;
    }
    Conversion c;
    if (!parse(p, c)) return -1;
    char digits[24];
    size_t n = 0;
    const char* text = digits;
    bool negative = false;
    switch (c.letter) {
      case 'd':
      case 'i': {
        const long long v = c.longs == 2   ? va_arg(args, long long)
                            : c.longs == 1 ? va_arg(args, long)
                                           : va_arg(args, int);
        negative = v < 0;
        // Negated as unsigned, because the lowest long long has no positive counterpart.
        const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(v)
                                                      : static_cast<unsigned long long>(v);
        n = static_cast<size_t>(unsigned_number(digits, magnitude) - digits);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        const unsigned long long v = c.longs == 2   ? va_arg(args, unsigned long long)
                                     : c.longs == 1 ? va_arg(args, unsigned long)
                                                    : va_arg(args, unsigned);
        if (c.letter == 'u') {
          n = static_cast<size_t>(unsigned_number(digits, v) - digits);
        } else {
          // Counts hex digits without leading zeros: 0x1A3 gives 3, and 0 still gives 1.
          int d = 1;
          while (d < 16 && (v >> (4 * d)) != 0) ++d;
          hex(digits, v, d);
          if (c.letter == 'X')
            for (int i = 0; i < d; ++i)
              if (digits[i] >= 'a') digits[i] = static_cast<char>(digits[i] - 'a' + 'A');
          n = static_cast<size_t>(d);
        }
        break;
      }
      case 'c':
        digits[0] = static_cast<char>(va_arg(args, int));
        n = 1;
        break;
      default: {  // 's'
        const char* s = va_arg(args, const char*);
        text = s ? s : "(null)";
        n = std::strlen(text);
        break;
      }
    }
    const bool number = c.letter != 's' && c.letter != 'c';
    const size_t length = n + (negative ? 1 : 0);
    // For -42 under %05d the length is 3 and the fill 2; the sign goes out before the zeros,
    // giving -0042.
    const int fill = static_cast<size_t>(c.width) > length ? c.width - static_cast<int>(length) : 0;
    if (c.left) {
      if (negative) put("-", 1);
      put(text, n);
      pad(fill, ' ');
    } else if (c.zeros && number) {
      if (negative) put("-", 1);
      pad(fill, '0');
      put(text, n);
    } else {
      pad(fill, ' ');
      if (negative) put("-", 1);
      put(text, n);
    }
  }
  *at = '\0';
  return static_cast<int>(at - out);
}

}  // namespace

int format(char* out, size_t room, const char* format, va_list args) {
  if (room == 0) return 0;
  // The arguments again for vsnprintf, should a conversion need it.
  va_list again;
  // Taken before the call, since formatted may already have consumed some of args when it gives
  // up.
  va_copy(again, args);
  int n = formatted(out, room, format, args);
  if (n < 0) {
    n = std::vsnprintf(out, room, format, again);
    if (n < 0) {
      out[0] = '\0';
      n = 0;
    } else if (static_cast<size_t>(n) >= room) {
      // vsnprintf returns the length it wanted, while the buffer holds only room - 1 characters.
      n = static_cast<int>(room - 1);
    }
  }
  va_end(again);
  return n;
}

}  // namespace row_text
