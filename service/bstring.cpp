/*
 * Keeps each text in its own zero-terminated heap buffer. Construction, assignment, formatting and
 * line reading all end in Assign, which swaps in a fresh copy, while appending builds the joined
 * buffer itself. Once a constructor is done m_text is never null, so the other methods use it
 * unchecked. m_size counts the terminating zero and must change together with the buffer.
 */
#include "service/bstring.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "service/berr.h"

namespace {

// Room of the printf-style formatting, its terminating zero included.
constexpr size_t kFormatRoom = 1024;

// clang-format off
struct FlagWord {
  const char* word;  // upper case
  bool value;
};
constexpr FlagWord kFlagWords[] = {
    {"FALSE", false}, {"NO", false}, {"V_FALSE", false}, {"B_FALSE", false},
    {"TRUE", true},   {"YES", true}, {"V_TRUE", true},   {"B_TRUE", true},
};
// clang-format on

}  // namespace

BString::BString() : m_text(nullptr), m_size(0) { Assign(""); }

BString::BString(const char* text) : m_text(nullptr), m_size(0) { Assign(text); }

BString::BString(const BString& other) : m_text(nullptr), m_size(0) { Assign(other.m_text); }

BString::BString(uint32_t value) : m_text(nullptr), m_size(0) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%u", value);
  Assign(buf);
}

BString::BString(int value) : m_text(nullptr), m_size(0) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  Assign(buf);
}

BString::~BString() { Free(); }

// Copies before freeing, so text may point into this object's own buffer, and a failing new leaves
// the old text in place. A constructor has to null m_text first, because Free deletes whatever it
// holds.
void BString::Assign(const char* text) {
  if (!text) text = "";
  const size_t size = std::strlen(text) + 1;
  char* fresh = new char[size];
  std::memcpy(fresh, text, size);
  Free();
  m_text = fresh;
  m_size = static_cast<int32_t>(size);
}

void BString::Free() {
  delete[] m_text;
  m_text = nullptr;
  m_size = 0;
}

BString::operator bool() const {
  // Only the first character counts for the digits: "0x12" is false, "10" true.
  if (m_text[0] == '0') return false;
  if (m_text[0] == '1') return true;
  // Whole words are compared, so "yes" matches but "yes " does not; an empty text matches neither
  // a digit nor a word and ends in the throw.
  for (const FlagWord& w : kFlagWords) {
    if (StrICmp(m_text, w.word, true) == 0) return w.value;
  }
  BString text;
  text.Format("bstring: Illegal cast of string to bool: <%s> ", m_text);
  throw BErr(BErr::es_ASSERTION, text, 170);
}

BString BString::Lower() const {
  BString copy(*this);
  for (char* p = copy.m_text; *p; ++p) {
    *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  }
  return copy;
}

BString& BString::operator=(const BString& other) {
  if (this != &other) Assign(other.m_text);
  return *this;
}

BString& BString::operator=(const char* text) {
  if (text != m_text) Assign(text);
  return *this;
}

BString& BString::operator+=(const BString& other) { return *this += other.m_text; }

BString& BString::operator+=(const char* text) {
  if (!text || !*text) return *this;
  // The old length leaves out its zero; the one copied with the new part closes the result. "ab"
  // += "cde" starts with m_size 3 and needs 2 + 3 + 1 = 6 bytes. Deleting the old buffer last lets
  // an object be appended to itself.
  const size_t old_len = static_cast<size_t>(m_size - 1);
  const size_t add_len = std::strlen(text);
  char* fresh = new char[old_len + add_len + 1];
  std::memcpy(fresh, m_text, old_len);
  std::memcpy(fresh + old_len, text, add_len + 1);
  delete[] m_text;
  m_text = fresh;
  m_size = static_cast<int32_t>(old_len + add_len + 1);
  return *this;
}

BString& BString::Format(const char* fmt, ...) {
  char buf[kFormatRoom];
  va_list args;
  va_start(args, fmt);
  // Longer output is cut to 1023 characters. It is finished in buf first, so an argument may be
  // this object's own text.
  std::vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  Assign(buf);
  return *this;
}

BString& BString::GetLine(std::istream& in) {
  // Lines of any length: a line cut in two would come back as two settings.
  std::string line;
  // At the end of the input the text becomes empty; the stream's state alone tells that from an
  // empty line.
  std::getline(in, line);
  Assign(line.c_str());
  return *this;
}

bool BString::operator==(const BString& other) const {
  return std::strcmp(m_text, other.m_text) == 0;
}

bool BString::operator==(const char* text) const {
  return std::strcmp(m_text, text ? text : "") == 0;
}

int BString::StrICmp(const char* a, const char* b, bool bUpper) {
  if (!a) a = "";
  if (!b) b = "";
  for (;; ++a, ++b) {
    const int ua = std::toupper(static_cast<unsigned char>(*a));
    const int ub =
        bUpper ? static_cast<unsigned char>(*b) : std::toupper(static_cast<unsigned char>(*b));
    if (ua != ub || *a == '\0') {
      return static_cast<signed char>(*a) - static_cast<signed char>(*b);
    }
  }
}

BString BString::GetField(const char* separators, uint32_t index) const {
  if (!separators) separators = "";
  const char* p = m_text;
  // "a,,b" with "," and index 1: the first pass steps over "a", the second jumps both commas and
  // returns "b". With no separators the whole text is field 0.
  for (;;) {
    p += std::strspn(p, separators);
    if (!*p) return BString();
    const size_t len = std::strcspn(p, separators);
    if (index == 0) return BString(std::string(p, len).c_str());
    --index;
    p += len;
  }
}

BString operator+(const BString& a, const BString& b) {
  BString sum(a);
  sum += b;
  return sum;
}

BString operator+(const BString& a, const char* b) {
  BString sum(a);
  sum += b;
  return sum;
}

BString operator+(const char* a, const BString& b) {
  BString sum(a);
  sum += b;
  return sum;
}

BString operator+(const BString& a, uint32_t number) { return a + BString(number); }

std::ostream& operator<<(std::ostream& os, const BString& s) {
  return os << static_cast<const char*>(s);
}
