// Parser of numbers typed by the user: unsigned values of 16, 32 or 64 bits in binary, decimal
// or hexadecimal, with a text that says why a text is not a number.
//
// Accepted forms: optional blanks and sign, an optional "0x" prefix (hexadecimal), the digits
// (blanks between them are skipped), an optional radix suffix "\b", "\d" or "\h", and trailing
// blanks, 'U' and 'L'. Without prefix or suffix the requested base applies, else decimal.
//
//   NumParser p(text, -1, 64);          // automatic base, 64 bits
//   uint32_t hi, lo;
//   if (p.GetValue(&hi, &lo) != 0) show(p.GetErrorText());
#pragma once

#include <cstdint>
#include <string>

class NumParser {
 public:
  enum Code {
    NoError = 0,
    NotANumber = 1,
    Negative = 2,
    IllegalChar = 3,
    IllegalWidth = 4,
    IllegalBase = 5,
    BaseMismatch = 6,
    Overflow = 7,
    NullText = 8,
    NoInput = 9,
    TooLong = 10,
    Unknown = 11
  };

  // text is borrowed and must outlive the parser. base: -1 automatic, else 2, 10 or 16;
  // width: 16, 32 or 64 bits, -1 = 64.
  NumParser(const char* text, int base = -1, int width = -1);

  // The parse error, else Negative for a negative number, else NoError; only on NoError are
  // the two words written.
  int GetValue(uint32_t* high, uint32_t* low);
  // The text of the parse error, else of the last GetValue result; nullptr when neither failed.
  const char* GetErrorText() const;

  // The text of a code; unknown codes give the text of Unknown.
  static const char* ErrorText(int code);

 private:
  void Parse();
  int Scan();
  int Collect();
  int Convert();

  uint32_t high_ = 0;
  uint32_t low_ = 0;
  const char* text_;
  int first_ = 0;  // digit positions in text_
  int last_ = -1;
  std::string digits_;
  int base_ = 0;  // requested base, 0 = automatic
  int baseIndex_ = -2;
  bool negative_ = false;
  int widthIndex_ = 0;
  int width_;
  int parseError_ = 0;
  int valueError_ = 0;
};
