// The card list offline: its cards from the card sections. The online list,
// from the drivers' port scans, is tested with the drivers
// (validation/tvkapi/tests/cardscan_test.cpp).
#include "validation/core/include/tvkcardlist.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cardapia/cardasim.h"
#include "platform/cardapix/cardsim.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkclass.h"
#include "validation/core/tests/cardsupport.h"

namespace {

// The model factories of the tests registered, fresh simulated card libraries.
class CardList : public ::testing::Test {
 protected:
  // Registrations and both simulated libraries are process-wide, so the libraries are reset here
  // and again in TearDown. The three families share ModelCard, while the T_TESTCARD factory makes
  // the card of a section that names no model.
  void SetUp() override {
    cardasim_reset();
    cardsim_reset();
    for (TVKTestCard::ECardType family :
         {TVKTestCard::CT_PCI, TVKTestCard::CT_PCI2, TVKTestCard::CT_PCIX}) {
      TVKTestCard::RegisterModelFactory(family, &ModelCard);
    }
    // RegisterFactory hands back the factory it displaces. It is kept because TearDown must
    // register it again, or later tests in this process would go on getting a FakeCard for
    // T_TESTCARD.
    m_replaced = TVKBase::RegisterFactory(
        T_TESTCARD, [](TVKBase* parent) -> TVKBase* { return new FakeCard(parent); });
  }
  void TearDown() override {
    for (TVKTestCard::ECardType family :
         {TVKTestCard::CT_PCI, TVKTestCard::CT_PCI2, TVKTestCard::CT_PCIX}) {
      TVKTestCard::RegisterModelFactory(family, nullptr);
    }
    TVKBase::RegisterFactory(T_TESTCARD, m_replaced);
    cardasim_reset();
    cardsim_reset();
  }
  // The family is worked out from the model name, so one function can serve all three
  // registrations; the name is also written to the card's settings.
  static TVKTestCard* ModelCard(TVKBase* parent, const BString& model) {
    auto* card = new FakeCard(parent, TVKTestCard::CardTypeFromString(model));
    card->Props()[pCardModel] = model;
    return card;
  }

  // The cast is unchecked, so the list must hold test cards; an index past the end gives a null
  // pointer.
  static TVKTestCard* Card(const TVKList& list, int index) {
    return static_cast<TVKTestCard*>(list[index]);
  }
  static std::string Ids(const TVKList& list) { return std::string(list.GetObjectIdList()); }

  TVKBase::Factory m_replaced = nullptr;
};

// Both cases hold the same three sections in a different file order and must give the same list.
// In the second, C comes first in the file but still ends up last, because it has no model.
TEST_F(CardList, OfflineEachCardSectionMakesACardOfItsModel) {
  struct Case {
    const char* sections;
  };
  const Case cases[] = {
      {"[Testcard A]\ncard.model = \"T4475A\"\n[Testcard B]\ncard.model = \"T4474A\"\n"
       "use.master = \"False\"\n[Testcard C]\n"},
      {"[Testcard C]\n[Testcard A]\ncard.model = \"T4475A\"\n[Testcard B]\ncard.model = "
       "\"T4474A\"\n"
       "use.master = \"False\"\n"},
  };
  for (const Case& c : cases) {
    CardRoot root(true);
    CPropDef defs(fm_ROOT);
    TVKPropSection head(&defs);
    head.LoadSettings(
        TempFile("offline.tkv",
                 std::string("# Marvole T4492A/93A Kelvaro Settings File\n") + c.sections)
            .c_str());
    TVKCardList list(&root);
    list.InitList(&head);
    ASSERT_EQ(Ids(list), "A,B,C") << "the sections with a model first";
    const TVKTestCard::ECardType families[] = {TVKTestCard::CT_PCIX, TVKTestCard::CT_PCI,
                                               TVKTestCard::CT_UNKNOWN};
    // Card numbers follow the place in the finished list, not in the file: C gets number 2 in both
    // cases.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Card(list, i)->CardType(), families[i]) << i;
      EXPECT_EQ(Card(list, i)->GetCardNumber(), i);
    }
    EXPECT_STREQ(static_cast<FakeCard*>(Card(list, 1))->Props()[pUseMaster], "False")
        << "each card has its own section's settings";
  }
}

TEST_F(CardList, TheRootBuildsItsOfflinePoolFromTheFile) {
  // The process id keeps the name distinct between test processes that run at the same time.
  const std::string name = "TVK_CardList_" + std::to_string(::getpid());
  TVKClass root(name.c_str());
  root.SetDefaultDir(TVKClass::FT_TXT, ::testing::TempDir().c_str());
  const std::string path =
      TempFile("pool.tkv",
               "# Marvole T4492A/93A Kelvaro Settings File\n"
               "testcard.identifier = \"serialnumber\"\n"
               "[Testcard K1]\ncard.model = \"T4475A\"\n[Testcard K2]\ncard.model = \"T4483A\"\n"
               "[Testcard K3]\n");
  // Loading the file is enough to fill the pool; no InitList call is needed here. K3 names no
  // model and still becomes a card, numbered 2 after K1 and K2.
  root.FileLoad(path.c_str(), true);
  const TVKList* pool = root.GetCardList();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(Ids(*pool), "K1,K2,K3");
  EXPECT_EQ(Card(*pool, 1)->CardType(), TVKTestCard::CT_PCI2);
  EXPECT_EQ(Card(*pool, 2)->GetCardNumber(), 2);
}

// A scan of the tests': it records that it ran and finds nothing.
std::vector<std::string> g_scans;
int ScanClassic(TVKBase*, const TVKCardList::Found&) {
  g_scans.push_back("PCI");
  return 0;
}
int ScanPcix(TVKBase*, const TVKCardList::Found&) {
  g_scans.push_back("PCI-X");
  return 0;
}

// The scans are registered PCI-X first, yet the first InitList must run PCI before PCI-X. With the
// PCI scan taken out, the second InitList adds one more PCI-X, which makes the three expected
// entries.
TEST_F(CardList, OnlineTheRegisteredScansRunInFamilyOrderAndNoOther) {
  g_scans.clear();
  TVKCardList::RegisterScan(TVKTestCard::CT_PCIX, "PCI-X", &ScanPcix);
  TVKCardList::RegisterScan(TVKTestCard::CT_PCI, "PCI", &ScanClassic);
  CardRoot root;
  TVKCardList list(&root);
  list.InitList(nullptr);
  TVKCardList::RegisterScan(TVKTestCard::CT_PCI, "PCI", nullptr);
  list.InitList(nullptr);
  // A null scan removes the registration, which would otherwise outlive this test and run in later
  // ones.
  TVKCardList::RegisterScan(TVKTestCard::CT_PCIX, "PCI-X", nullptr);
  EXPECT_EQ(g_scans, (std::vector<std::string>{"PCI", "PCI-X", "PCI-X"}));
  EXPECT_EQ(cardasim_calls("VornPortScan"), 0) << "a library no driver scans is left alone";
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
