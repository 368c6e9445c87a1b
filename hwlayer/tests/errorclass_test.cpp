/*
 * Follows an error object through construction, assignment, copying, clearing and appending, with
 * and without a card behind it. The fixture plants a known last error on an offline card, so that
 * a bound object can be compared with what the card itself reports. The remaining tests use
 * objects bound to no open card and check generic and free texts.
 */
#include "hwlayer/errorclass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr vx_errtype kCode = static_cast<vx_errtype>(17);

// An offline simulated card whose last error was set to a known record.
class ErrorClassOnCard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VornXOpenAdv(&handle_, VX_PORT_OFFLINE, 0x73000, nullptr, 3, 1), VX_OK);
    VornXLastErrorSet(handle_, kCode);
    VornXLastErrorAllParamsSet(handle_, 1, 2, 3, 4, 5);
    // Kept as a std::string copy, so later library calls on the handle cannot alter the expected
    // text.
    card_text_ = VornXLastErrorStringGet(handle_);
  }
  void TearDown() override { VornXClose(handle_); }

  int handle_ = VX_NO_HANDLE;
  std::string card_text_;
};

TEST(ErrorClass, FreshObjectsHoldNoError) {
  ErrorClass e;
  EXPECT_EQ(e.Error(), 0);
  EXPECT_EQ(e.ErrStr(), nullptr);
  EXPECT_EQ(e.HintStr(), nullptr);
  EXPECT_EQ(e.Handle(), VX_NO_HANDLE);
  EXPECT_EQ(e == VX_OK, 1);

  // Constructing from a code stores it for comparison without raising an error; assigning a code
  // or appending text does raise one.
  ErrorClass code_only(kCode);
  EXPECT_EQ(code_only.Error(), 0) << "the code alone is no error";
  EXPECT_EQ(code_only.ErrStr(), nullptr);
  EXPECT_EQ(code_only == kCode, 1);

  ErrorClass bound(7);
  EXPECT_EQ(bound.Handle(), 7);
  EXPECT_EQ(bound.Error(), 0);
}

TEST(ErrorClass, UnboundCodeFetchesTheGenericText) {
  ErrorClass e;
  e = kCode;
  ASSERT_EQ(e.Error(), 1);
  EXPECT_STREQ(e.ErrStr(), VornXErrorStringGet(kCode));
  EXPECT_EQ(e.Params(), nullptr);
  EXPECT_EQ(e == kCode, 1);
}

TEST_F(ErrorClassOnCard, BoundCodeFetchesTheCardsTextAndParameters) {
  ErrorClass e(handle_);
  e = kCode;
  ASSERT_EQ(e.Error(), 1);
  EXPECT_EQ(std::string(e.ErrStr()), card_text_);
  ASSERT_NE(e.Params(), nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(e.Params()[i], i + 1);

  ErrorClass copy(e);
  EXPECT_STREQ(copy.ErrStr(), e.ErrStr());
  EXPECT_EQ(copy == kCode, 1);
  EXPECT_EQ(copy.Handle(), VX_NO_HANDLE) << "a copy forgets its card";
  EXPECT_EQ(copy.Params(), nullptr);

  ErrorClass assigned;
  // Unlike copy construction, assignment takes the handle along and with it the card's parameters.
  assigned = e;
  EXPECT_EQ(assigned.Handle(), handle_);
  ASSERT_NE(assigned.Params(), nullptr);
  EXPECT_EQ(assigned.Params()[4], 5);

  e = VX_OK;
  EXPECT_EQ(e.Error(), 0);
  EXPECT_EQ(e.Params(), nullptr);
  EXPECT_EQ(e.Handle(), handle_) << "clearing keeps the handle";
  e.Reset();
  EXPECT_EQ(e.Handle(), VX_NO_HANDLE);
}

TEST(ErrorClass, FreeTextErrors) {
  ErrorClass e;
  e = "Wrong Exerciser command.";
  EXPECT_EQ(e == VX_ERR_FREETEXT, 1);
  EXPECT_STREQ(e.ErrStr(), "Wrong Exerciser command.");
  EXPECT_STREQ(static_cast<const char*>(e), "Wrong Exerciser command.");
  // The cast selects the text overload. A null text clears the earlier free-text error and puts
  // the code back to VX_OK.
  e = static_cast<const char*>(nullptr);
  EXPECT_EQ(e.Error(), 0);
  EXPECT_EQ(e == VX_OK, 1);
}

TEST(ErrorClass, Append) {
  ErrorClass none;
  EXPECT_EQ(none.Append(nullptr), nullptr);
  EXPECT_EQ(none.Error(), 0);

  ErrorClass e(kCode);
  // The code was stored by the constructor; the first appended text turns it into an error.
  EXPECT_STREQ(e.Append("abc"), "abc");
  EXPECT_EQ(e.Error(), 1);
  EXPECT_EQ(e == kCode, 1) << "appending keeps the code";
  EXPECT_STREQ(e.Append(nullptr), "abc");
  EXPECT_STREQ(e.Append("def"), "abcdef");
}

}  // namespace
