/*
 * Runs a number parser over text in binary, decimal and hexadecimal and compares the result code
 * and the two 32-bit halves of the value. A table drives the main test: each row is parsed by a
 * new parser and then asked for its value. The remaining tests cover what a table row cannot show:
 * the limit on input length, the moment at which an error text appears, and the wording of each
 * code.
 */
#include <gtest/gtest.h>

#include <string>

#include "gui/widgets/numparser.h"

namespace {

// One row of the table. A base of -1 leaves the base to the text, and code is the number GetValue
// must return, the same number that indexes the texts in the last test. The halves count only
// where code is 0: 0x123456789abcdef0 gives high 0x12345678 and low 0x9abcdef0. Null text at width
// 8 gives 4, not 8, so the width is judged before the pointer.
struct Case {
  const char* text;
  int base;
  int width;
  int code;
  uint32_t high;
  uint32_t low;
};

// clang-format off
const Case kCases[] = {
    // automatic base: prefix, suffixes, sign, blanks, C suffixes
    {"0x1F",                   -1, 64, 0, 0, 31},
    {"1F\\h",                  -1, 64, 0, 0, 31},
    {"101\\b",                 -1, 64, 0, 0, 5},
    {"77\\d",                  -1, 64, 0, 0, 77},
    {"12 34",                  -1, 64, 0, 0, 1234},
    {"10UL",                   -1, 64, 0, 0, 10},
    {" +42 ",                  -1, 64, 0, 0, 42},
    {"  -5",                   -1, 64, 2, 0, 0},
    {"ff",                     16, 32, 0, 0, 255},
    {"0xff",                   16, 32, 0, 0, 255},
    // 64-bit ends, word split
    {"18446744073709551615",   -1, 64, 0, 0xFFFFFFFF, 0xFFFFFFFF},
    {"18446744073709551616",   -1, 64, 7, 0, 0},
    {"123456789012345678901",  -1, 64, 7, 0, 0},
    {"0x123456789abcdef0",     -1, 64, 0, 0x12345678, 0x9abcdef0},
    {"0x123456789abcdef01",    -1, 64, 7, 0, 0},
    {"1000000000000000000000000000000000000000000000000000000000000001\\b",
                               -1, 64, 0, 0x80000000, 1},
    // widths limit the value
    {"65535",                  -1, 16, 0, 0, 65535},
    {"65536",                  -1, 16, 7, 0, 0},
    {"99999",                  -1, 16, 7, 0, 0},
    {"4294967295",             -1, 32, 0, 0, 0xFFFFFFFF},
    {"4294967296",             -1, 32, 7, 0, 0},
    {"0x1ffff",                -1, 16, 7, 0, 0},
    {"1",                      -1,  8, 4, 0, 0},
    {nullptr,                  -1,  8, 4, 0, 0},
    // refusals
    {"",                       -1, 64, 9, 0, 0},
    {nullptr,                  -1, 64, 8, 0, 0},
    {"12a",                    -1, 64, 3, 0, 0},
    {"102\\b",                 -1, 64, 3, 0, 0},
    {"\\h",                    -1, 64, 1, 0, 0},
    {"-",                      -1, 64, 1, 0, 0},
    {"0x",                     -1, 64, 1, 0, 0},
    {"12",                      7, 64, 5, 0, 0},
    {"0x10",                   10, 64, 6, 0, 0},
    {"0x7\\d",                 -1, 64, 6, 0, 0},
    {"10\\h",                   2, 64, 6, 0, 0},
    {"12\\q",                  -1, 64, 0, 0, 12},
};
// clang-format on

TEST(NumParser, ParsesAndRefusesAsTheCasesSay) {
  for (const Case& c : kCases) {
    NumParser p(c.text, c.base, c.width);
    // Start values that no row expects, so a write on a refused parse would show.
    uint32_t high = 0xdead, low = 0xbeef;
    const int code = p.GetValue(&high, &low);
    // A std::string must not be built from a null pointer, and two rows have null text.
    const std::string what = c.text ? c.text : "(null)";
    EXPECT_EQ(code, c.code) << what << " base " << c.base << " width " << c.width;
    if (c.code == 0) {
      EXPECT_EQ(high, c.high) << what;
      EXPECT_EQ(low, c.low) << what;
    } else {
      EXPECT_EQ(high, 0xdeadu) << what << ": a failed parse hands out nothing";
      EXPECT_EQ(low, 0xbeefu) << what;
    }
  }
}

TEST(NumParser, TooManyCharactersAreRefusedBeforeScanning) {
  const std::string longest(100, '1'), over(101, '1');
  // Both strings are far too large for 64 bits, so only the code tells which check stopped them:
  // 100 characters are still read and overflow, 101 are turned away for their length.
  EXPECT_EQ(NumParser(longest.c_str(), 2, 64).GetValue(nullptr, nullptr), NumParser::Overflow);
  EXPECT_EQ(NumParser(over.c_str(), 2, 64).GetValue(nullptr, nullptr), NumParser::TooLong);
}

TEST(NumParser, ErrorTextFollowsTheParseErrorThenTheValueResult) {
  // The prefix says hexadecimal and the suffix decimal. This error is known from construction,
  // with no call of GetValue.
  NumParser bad("0x7\\d");
  EXPECT_STREQ(bad.GetErrorText(), "Expected base did not match input base");
  NumParser negative("-5");
  EXPECT_EQ(negative.GetErrorText(), nullptr) << "negative shows only once the value is asked";
  negative.GetValue(nullptr, nullptr);
  EXPECT_STREQ(negative.GetErrorText(), "Negative number was input (expected unsigned)");
  NumParser good("5");
  good.GetValue(nullptr, nullptr);
  // Success gives a null pointer here, not the "No Errors" text that ErrorText has for code 0.
  EXPECT_EQ(good.GetErrorText(), nullptr);
}

TEST(NumParser, EveryCodeHasItsText) {
  const char* texts[] = {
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
  for (int code = 0; code < 12; ++code) EXPECT_STREQ(NumParser::ErrorText(code), texts[code]);
  // Numbers outside the table, on either side, get the same text as code 11.
  EXPECT_STREQ(NumParser::ErrorText(12), texts[11]);
  EXPECT_STREQ(NumParser::ErrorText(-1), texts[11]);
}

}  // namespace
