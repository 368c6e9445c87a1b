/*
 * Turns the text form of a value list into an array and back. list_parse fills the file-wide state
 * under zqt_parser_lock and runs parse_items, which pulls tokens from next and hands their values
 * to append; record keeps the first error. Only a parse without an error replaces the list's
 * array. list_format goes the other way, running write_list once to measure and once to write.
 */
#include "permute/value_list.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "permute/locks.h"
#include "permute/memory.h"

namespace zqt {

namespace {

constexpr uint32_t kFirstCapacity = 10;

bool is_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_hex(unsigned char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool is_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_end(unsigned char c) { return c == 0 || c == 0xFF; }

uint32_t digit_value(unsigned char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 16 is below none of the bases 2, 10 and 16, so separators and suffix characters stop
  // read_digits.
  return 16;
}

// Digits of base from the start of s; false on no digit or overflow.
bool read_digits(const char* s, size_t length, uint32_t base, uint32_t* value) {
  uint64_t v = 0;
  size_t i = 0;
  for (; i < length && digit_value(static_cast<unsigned char>(s[i])) < base; ++i) {
    v = v * base + digit_value(static_cast<unsigned char>(s[i]));
    // Tested after each digit, so v stays far below the 64-bit limit.
    if (v > UINT32_MAX) return false;
  }
  *value = static_cast<uint32_t>(v);
  return i > 0;
}

// A radix pattern ("/h", "\h", "/b", "\b") at s, or 0.
uint32_t radix_at(const char* s) {
  if (s[0] != '/' && s[0] != '\\') return 0;
  if (s[1] == 'h') return 16;
  if (s[1] == 'b') return 2;
  return 0;
}

enum class Tok { kEnd, kNumber, kRepeat, kComma, kOther };

// The shared state of one parse; valid only under zqt_parser_lock.
struct ParseState {
  int handle;
  ZqtValueList* list;
  // Owned by the parse until list_parse frees it or moves it into the list.
  uint32_t* values;
  uint32_t capacity;
  uint32_t count;
  vx_errtype error;
  uint32_t error_offset;
  const char* text;
  const char* pos;
};

ParseState state;

// Keeps the first error, so a follow-up such as the range check of a substitute 0 cannot hide it.
// next moves pos past a token before its value is read, so the offset points behind that token.
void record(vx_errtype code) {
  if (state.error != VX_OK) return;
  state.error = code;
  state.error_offset = static_cast<uint32_t>(state.pos - state.text);
}

// A number with a radix pattern; anything else is recorded (value 0).
uint32_t radix_value(const char* s, size_t length) {
  uint32_t v = 0;
  if (!radix_number(s, length, 0, &v)) record(VX_ERR_LIST_SYNTAX);
  return v;
}

// Value of a name token: a value name of the parameter, else a number with
// a radix pattern; an unknown name still counts as a number.
uint32_t name_value(const char* s, size_t length) {
  for (const vx_param_stringlisttype* n = state.list->param->valuenames; n && n->name; ++n)
    if (std::strlen(n->name) == length && strncasecmp(n->name, s, length) == 0) return n->value;
  return radix_value(s, length);
}

uint32_t number_value(const char* s, size_t length, uint32_t base) {
  uint32_t v = 0;
  if (!read_digits(s, length, base, &v)) record(VX_ERR_LIST_SYNTAX);
  return v;
}

// Lengths of the candidate tokens at s; the longest wins, ties go to the
// earlier kind (name, decimal, hexadecimal).
size_t name_length(const char* s) {
  const auto c = static_cast<unsigned char>(s[0]);
  if (!is_letter(c) && c != '_') return 0;
  size_t n = 1;
  for (unsigned char d; (d = static_cast<unsigned char>(s[n])) &&
                        (is_letter(d) || is_digit(d) || d == '_' || d == '/');)
    ++n;
  return n;
}

size_t digit_count(const char* s) {
  size_t n = 0;
  while (is_digit(static_cast<unsigned char>(s[n]))) ++n;
  return n;
}

// Accepts 0x with at least one digit, or a single hex digit with the suffix h, /h or \h: "0x1F"
// gives 4, "5h" gives 2, "A\h" gives 3. "FF/h" and "101/h" give 0 here and are read as a name and
// a decimal token.
size_t hex_length(const char* s) {
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    size_t n = 2;
    while (is_hex(static_cast<unsigned char>(s[n]))) ++n;
    if (n > 2) return n;
  }
  if (!is_hex(static_cast<unsigned char>(s[0]))) return 0;
  const size_t slash = (s[1] == '/' || s[1] == '\\') ? 1 : 0;
  return (s[1 + slash] == 'h' || s[1 + slash] == 'H') ? 2 + slash : 0;
}

Tok next(uint32_t* value) {
  for (;;) {
    const char* s = state.pos;
    const auto c = static_cast<unsigned char>(*s);
    if (is_end(c)) return Tok::kEnd;
    if (is_space(c)) {
      ++state.pos;
      continue;
    }
    if (c == '/' && s[1] == '/') {
      while (!is_end(static_cast<unsigned char>(*state.pos)) && *state.pos != '\n') ++state.pos;
      continue;
    }
    // Digits with a radix pattern read as one number, as the system's
    // numbers do elsewhere ("101/b").
    const size_t digits = digit_count(s);
    const size_t dec = digits + (digits && radix_at(s + digits) ? 2 : 0);
    const size_t name = name_length(s), hex = hex_length(s);
    // A name may contain a slash, so "FF/h" is a name of 4 characters that name_value turns into
    // 255 unless a value name matches. In "A\h" the name is 1 long and the hexadecimal form 3, so
    // this branch is passed over.
    if (name && name >= dec && name >= hex) {
      state.pos += name;
      *value = name_value(s, name);
      return Tok::kNumber;
    }
    // "5/h" is 3 long in both readings and is taken here; "5h" has 1 against 2 and goes on to the
    // hexadecimal branch.
    if (dec && dec >= hex) {
      state.pos += dec;
      *value = dec > digits ? radix_value(s, dec) : number_value(s, dec, 10);
      return Tok::kNumber;
    }
    // An x in second place marks the prefixed form, read from behind the prefix. The other form
    // has exactly one digit, which is c.
    if (hex) {
      state.pos += hex;
      *value = s[1] == 'x' || s[1] == 'X' ? number_value(s + 2, hex - 2, 16) : digit_value(c);
      return Tok::kNumber;
    }
    ++state.pos;
    if (c == '*') return Tok::kRepeat;
    if (c == ',') return Tok::kComma;
    return Tok::kOther;
  }
}

// Appends value n times; refusals are recorded and append nothing.
void append(uint32_t value, uint32_t n) {
  if (vx_errtype rc = VornXParamRangeCheck(state.handle, state.list->param, value)) {
    record(rc);
    return;
  }
  // Summed in 64 bits, since a repeat count near UINT32_MAX would otherwise wrap to a small total
  // and pass the limit.
  const uint64_t needed = uint64_t{state.count} + n;
  if (needed > state.capacity) {
    if (needed > kMaxListValues) {
      record(VX_ERR_TOO_MANY_VALUES);
      return;
    }
    // The 11th value takes the array from 10 straight to 255 places, so one growth is enough for a
    // whole parse.
    void* grown = VornXMemRealloc(state.values, kMaxListValues * sizeof(uint32_t));
    if (!grown) {
      record(VX_ERR_NO_MEMORY);
      return;
    }
    state.values = static_cast<uint32_t*>(grown);
    state.capacity = kMaxListValues;
  }
  for (uint32_t i = 0; i < n; ++i) state.values[state.count++] = value;
}

// list = item {"," item}; item = NUMBER ["*" NUMBER]. Stops at the first
// syntax error.
void parse_items() {
  uint32_t first = 0, second = 0;
  Tok t = next(&first);
  for (;;) {
    // A comma must be followed by a number: "1," arrives here with kEnd and is refused, as is an
    // empty text.
    if (t != Tok::kNumber) return record(VX_ERR_LIST_SYNTAX);
    // Read into second so that first survives if this token is a number too.
    t = next(&second);
    if (t == Tok::kRepeat) {
      // For "3*5,7" times is 3 and second 5, which appends 5 three times; the next round appends 7
      // once.
      const uint32_t times = first;
      if (next(&second) != Tok::kNumber) return record(VX_ERR_LIST_SYNTAX);
      append(second, times);
      t = next(&second);
    } else {
      append(first, 1);
    }
    if (t == Tok::kEnd) return;
    if (t != Tok::kComma) return record(VX_ERR_LIST_SYNTAX);
    t = next(&first);
  }
}

// Appends printf output to out at len; out null (size 0) only counts.
void put(char* out, size_t size, size_t& len, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void put(char* out, size_t size, size_t& len, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(out ? out + len : nullptr, out ? size - len : 0, format, args);
  va_end(args);
  if (n > 0) len += static_cast<size_t>(n);
}

// Runs of equal neighbours as "count*value", names where the parameter
// has them; returns the length. size is the room of out with its zero.
size_t write_list(const ZqtValueList& list, char* out, size_t size) {
  size_t len = 0;
  if (out) out[0] = '\0';
  // The values 1,1,1,0 come out as "3*1,0", or as "3*Yes,No" when the parameter names them so.
  for (uint32_t i = 0; i < list.count;) {
    const uint32_t v = list.values[i];
    uint32_t run = 1;
    while (i + run < list.count && list.values[i + run] == v) ++run;
    if (i) put(out, size, len, ",");
    if (run > 1) put(out, size, len, "%u*", run);
    if (const char* name = value_name(*list.param, v))
      put(out, size, len, "%s", name);
    else
      put(out, size, len, "%u", v);
    i += run;
  }
  return len;
}

}  // namespace

vx_errtype list_parse(int handle, ZqtValueList& list, const char* text) {
  if (!text) text = "";
  // Taken before state is touched, because parses for other handles use the same object.
  VornXEnterCriticalSection(&zqt_parser_lock);
  state =
      ParseState{handle, &list, alloc_array<uint32_t>(kFirstCapacity), kFirstCapacity, 0, VX_OK, 0,
                 text,   text};
  if (!state.values) {
    VornXLeaveCriticalSection(&zqt_parser_lock);
    return VX_ERR_NO_MEMORY;
  }
  parse_items();
  // With no error recorded, a count of 0 comes from repeat counts of zero, as in "0*5".
  if (state.error == VX_OK && state.count == 0) record(VX_ERR_LIST_SYNTAX);
  const vx_errtype rc = state.error;
  if (rc == VX_ERR_LIST_SYNTAX) {
    VornXLastErrorParamStringSet(handle, text);
    VornXLastErrorParamSet(handle, 0, state.error_offset);
  }
  if (rc != VX_OK) {
    free_array(state.values);
  } else {
    // The old array is released only here, so a failed parse leaves the list as it was.
    free_array(list.values);
    list.values = state.values;
    list.count = state.count;
  }
  state = ParseState{};
  VornXLeaveCriticalSection(&zqt_parser_lock);
  return rc;
}

vx_errtype list_format(const ZqtValueList& list, char** text) {
  if (!text) return VX_ERR_NO_TEXT_OUTPUT;
  const size_t len = write_list(list, nullptr, 0);
  if (len >= UINT32_MAX) return VX_ERR_NO_MEMORY;
  // *text must be null or a block this allocator can resize; it is reassigned only on success.
  char* p = static_cast<char*>(VornXMemRealloc(*text, static_cast<uint32_t>(len + 1)));
  if (!p) return VX_ERR_NO_MEMORY;
  write_list(list, p, len + 1);
  *text = p;
  return VX_OK;
}

const char* value_name(const vx_param_infotype& param, uint32_t value) {
  for (const vx_param_stringlisttype* n = param.valuenames; n && n->name; ++n)
    if (n->value == value && n->name[0]) return n->name;
  return nullptr;
}

bool radix_number(const char* s, size_t length, uint32_t default_base, uint32_t* value) {
  static const struct {
    const char* pattern;
    uint32_t base;
  } kPatterns[] = {{"/h", 16}, {"\\h", 16}, {"/b", 2}, {"\\b", 2}};
  uint32_t base = default_base;
  // The order of the table decides, not the position in s: with both "/b" and "/h" present the
  // base is 16. Suffix letters match in lower case only.
  for (const auto& p : kPatterns) {
    const void* at = memmem(s, length, p.pattern, 2);
    if (at) {
      base = p.base;
      break;
    }
  }
  // The suffix need not be cut off, since its slash ends the digits: "101/b" yields 5.
  return base != 0 && read_digits(s, length, base, value);
}

}  // namespace zqt
