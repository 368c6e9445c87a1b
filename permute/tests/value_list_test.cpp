// The list language: parse, errors with their offsets, text form.
#include "permute/value_list.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "permute/memory.h"
#include "permute/tests/fixture.h"
#include "platform/cardapix/cardsim.h"

namespace {

using zqt::ZqtValueList;

// Feeds texts to list_parse, looks at the values it stores, and turns lists back into text with
// list_format. The parameter descriptors below supply the limits and value names that both
// functions use. ValueListTest needs an open card for the handle but no permutation context, and
// it keeps the lists so that their storage can be freed at the end. A refused text must leave the
// earlier list as it was, which several tests check by reading the values again. The last test
// calls the number reader directly.
constexpr vx_param_stringlisttype kYesNo[] = {{"No", 0},     {"VX_NO", 0}, {"Yes", 1},
                                              {"VX_YES", 1}, {"", 2},      {nullptr, 0}};
// Covers the whole 32-bit range and has no names, so a text can only fail on its syntax or its
// length.
constexpr vx_param_infotype kPlain = {"Plain", "plain", "PLAIN", 0,       0xFFFFFFFFu, 0,
                                      nullptr, 0,       0,       nullptr, 0,           0};
// Its value names include two spellings for 0 and for 1. The parser takes either one, and the text
// form uses the first.
constexpr vx_param_infotype kBool = {"Bool", "bool", "BOOL", 0, 1, 0, nullptr, 0, 0, kYesNo, 0, 0};
// Has a lower limit above zero, so both ends of the range can be missed.
constexpr vx_param_infotype kSmall = {"Small", "small", "SMALL", 10,      1000, 10,
                                      nullptr, 0,       0,       nullptr, 0,    0};

class ValueListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    h = open_card();
  }
  void TearDown() override {
    // The arrays come from the card library's memory calls, so they are given back before the
    // library is reset.
    for (ZqtValueList& l : lists) zqt::free_array(l.values);
    cardsim_reset();
  }

  // The list keeps the address of param, so the descriptor must outlive it; the constants above
  // do.
  ZqtValueList& make(const vx_param_infotype& param, const char* initial = nullptr) {
    lists.push_back(ZqtValueList{&param, nullptr, 0});
    if (initial) {
      EXPECT_EQ(zqt::list_parse(h, lists.back(), initial), VX_OK);
    }
    return lists.back();
  }

  static std::vector<uint32_t> values(const ZqtValueList& l) {
    // A list that has not been parsed yet has no storage and is read as empty.
    return l.values ? std::vector<uint32_t>(l.values, l.values + l.count) : std::vector<uint32_t>{};
  }

  static std::string text(const ZqtValueList& l) {
    char* t = nullptr;
    EXPECT_EQ(zqt::list_format(l, &t), VX_OK);
    std::string s = t ? t : "";
    // The caller owns the text from list_format, so it is freed here, after it has been copied.
    zqt::free_array(t);
    return s;
  }

  int h = VX_NO_HANDLE;
  std::deque<ZqtValueList> lists;  // references stay valid
};

struct Accepted {
  const char* text;
  const vx_param_infotype* param;
  std::vector<uint32_t> values;
};

// Names match in any letter case, a leading zero doesn't mean octal (010 is ten), and a base
// suffix needs its slash or backslash once there is more than a single decimal digit. A repeat of
// zero adds nothing, which is fine as long as another value follows or precedes it.
TEST_F(ValueListTest, AcceptedTexts) {
  const Accepted cases[] = {
      {"4*7", &kPlain, {7, 7, 7, 7}},
      {"1,0*7", &kPlain, {1}},
      {"1,2,3", &kPlain, {1, 2, 3}},
      {"yes", &kBool, {1}},
      {"YES,vx_no,No", &kBool, {1, 0, 0}},
      {"3*Yes,No", &kBool, {1, 1, 1, 0}},
      {"2*yes", &kBool, {1, 1}},
      {"0x10", &kPlain, {16}},
      {"0X1f", &kPlain, {31}},
      {"5h", &kPlain, {5}},
      {"5/h", &kPlain, {5}},
      {"5\\h", &kPlain, {5}},
      {"A\\h", &kPlain, {10}},
      {"A/h", &kPlain, {10}},  // a name read as a number
      {"F/h", &kPlain, {15}},
      {"FF/h", &kPlain, {255}},
      {"101/b", &kPlain, {5}},
      {"101\\b", &kPlain, {5}},
      {"12/h", &kPlain, {0x12}},
      {"010", &kPlain, {10}},
      {"1 , 2 // comment", &kPlain, {1, 2}},
      {"1,// comment\r\n2", &kPlain, {1, 2}},
      {" \t1\n", &kPlain, {1}},
      {"0xFFFFFFFF", &kPlain, {0xFFFFFFFFu}},
      {"0xFFFF0000", &kPlain, {0xFFFF0000u}},
      {"4294967295", &kPlain, {0xFFFFFFFFu}},
      {"2*0x80000000", &kPlain, {0x80000000u, 0x80000000u}},
      {"1,2\xFF,3", &kPlain, {1, 2}},  // 0xFF ends the text
      {"10,1000", &kSmall, {10, 1000}},
  };
  for (const Accepted& c : cases) {
    ZqtValueList& l = make(*c.param);
    EXPECT_EQ(zqt::list_parse(h, l, c.text), VX_OK) << c.text;
    EXPECT_EQ(values(l), c.values) << c.text;
  }
}

// A list holds at most 255 values, counted after repeats are expanded: 9 and 246 just fit, while
// 256 is refused.
TEST_F(ValueListTest, ListSizes) {
  ZqtValueList& l = make(kPlain);
  EXPECT_EQ(zqt::list_parse(h, l, "255*1"), VX_OK);
  EXPECT_EQ(l.count, 255u);
  EXPECT_EQ(zqt::list_parse(h, l, "9*1,246*2"), VX_OK);  // grows past the first 10
  EXPECT_EQ(l.count, 255u);
  EXPECT_EQ(l.values[254], 2u);
  EXPECT_EQ(zqt::list_parse(h, l, "256*1"), VX_ERR_TOO_MANY_VALUES);
  EXPECT_EQ(zqt::list_parse(h, l, "4294967295*1"), VX_ERR_TOO_MANY_VALUES);
  // Still the list of nine ones and 246 twos, untouched by the two refused texts.
  EXPECT_EQ(l.count, 255u);
  EXPECT_EQ(l.values[254], 2u);
}

struct Refused {
  const char* text;
  const vx_param_infotype* param;
  vx_errtype code;
  int offset;  // error parameter 0, for code 28
};

// The offset counts characters up to the end of the refused piece. In Yes,maybe,No that is 4 for
// the first name and comma plus 5 for maybe, so 9. A text that ends too early reports its full
// length.
TEST_F(ValueListTest, RefusedTextsLeaveTheListAndReportWhere) {
  const Refused cases[] = {
      {"", &kPlain, VX_ERR_LIST_SYNTAX, 0},
      {"   ", &kPlain, VX_ERR_LIST_SYNTAX, 3},
      {"1,,2", &kPlain, VX_ERR_LIST_SYNTAX, 3},
      {"1 , , 2", &kPlain, VX_ERR_LIST_SYNTAX, 5},
      {"0*7", &kPlain, VX_ERR_LIST_SYNTAX, 3},  // no value to walk
      {"maybe", &kBool, VX_ERR_LIST_SYNTAX, 5},
      {"Yes,maybe,No", &kBool, VX_ERR_LIST_SYNTAX, 9},
      {"Ah", &kPlain, VX_ERR_LIST_SYNTAX, 2},
      {"12h", &kPlain, VX_ERR_LIST_SYNTAX, 3},
      {"1;2", &kPlain, VX_ERR_LIST_SYNTAX, 2},
      {"1 2", &kPlain, VX_ERR_LIST_SYNTAX, 3},
      {"3*", &kPlain, VX_ERR_LIST_SYNTAX, 2},
      {"*3", &kPlain, VX_ERR_LIST_SYNTAX, 1},
      {"1,", &kPlain, VX_ERR_LIST_SYNTAX, 2},
      {"(1)", &kPlain, VX_ERR_LIST_SYNTAX, 1},
      {"1/2", &kPlain, VX_ERR_LIST_SYNTAX, 2},
      {"0x100000000", &kPlain, VX_ERR_LIST_SYNTAX, 11},
      {"4294967296", &kPlain, VX_ERR_LIST_SYNTAX, 10},
      {"FFFFFFFFF/h", &kPlain, VX_ERR_LIST_SYNTAX, 11},
      {"200*1,56*2", &kPlain, VX_ERR_TOO_MANY_VALUES, 0},
      {"2", &kBool, VX_ERR_RANGE, 0},
      {"5,2000", &kSmall, VX_ERR_RANGE, 0},
      {"2000,1,,", &kSmall, VX_ERR_RANGE, 0},  // the first error is kept
  };
  for (const Refused& c : cases) {
    // The starting list must itself be valid: 10 is out of range for the yes/no parameter but is
    // the lowest value of the small one.
    ZqtValueList& l = make(*c.param, c.param == &kBool ? "No" : "10");
    const std::vector<uint32_t> before = values(l);
    // Clears the last error, so that what is read below belongs to this text and not to the
    // previous case.
    VornXLastErrorSet(h, VX_OK);
    ASSERT_EQ(zqt::list_parse(h, l, c.text), c.code) << c.text;
    EXPECT_EQ(values(l), before) << c.text;
    if (c.code != VX_ERR_LIST_SYNTAX) continue;
    int p[5] = {-1, -1, -1, -1, -1};
    ASSERT_EQ(VornXLastErrorAllParamsGet(h, &p[0], &p[1], &p[2], &p[3], &p[4]), VX_OK);
    EXPECT_EQ(p[0], c.offset) << c.text;
    // Sets the code by hand and then asks for the message, which must still quote the text that
    // the parse refused.
    VornXLastErrorSet(h, VX_ERR_LIST_SYNTAX);
    EXPECT_NE(std::string(VornXLastErrorStringGet(h)).find(c.text), std::string::npos) << c.text;
  }
}

// The first storage holds ten values, so 1,2 only meets the failing first allocation, and an
// eleventh value is needed to reach the failing enlargement. The list must still hold 3 after
// both.
TEST_F(ValueListTest, NoValueStorageCanBeAllocated) {
  ZqtValueList& l = make(kPlain, "3");
  cardsim_fault("VornXMemCalloc", VX_ERR_NO_MEMORY);
  EXPECT_EQ(zqt::list_parse(h, l, "1,2"), VX_ERR_NO_MEMORY);
  cardsim_fault("VornXMemRealloc", VX_ERR_NO_MEMORY);
  EXPECT_EQ(zqt::list_parse(h, l, "11*1"), VX_ERR_NO_MEMORY);
  EXPECT_EQ(values(l), std::vector<uint32_t>{3});
}

// Only neighbours are joined into a repeat, so 1,2,1 stays as it is.
TEST_F(ValueListTest, TextForm) {
  const struct {
    const vx_param_infotype* param;
    std::vector<uint32_t> values;
    const char* text;
  } cases[] = {
      {&kBool, {1, 1, 1, 0}, "3*Yes,No"},
      {&kBool, {2}, "2"},  // an empty name does not count
      {&kPlain, {2, 2, 2, 5}, "3*2,5"},
      {&kPlain, {1, 2, 1}, "1,2,1"},
      {&kPlain, {7}, "7"},
      {&kPlain, {0xFFFFFFFFu, 0xFFFFFFFFu}, "2*4294967295"},
      {&kPlain, {}, ""},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> v = c.values;
    // Borrows the vector's storage and is not added to the fixture's lists, so tear-down doesn't
    // try to free it.
    const ZqtValueList l{c.param, v.data(), static_cast<uint32_t>(v.size())};
    EXPECT_EQ(text(l), c.text);
  }
  EXPECT_EQ(zqt::list_format(lists.emplace_back(ZqtValueList{&kPlain, nullptr, 0}), nullptr),
            VX_ERR_NO_TEXT_OUTPUT);
}

// The text form must parse to the same values again, including a list of the full 255.
TEST_F(ValueListTest, TextsReadBackToTheSameList) {
  const char* texts[] = {"3*Yes,No", "No,Yes,No", "255*Yes", "Yes"};
  for (const char* t : texts) {
    ZqtValueList& a = make(kBool, t);
    ZqtValueList& b = make(kBool, text(a).c_str());
    EXPECT_EQ(values(a), values(b)) << t;
    EXPECT_EQ(text(b), t);
  }
  ZqtValueList& plain = make(kPlain, "0x10,16,17,2*0,4294967295");
  // Values are joined by number, not by spelling: 0x10 and 16 become one repeat of two.
  EXPECT_EQ(text(plain), "2*16,17,2*0,4294967295");
  EXPECT_EQ(values(make(kPlain, text(plain).c_str())), values(plain));
}

// The third argument is the base for digits without a suffix, and a suffix overrides it: 11/b is 3
// even with base 16. With base 0 a bare number is refused.
TEST(RadixNumber, Bases) {
  uint32_t v = 0;
  EXPECT_TRUE(zqt::radix_number("310\\h", 5, 16, &v));
  EXPECT_EQ(v, 0x310u);
  EXPECT_TRUE(zqt::radix_number("300", 3, 16, &v));
  EXPECT_EQ(v, 0x300u);
  EXPECT_TRUE(zqt::radix_number("11/b", 4, 16, &v));
  EXPECT_EQ(v, 3u);
  EXPECT_FALSE(zqt::radix_number("300", 3, 0, &v));
  EXPECT_FALSE(zqt::radix_number("x/h", 3, 0, &v));
}

}  // namespace
