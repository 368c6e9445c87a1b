/*
 * Checks the number readers against texts with C-style prefixes and with the markers h and b for
 * hexadecimal and binary, written after either slash. The table runs each text through StrToULong
 * for the value and IsULong for whether the whole text was a number; the other tests cover the end
 * pointer and the 64-bit range.
 */
#include "service/bnumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StrToULong, ReadsTheFamilysNumberForms) {
  struct Case {
    const char* text;
    int base;
    uint32_t value;
    bool whole;
  };
  // clang-format off
  const Case cases[] = {
      {"1f\\h",       0, 31,          true},
      {"1F/h",        0, 31,          true},
      {"101\\b",      0, 5,           true},
      {"101/b",       10, 5,          true},   // the marker wins over the base
      {"0x10",        0, 16,          true},
      {"0x10",        16, 16,         true},
      {"010",         0, 8,           true},
      {"10",          0, 10,          true},
      {"  42",        0, 42,          true},
      {"+7",          0, 7,           true},
      {"-1",          0, 4294967295u, true},
      {"4294967295",  0, 4294967295u, true},
      {"4294967296",  0, 4294967295u, false},  // beyond 32 bits
      {"-4294967296", 0, 4294967295u, false},
      {"3c\\h",       0, 60,          true},
      {"\\h10",       0, 0,           false},  // the marker before the digits
      {"1\\h0",       0, 1,           false},
      {"",            0, 0,           true},
      {"abc",         0, 0,           false},
      {"12abc",       0, 12,          false},
      {"0x",          0, 0,           false},
      {"--1",         0, 0,           false},
      {"ff",          16, 255,        true},
  };
  // clang-format on
  for (const Case& c : cases) {
    const char* end = nullptr;
    // A negative number wraps modulo 2^32, so "-1" gives 4294967295; overflow gives that same
    // value, and the whole column tells the two apart.
    EXPECT_EQ(StrToULong(c.text, &end, c.base), c.value) << c.text;
    EXPECT_EQ(IsULong(c.text, nullptr, c.base), c.whole) << c.text;
  }
}

TEST(StrToULong, ReportsWhereTheReadingStopped) {
  const char* text = "12abc";
  const char* end = nullptr;
  StrToULong(text, &end, 0);
  EXPECT_EQ(end, text + 2);
  const char* marked = "1f\\h rest";
  StrToULong(marked, &end, 0);
  EXPECT_STREQ(end, " rest");
  const char* none = "  x";
  StrToULong(none, &end, 0);
  EXPECT_EQ(end, none) << "nothing read: the end is the start";

  // Sets end to a known place, so that an untouched pointer can be recognized.
  end = text;
  EXPECT_EQ(StrToULong(nullptr, &end, 0), 0u);
  EXPECT_EQ(end, text) << "a null text leaves the end alone";
  EXPECT_FALSE(IsULong(nullptr, nullptr, 0));
}

TEST(StrToU64, ReadsSixtyFourBits) {
  // Starts true so that the first reading has to clear it.
  bool overflow = true;
  EXPECT_EQ(StrToU64("100000000\\h", nullptr, 0, &overflow), 0x100000000ull);
  EXPECT_FALSE(overflow);
  EXPECT_EQ(StrToU64("ffffffffffffffff", nullptr, 16, &overflow), UINT64_MAX);
  EXPECT_FALSE(overflow);
  // One digit more than fits: the value saturates to the same UINT64_MAX as before, and the flag
  // makes the difference.
  EXPECT_EQ(StrToU64("10000000000000000", nullptr, 16, &overflow), UINT64_MAX);
  EXPECT_TRUE(overflow);
}

}  // namespace
