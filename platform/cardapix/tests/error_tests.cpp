/*
 * Pins down how the library reports failures, both through the returned code and through the
 * last-error record kept with a card. A failing call returns its code and stores it with a text, a
 * later success leaves that record in place, and setting VX_OK clears it. The tests also cover the
 * cases where there is no usable card or no place for the result: bad handles, null out pointers
 * and VX_NO_HANDLE.
 */
#include <functional>
#include <string>

#include "platform/cardapix/tests/fixture.h"

namespace {

using cardapixError = CardTest;

TEST_F(cardapixError, EveryUsedCodeHasText) {
  // Success has no text at all: a caller that prints the result must expect null here, not an
  // empty string.
  EXPECT_EQ(VornXErrorStringGet(VX_OK), nullptr);
  for (int code : {1,  2,  11, 15, 17, 23, 25, 27,    28,  30,  31,  36, 38,
                   41, 42, 52, 73, 76, 77, 78, 10005, 100, 101, 102, 103}) {
    const char* text = VornXErrorStringGet(static_cast<vx_errtype>(code));
    ASSERT_NE(text, nullptr) << code;
    EXPECT_STRNE(text, "") << code;
  }
  const char* unknown = VornXErrorStringGet(static_cast<vx_errtype>(4711));
  ASSERT_NE(unknown, nullptr);
  // A code without an entry still gets a text, and that text carries the number so that a log
  // remains useful.
  EXPECT_NE(std::string(unknown).find("4711"), std::string::npos);
  // Comparing two char pointers compares addresses. Asking for the same unknown code again must
  // give the same string, not a fresh one for each call.
  EXPECT_EQ(VornXErrorStringGet(static_cast<vx_errtype>(4711)), unknown);
}

TEST_F(cardapixError, BadHandlesFailCleanly) {
  const int closed = open_offline();
  VornXClose(closed);
  // A handle that was open and then closed is treated just like numbers that were never handed
  // out.
  for (int h : {VX_NO_HANDLE, 128, 32, -1, 0, 9999, closed}) {
    uint32_t v = 0;
    EXPECT_EQ(VornXStatusRead(h, VX_STAT_BUSSPEED, &v), VX_ERR_INVALID_HANDLE) << h;
    EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_INVALID_HANDLE);
    ASSERT_NE(VornXLastErrorStringGet(h), nullptr);
    EXPECT_STRNE(VornXLastErrorStringGet(h), "");
    // The values may stay unset, since only the returned code is looked at.
    int p[5];
    EXPECT_EQ(VornXLastErrorAllParamsGet(h, &p[0], &p[1], &p[2], &p[3], &p[4]),
              VX_ERR_INVALID_HANDLE);
    // These calls return a plain answer and have no room for an error code, so a bad handle reads
    // as "no" or as an unknown series.
    EXPECT_EQ(VornXIsOpen(h), 0);
    EXPECT_EQ(VornXHasQuandrel(h), 0);
    EXPECT_EQ(VornXHwSeriesGet(h), VX_HWSERIES_UNKNOWN);
    EXPECT_EQ(VornXRIGenSet(h, VX_RIGEN_MENABLE, 1), VX_ERR_INVALID_HANDLE);
  }
}

TEST_F(cardapixError, NullOutPointersAnswerACodeAndRecordIt) {
  const int h = open_offline();
  // std::function gives the lambdas one common type, so calls with different parameters fit into a
  // single array and share the same two checks.
  const std::function<vx_errtype()> calls[] = {
      [&] { return VornXStatusRead(h, VX_STAT_BUSSPEED, nullptr); },
      [&] { return VornXVersionRead(h, VX_VERSION_PRODUCT, nullptr); },
      [&] { return VornXGetHWFromHandle(h, nullptr); },
      [&] { return VornXGenInfoGet(h, VX_PARAM_RIGEN, nullptr); },
      [&] { return VornXParamInfoGet(h, VX_PARAM_RIGEN, 0, nullptr, VX_INDEX_SEARCH); },
      [&] { return VornXRIBehGet(h, 0, VX_RIBEH_TAG, nullptr); },
      [&] { return VornXBasicIsBoardReset(h, nullptr); },
      [&] { return VornXCapabilityRead(h, nullptr); },
      [&] { return VornXLastErrorAllParamsGet(h, nullptr, nullptr, nullptr, nullptr, nullptr); },
  };
  for (const auto& call : calls) {
    EXPECT_EQ(call(), VX_ERR_NULL_POINTER);
    EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_NULL_POINTER);
  }
  // No open card is involved in these three, so the returned code is all there is to check.
  EXPECT_EQ(VornXOpen(nullptr, VX_PORT_OFFLINE, 0x73000), VX_ERR_NULL_POINTER);
  EXPECT_EQ(VornXPortScan(nullptr, nullptr), VX_ERR_NULL_POINTER);
  EXPECT_EQ(VornXParamString2Value(nullptr, "x", nullptr), VX_ERR_NULL_POINTER);
}

TEST_F(cardapixError, FailureRecordsCodeAndSpecificText) {
  const int h = open_offline();
  uint32_t v = 0;
  EXPECT_EQ(VornXStatusRead(h, static_cast<vx_statustype>(99), &v), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_BAD_ARGUMENT);
  // The text names the rejected item, here 99, and not just the general meaning of the code.
  EXPECT_NE(std::string(VornXLastErrorStringGet(h)).find("99"), std::string::npos);
  // A later success leaves the record alone.
  EXPECT_EQ(VornXStatusRead(h, VX_STAT_BUSSPEED, &v), VX_OK);
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_BAD_ARGUMENT);
}

// A caller can build its own record: the parameters and the string go in first, then the code, and
// the text is read last. The result must hold both the code's standard text and the caller's
// string.
TEST_F(cardapixError, CallerBuiltRecordKeepsParamsAndText) {
  const int h = open_offline();
  EXPECT_EQ(VornXLastErrorParamStringSet(h, "1,2,x"), VX_OK);
  EXPECT_EQ(VornXLastErrorParamSet(h, 0, 4), VX_OK);
  EXPECT_EQ(VornXLastErrorSet(h, VX_ERR_LIST_SYNTAX), VX_ERR_LIST_SYNTAX);
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_LIST_SYNTAX);
  const std::string text = VornXLastErrorStringGet(h);
  EXPECT_NE(text.find(VornXErrorStringGet(VX_ERR_LIST_SYNTAX)), std::string::npos);
  EXPECT_NE(text.find("1,2,x"), std::string::npos);

  EXPECT_EQ(VornXLastErrorAllParamsSet(h, 0, 0, 0, 7, 9), VX_OK);
  // Starting at -1 shows that the values 7 and 9 were really written back, in the places they were
  // set.
  int p[5] = {-1, -1, -1, -1, -1};
  EXPECT_EQ(VornXLastErrorAllParamsGet(h, &p[0], &p[1], &p[2], &p[3], &p[4]), VX_OK);
  EXPECT_EQ(p[3], 7);
  EXPECT_EQ(p[4], 9);
  // A record has five parameters, numbered 0 to 4, so 5 is the first place refused.
  EXPECT_EQ(VornXLastErrorParamSet(h, 5, 1), VX_ERR_BAD_ARGUMENT);

  // Setting VX_OK clears more than the code: the string given above must be gone from the text
  // too, or it would turn up in the next error.
  EXPECT_EQ(VornXLastErrorSet(h, VX_OK), VX_OK);
  EXPECT_EQ(VornXLastErrorGet(h), 0);
  EXPECT_EQ(std::string(VornXLastErrorStringGet(h)).find("1,2,x"), std::string::npos);
}

TEST_F(cardapixError, LastErrorTextSurvivesLaterTexts) {
  const int h = open_offline();
  uint32_t v = 0;
  VornXStatusRead(h, static_cast<vx_statustype>(77), &v);
  const char* first = VornXLastErrorStringGet(h);
  const std::string copy = first;
  const char* product = nullptr;
  VornXVersionRead(h, VX_VERSION_PRODUCT, &product);
  // The copy was taken before the other call, so this compares the characters behind the old
  // pointer now with what they were then. The text may not live in a buffer that other text calls
  // reuse.
  EXPECT_EQ(copy, first);
}

}  // namespace

namespace {

// With no card there is nowhere to keep a record, yet the calls must still return their own
// result: the code passed in, or the outcome of the range check. They may not turn into an
// invalid-handle error.
TEST_F(cardapixError, NoCardCallsStillAnswerTheirOwnResult) {
  EXPECT_EQ(VornXLastErrorSet(VX_NO_HANDLE, static_cast<vx_errtype>(28)), 28);
  EXPECT_EQ(VornXLastErrorSet(VX_NO_HANDLE, VX_OK), VX_OK);
  vx_param_infotype desc{};
  desc.min = 1;
  desc.max = 3;
  EXPECT_EQ(VornXParamRangeCheck(VX_NO_HANDLE, &desc, 2), VX_OK);
  EXPECT_EQ(VornXParamRangeCheck(VX_NO_HANDLE, &desc, 4), VX_ERR_RANGE);
  EXPECT_EQ(VornXParamRangeCheck(VX_NO_HANDLE, nullptr, 2), VX_ERR_NULL_POINTER);
}

}  // namespace
