// The user's road over the library's own drivers and simulated cards.
#include <gtest/gtest.h>

#include "platform/cardapia/cardasim.h"
#include "platform/cardapix/cardsim.h"
#include "validation/core/include/tvkcardlist.h"
#include "validation_gui/set_forms.h"
#include "validation_gui/tests/tvkgui_fixture.h"

namespace {

// No simulated card on any port.
class WithoutCards : public TvkguiTest {
 protected:
  WithoutCards() : TvkguiTest(false) {
    cardsim_reset();
    cardasim_reset();
  }
};

// Online without any card the lists of cards say so, in the words of the static report.
TEST_F(WithoutCards, CardsAvailableSaysThatNoCardWasFound) {
  h.SetScreen(1280, 1024);
  ASSERT_TRUE(Start());
  EXPECT_FALSE(TreeCtrl().ItemHasChildren(Item({"TVK", "Cards Available"})));
  Select(Item({"TVK"}));
  auto& set = dynamic_cast<CViewSet&>(*Frame()->GetDetailPane());
  EXPECT_TRUE(set.m_cards.IsEmptyTextShown());
  EXPECT_EQ(set.m_cards.GetEmptyText(), "No Testcard found");
  EXPECT_FALSE(set.m_tests.IsEmptyTextShown());
  EXPECT_TRUE(h.SavePng(*Frame(), PngPath("tvkgui.NoCards")));
  Select(Item({"TVK", "Cards Available"}));
  auto& pool = dynamic_cast<CViewCardPool&>(*Frame()->GetDetailPane());
  EXPECT_TRUE(pool.m_list.IsEmptyTextShown());
  EXPECT_EQ(pool.m_list.GetEmptyText(), "No Testcard found");
}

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
