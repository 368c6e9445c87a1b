// The user's road over the library's own drivers and simulated cards.
#include <gtest/gtest.h>

#include "validation/core/include/tvkcardlist.h"
#include "validation_gui/tests/tvkgui_fixture.h"

namespace {

// What the demo drivers stood in for is back when they go, for the tests that come after.
TEST(DemoDriversGo, AndTheLibrarysOwnDriversAreBack) {
  const TVKCardList::PCIXFactory scanned = TVKCardList::RegisterPCIXFactory(nullptr);
  TVKCardList::RegisterPCIXFactory(scanned);
  ASSERT_NE(scanned, nullptr) << "the library's PCI-X driver";
  const TVKBase::Factory testCard = TVKBase::RegisterFactory(T_TESTCARD, nullptr);
  TVKBase::RegisterFactory(T_TESTCARD, testCard);
  { DemoDrivers demo; }
  EXPECT_EQ(TVKCardList::RegisterPCIXFactory(scanned), scanned);
  EXPECT_EQ(TVKBase::RegisterFactory(T_TESTCARD, testCard), testCard);
}

}  // namespace
