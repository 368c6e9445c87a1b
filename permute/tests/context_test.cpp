// Contexts per handle: Init, Delete, the common frame and its failures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "permute/tests/fixture.h"

namespace {

using Call = std::function<vx_errtype(int)>;

// One call of every kind that needs a context.
std::vector<std::pair<std::string, Call>> context_calls() {
  // Static because the lambdas capture nothing and write here after this function has returned.
  // All calls share both variables, and the tests look only at return codes.
  static uint32_t value;
  static char* text;
  return {
      {"GenDefaultSet", [](int h) { return VornXZqtGenDefaultSet(h); }},
      {"GenSet", [](int h) { return VornXZqtGenSet(h, VXZQT_GEN_SEED, 1); }},
      {"GenGet", [](int h) { return VornXZqtGenGet(h, VXZQT_GEN_SEED, &value); }},
      {"ReportDefaultSet", [](int h) { return VornXZqtReportDefaultSet(h); }},
      {"ReportSet", [](int h) { return VornXZqtReportSet(h, VXZQT_REPORT_CONTENTS, 1); }},
      {"ReportGet", [](int h) { return VornXZqtReportGet(h, VXZQT_REPORT_CONTENTS, &value); }},
      {"Dump", [](int h) { return VornXZqtDump(h, &text); }},
      {"GenInfoGet 34",
       [](int h) {
         const vx_generic_infotype* info = nullptr;
         // The ZQT's own group needs a context, unlike the card's VX_PARAM_RIBLK, which is queried
         // further down without one.
         return VornXZqtGenInfoGet(h, VX_PARAM_ZQT_GEN, &info);
       }},
      {"ParamInfoGet 45",
       [](int h) {
         // The null output is deliberate: with a context this call must still answer VX_OK, which
         // SuccessIsRecordedToo checks.
         return VornXZqtParamInfoGet(h, VX_PARAM_ZQT_CTBEHPERM, 0, nullptr, VX_ID_SEARCH);
       }},
      {"RIBlkPermDefaultSet", [](int h) { return VornXZqtRIBlkPermDefaultSet(h); }},
      {"RIBlkPermSet", [](int h) { return VornXZqtRIBlkPermSet(h, VXZQT_RIBLKPERM_TUPLES, 1); }},
      {"RIBlkPermGet", [](int h) { return VornXZqtRIBlkPermGet(h, 0, &value); }},
      {"RIBlkListDefaultSet", [](int h) { return VornXZqtRIBlkListDefaultSet(h, 0); }},
      {"RIBlkListSet", [](int h) { return VornXZqtRIBlkListSet(h, 0, "1"); }},
      {"RIBlkListGet", [](int h) { return VornXZqtRIBlkListGet(h, 0, &text); }},
      {"RIDefaultSet", [](int h) { return VornXZqtRIDefaultSet(h); }},
      {"RTBehPermDefaultSet", [](int h) { return VornXZqtRTBehPermDefaultSet(h); }},
      {"CIBehPermSet", [](int h) { return VornXZqtCIBehPermSet(h, 1, 2); }},
      {"CTBehPermGet", [](int h) { return VornXZqtCTBehPermGet(h, 1, &value); }},
      {"RIBehListDefaultSet", [](int h) { return VornXZqtRIBehListDefaultSet(h, 2); }},
      {"RTBehListSet", [](int h) { return VornXZqtRTBehListSet(h, 2, "1"); }},
      {"CTBehListGet", [](int h) { return VornXZqtCTBehListGet(h, 0, &text); }},
      {"Delete", [](int h) { return VornXZqtDelete(h); }},
  };
}

// The tests rely on the fixture for h, a handle whose context is already initialised, and for gen
// and list, which read a setting or a list of h back for comparison.
class ContextTest : public ZqtTest {};

TEST_F(ContextTest, VersionNeedsNoHandle) {
  // Filled with nines so that each field checked below must have been written by the call.
  vx_vertype v{9, 9, 9, 9};
  EXPECT_EQ(VornXZqtVersion(&v), &v);
  EXPECT_EQ(v.major, 3);
  EXPECT_EQ(v.minor, 0);
  EXPECT_EQ(v.third, 0);
  EXPECT_EQ(v.fourth, 6);
  EXPECT_EQ(VornXZqtVersion(nullptr), nullptr);
}

TEST_F(ContextTest, EveryCallWithoutContextAnswers76AndRecordsIt) {
  // The handle is open but Init was not called for it, so the error comes from the missing context
  // and not from a bad handle.
  const int other = open_card(0x74000u);
  for (const auto& [name, call] : context_calls()) {
    // A different error is planted before each call. Without it, the record left by the previous
    // entry would satisfy the check even if this call recorded nothing.
    VornXLastErrorSet(other, VX_ERR_RANGE);
    EXPECT_EQ(call(other), VX_ERR_NO_CONTEXT) << name;
    EXPECT_EQ(VornXLastErrorGet(other), VX_ERR_NO_CONTEXT) << name;
  }
  // The card's own groups need no context.
  const vx_generic_infotype* info = nullptr;
  EXPECT_EQ(VornXZqtGenInfoGet(other, VX_PARAM_RIBLK, &info), VX_OK);
  EXPECT_STREQ(info->name, "RI Block");
  const vx_param_infotype* param = nullptr;
  EXPECT_EQ(VornXZqtParamInfoGet(other, VX_PARAM_RIBEH, VX_RIBEH_BYTECOUNT, &param, VX_ID_SEARCH),
            VX_OK);
  EXPECT_STREQ(param->longname, "Byte Count");
}

TEST_F(ContextTest, SuccessIsRecordedToo) {
  for (const auto& [name, call] : context_calls()) {
    // Delete would end the context that the other entries work on; its results are checked in
    // tests of its own.
    if (name == "Delete") continue;
    // The planted error must be overwritten by VX_OK: a successful call clears an older error
    // instead of leaving it standing.
    VornXLastErrorSet(h, VX_ERR_RANGE);
    EXPECT_EQ(call(h), VX_OK) << name;
    EXPECT_EQ(VornXLastErrorGet(h), VX_OK) << name;
  }
}

TEST_F(ContextTest, SecondInitKeepsOneContextAndRestoresDefaults) {
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_SEED, 77), VX_OK);
  ASSERT_EQ(VornXZqtRTBehListSet(h, VX_RTBEH_LATENCY, "1,2,3"), VX_OK);
  // Init on a handle that already has a context resets it: the seed goes from 77 to 0 and the
  // latency list from "1,2,3" to "0".
  ASSERT_EQ(VornXZqtInit(h), VX_OK);
  EXPECT_EQ(gen(VXZQT_GEN_SEED), 0u);
  EXPECT_EQ(list(VornXZqtRTBehListGet, VX_RTBEH_LATENCY), "0");
  EXPECT_EQ(VornXZqtDelete(h), VX_OK);
  // One Delete must be enough. Had the second Init added another context, this call would still
  // find one.
  EXPECT_EQ(VornXZqtDelete(h), VX_ERR_NO_CONTEXT);
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_NO_CONTEXT);
}

TEST_F(ContextTest, InitAfterDeleteMakesAFreshContext) {
  // The default is 1, so a 0 that survived Delete and Init would show up in the last check.
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_USE_RIBLK, 0), VX_OK);
  ASSERT_EQ(VornXZqtDelete(h), VX_OK);
  ASSERT_EQ(VornXZqtInit(h), VX_OK);
  EXPECT_EQ(gen(VXZQT_GEN_USE_RIBLK), 1u);
}

TEST_F(ContextTest, ContextsOfHandlesAreApart) {
  const int other = open_card(0x74000u);
  ASSERT_EQ(VornXZqtInit(other), VX_OK);
  ASSERT_EQ(VornXZqtGenSet(other, VXZQT_GEN_SEED, 5), VX_OK);
  EXPECT_EQ(gen(VXZQT_GEN_SEED), 0u);
  ASSERT_EQ(VornXZqtDelete(other), VX_OK);
  EXPECT_EQ(gen(VXZQT_GEN_SEED), 0u);
}

TEST_F(ContextTest, FailedAllocationsGive38AndLeaveNothingHeld) {
  ASSERT_EQ(VornXZqtDelete(h), VX_OK);
  // Without a third argument the fault hits a single call and is then used up, so it has to be
  // armed again for each failure wanted.
  cardsim_fault("VornXMemCalloc", VX_ERR_NO_MEMORY);
  EXPECT_EQ(VornXZqtInit(h), VX_ERR_NO_MEMORY);  // the context itself
  EXPECT_EQ(VornXZqtGenGet(h, 0, nullptr), VX_ERR_NO_CONTEXT);
  // With true the fault stays until cardsim_fault_clear, so Init cannot get past it by allocating
  // again.
  cardsim_fault("VornXMemCalloc", VX_ERR_NO_MEMORY, true);
  ASSERT_EQ(VornXZqtInit(h), VX_ERR_NO_MEMORY);
  cardsim_fault_clear();
  ASSERT_EQ(VornXZqtInit(h), VX_OK);
  cardsim_fault("VornXMemRealloc", VX_ERR_NO_MEMORY);
  char* text = nullptr;
  // Reading a list needs memory for its text. The failure must not harm the list itself: the next
  // read, with the fault used up, gives the default.
  EXPECT_EQ(VornXZqtRIBehListGet(h, VX_RIBEH_BYTECOUNT, &text), VX_ERR_NO_MEMORY);
  EXPECT_EQ(list(VornXZqtRIBehListGet, VX_RIBEH_BYTECOUNT), "4096");
}

TEST_F(ContextTest, AFailedLockIsPassedOnAndNothingStaysLocked) {
  cardsim_fault("VornXLockMutex", VX_ERR_BAD_ARGUMENT);
  uint32_t v = 0;
  EXPECT_EQ(VornXZqtGenGet(h, VXZQT_GEN_SEED, &v), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_BAD_ARGUMENT);
  cardsim_fault("VornXLockMutex", VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(VornXZqtDelete(h), VX_ERR_BAD_ARGUMENT);  // the context stays
  // The second fault was used up by Delete, so this read gets its lock and proves that the context
  // was not removed before the lock was held.
  EXPECT_EQ(VornXZqtGenGet(h, VXZQT_GEN_SEED, &v), VX_OK);
}

TEST_F(ContextTest, AFailedInitLeavesAContextThatStaysSafe) {
  // The card is gone: the list defaults cannot be range-checked.
  cardsim_reset();
  // The context from the fixture is still there. This Init empties the lists and then fails to
  // fill them, but the context must remain usable.
  EXPECT_EQ(VornXZqtInit(h), VX_ERR_INVALID_HANDLE);
  char* text = nullptr;
  EXPECT_EQ(VornXZqtDump(h, &text), VX_OK);
  // A list without values has two forms: a marker in the dump and an empty string from the list
  // getter.
  EXPECT_NE(std::string(text).find("Bus Cmd       : <empty list>\n"), std::string::npos);
  EXPECT_EQ(VornXZqtRIBlkListGet(h, VXZQT_RIBLK_BUSCMD, &text), VX_OK);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(gen(VXZQT_GEN_USE_RIBLK), 1u);
}

TEST_F(ContextTest, SettingsOutlastTheCard) {
  ASSERT_EQ(VornXZqtGenSet(h, VXZQT_GEN_SEED, 9), VX_OK);
  ASSERT_EQ(VornXClose(h), VX_OK);
  // Settings belong to the context, not to the open card, so they can be read after the card is
  // closed.
  EXPECT_EQ(gen(VXZQT_GEN_SEED), 9u);
}

}  // namespace
