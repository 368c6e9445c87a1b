// The card list: the offline pool from card sections, the online pool from
// the port scans of both card libraries.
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

// A scanned card as a driver makes it: its record's serial number and
// port; equal to another of its family with the same serial number, which
// then gives it its port.
class ScannedCard : public FakeCard {
 public:
  ScannedCard(TVKBase* parent, ECardType family, const char* serial, const char* port, int number)
      : FakeCard(parent, family) {
    SetSerial(serial);
    AddPort(port, number);
    m_firstPort = {port, number};
  }
  bool operator==(const TVKBase& other) const override {
    if (other.GetObjectType() != T_TESTCARD) return false;
    const auto* card = dynamic_cast<const ScannedCard*>(&other);
    return card && card->CardType() == CardType() && std::string(card->Serial()) == Serial();
  }

 protected:
  TVKBase* Merge(TVKBase* other) override {
    const auto* card = static_cast<ScannedCard*>(other);
    AddPort(card->m_firstPort.first, card->m_firstPort.second);
    return TVKTestCard::Merge(other);
  }

 private:
  std::pair<std::string, int> m_firstPort;
};

TVKTestCard* ClassicCard(TVKBase* owner, const b_device_data& record) {
  if (std::string(record.serial) == "BAD") {
    throw BErr(BErr::es_CARDNOTFOUND, "Model not found: T4484A", 0);
  }
  return new ScannedCard(
      owner, record.family == B_FAMILY_SECOND ? TVKTestCard::CT_PCI2 : TVKTestCard::CT_PCI,
      record.serial, record.portname, static_cast<int>(record.portnum));
}

TVKTestCard* PcixCard(TVKBase* owner, const vx_device_data& record) {
  return new ScannedCard(owner, TVKTestCard::CT_PCIX, record.serial, record.portname,
                         static_cast<int>(record.portnum));
}

// The drivers of the tests registered, fresh simulated card libraries.
class CardList : public ::testing::Test {
 protected:
  void SetUp() override {
    cardasim_reset();
    cardsim_reset();
    for (TVKTestCard::ECardType family :
         {TVKTestCard::CT_PCI, TVKTestCard::CT_PCI2, TVKTestCard::CT_PCIX}) {
      TVKTestCard::RegisterModelFactory(family, &ModelCard);
    }
    m_replaced = TVKBase::RegisterFactory(
        T_TESTCARD, [](TVKBase* parent) -> TVKBase* { return new FakeCard(parent); });
    TVKCardList::RegisterClassicFactory(&ClassicCard);
    TVKCardList::RegisterPCIXFactory(&PcixCard);
  }
  void TearDown() override {
    for (TVKTestCard::ECardType family :
         {TVKTestCard::CT_PCI, TVKTestCard::CT_PCI2, TVKTestCard::CT_PCIX}) {
      TVKTestCard::RegisterModelFactory(family, nullptr);
    }
    TVKBase::RegisterFactory(T_TESTCARD, m_replaced);
    TVKCardList::RegisterClassicFactory(nullptr);
    TVKCardList::RegisterPCIXFactory(nullptr);
    cardasim_reset();
    cardsim_reset();
  }
  static TVKTestCard* ModelCard(TVKBase* parent, const BString& model) {
    auto* card = new FakeCard(parent, TVKTestCard::CardTypeFromString(model));
    card->Props()[pCardModel] = model;
    return card;
  }

  static TVKTestCard* Card(const TVKList& list, int index) {
    return static_cast<TVKTestCard*>(list[index]);
  }
  static std::string Ids(const TVKList& list) { return std::string(list.GetObjectIdList()); }

  TVKBase::Factory m_replaced = nullptr;
};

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
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Card(list, i)->CardType(), families[i]) << i;
      EXPECT_EQ(Card(list, i)->GetCardNumber(), i);
    }
    EXPECT_STREQ(static_cast<FakeCard*>(Card(list, 1))->Props()[pUseMaster], "False")
        << "each card has its own section's settings";
  }
}

TEST_F(CardList, TheRootBuildsItsOfflinePoolFromTheFile) {
  const std::string name = "TVK_CardList_" + std::to_string(::getpid());
  TVKClass root(name.c_str());
  root.SetDefaultDir(TVKClass::FT_TXT, ::testing::TempDir().c_str());
  const std::string path =
      TempFile("pool.tkv",
               "# Marvole T4492A/93A Kelvaro Settings File\n"
               "testcard.identifier = \"serialnumber\"\n"
               "[Testcard K1]\ncard.model = \"T4475A\"\n[Testcard K2]\ncard.model = \"T4483A\"\n"
               "[Testcard K3]\n");
  root.FileLoad(path.c_str(), true);
  const TVKList* pool = root.GetCardList();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(Ids(*pool), "K1,K2,K3");
  EXPECT_EQ(Card(*pool, 1)->CardType(), TVKTestCard::CT_PCI2);
  EXPECT_EQ(Card(*pool, 2)->GetCardNumber(), 2);
}

TEST_F(CardList, OnlineWithoutCardsBothScansRunAndTheListStaysEmpty) {
  cardasim_log_enable(true);
  cardsim_log_enable(true);
  CardRoot root;
  TVKCardList list(&root);
  list.InitList(nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(cardasim_calls("VornPortScan"), 1);
  const std::vector<std::string> log = cardsim_log();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.rfind("VornXPortScan", 0) == 0; }),
            1);
}

TEST_F(CardList, OnlineOneCardPerCardFoundBoundByTheIdentifier) {
  cardasim_figures classic;
  classic.serial = "SERC";
  cardasim_figures unidentified;
  unidentified.identified = false;
  cardasim_place_card(B_PORT_PCI, 0x0218, classic);
  cardasim_place_card(B_PORT_RS232, 1, unidentified);
  cardsim_figures pcix;
  pcix.serial = "SIMX";
  cardsim_place_card(VX_PORT_USB, 1, pcix);
  cardsim_place_card(VX_PORT_PCI_CONF, 0x0300, pcix);

  CardRoot root;
  root.Props()[pIdentifier] = "serialnumber";
  CPropDef defs(fm_ROOT);
  TVKPropSection head(&defs);
  head.LoadSettings(TempFile("online.tkv",
                             "# Marvole T4492A/93A Kelvaro Settings File\n"
                             "[Testcard Mine]\ncard.serialnumber = \"SERC\"\n")
                        .c_str());
  TVKCardList list(&root);
  list.InitList(&head);
  ASSERT_EQ(list.Count(), 2) << "the unidentified port makes no card, the two PCI-X ports one";
  EXPECT_EQ(Ids(list), "Mine,Testcard 1");
  EXPECT_EQ(Card(list, 0)->CardType(), TVKTestCard::CT_PCI);
  EXPECT_EQ(Card(list, 1)->GetCardNumber(), 1);
  auto* merged = static_cast<FakeCard*>(Card(list, 1));
  EXPECT_EQ(merged->CardType(), TVKTestCard::CT_PCIX);
  EXPECT_EQ(merged->PortCount(), 2) << "the second port's card merged into the first";
  EXPECT_STREQ(merged->Props()[pUseMaster], "True") << "defaulted";
}

TEST_F(CardList, CardsWithoutSectionsAndCardsThatCannotBeMade) {
  cardasim_figures bad;
  bad.serial = "BAD";
  cardasim_place_card(B_PORT_RS232, 1, bad);
  cardasim_figures good;
  good.serial = "GOOD";
  cardasim_place_card(B_PORT_RS232, 2, good);
  cardsim_figures pcix;
  cardsim_place_card(VX_PORT_USB, 1, pcix);
  CardRoot root;
  CPropDef defs(fm_ROOT);
  TVKPropSection head(&defs);
  TVKCardList list(&root);
  EXPECT_EQ(ErrorOf([&] { list.InitList(&head); }), "Card not found: Model not found: T4484A")
      << "collected and thrown at the end";
  EXPECT_EQ(Ids(list), "Testcard 1,Testcard 2");
  EXPECT_EQ(Card(list, 1)->GetCardNumber(), 1);
}

TEST_F(CardList, AFailingClassicScanEndsTheBuildBeforeThePcixScan) {
  cardsim_log_enable(true);
  cardasim_fault("VornPortScan", B_ERR_NO_CARD);
  CardRoot root;
  TVKCardList list(&root);
  EXPECT_EQ(ErrorOf([&] { list.InitList(nullptr); }), "Card Error: No card on port");
  EXPECT_TRUE(cardsim_log().empty());
  cardsim_fault("VornXPortScan", VX_ERR_NO_CARD);
  EXPECT_EQ(ErrorOf([&] { list.InitList(nullptr); }),
            std::string("Card Error: ") + VornXErrorStringGet(VX_ERR_NO_CARD));
}

}  // namespace
