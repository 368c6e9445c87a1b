/*
 * Checks the life of a card object: made from a model name or a scanned record, given its ports,
 * opened, compared and merged with others, and destroyed. The card objects share the simulated
 * library below them, with its sessions and its call log, so many tests judge a step by the calls
 * it left there. Where only one step matters, the log is cleared just before it. Handles and
 * strings needed after a destruction are copied first.
 */
#include <cstring>
#include <iterator>

#include "validation/core/include/tvkcardlist.h"
#include "validation/pcix/tests/pcixfixture.h"

namespace {

using PcixCard = PcixTest;

// Builds what a scan would report for one card. The record starts zeroed and strncpy stops one
// byte short, so even a serial number that is too long stays terminated.
vx_device_data Record(const char* serial, vx_porttype port, uint32_t number) {
  vx_device_data record{};
  record.model = record.model2 = "T4475A";
  std::strncpy(record.serial, serial, sizeof record.serial - 1);
  record.port = port;
  record.portnum = number;
  return record;
}

// Equal counts, together with a row found for every library entry, mean that neither side has a
// model the other lacks, provided names do not repeat.
TEST_F(PcixCard, TheModelRowsAreTheCardLibrarysCatalogueEachOfflineAsItsOwnHardware) {
  uint32_t count = 0;
  ASSERT_EQ(VornXGetCardTypeCount(&count), VX_OK);
  ASSERT_EQ(count, std::size(kPcixModels));
  for (uint32_t i = 0; i < count; ++i) {
    vx_param_stringlisttype entry{};
    ASSERT_EQ(VornXGetCardTypeAtIndex(&entry, i), VX_OK);
    const PcixModel* row = FindPcixModel(entry.name);
    ASSERT_NE(row, nullptr) << entry.name;
    EXPECT_STREQ(row->name, entry.name);
    EXPECT_EQ(PcixOfflineHardwareCode(*row), entry.value) << entry.name;
    int handle = VX_NO_HANDLE;
    // Opening the row's offline port number must yield the hardware listed in the catalogue. This
    // ties the port number to the model, not just the name.
    ASSERT_EQ(VornXOpen(&handle, VX_PORT_OFFLINE, row->offlinePortnum), VX_OK);
    vx_hwtype hw = VX_HW_NONE;
    ASSERT_EQ(VornXGetHWFromHandle(handle, &hw), VX_OK);
    EXPECT_EQ(static_cast<uint32_t>(hw), entry.value) << entry.name;
  }
}

TEST_F(PcixCard, AModelOfTheTableGivesItsRecordAndOneOfflinePort) {
  TVKTestCard::ECardType family = TVKTestCard::CardTypeFromString("T4475A_DEEP");
  ASSERT_EQ(family, TVKTestCard::CT_PCIX);
  TVKCardList held(&m_root);
  TVKTestCard* made = TVKTestCard::New(&m_root, "T4475A_DEEP");
  held.Insert(made, false);
  EXPECT_EQ(made->CardType(), TVKTestCard::CT_PCIX) << "the driver is registered";

  // The model name is accepted in lower case and the property keeps it as it was given.
  TestPcixCard card(&m_root, "t4475a_deep");
  // Before a session is opened the serial number is this fixed text; a card's own number appears
  // only once it has been opened.
  EXPECT_EQ(std::string(card.Props()[pCardSerialnumber]), "UniqueID");
  EXPECT_EQ(std::string(card.Props()[pCardModel]), "t4475a_deep");
  EXPECT_EQ(card.m_portCount, 1);
  EXPECT_TRUE(card.HasNamedPort("Offline", 0x73001));
  // The spelling is not what fails here, as names match without regard to case; the number differs
  // from the port's 0x73001.
  EXPECT_FALSE(card.HasNamedPort("offline", 0x73000));
  EXPECT_TRUE(Calls("VornXOpenAdv").empty()) << "nothing opened yet";

  EXPECT_EQ(ErrorOf([&] { TestPcixCard other(&m_root, "T4474A"); }),
            "Card not found: Model not found: T4474A");
}

TEST_F(PcixCard, AScannedRecordOpensAtOnceOnlyWithoutASerialNumber) {
  cardsim_place_card(VX_PORT_USB, 3, cardsim_figures{});
  TestPcixCard known(&m_root, Record("S1", VX_PORT_USB, 3));
  EXPECT_EQ(std::string(known.Props()[pConnectionPort]), "USB");
  EXPECT_EQ(static_cast<uint32_t>(known.Props()[pConnectionPortnum]), 3u);
  EXPECT_TRUE(Calls("VornXOpenAdv").empty());

  // The serial number "invalid" marks a card that could not be read in the scan, so the
  // constructor opens it to learn the real one. The known card above made no open call, which
  // leaves both calls to this one.
  TestPcixCard unread(&m_root, Record("invalid", VX_PORT_USB, 3));
  EXPECT_EQ(Calls("VornXOpenAdv").size(), 2u) << "modes 6 and 1";
  EXPECT_EQ(std::string(unread.Props()[pCardSerialnumber]), "SIM0000001") << "read from the card";
  EXPECT_EQ(unread.Status(), TVKBase::st_IDLE);
}

// Every port a scan can report names the card's connection.port.
TEST_F(PcixCard, EveryPortKindHasItsName) {
  struct Case {
    vx_porttype port;
    const char* name;
  };
  const Case cases[] = {
      {VX_PORT_RS232, "RS232"},       {VX_PORT_PARALLEL, "Parallel"},
      {VX_PORT_FASTHIF, "Fast Host"}, {VX_PORT_PCI_CONF, "PCI"},
      {VX_PORT_PCI_IO, "PCI I/O"},    {VX_PORT_USB, "USB"},
      {VX_PORT_OFFLINE, "Offline"},   {VX_PORT_PRODUCTION, "Production"},
  };
  for (const Case& c : cases) {
    // The card lives only inside the lambda, so the port name is copied into a string that
    // outlives it.
    std::string made;
    const std::string error = ErrorOf([&] {
      TestPcixCard card(&m_root, Record("S1", c.port, 2));
      made = static_cast<const char*>(card.Props()[pConnectionPort]);
      EXPECT_TRUE(card.HasNamedPort(c.name, 2)) << c.name;
    });
    // ErrorOf returns this text when nothing was thrown, so a port kind that the constructor
    // refuses shows up under its name.
    EXPECT_EQ(error, "no error") << c.name;
    EXPECT_EQ(made, c.name);
  }
}

TEST_F(PcixCard, CardsOfOneSerialNumberMergeAndPreferTheirFastestPort) {
  auto first = std::make_unique<TestPcixCard>(&m_root, Record("S1", VX_PORT_USB, 3));
  // Made with new, unlike the other cards: after the merge the test neither uses nor deletes it.
  // The card whose merge is refused below stays an ordinary local.
  TestPcixCard* second = new TestPcixCard(&m_root, Record("S1", VX_PORT_PCI_CONF, 0x0218));
  TestPcixCard other(&m_root, Record("S2", VX_PORT_USB, 4));
  TestPcixCard offline(&m_root, "T4475A");
  EXPECT_TRUE(*first == *second);
  EXPECT_FALSE(*first == other);
  // Even compared with itself the card is unequal, so equality is no identity test here, and two
  // offline cards cannot meet the condition Merge asserts.
  EXPECT_FALSE(offline == offline) << "offline cards are never equal";

  EXPECT_EQ(first->Merge(second), first.get());
  EXPECT_EQ(first->m_portCount, 2);
  // A number of -1 accepts any port of that kind, while another number must match exactly. "PCI"
  // and "PCI Config" both find the same port.
  EXPECT_TRUE(first->HasNamedPort("PCI", -1));
  EXPECT_TRUE(first->HasNamedPort("PCI Config", 0x0218));
  EXPECT_FALSE(first->HasNamedPort("USB", 7));
  EXPECT_TRUE(first->HasNamedPort("usb", 3));
  EXPECT_FALSE(first->HasNamedPort("Parallel", -1)) << "no such port";
  EXPECT_FALSE(first->HasNamedPort("Centronics", -1)) << "no such name";
  EXPECT_FALSE(first->HasNamedPort("RS232", -1)) << "the USB port stands in for it";
  // Only part of the message is searched for, so the test does not depend on the rest of the
  // assertion text.
  EXPECT_NE(ErrorOf([&] { first->Merge(&other); }).find("pcixcard: *this == *other"),
            std::string::npos);
}

TEST_F(PcixCard, TheCardNumberGoesToTheDisplayOfAnOpenCard) {
  TestPcixCard closed(&m_root, "T4475A");
  // Without a session the number is merely remembered; nothing is sent to a display.
  closed.SetCardNumber(42);
  EXPECT_EQ(closed.GetCardNumber(), 42);
  EXPECT_TRUE(Calls("VornXDisplayStringWrite").empty());

  TestPcixCard& card = Offline();
  cardsim_log_clear();
  card.SetCardNumber(42);
  const std::string h = std::to_string(card.Handle());
  // The whole log is compared, so the order counts and no further call may slip in: the board
  // setting has to be programmed before the text is written. The number is padded to three digits,
  // 42 becoming "#042".
  EXPECT_EQ(cardsim_log(),
            (std::vector<std::string>{"VornXIsOpen(" + h + ")", "VornXBoardSet(" + h + ", 2, 1)",
                                      "VornXBoardProg(" + h + ")",
                                      "VornXDisplayStringWrite(" + h + ", \"#042\")"}));
}

TEST_F(PcixCard, InternalAddressesKeepTheBusAddressBitsTheMaskCovers) {
  TestPcixCard closed(&m_root, "T4475A");
  EXPECT_EQ(closed.GetDataMemSize(), 0u);
  // The offset is added before aligning: 0x8003 + 1 = 0x8004, whereas 0x8003 alone would be cut
  // down to 0x8000.
  EXPECT_EQ(closed.GetIntAddr(0x5678, 0x8003, 1), 0x8004u) << "no mask: intAddr + offset, aligned";
  TestPcixCard& card = Offline();
  const vx_generic_infotype* memory = nullptr;
  ASSERT_EQ(VornXGenInfoGet(card.Handle(), VX_PARAM_DATA_MEM, &memory), VX_OK);
  EXPECT_EQ(card.GetDataMemSize(), memory->size);
  // The expected value is worked out with the library's own mask, so the test holds for whatever
  // mask the model has. With a mask of 7, for example, 0x5678 contributes 0 and the result is
  // 0x8000.
  const uint32_t m = memory->addrmask;
  EXPECT_EQ(card.GetIntAddr(0x5678, 0x8000, 0), (((0x5678 & m) + 0x8000) | (0x5678 & m)) & ~3u);
}

TEST_F(PcixCard, DestructionGivesBackDisplayResourcesAndSession) {
  TestPcixCard& card = Offline();
  const int h = card.Handle();
  ASSERT_EQ(VornXResourceLock(h, VX_RESLOCK_EXERCISER), VX_OK);
  // Locking again is answered with OWN_LOCK but still counts as another reference, so the
  // destructor has to unlock twice.
  ASSERT_EQ(VornXResourceLock(h, VX_RESLOCK_EXERCISER), VX_ERR_RESOURCE_OWN_LOCK);
  cardsim_log_clear();
  // m_card owns the card that Offline returned. From here on the reference is dead, which is why
  // the handle was copied above.
  m_card.reset();
  const std::string hs = std::to_string(h);
  EXPECT_EQ(Calls("VornXBoardSet"), (std::vector<std::string>{"VornXBoardSet(" + hs + ", 2, 2)"}));
  EXPECT_EQ(Calls("VornXResourceUnlock").size(), 2u) << "one per reference";
  EXPECT_EQ(Calls("VornXClose"), (std::vector<std::string>{"VornXClose(" + hs + ")"}));
  EXPECT_EQ(VornXIsOpen(h), 0);
}

// Two objects for one port share a handle, so destroying the first must neither close the session
// nor drop the parameter information that the second still uses.
TEST_F(PcixCard, CardObjectsSharingASessionLeaveItToTheLast) {
  cardsim_place_card(VX_PORT_USB, 3, cardsim_figures{});
  auto first = std::make_unique<TestPcixCard>(&m_root, Record("S1", VX_PORT_USB, 3));
  first->Init();
  TestPcixCard second(&m_root, Record("S1", VX_PORT_USB, 3));
  second.Init();
  ASSERT_EQ(second.Handle(), first->Handle()) << "the library gives an open port the same handle";
  // Copied while both cards exist, to be compared after the first one is gone.
  const std::string before = std::string(first->Defs().GetDefaultSettingByName(pZqtRIBehReq64List));
  first.reset();
  EXPECT_NE(VornXIsOpen(second.Handle()), 0);
  EXPECT_EQ(std::string(second.Defs().GetDefaultSettingByName(pZqtRIBehReq64List)), before)
      << "its parameter information is still there";
}

// Offline cards of one model are cards of their own, each with its own
// serial number; a card made later in a card's place gets its number again.
TEST_F(PcixCard, EveryOfflineCardOfAModelIsACardOfItsOwn) {
  const auto serial = [](TestPcixCard& card) {
    return std::string(card.Props()[pCardSerialnumber]);
  };
  TestPcixCard& first = Offline();
  auto second = std::make_unique<TestPcixCard>(&m_root, "T4475A");
  second->Init();
  TestPcixCard third(&m_root, "t4475a");
  third.Init();
  const std::vector<std::string> opens = Calls("VornXOpenAdv");
  ASSERT_EQ(opens.size(), 6u) << "modes 6 and 1 for each";
  for (size_t i = 0; i < opens.size(); ++i) {
    // Each card opens twice, so i / 2 is its place: 0, 1, 2. The place goes into the top byte of
    // the port number, giving 0x52000, 0x1052000 and 0x2052000, which the log shows in decimal.
    const uint32_t number = 0x52000 + (static_cast<uint32_t>(i / 2) << 24);  // the row's, places
    EXPECT_NE(opens[i].find(", 6, " + std::to_string(number) + ","), std::string::npos) << opens[i];
  }
  EXPECT_NE(first.Handle(), second->Handle());
  EXPECT_NE(second->Handle(), third.Handle());
  EXPECT_NE(serial(first), serial(*second));
  EXPECT_NE(serial(*second), serial(third));
  EXPECT_NE(serial(first), serial(third));
  const std::string secondSerial = serial(*second);
  // Frees the middle place while the first and third cards keep theirs, so the next card made must
  // take that one and with it the same serial number.
  second.reset();
  TestPcixCard again(&m_root, "T4475A");
  again.Init();
  EXPECT_EQ(serial(again), secondSerial) << "the second place's card";
  EXPECT_NE(VornXIsOpen(first.Handle()), 0) << "the others' sessions stay";
  EXPECT_NE(VornXIsOpen(third.Handle()), 0);
}

}  // namespace
