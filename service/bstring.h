// The text type of the validation family: one heap buffer of exactly the
// needed size per object, deep copies, nothing shared. Besides copying and
// appending it turns numbers and flags into text, reads a text as a flag,
// formats printf-style, compares with and without case and splits lists.
#pragma once

#include <concepts>
#include <cstdint>
#include <iosfwd>

class BString {
 public:
  BString();
  // A null text gives the empty text.
  BString(const char* text);
  BString(const BString& other);
  // "%lu" of a 32-bit number.
  explicit BString(uint32_t value);
  explicit BString(int value);
  // "True" or "False"; only a real bool picks this one.
  template <std::same_as<bool> B>
  explicit BString(B value) : BString(value ? "True" : "False") {}
  ~BString();

  operator const char*() const { return m_text; }
  int Length() const { return m_size - 1; }
  // The text read as a flag: "0...", "FALSE", "NO", "V_FALSE", "B_FALSE" are
  // false; "1...", "TRUE", "YES", "V_TRUE", "B_TRUE" true (words ignoring
  // case); anything else throws the assertion BErr of bstring, line 170.
  explicit operator bool() const;
  BString Lower() const;

  BString& operator=(const BString& other);
  BString& operator=(const char* text);
  BString& operator+=(const BString& other);
  BString& operator+=(const char* text);
  // printf into 1024 bytes, then replaces the text.
  BString& Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  // Reads one line of any length; the newline is consumed, not stored.
  BString& GetLine(std::istream& in);

  bool operator==(const BString& other) const;
  bool operator==(const char* text) const;
  bool operator!=(const BString& other) const { return !(*this == other); }
  bool operator!=(const char* text) const { return !(*this == text); }

  // 0 when equal ignoring case; a null side counts as empty. With bUpper
  // only a is upper-cased: b is taken to be upper case already.
  static int StrICmp(const char* a, const char* b, bool bUpper);
  static bool StrIEq(const char* a, const char* b) { return StrICmp(a, b, false) == 0; }

  // The index-th field when the text is cut at every character of
  // separators; empty fields are passed over. The empty text past the last.
  BString GetField(const char* separators, uint32_t index) const;

 private:
  void Assign(const char* text);
  void Free();

  char* m_text;
  int32_t m_size;
};

BString operator+(const BString& a, const BString& b);
BString operator+(const BString& a, const char* b);
BString operator+(const char* a, const BString& b);
BString operator+(const BString& a, uint32_t number);
std::ostream& operator<<(std::ostream& os, const BString& s);
