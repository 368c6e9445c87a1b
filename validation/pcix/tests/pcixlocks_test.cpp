/*
 * Checks how CardInit turns the use settings into resource locks and armed units. A used unit
 * locks its resource, with master and target sharing the exerciser's, and an unused one gives its
 * resource back. The tests change the settings or plant locks beforehand, run CardInit, and then
 * compare the simulator's lock counts with the card's m_unitArmed and m_useUnit.
 */
#include "validation/pcix/tests/pcixfixture.h"

namespace {

class PcixLocks : public PcixTest {
 protected:
  // An offline card whose use settings are those given, master to observer.
  TestPcixCard& Using(std::array<bool, TVKTestCard::u_COUNT> use) {
    // Offline() does not call Default(), so the use settings come from the loop below.
    TestPcixCard& card = Offline();
    for (int unit = 0; unit < TVKTestCard::u_COUNT; ++unit) {
      card.Props()[TVKTestCard::ms_useprops[unit]] = use[unit];
    }
    return card;
  }
  static uint32_t LockCount(int h, vx_resourcetype res) {
    // Stays 0 if the library does not fill it in; the owning port is asked for but not passed on.
    uint32_t count = 0;
    vx_porttype port = VX_PORT_UNKNOWN;
    VornXResourceIsLocked(h, res, &count, &port);
    return count;
  }
};

TEST_F(PcixLocks, TheUsedUnitsLockTheirResourcesAndAreArmed) {
  TestPcixCard& card = Using({true, true, false, true, true});
  cardsim_log_clear();
  card.CardInit();
  const int h = card.Handle();
  // Four units are in use, but only exerciser, performance and observer are locked.
  EXPECT_EQ(Calls("VornXResourceLock").size(), 3u) << "one exerciser lock for master and target";
  EXPECT_EQ(LockCount(h, VX_RESLOCK_EXERCISER), 1u);
  EXPECT_EQ(LockCount(h, VX_RESLOCK_PERFORMANCE), 1u);
  EXPECT_EQ(LockCount(h, VX_RESLOCK_ANALYZER), 0u);
  EXPECT_EQ(LockCount(h, VX_RESLOCK_OBSERVER), 1u);
  EXPECT_FALSE(card.m_unitArmed[TVKTestCard::u_MASTER]) << "armed by the test's set-up";
  EXPECT_TRUE(card.m_unitArmed[TVKTestCard::u_TARGET]);
  EXPECT_TRUE(card.m_unitArmed[TVKTestCard::u_PERFORMANCE]);
  EXPECT_FALSE(card.m_unitArmed[TVKTestCard::u_TRACEMEMORY]);
  EXPECT_TRUE(card.m_unitArmed[TVKTestCard::u_OBSERVER]);

  // The next run finds its locks held and locks nothing again; an unused
  // unit gives back every reference.
  ASSERT_EQ(VornXResourceLock(h, VX_RESLOCK_OBSERVER), VX_ERR_RESOURCE_OWN_LOCK);
  // The lock just above returned an error yet still added a reference, so the observer's count is
  // now 2 and two unlocks are expected below.
  card.Props()[pUseObserver] = false;
  cardsim_log_clear();
  card.CardInit();
  EXPECT_TRUE(Calls("VornXResourceLock").empty());
  EXPECT_EQ(Calls("VornXResourceUnlock(" + std::to_string(h) + ", 1)").size(), 2u);
  EXPECT_EQ(LockCount(h, VX_RESLOCK_OBSERVER), 0u);
  EXPECT_TRUE(card.LockIsFree());
}

TEST_F(PcixLocks, AResourceOfAnotherPortEndsTheInit) {
  TestPcixCard& card = Using({false, false, true, true, true});
  // Locked in the name of the USB port, so the card's own session cannot take it.
  ASSERT_EQ(cardsim_resource_lock(card.Handle(), VX_RESLOCK_PERFORMANCE, 1, VX_PORT_USB), VX_OK);
  cardsim_log_clear();
  EXPECT_EQ(ErrorOf([&] { card.CardInit(); }),
            "Card Error: Couldn't lock PERFORMANCE. Maybe it is locked by another port");
  // The unit is taken out of use before the error is thrown, while the card's status stays idle.
  EXPECT_FALSE(card.m_useUnit[TVKTestCard::u_PERFORMANCE]);
  EXPECT_EQ(Calls("VornXResourceIsLocked(" + std::to_string(card.Handle()) + ", 3").size(), 0u)
      << "the units after it untouched";
  EXPECT_EQ(card.Status(), TVKBase::st_IDLE);
}

TEST_F(PcixLocks, ACardWithNothingUsedGivesEveryResourceBack) {
  TestPcixCard& card = Using({false, false, false, false, false});
  const int h = card.Handle();
  for (vx_resourcetype res :
       {VX_RESLOCK_EXERCISER, VX_RESLOCK_OBSERVER, VX_RESLOCK_PERFORMANCE, VX_RESLOCK_ANALYZER}) {
    // Locked behind the card's back: CardInit must release by what the library reports, not by
    // what it locked itself.
    VornXResourceLock(h, res);
  }
  card.CardInit();
  for (vx_resourcetype res :
       {VX_RESLOCK_EXERCISER, VX_RESLOCK_OBSERVER, VX_RESLOCK_PERFORMANCE, VX_RESLOCK_ANALYZER}) {
    EXPECT_EQ(LockCount(h, res), 0u) << res;
  }
  // Without Init() there is no session, and CardInit asserts before looking at the settings.
  TestPcixCard closed(&m_root, "T4475A");
  EXPECT_EQ(ErrorOf([&] { closed.CardInit(); }),
            "Assertion failed pcixcard: VornXIsOpen(m_handle.ConstHandle()) line 1973");
}

}  // namespace
