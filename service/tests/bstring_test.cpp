/*
 * Pins down what callers of BString rely on: null pointers count as empty text, copies own their
 * buffers, flag words convert to bool or throw BErr, and fields and lines come out as plain text.
 * The text checks lean on the conversion to const char*, so EXPECT_STREQ compares contents, not
 * addresses. Each test builds its own objects and can run alone.
 */
#include "service/bstring.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "service/berr.h"

namespace {

TEST(BString, ConstructionGivesTheExpectedTexts) {
  EXPECT_STREQ(BString(), "");
  EXPECT_STREQ(BString(static_cast<const char*>(nullptr)), "");
  EXPECT_STREQ(BString("abc"), "abc");
  EXPECT_STREQ(BString(-5), "-5");
  // 4294967295 is 2^32 - 1 and would print as -1 if it went through a signed 32-bit conversion.
  EXPECT_STREQ(BString(4294967295u), "4294967295");
  EXPECT_STREQ(BString(true), "True");
  EXPECT_STREQ(BString(false), "False");
  EXPECT_EQ(BString().Length(), 0);
  EXPECT_EQ(BString("abcd").Length(), 4);
}

TEST(BString, AssigningAndAppendingKeepTheTextWhole) {
  BString s("abc");
  s += static_cast<const char*>(nullptr);
  s += "";
  EXPECT_STREQ(s, "abc");
  s += BString("de");
  EXPECT_STREQ(s, "abcde");
  EXPECT_EQ(s.Length(), 5);

  s = s;
  EXPECT_STREQ(s, "abcde");
  // A pointer into the object's own buffer is copied before the old buffer goes.
  s = static_cast<const char*>(s) + 2;
  EXPECT_STREQ(s, "cde");
  // Source and destination are the same buffer, so the append must still reach the old three
  // characters while the text grows.
  s += static_cast<const char*>(s);
  EXPECT_STREQ(s, "cdecde");
  s = static_cast<const char*>(nullptr);
  EXPECT_STREQ(s, "");

  EXPECT_STREQ(BString("a") + BString("b"), "ab");
  EXPECT_STREQ(BString("a") + static_cast<const char*>(nullptr), "a");
  EXPECT_STREQ("x" + BString("y"), "xy");
  EXPECT_STREQ(BString("n=") + 4294967295u, "n=4294967295");
}

TEST(BString, CopiesAreIndependent) {
  BString a("first");
  BString b(a);
  b += " changed";
  EXPECT_STREQ(a, "first");
  EXPECT_NE(static_cast<const char*>(a), static_cast<const char*>(b));
}

TEST(BString, ReadsFlagsWithItsVocabulary) {
  // Case is ignored, and "0x12" is false although it is 18 in hexadecimal: numeric text is not
  // judged by its value.
  const char* falses[] = {"no", "False", "v_false", "B_FALSE", "0", "0x12"};
  const char* trues[] = {"yes", "TRUE", "V_True", "b_true", "1abc", "10"};
  for (const char* t : falses) EXPECT_FALSE(static_cast<bool>(BString(t))) << t;
  for (const char* t : trues) EXPECT_TRUE(static_cast<bool>(BString(t))) << t;

  // "truex" shows that a word must match to its end.
  for (const char* t : {"", "2", "maybe", "truex"}) {
    try {
      (void)static_cast<bool>(BString(t));
      ADD_FAILURE() << "no error for <" << t << ">";
    } catch (const BErr& e) {
      EXPECT_EQ(e(), BErr::es_ASSERTION);
      // The whole message is compared, including the rejected text and the line number 170, so
      // rewording it breaks this check.
      EXPECT_EQ(std::string(e.GetErrorText()),
                std::string("Assertion failed bstring: Illegal cast of string to bool: <") + t +
                    ">  line 170");
    }
  }
}

TEST(BString, ComparesWithAndWithoutCase) {
  EXPECT_TRUE(BString("abc") == "abc");
  EXPECT_FALSE(BString("abc") == "ABC");
  EXPECT_TRUE(BString("abc") != BString("abd"));
  EXPECT_TRUE(BString("") == static_cast<const char*>(nullptr));

  EXPECT_TRUE(BString::StrIEq("Scenario", "SCENARIO"));
  EXPECT_FALSE(BString::StrIEq("Scenario", "Scenarios"));
  EXPECT_FALSE(BString::StrIEq("Scenarios", "Scenario"));
  EXPECT_EQ(BString::StrICmp(nullptr, "", false), 0);
  EXPECT_EQ(BString::StrICmp("", nullptr, true), 0);
  EXPECT_NE(BString::StrICmp(nullptr, "a", false), 0);
  // With bUpper the second text must already be upper case.
  EXPECT_EQ(BString::StrICmp("scenario", "SCENARIO", true), 0);
  // Only the first text is folded to upper case, so a lower-case second text differs even from the
  // same word.
  EXPECT_NE(BString::StrICmp("SCENARIO", "scenario", true), 0);
}

TEST(BString, LowerAndFormat) {
  EXPECT_STREQ(BString("MiXeD 1").Lower(), "mixed 1");
  BString s("old");
  EXPECT_STREQ(s.Format("%s-%03d", "x", 7), "x-007");
}

TEST(BString, GetLineReadsWholeLinesOfAnyLength) {
  const std::string long_line(3000, 'x');
  std::istringstream in("abc\ndef\r\n" + long_line + "\nlast");
  BString s;
  EXPECT_STREQ(s.GetLine(in), "abc");
  EXPECT_STREQ(s.GetLine(in), "def\r") << "the carriage return is the reader's to judge";
  EXPECT_EQ(std::string(s.GetLine(in)), long_line);
  EXPECT_STREQ(s.GetLine(in), "last");
  EXPECT_TRUE(in.eof());
}

TEST(BString, GetFieldWalksAListField_by_field) {
  const BString list("T1,T2.T3,,Test 4");
  // Both separators count alike and the empty field between the two commas is skipped, so index 3
  // is "Test 4"; index 4 lies past the end and gives empty text.
  const char* expected[] = {"T1", "T2", "T3", "Test 4", ""};
  for (uint32_t i = 0; i < std::size(expected); ++i) {
    EXPECT_STREQ(list.GetField(",.", i), expected[i]) << i;
  }
  EXPECT_STREQ(BString("").GetField(",", 0), "");
  EXPECT_STREQ(BString("a,b").GetField(",", 7), "");
}

TEST(BString, StreamsItsText) {
  std::ostringstream os;
  os << BString("x") << BString();
  EXPECT_EQ(os.str(), "x");
}

}  // namespace
