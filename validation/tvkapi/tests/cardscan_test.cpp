// The card list online: the cards the registered drivers' port scans find
// in both simulated card libraries, made by stand-ins of the drivers'
// record factories.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/cardapia/cardasim.h"
#include "platform/cardapix/cardsim.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkcardlist.h"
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
    // Kept apart from the card's own port list, because Merge needs the port that the other card
    // was found on.
    m_firstPort = {port, number};
  }
  // Objects of another type, or cards not made here, compare as unequal. The family counts as well
  // as the serial number, so a classic and a PCI-X card with the same number stay two cards.
  bool operator==(const TVKBase& other) const override {
    if (other.GetObjectType() != T_TESTCARD) return false;
    const auto* card = dynamic_cast<const ScannedCard*>(&other);
    return card && card->CardType() == CardType() && std::string(card->Serial()) == Serial();
  }

 protected:
  // The cast is unchecked and relies on operator== having matched the two cards first. The port is
  // taken over before the base class receives the other card, which is not touched here
  // afterwards.
  TVKBase* Merge(TVKBase* other) override {
    const auto* card = static_cast<ScannedCard*>(other);
    AddPort(card->m_firstPort.first, card->m_firstPort.second);
    return TVKTestCard::Merge(other);
  }

 private:
  std::pair<std::string, int> m_firstPort;
};

TVKTestCard* ClassicCard(TVKBase* owner, const b_device_data& record) {
  // This serial number plays a card whose model no driver knows, so that a test can have the
  // making of one card fail.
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

// Stand-ins of the drivers' record factories, fresh simulated card libraries.
class CardList : public ::testing::Test {
 protected:
  void SetUp() override {
    cardasim_reset();
    cardsim_reset();
    m_classic = TVKCardList::RegisterClassicFactory(&ClassicCard);
    m_pcix = TVKCardList::RegisterPCIXFactory(&PcixCard);
  }
  void TearDown() override {
    TVKCardList::RegisterClassicFactory(m_classic);
    TVKCardList::RegisterPCIXFactory(m_pcix);
    cardasim_reset();
    cardsim_reset();
  }

  static TVKTestCard* Card(const TVKList& list, int index) {
    return static_cast<TVKTestCard*>(list[index]);
  }
  static std::string Ids(const TVKList& list) { return std::string(list.GetObjectIdList()); }

  TVKCardList::ClassicFactory m_classic = nullptr;
  TVKCardList::PCIXFactory m_pcix = nullptr;
};

TEST_F(CardList, OnlineWithoutCardsBothScansRunAndTheListStaysEmpty) {
  cardasim_log_enable(true);
  cardsim_log_enable(true);
  CardRoot root;
  TVKCardList list(&root);
  list.InitList(nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(cardasim_calls("VornPortScan"), 1);
  const std::vector<std::string> log = cardsim_log();
  // rfind with position 0 matches only at the start of a line, so this counts the lines that begin
  // with the call's name.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.rfind("VornXPortScan", 0) == 0; }),
            1);
}

// Four ports are occupied: two classic ones, one of them unidentified, and two PCI-X ones with the
// same serial number. That makes two cards.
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
  // Sections are matched to cards by serial number, so the section "Mine" goes to the classic card
  // "SERC". The PCI-X card has no section and gets a made-up id.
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
  // Placed on the first port, so that the failure comes before the cards that can be made. They
  // must still reach the list, although InitList throws in the end.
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
  // The number goes with the place in the list, counted from 0, and not with the digit in the id:
  // this card is "Testcard 2" but has number 1.
  EXPECT_EQ(Card(list, 1)->GetCardNumber(), 1);
}

TEST_F(CardList, AFailingClassicScanEndsTheBuildBeforeThePcixScan) {
  cardsim_log_enable(true);
  cardasim_fault("VornPortScan", B_ERR_NO_CARD);
  CardRoot root;
  TVKCardList list(&root);
  EXPECT_EQ(ErrorOf([&] { list.InitList(nullptr); }), "Card Error: No card on port");
  EXPECT_TRUE(cardsim_log().empty());
  // The classic fault was used up by the first build, so the second one gets as far as the PCI-X
  // scan and fails there.
  cardsim_fault("VornXPortScan", VX_ERR_NO_CARD);
  EXPECT_EQ(ErrorOf([&] { list.InitList(nullptr); }),
            std::string("Card Error: ") + VornXErrorStringGet(VX_ERR_NO_CARD));
}

}  // namespace
