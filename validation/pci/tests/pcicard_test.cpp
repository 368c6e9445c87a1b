// The classic test card: how the framework makes it, the guarded call,
// opening, ports, rules and the factory reset.
#include <string>

#include "platform/cardapia/cardasim.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkcardlist.h"
#include "validation/pci/pcimodels.h"
#include "validation/pci/tests/pcifixture.h"

namespace {

TEST_F(PCICardTest, TheModelRowsAreTheClassicCataloguesSupportedModels) {
  uint32_t count = 0;
  ASSERT_EQ(VornGetCardTypeCount(&count), B_OK);
  for (uint32_t i = 0; i < count; ++i) {
    v_param_stringlisttype entry{};
    ASSERT_EQ(VornGetCardTypeAtIndex(&entry, i), B_OK);
    b_device_data record{};
    const bool known = PCIModelRecord(entry.name, record);
    EXPECT_EQ(known, std::string(entry.name) != "T4471A") << entry.name << ", not supported";
    if (!known) continue;
    EXPECT_STREQ(record.model, entry.name);
    EXPECT_EQ(static_cast<int32_t>(record.hwcode), entry.value) << entry.name;
    EXPECT_EQ(record.portnum, cardasim_offline_word(static_cast<b_hwtype>(record.hwcode)))
        << entry.name << ": the offline card of its own type";
  }
}

// Three ways lead to a TVKPCICard: TVKTestCard::New picks the class from the model name, FromModel
// makes it directly, and InitList makes one for each card the scan finds.
TEST_F(PCICardTest, TheFrameworkMakesItForClassicModelsAndScannedCards) {
  CardRoot offline(true);
  TVKCardList made(&offline);
  TVKTestCard* card = TVKTestCard::New(&offline, "T4483A");
  made.Insert(card, false);
  ASSERT_TRUE(dynamic_cast<TVKPCICard*>(card));
  EXPECT_EQ(card->CardType(), TVKTestCard::CT_PCI2);

  // The model lookup ignores case but the property keeps the caller's spelling, so code that
  // compares pCardModel must not expect the catalogue's form.
  TVKPCICard* lower = TVKPCICard::FromModel(&offline, "t4472a_deep");
  made.Insert(lower, false);
  lower->Init();
  EXPECT_STREQ(lower->GetPropA(pCardModel), "t4472a_deep") << "kept as written";
  EXPECT_EQ(lower->CardType(), TVKTestCard::CT_PCI);
  EXPECT_EQ(CallsFrom("VornOpenAdv").front(), "VornOpenAdv(ptr, 5, 10451459, null, 6)")
      << "the T4472A_DEEP's offline word 0x9F7A03";
  EXPECT_EQ(ErrorOf([&] { TVKPCICard::FromModel(&offline, "T4499Z"); }),
            "Card not found: Model not found: T4499Z");

  Scanned(B_PORT_RS232, 1, "SER1");
  // A PCI port number packs bus, device and function: 0x0218 has bus 2 in the high byte, and 0x18
  // is device 3 shifted left by 3 with function 0, which gives the location text checked below.
  // INVALID as a serial number marks a card without one.
  Scanned(B_PORT_PCI, 0x0218, "INVALID");
  cardasim_log_clear();
  CardRoot online;
  CPropDef defs(fm_ROOT);
  TVKPropSection head(&defs);
  TVKCardList list(&online);
  list.InitList(&head);
  ASSERT_EQ(list.Count(), 2);
  auto* serial = dynamic_cast<TVKPCICard*>(list[0]);
  auto* pci = dynamic_cast<TVKPCICard*>(list[1]);
  ASSERT_TRUE(serial && pci);
  EXPECT_STREQ(serial->GetPropA(pCardSerialnumber), "SER1");
  EXPECT_STREQ(serial->GetPropA(pConnectionPort), "RS232");
  EXPECT_TRUE(pci->IsInternal()) << "reached on this system's PCI port";
  EXPECT_EQ(static_cast<std::string>(static_cast<const BString>(pci->GetLocation())),
            "Bus 2 Device 3 Function 0");
}

// Every port a scan can report names the card's connection.port, so no
// scanned card is lost from the list.
TEST_F(PCICardTest, EveryPortKindHasItsName) {
  struct Case {
    b_porttype port;
    const char* name;
  };
  const Case cases[] = {
      {B_PORT_RS232, "RS232"}, {B_PORT_PARALLEL, "Parallel"}, {B_PORT_FASTHIF, "Fast Host"},
      {B_PORT_PCI, "PCI"},     {B_PORT_PCI_IO, "PCI I/O"},
  };
  uint32_t n = 0;
  for (const Case& c : cases) {
    // The running number serves as port number and as part of the serial number, so the cards stay
    // distinct; operator== takes online cards with one serial number for the same card.
    ++n;
    Scanned(c.port, n, ("S" + std::to_string(n)).c_str());
  }
  CardRoot online;
  TVKCardList list(&online);
  EXPECT_EQ(ErrorOf([&] { list.InitList(nullptr); }), "no error");
  ASSERT_EQ(list.Count(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_STREQ(list[i]->GetPropA(pConnectionPort), cases[i].name);
  }
}

TEST_F(PCICardTest, AScannedCardWithoutSerialNumberOpensAtOnce) {
  const b_device_data record = Scanned(B_PORT_RS232, 2, "INVALID");
  cardasim_log_clear();
  CardRoot online;
  TestPCICard card(&online, record);
  EXPECT_EQ(cardasim_calls("VornOpenAdv"), 2) << "probe, then open";
  EXPECT_EQ(cardasim_calls("VornRS232BaudRateSet(1, 57600)"), 1);
  EXPECT_EQ(card.Status(), TVKBase::st_IDLE);
}

// A guarded driver call that fails with B_ERR_CONNECTION_LOST tries VornReopen. If that works, the
// method returns normally and the card is idle; if it fails, or the error is another one, the card
// goes to st_ERROR and the method throws. The failure is collected in each case, even after a
// successful reopen, so GetErr alone does not tell whether the card can still be used.
TEST_F(PCICardTest, TheGuardedCallReopensALostConnectionAndOtherwiseFails) {
  struct Case {
    b_errtype code;
    bool reopens;
    TVKBase::EState state;
    int messages;
  };
  const Case cases[] = {
      {B_ERR_CONNECTION_LOST, true, TVKBase::st_IDLE, 1},
      {B_ERR_CONNECTION_LOST, false, TVKBase::st_ERROR, 2},
      {B_ERR_RANGE, true, TVKBase::st_ERROR, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    cardasim_reset();
    CardRoot offline(true);
    TestPCICard card(&offline, "T4473A");
    card.Init();
    // The faults are set after Init, so that opening the card succeeds and only PerformanceStop
    // meets them.
    cardasim_fault("VornPerfStop", c.code);
    if (!c.reopens) cardasim_fault("VornReopen", B_ERR_RANGE);
    const std::string error = ErrorOf([&] { card.PerformanceStop(); });
    EXPECT_EQ(card.Status(), c.state);
    const std::string collected(card.GetErr().GetErrorText());
    // The line of the call is the driver's own; compare without it.
    const std::string text = collected.substr(0, collected.find(" (pcicard, line "));
    EXPECT_EQ(text, "Card Error: VornPerfStop(handle)") << collected;
    size_t count = 0;
    for (size_t at = collected.find("injected fault"); at != std::string::npos;
         at = collected.find("injected fault", at + 1))
      ++count;
    EXPECT_EQ(count, static_cast<size_t>(c.messages));
    EXPECT_EQ(error == "no error", c.state != TVKBase::st_ERROR) << error;
  }
}

TEST_F(PCICardTest, OfflineCardsTakeTheirBusFromTheModel) {
  struct Case {
    const char* model;
    int width;
    double speed;
  };
  for (const Case& c : {Case{"T4473A", 64, 66666666}, Case{"T4471B", 32, 33333333}}) {
    CardRoot offline(true);
    TestPCICard card(&offline, c.model);
    card.Init();
    // An offline card has no bus to ask, so width and clock, in hertz, follow from the model.
    // Whole numbers of this size are exact in a double, so plain equality holds.
    EXPECT_EQ(card.m_location.BusWidth(), c.width) << c.model;
    EXPECT_EQ(card.m_location.BusSpeed(), c.speed) << c.model;
  }
}

TEST_F(PCICardTest, TheCardNumberShowsOnTheDisplay) {
  CardRoot offline(true);
  TestPCICard card(&offline, "T4473A");
  card.Init();
  for (auto [number, display] : {std::pair{17, 3u}, std::pair{0, 1u}}) {
    card.SetCardNumber(number);
    EXPECT_EQ(cardasim_units(card.Handle()).display, display) << number;
    EXPECT_EQ(cardasim_units(card.Handle()).display_mode, B_DISP_USER);
  }
}

TEST_F(PCICardTest, PortsAreFoundByPreferenceAndMatchedExactly) {
  CardRoot online;
  TestPCICard card(&online, Scanned(B_PORT_PCI, 0x0218, "S1"));
  card.AddPort(B_PORT_RS232, 1);
  // The card has no fast host port, so the search falls back to another kind: it takes RS-232
  // number 1 and not the PCI entry, though that one was there first. HasPort has no such fallback.
  EXPECT_EQ(card.GetPort(B_PORT_FASTHIF), 1) << "the RS-232 entry";
  EXPECT_FALSE(card.HasPort(B_PORT_FASTHIF, -1));
  // A port number of -1 matches any number. Names are compared without regard to case, and Serial
  // is another name for RS232.
  EXPECT_EQ(card.HasPort(BString("Serial"), -1), card.HasPort(BString("rs232"), -1));
  EXPECT_TRUE(card.HasPort(BString("rs232"), -1));
  EXPECT_FALSE(card.HasPort(BString("usb"), -1));
  EXPECT_TRUE(card.HasPort(B_PORT_PCI, 0x0218));
  EXPECT_FALSE(card.HasPort(B_PORT_PCI, 0x0219));
}

TEST_F(PCICardTest, TwoCardsAreOneOnlyOnlineWithTheSameSerialNumber) {
  CardRoot online;
  TestPCICard a(&online, Scanned(B_PORT_RS232, 1, "S1"));
  TestPCICard b(&online, Scanned(B_PORT_FASTHIF, 0, "S1"));
  TestPCICard c(&online, Scanned(B_PORT_RS232, 3, "S2"));
  TestPCICard offline(&online, "T4473A");
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  // The serial number now equals that of the first card, so being offline is the only reason left
  // for the two to differ.
  offline.Props()[pCardSerialnumber] = "S1";
  EXPECT_FALSE(a == offline) << "an offline card is never equal";
}

TEST_F(PCICardTest, RulesAreMaskedInTheirMaskWord) {
  CardRoot offline(true);
  TestPCICard card(&offline, "T4473A");
  card.Init();
  card.Props()[pRuleMaskLo] = 0u;
  card.Props()[pRuleMaskHi] = 0u;
  EXPECT_EQ(card.GetRuleCount(), B_PROTOCOL_RULES);
  EXPECT_TRUE(card.GetRule(33).enabled);
  card.SetRule(33, false);
  EXPECT_FALSE(card.GetRule(33).enabled);
  // A set bit masks the rule. The low word covers rules 0 to 31 and the high word those after, so
  // rule 33 is bit 33 - 32 = 1 there, value 2.
  EXPECT_STREQ(card.GetPropA(pRuleMaskHi), "2");
  EXPECT_STREQ(card.GetPropA(pRuleMaskLo), "0");
  EXPECT_STREQ(card.GetRule(33).name, "Rule 33");
  EXPECT_STREQ(card.GetRule(99).name, "Not available");
  EXPECT_EQ(std::string(card.GetRuleDescription(99)), "No description available");
  card.SetRule(33, true);
  EXPECT_STREQ(card.GetPropA(pRuleMaskHi), "0");
}

TEST_F(PCICardTest, TheFactoryResetProgramsTheDecodersAndExcludesTheCard) {
  CardRoot offline(true);
  TestPCICard card(&offline, "T4473A");
  card.Init();
  // A running card refuses the reset before the defaults are loaded, which the count of 0 below
  // confirms.
  card.SetState(TVKBase::st_RUNNING);
  EXPECT_EQ(ErrorOf([&] { card.ResetFactoryDefault(); }), "Card Error: Cannot reset card");
  EXPECT_EQ(cardasim_calls("VornAllPropDefaultLoad"), 0);
  card.SetState(TVKBase::st_IDLE);
  const char* kReset =
      "Testcard has been reset to Factory Defaults. Please reboot your system to make changes "
      "active. Testcard will be excluded from testing.";
  // A completed reset throws as well: its text is the notice to reboot, and a caller can tell it
  // from a refusal by the state, which is now st_EXCLUDED.
  EXPECT_EQ(ErrorOf([&] { card.ResetFactoryDefault(); }), kReset);
  EXPECT_EQ(card.Status(), TVKBase::st_EXCLUDED);
  const cardasim_decoder first = cardasim_decoder_get(card.Handle(), 1);
  EXPECT_EQ(first.size, 18u);
  EXPECT_EQ(first.location, B_LOC_SPACE64);
  EXPECT_EQ(first.prefetch, 1u);
  EXPECT_EQ(cardasim_decoder_get(card.Handle(), 3).location, B_LOC_IO);
  EXPECT_TRUE(cardasim_units(card.Handle()).stored);

  // A decoder that cannot be programmed does not stop the reset: the card is excluded with the
  // same notice, and the driver's error shows only among the collected errors. A second card is
  // used because the first is already excluded.
  TestPCICard failing(&offline, "T4472A");
  failing.Init();
  cardasim_fault("VornTargetDecoderProg", B_ERR_RANGE);
  EXPECT_EQ(ErrorOf([&] { failing.ResetFactoryDefault(); }), kReset);
  EXPECT_EQ(failing.Status(), TVKBase::st_EXCLUDED);
  const std::string collected(failing.GetErr().GetErrorText());
  EXPECT_NE(collected.find("VornTargetDecoderProg"), std::string::npos) << collected;
  EXPECT_NE(collected.find("Testcard has been reset"), std::string::npos) << collected;
}

TEST_F(PCICardTest, TheStaticReportNamesTheCardAndItsPorts) {
  CardRoot online;
  TestPCICard card(&online, Scanned(B_PORT_RS232, 1, "S1"));
  card.Init();
  std::ostringstream one;
  card.StaticReport(one);
  EXPECT_NE(
      one.str().find("Card Model:\t\t\tT4473A\nSerial Number:\t\tS1\nFirmware Version:\t\t2.3\n"
                     "CARDAPI Version:\t\t6.0.2.2\nConnection Port:\t\t0 #1\n"),
      std::string::npos)
      << one.str();
  EXPECT_EQ(one.str().find("Available ports"), std::string::npos);
  // The list of ports appears only once the card has more than one. Ports print as kind and
  // decimal number, so PCI at 0x218 becomes 3 #536.
  card.AddPort(B_PORT_PCI, 0x218);
  std::ostringstream two;
  card.StaticReport(two);
  EXPECT_NE(two.str().find("Available ports:\t\t0 #1, 3 #536\n"), std::string::npos) << two.str();
}

}  // namespace

namespace {

TEST_F(PCICardTest, WithoutAConfiguredPortThePreferredOneIsTakenAndNoted) {
  CardRoot online;
  const b_device_data serial = Scanned(B_PORT_RS232, 1, "S1");
  Scanned(B_PORT_FASTHIF, 0, "S1");
  TestPCICard card(&online, serial);
  card.AddPort(B_PORT_FASTHIF, 0);
  // With the settings gone, no configured port is left to decide. Init then picks by preference,
  // fast host before RS-232, and writes its choice back to the properties.
  card.Props().DiscardProps();
  card.Init();
  EXPECT_STREQ(card.GetPropA(pConnectionPort), "Fast Host");
  EXPECT_STREQ(card.GetPropA(pConnectionPortnum), "0");
  b_porttype port = B_PORT_NONE;
  ASSERT_EQ(VornGetPortFromHandle(card.Handle(), &port), B_OK);
  EXPECT_EQ(port, B_PORT_FASTHIF);
  // Ping gives its result as text, empty for success, and does not throw when the driver call
  // fails.
  EXPECT_EQ(std::string(card.Ping()), "");
  cardasim_fault("VornPing", B_ERR_RANGE);
  EXPECT_EQ(std::string(card.Ping()), "injected fault in VornPing");
}

TEST_F(PCICardTest, AnotherModelInTheSettingsOpensTheCardAgain) {
  CardRoot offline(true);
  TestPCICard card(&offline, "T4473A");
  card.Init();
  EXPECT_EQ(std::string(card.Ping()), "Card is offline");
  card.Props()[pCardModel] = "T4471B";
  // OpenCard notices that the model differs from the one opened, closes the old handle and opens
  // anew; the bus width shows that the location follows the new model.
  card.OpenCard();
  EXPECT_EQ(cardasim_calls("VornCloseAdv"), 1);
  EXPECT_EQ(card.m_location.BusWidth(), 32);
  std::ostringstream report;
  card.StaticReport(report);
  EXPECT_NE(report.str().find("Card Model:\t\t\tT4471B\n"), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("Configured Port:\tOffline #16740870\n"), std::string::npos)
      << "the port settings as first made, for the T4473A: " << report.str();
}

TEST_F(PCICardTest, CountersAreReadAsSixtyFourBitValues) {
  CardRoot offline(true);
  TestPCICard card(&offline, "T4473A");
  card.Init();
  card.m_useUnit[TVKTestCard::u_PERFORMANCE] = true;
  card.Props()[pPerformanceCardmeasure] = "B_PERFMEAS_5";
  const int h = card.Handle();
  ASSERT_EQ(cardasim_perf_counter(h, 5, B_PERFCTR_A_HI, 1), B_OK);
  ASSERT_EQ(cardasim_perf_counter(h, 5, B_PERFCTR_B, 0x80000000), B_OK);
  // A high word counts in units of 2 to the power 32: A is 1 * 4294967296 and the reference 2 *
  // 4294967296 = 8589934592. B has only its low word, 0x80000000, which must be read as unsigned
  // to give 2147483648.
  ASSERT_EQ(cardasim_perf_counter(h, 5, B_REFCTR_HI, 2), B_OK);
  card.PerformanceStatus();
  BPerformance expected;
  expected.Update(4294967296.0, 2147483648.0, 8589934592.0);
  std::ostringstream line;
  line << "Performance Status\n  this card: " << expected << "\n";
  EXPECT_EQ(card.NewLog(), line.str()) << "no whole-bus line without its measure";
  EXPECT_EQ(cardasim_calls("VornPerfStatusGet"), 0);
}

}  // namespace
