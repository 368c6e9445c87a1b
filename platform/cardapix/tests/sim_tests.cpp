/*
 * Checks the simulator's own controls rather than the card settings: injected faults, the call
 * log, reset, locks, refused card figures and observer errors. A test typically sets something up
 * through a cardsim_ hook, then looks at what the ordinary library calls answer. A fault lasts
 * until it is used up, cleared or reset, and the log records only once enabled, so the order of
 * hook and call matters.
 */
#include <string>

#include "platform/cardapix/tests/fixture.h"

namespace {

using cardapixSim = CardTest;

TEST_F(cardapixSim, FaultOnceFailsOneCallAndIsRecorded) {
  const int h = open_offline();
  // Without the third argument the fault is used up by the first matching call, which is why the
  // same read succeeds at the end.
  cardsim_fault("VornXStatusRead", VX_ERR_SESSION_LOST);
  uint32_t v = 0;
  EXPECT_EQ(VornXStatusRead(h, VX_STAT_BUSSPEED, &v), VX_ERR_SESSION_LOST);
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_SESSION_LOST);
  EXPECT_STRNE(VornXLastErrorStringGet(h), "");
  EXPECT_EQ(VornXStatusRead(h, VX_STAT_BUSSPEED, &v), VX_OK);
}

TEST_F(cardapixSim, FaultAlwaysHoldsUntilCleared) {
  const int h = open_offline();
  cardsim_fault("VornXPing", VX_ERR_SESSION_LOST_2, true);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(VornXPing(h), VX_ERR_SESSION_LOST_2);
  cardsim_fault_clear();
  EXPECT_EQ(VornXPing(h), VX_OK);

  cardsim_fault("VornXPing", VX_ERR_SESSION_LOST_2, true);
  cardsim_reset();
  // The reset has to drop the standing fault. A new card is opened because a reset also closes the
  // old handle.
  EXPECT_EQ(VornXPing(open_offline()), VX_OK);
}

TEST_F(cardapixSim, FaultsReachCallsWithoutHandleOrCode) {
  cardsim_fault("VornXOpenAdv", VX_ERR_OPEN_REFUSED);
  int h = VX_NO_HANDLE;
  EXPECT_EQ(VornXOpenAdv(&h, VX_PORT_OFFLINE, 0x73000, nullptr, 3, 1), VX_ERR_OPEN_REFUSED);
  EXPECT_EQ(h, VX_NO_HANDLE);
  h = open_offline();
  cardsim_fault("VornXIsOpen", VX_ERR_SESSION_LOST);
  // VornXIsOpen returns no error code, so an injected fault shows as its failing answer 0;
  // VornXMemCalloc shows it as a null pointer.
  EXPECT_EQ(VornXIsOpen(h), 0);
  EXPECT_EQ(VornXIsOpen(h), 1);
  cardsim_fault("VornXMemCalloc", VX_ERR_NO_MEMORY);
  EXPECT_EQ(VornXMemCalloc(4, 4), nullptr);
  void* p = VornXMemCalloc(4, 4);
  ASSERT_NE(p, nullptr);
  // 4 items of 4 bytes make 16, so index 15 is the last byte that must be zeroed.
  EXPECT_EQ(static_cast<unsigned char*>(p)[15], 0);
  VornXMemFree(&p);
  EXPECT_EQ(p, nullptr);
}

TEST_F(cardapixSim, CallLogShowsNamesAndArguments) {
  const int h = open_offline();
  EXPECT_TRUE(cardsim_log().empty());  // off until enabled
  // Enabled after the card is opened, so the opening call is not part of the expected list.
  cardsim_log_enable(true);
  uint32_t v = 0;
  VornXStatusRead(h, VX_STAT_RESETCODE, &v);
  VornXVersionSet(h, VX_VERSION_TIBO, "2.0");
  VornXGenInfoGet(h, VX_PARAM_TRACE, nullptr);
  // Set-style calls with and without a line.
  VornXRIGenSet(h, static_cast<vx_rigentype>(3), 17);
  VornXPattSet(h, static_cast<vx_patttype>(2), "1");
  VornXRIBehSet(h, 4, static_cast<vx_ribehtype>(1), 0);
  const std::string hs = std::to_string(h);
  // Enums appear as their numbers, strings in quotes, and pointers as ptr or null, so no address
  // gets into the comparison.
  const std::vector<std::string> expected = {
      "VornXStatusRead(" + hs + ", 35, ptr)",  "VornXVersionSet(" + hs + ", 12, \"2.0\")",
      "VornXGenInfoGet(" + hs + ", 20, null)", "VornXRIGenSet(" + hs + ", 3, 17)",
      "VornXPattSet(" + hs + ", 2, \"1\")",    "VornXRIBehSet(" + hs + ", 4, 1, 0)",
  };
  EXPECT_EQ(cardsim_log(), expected);
  cardsim_log_clear();
  EXPECT_TRUE(cardsim_log().empty());
}

TEST_F(cardapixSim, ResetClosesEverything) {
  const int h = open_offline();
  cardsim_place_card(VX_PORT_RS232, 1, cardsim_figures{});
  cardsim_reset();
  EXPECT_EQ(VornXIsOpen(h), 0);
  int other = VX_NO_HANDLE;
  EXPECT_EQ(VornXOpen(&other, VX_PORT_RS232, 1), VX_ERR_NO_CARD);
}

TEST_F(cardapixSim, LocksAreRecursiveAndCheckNull) {
  vx_mutextype m = nullptr;
  ASSERT_EQ(VornXCreateMutex(&m), VX_OK);
  EXPECT_EQ(VornXLockMutex(m), VX_OK);
  // A second lock by the same thread would block here if the mutex were not recursive; two unlocks
  // balance it.
  EXPECT_EQ(VornXLockMutex(m), VX_OK);
  EXPECT_EQ(VornXUnlockMutex(m), VX_OK);
  EXPECT_EQ(VornXUnlockMutex(m), VX_OK);
  EXPECT_EQ(VornXDeleteMutex(m), VX_OK);
  EXPECT_EQ(VornXLockMutex(nullptr), VX_ERR_NULL_POINTER);

  vx_critsectype cs = nullptr;
  ASSERT_EQ(VornXCreateCriticalSection(&cs), VX_OK);
  EXPECT_EQ(VornXEnterCriticalSection(&cs), VX_OK);
  EXPECT_EQ(VornXLeaveCriticalSection(&cs), VX_OK);
  EXPECT_EQ(VornXDeleteCriticalSection(&cs), VX_OK);
  EXPECT_EQ(cs, nullptr);
  // Delete has set cs to null, so entering it again is refused.
  EXPECT_EQ(VornXEnterCriticalSection(&cs), VX_ERR_NULL_POINTER);
}

TEST_F(cardapixSim, FiguresOfNoBoardAreRefused) {
  const int h = open_offline(VX_HW_T4481A);
  cardsim_figures bad;
  bad.hw = VX_HW_NONE;
  EXPECT_EQ(cardsim_figures_set(h, bad), VX_ERR_BAD_ARGUMENT);
  // These two hooks are called without checking a result, so their refusal is checked by its
  // effect: no card on the PCI port, and an offline card that still comes up as T4475A.
  cardsim_place_card(VX_PORT_PCI_CONF, 4, bad);
  cardsim_offline_figures_set(bad);

  vx_hwtype hw = VX_HW_NONE;
  EXPECT_EQ(VornXGetHWFromHandle(h, &hw), VX_OK);
  EXPECT_EQ(hw, VX_HW_T4481A);
  EXPECT_EQ(VornXIsDeep(h), 0);
  int pci = VX_NO_HANDLE;
  EXPECT_EQ(VornXOpenAdv(&pci, VX_PORT_PCI_CONF, 4, nullptr, 3, 1), VX_ERR_NO_CARD);
  // An offline number naming no board opens a card of the offline figures.
  int other = VX_NO_HANDLE;
  ASSERT_EQ(VornXOpenAdv(&other, VX_PORT_OFFLINE, 0x7300F, nullptr, 3, 1), VX_OK);
  EXPECT_EQ(VornXGetHWFromHandle(other, &hw), VX_OK);
  EXPECT_EQ(hw, VX_HW_T4475A);
  EXPECT_EQ(VornXHasQuandrel(other), 1);
}

// What the observer reads answer: first error, accumulated error, status 26
// and the status text.
struct ObsView {
  uint32_t first, accumulated, status;
  std::string text;
};

ObsView obs_view(int h, vx_obsruletype rule) {
  ObsView v{};
  const char* text = nullptr;
  EXPECT_EQ(VornXObsFirstErrorGet(h, rule, &v.first), VX_OK);
  EXPECT_EQ(VornXObsAccuErrorGet(h, rule, &v.accumulated), VX_OK);
  EXPECT_EQ(VornXStatusRead(h, VX_STAT_OBS_ERR, &v.status), VX_OK);
  EXPECT_EQ(VornXObsStatusGet(h, &text), VX_OK);
  // Copied into a string, so a view taken earlier does not depend on what later calls do to the
  // library's text.
  v.text = text;
  return v;
}

TEST_F(cardapixSim, InjectedObserverViolationReadsUntilCleared) {
  const int h = open_offline();
  const int other = open_offline(VX_HW_T4481A);
  vx_obsruletype a = 0, b = 0;
  ASSERT_EQ(VornXObsRuleGet(h, 0, &a), VX_OK);
  ASSERT_EQ(VornXObsRuleGet(h, 1, &b), VX_OK);
  const char* name_a = nullptr;
  const char* name_b = nullptr;
  ASSERT_EQ(VornXObsRuleStringGet(h, a, &name_a), VX_OK);
  ASSERT_EQ(VornXObsRuleStringGet(h, b, &name_b), VX_OK);
  // Rule a comes first in the text; it has the lower index and is also injected first.
  const std::string both = std::string("protocol error: ") + name_a + ", " + name_b;

  ASSERT_EQ(cardsim_obs_error_set(h, a, 1, 3), VX_OK);
  ASSERT_EQ(cardsim_obs_error_set(h, b, 0, 1), VX_OK);
  ObsView v = obs_view(h, a);
  EXPECT_EQ(v.first, 1u);
  EXPECT_EQ(v.accumulated, 3u);
  // The status is a flag, not a count: two rules are in error and it reads 1.
  EXPECT_EQ(v.status, 1u);
  EXPECT_EQ(v.text, both);
  v = obs_view(h, b);
  EXPECT_EQ(v.first, 0u);
  EXPECT_EQ(v.accumulated, 1u);
  v = obs_view(other, a);
  EXPECT_EQ(v.accumulated, 0u) << "the other card saw nothing";
  EXPECT_EQ(v.text, "no protocol error");

  // Both values 0 drops one rule; the last one dropped clears the status.
  ASSERT_EQ(cardsim_obs_error_set(h, b, 0, 0), VX_OK);
  EXPECT_EQ(obs_view(h, b).accumulated, 0u);
  EXPECT_EQ(obs_view(h, a).text, std::string("protocol error: ") + name_a);
  ASSERT_EQ(cardsim_obs_error_set(h, a, 0, 0), VX_OK);
  EXPECT_EQ(obs_view(h, a).status, 0u);

  // The session's clear (status 26), a board reset and the hook's clear each end it, for good.
  for (const char* way : {"status clear", "board reset", "hook"}) {
    ASSERT_EQ(cardsim_obs_error_set(h, a, 1, 1), VX_OK);
    // Compares contents; two char pointers would only compare addresses.
    if (way == std::string("status clear"))
      ASSERT_EQ(VornXStatusClear(h, VX_STAT_OBS_ERR), VX_OK);
    else if (way == std::string("board reset"))
      ASSERT_EQ(VornXBoardReset(h), VX_OK);
    else
      ASSERT_EQ(cardsim_obs_error_clear(h), VX_OK);
    // Brings the status text back with another rule. If the clear had only hidden rule a, its
    // counts or name would show again here.
    ASSERT_EQ(cardsim_obs_error_set(h, b, 1, 1), VX_OK);
    v = obs_view(h, a);
    EXPECT_EQ(v.first + v.accumulated, 0u) << way;
    EXPECT_EQ(v.text, std::string("protocol error: ") + name_b) << way;
    ASSERT_EQ(cardsim_obs_error_clear(h), VX_OK);
  }

  // Refusals change nothing.
  EXPECT_EQ(cardsim_obs_error_set(h, 0xFFFFu, 1, 1), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(cardsim_obs_error_set(VX_NO_HANDLE, a, 1, 1), VX_ERR_INVALID_HANDLE);
  EXPECT_EQ(cardsim_obs_error_clear(VX_NO_HANDLE), VX_ERR_INVALID_HANDLE);
  EXPECT_EQ(obs_view(h, a).status, 0u);
}

}  // namespace
