/*
 * Checks how property values are created, assigned, read, compared, printed and merged. Each test
 * makes a TestObject of some kind; that kind's definitions decide the type and default of every
 * element its Props() hands out, so the same key can behave differently under T_TVK and T_TEST.
 * Refused operations run inside ErrorOf(), which turns the exception into text and gives "no
 * error" when there was none. These texts are mostly compared in full, including the line number
 * they carry, so a changed number fails the test.
 */
#include "validation/core/include/propbase.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "service/berr.h"
#include "validation/core/tests/testsupport.h"

namespace {

// Prints through a new stream each time, so no format setting carries over from one element to the
// next.
std::string Line(const CPropEl& el) {
  std::ostringstream os;
  os << el;
  return os.str();
}

TEST(TVKProp, MissingKeysAreCreatedWithTheirDefault) {
  TestObject test(T_TEST);
  const TVKProp& fixed = test.Props();
  // Reading through a const reference can't create the element, so it asserts while the key is
  // absent. The non-const access two lines below creates it, after which the same const read
  // succeeds.
  EXPECT_EQ(ErrorOf([&] { fixed[pDuration]; }), "Assertion failed propbase: tempEl line 698");
  EXPECT_FALSE(test.Props().Exists(pDuration));
  EXPECT_STREQ(test.Props()[pDuration], "60");
  EXPECT_TRUE(test.Props().Exists(pDuration));
  EXPECT_STREQ(fixed[pDuration], "60");
  // Comparing addresses shows that both spellings lead to one element; equal texts alone could
  // come from two.
  EXPECT_EQ(&test.Props()["DURATION"], &test.Props()[pDuration]) << "keys match ignoring case";
  EXPECT_EQ(test.Props().Count(), 1u);

  // Defaults go through the type's rules too.
  EXPECT_STREQ(test.Props()[pAddressPrefetch], "False");
  // A key without a definition starts as "0", unlike the defined ones, which take the default of
  // their record.
  EXPECT_STREQ(test.Props()["some.other.key"], "0");
  test.Props().DiscardProps();
  EXPECT_EQ(test.Props().Count(), 0u);
}

TEST(CPropEl, TextAssignmentIsCheckedByType) {
  // One row is one assignment to a new element. The limit row uses 4294967296, which is one more
  // than 32 bits hold, so the default "3" stays. Accepted names keep the spelling given
  // ("continue"), while flags and addresses are stored in their standard form: "yes" becomes
  // "True" and "<mem:B8000>" gets capitals and eight digits.
  struct Case {
    ETVKObjectType owner;
    const char* key;
    const char* text;
    const char* stored;  // after the assignment; a refused text keeps the default
    const char* error;   // null: accepted
  };
  // clang-format off
  const Case cases[] = {
      {T_TVK,  pIntervalQuery, "3c\\h",   "3c\\h",  nullptr},
      {T_TVK,  pIntervalQuery, "0x10",    "0x10",   nullptr},
      {T_TVK,  pIntervalQuery, "abc",     "3",      "Assertion failed propbase: IsULong(pStr) line 327"},
      {T_TVK,  pIntervalQuery, "4294967296", "3",   "Assertion failed propbase: IsULong(pStr) line 327"},
      {T_TVK,  pOffline,       "yes",     "True",   nullptr},
      {T_TVK,  pOffline,       "0",       "False",  nullptr},
      {T_TVK,  pOffline,       "maybe",   "False",
       "Assertion failed bstring: Illegal cast of string to bool: <maybe>  line 170"},
      {T_TVK,  pActionOnError, "continue", "continue", nullptr},
      {T_TVK,  pActionOnError, "Abort",   "Stop",   "Undefined Property: Undefined/Unknown property found"},
      {T_TVK,  pActionOnError, "1",       "Stop",   "Undefined Property: Undefined/Unknown property found"},
      {T_TVK,  pTitle,         " any text ", " any text ", nullptr},
      {T_TEST, pAddress,       "<mem:B8000>", "<MEM:000b8000\\h>", nullptr},
      {T_TEST, pAddress,       "junk",    "<MEM:000b8000\\h>", "Invalid address: junk"},
  };
  // clang-format on
  for (const Case& c : cases) {
    TestObject o(c.owner);
    // Creates the element with its default before the assignment is tried, so an error caught on
    // the next line can come from the assignment alone.
    CPropEl& el = o.Props()[c.key];
    EXPECT_EQ(ErrorOf([&] { el = c.text; }), c.error ? c.error : "no error") << c.key << c.text;
    EXPECT_STREQ(el, c.stored) << c.key << " " << c.text;
  }
}

TEST(CPropEl, ValuesReadInTheirTypes) {
  TestObject root(T_TVK);
  TVKProp& p = root.Props();
  // The ending \h marks hexadecimal: 3c is 3 * 16 + 12 = 60.
  p[pIntervalQuery] = "3c\\h";
  EXPECT_EQ(static_cast<uint32_t>(p[pIntervalQuery]), 60u);
  EXPECT_TRUE(p[pIntervalQuery].EqualsDword(60));
  p[pOffline] = true;
  EXPECT_TRUE(static_cast<bool>(p[pOffline]));
  EXPECT_TRUE(p[pOffline] == true);
  EXPECT_EQ(static_cast<uint32_t>(p[pOffline]), 1u) << "flags read as 0 or 1";
  // Assigning a number stores the name listed for it, here "Continue" for 1. An assigned text
  // would keep its own spelling instead.
  p[pActionOnError] = 1u;
  EXPECT_STREQ(p[pActionOnError], "Continue");
  EXPECT_EQ(static_cast<uint32_t>(p[pActionOnError]), 1u);
  EXPECT_EQ(ErrorOf([&] { p[pActionOnError] = 5u; }), "Undefined Property: The value 5 is invalid");
  EXPECT_STREQ(p[pActionOnError], "Continue") << "a refused number keeps the value";

  // Both spellings stand for value 1 of the definition's list, so they compare equal although the
  // texts differ; "model" stands for another value.
  p[pIdentifier] = "serialnumber";
  EXPECT_TRUE(p[pIdentifier] == "Serial Number");
  EXPECT_FALSE(p[pIdentifier] == "model");
  EXPECT_TRUE(p[pIdentifier].EqualsEnum(1));
  EXPECT_TRUE(p[pTitle] == "Title");

  // A text property accepts anything and is parsed when it is read as a number, so "12x" fails at
  // the read and not at the assignment.
  p[pTitle] = "12";
  EXPECT_EQ(static_cast<uint32_t>(p[pTitle]), 12u);
  p[pTitle] = "12x";
  EXPECT_EQ(ErrorOf([&] { (void)static_cast<uint32_t>(p[pTitle]); }),
            "Assertion failed Not a DWORD type property: 12x line 0");
  // The assignment yields the element, which is then read back as a number. The value is the
  // largest that 32 bits hold.
  EXPECT_EQ(static_cast<uint32_t>(p[pSubject] = 4294967295u), 4294967295u);
  EXPECT_STREQ(p[pSubject], "4294967295");

  TestObject test(T_TEST);
  const BAddress address = test.Props()[pAddress];
  EXPECT_TRUE(address == BAddress(0xb8000, 0, BAddress::as_MEM, 0));
  test.Props()[pAddress] = BAddress(0x3f8, 0, BAddress::as_IO, 8);
  EXPECT_STREQ(test.Props()[pAddress], "<IO:000003f8\\h>");
  // The last constructor argument was 8 when the address was set and is 0 here; it affects neither
  // the stored text nor the comparison.
  EXPECT_TRUE(test.Props()[pAddress] == BAddress(0x3f8, 0, BAddress::as_IO, 0));
}

TEST(CPropEl, OperationsOfAnotherTypeAreAssertions) {
  TestObject root(T_TVK);
  TVKProp& p = root.Props();
  // Each operation is a lambda so that it runs inside ErrorOf(), where its exception is caught.
  // The keys cover a number, a named value and a text, each used as a type it does not have.
  const std::vector<std::pair<std::function<void()>, const char*>> cases = {
      {[&] { (void)static_cast<bool>(p[pIntervalQuery]); }, "GetType() == pt_BOOL line 116"},
      {[&] { p[pIntervalQuery] = true; }, "GetType() == pt_BOOL line 219"},
      {[&] { (void)static_cast<unsigned long long>(p[pIntervalQuery]); },
       "GetType() == pt_QWORD line 167"},
      {[&] { p[pIntervalQuery] = 1ull; }, "GetType() == pt_QWORD line 263"},
      {[&] { p[pIntervalQuery] = BAddress(); }, "GetType() == pt_ADDRESS line 364"},
      {[&] { (void)(p[pIntervalQuery] == true); }, "(\"Unexpected Type\", V_FALSE) line 415"},
      {[&] { (void)(p[pIntervalQuery] == "3"); }, "GetType() == pt_STRING line 442"},
      {[&] { (void)p[pIntervalQuery].EqualsEnum(1); }, "GetType() == pt_ENUM line 452"},
      {[&] { (void)p[pActionOnError].EqualsDword(1); }, "GetType() == pt_DWORD line 464"},
      {[&] { (void)(p[pTitle] == BAddress()); }, "GetType() == pt_ADDRESS line 474"},
  };
  for (const auto& [operation, expected] : cases) {
    EXPECT_EQ(ErrorOf(operation), std::string("Assertion failed propbase: ") + expected);
  }
}

TEST(CPropEl, SettingsLinesByType) {
  TestObject root(T_TVK);
  TVKProp& p = root.Props();
  // Numbers are printed in hexadecimal whatever notation they were set in: 4096 is 16 * 16 * 16,
  // so 1000\h.
  p[pIntervalQuery] = "4096";
  EXPECT_EQ(Line(p[pIntervalQuery]), "interval.query = 1000\\h");
  p[pIntervalQuery] = "0";
  EXPECT_EQ(Line(p[pIntervalQuery]), "interval.query = 0\\h");
  EXPECT_EQ(Line(p[pItemList]), "items.list = \"Item0\"");
  EXPECT_EQ(Line(p[pOffline]), "offline = False");
  EXPECT_EQ(Line(p[pActionOnError]), "action.error = Stop");
  // The root's definitions lack this key, so it starts as "0" here, and not as the "60" that a
  // test object gives it.
  EXPECT_EQ(Line(p["duration"]), "duration = \"0\"") << "undefined keys are texts";

  std::ostringstream os;
  // If printing the element left the stream in hexadecimal, 255 would come out as ff.
  os << p[pIntervalQuery] << ' ' << 255;
  EXPECT_EQ(os.str(), "interval.query = 0\\h 255") << "the stream keeps its number format";

  TestObject test(T_TEST);
  EXPECT_EQ(Line(test.Props()[pAddress]), "address = <MEM:000b8000\\h>");
  EXPECT_EQ(Line(test.Props()[pSize]), "size = 1000\\h");
}

TEST(TVKProp, MergeCopiesTextsAndAppendsNewKeys) {
  TestObject from(T_TEST);
  from.Props()[pSize] = "8";
  from.Props()["duration"] = "90";
  from.Props()["zzz.extra"] = "x";
  TestObject root(T_TVK);  // whose table knows neither key: they arrive as texts
  root.Props()[pTitle] = "kept";
  root.Props().Merge(from.Props());
  // One key was there and three arrive, appended in the order of their source: title, size,
  // duration, zzz.extra.
  ASSERT_EQ(root.Props().Count(), 4u);
  EXPECT_STREQ(root.Props().At(0), "kept");
  EXPECT_STREQ(root.Props().At(1), "8");
  EXPECT_STREQ(root.Props().At(3), "x");

  // Into typed keys the texts come unchecked: the owner checks when it reads.
  TestObject back(T_TEST);
  TestObject texts(T_TVK);
  // The root takes "abc" as plain text because it has no definition for the key. Merging then
  // carries it into the number property of the test object, where a direct assignment would be
  // checked.
  texts.Props()["duration"] = "abc";
  back.Props().Merge(texts.Props());
  EXPECT_STREQ(back.Props()[pDuration], "abc");
}

TEST(TVKProp, TryAddPropLeavesNothingOfARefusedValue) {
  TestObject root(T_TVK);
  TVKProp& p = root.Props();
  // The key doesn't exist yet, so a refusal must also avoid the element with its default that
  // operator[] would create.
  EXPECT_NE(ErrorOf([&] { p.TryAddProp(pIntervalQuery, "abc"); }), "no error");
  EXPECT_FALSE(p.Exists(pIntervalQuery)) << "no element made";
  p.TryAddProp(pIntervalQuery, "5");
  EXPECT_NE(ErrorOf([&] { p.TryAddProp(pIntervalQuery, "abc"); }), "no error");
  EXPECT_STREQ(p[pIntervalQuery], "5") << "the earlier value stays";
  EXPECT_EQ(ErrorOf([&] { p.AddProp(pIntervalQuery, "abc"); }),
            "Assertion failed propbase: IsULong(pStr) line 327");
  EXPECT_STREQ(p[pIntervalQuery], "5") << "a plain assignment keeps it too";
}

}  // namespace
