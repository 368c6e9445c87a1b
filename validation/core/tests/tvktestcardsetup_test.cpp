// The test-card base's settings binding, set-ups, buffer, location and
// system queries, configuration scan and reports.
#include <atomic>
#include <sstream>
#include <string>
#include <thread>

#include "platform/fsikit/fsisim.h"
#include "validation/core/include/propsect.h"
#include "validation/core/include/tvkcputest.h"
#include "validation/core/include/tvkfsitest.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvktestbase.h"
#include "validation/core/tests/cardsupport.h"

namespace {

// A chain of card sections read from settings text.
struct Sections {
  explicit Sections(const std::string& text) : defs(fm_ROOT), head(&defs) {
    head.LoadSettings(
        TempFile("cards.tkv", "# Marvole T4492A/93A Kelvaro Settings File\n" + text).c_str());
  }
  // Declared before head because head is built from its address, and members are constructed in
  // the order of their declaration.
  CPropDef defs;
  TVKPropSection head;
};

// Each case names the property to identify by and the settings to search, against one unchanging
// card identity. On a match the section's id becomes the card's id, while the identity properties
// keep the card's own values.
TEST(CardBinding, AFoundCardTakesTheSectionThatNamesIt) {
  struct Case {
    const char* identifier;
    const char* sections;
    const char* boundId;  // null: none
  };
  // The cases fix how values compare. Sections C and D both hold SER42 and C wins, so the first
  // match counts. Serial numbers must match in case, since ser42 binds nothing, but model t4475a
  // binds a T4475A. Connection needs port and number: section A has USB but number 2, so B is
  // taken.
  const Case cases[] = {
      {"location",
       "[Testcard A]\ncard.location = \"Bus 1 Device 3 Function 0\"\nuse.master = \"False\"\n"
       "[Testcard B]\ncard.location = \"Bus 2 Device 3 Function 0\"\nuse.master = \"False\"\n",
       "B"},
      {"serialnumber",
       "[Testcard A]\ncard.serialnumber = \"X1\"\n[Testcard B]\ncard.serialnumber = \"X2\"\n"
       "[Testcard C]\ncard.serialnumber = \"SER42\"\n[Testcard D]\ncard.serialnumber = \"SER42\"\n",
       "C"},
      {"serialnumber", "[Testcard A]\ncard.serialnumber = \"ser42\"\n", nullptr},
      {"model", "[Testcard t4475a]\ncard.model = \"t4475a\"\n", "t4475a"},
      {"Connection",
       "[Testcard A]\nconnection.port = \"USB\"\nconnection.portnum = \"2\"\n"
       "[Testcard B]\nconnection.port = \"USB\"\nconnection.portnum = \"1\"\n",
       "B"},
      {"Connection", "[Testcard A]\ncard.model = \"T4475A\"\n", nullptr},
      {"location", "[Testcard A]\ncard.location = \"somewhere\"\n", nullptr},
  };
  for (const Case& c : cases) {
    CardRoot root;
    root.Props()[pIdentifier] = c.identifier;
    Sections s(c.sections);
    FakeCard card(&root, TVKTestCard::CT_PCIX);
    card.AddPort("USB", 1);
    card.SetSerial("SER42");
    card.SetLocation("Bus 2 Device 3 Function 0");
    card.Props()[pCardModel] = "T4475A";
    card.Props()[pConnectionPort] = "USB";
    card.Props()[pConnectionPortnum] = 1u;
    // Binding compares the section values with those the card has now, so serial, location, model
    // and connection are set before this call.
    card.InitProp(&s.head);
    if (!c.boundId) {
      EXPECT_EQ(card.GetID(), "Testcard") << c.identifier << ": no section matches";
      EXPECT_FALSE(card.CheckProp(pUseMaster));
      continue;
    }
    EXPECT_EQ(card.GetID(), c.boundId) << c.identifier;
    EXPECT_STREQ(card.Props()[pCardModel], "T4475A") << "the hardware's identity stays";
    EXPECT_STREQ(card.Props()[pCardSerialnumber], "SER42");
    EXPECT_STREQ(card.Props()[pCardLocation], "Bus 2 Device 3 Function 0");
    EXPECT_STREQ(card.Props()[pConnectionPort], "USB");
    EXPECT_EQ(static_cast<uint32_t>(card.Props()[pConnectionPortnum]), 1u);
  }
}

TEST(CardBinding, SettingsOfTheBoundSectionAndOfflineBinding) {
  CardRoot root;
  root.Props()[pIdentifier] = "location";
  Sections s(
      "[Testcard A]\ncard.location = \"Bus 1 Device 3 Function 0\"\n"
      "[Testcard B]\ncard.location = \"Bus 2 Device 3 Function 0\"\nuse.master = \"False\"\n");
  FakeCard card(&root);
  card.SetLocation("Bus 2 Device 3 Function 0");
  card.InitProp(&s.head);
  EXPECT_STREQ(card.Props()[pUseMaster], "False") << "the user's settings come along";
  FakeCard next(&root);
  next.SetLocation("Bus 2 Device 3 Function 0");
  next.InitProp(&s.head);
  EXPECT_EQ(next.GetID(), "Testcard") << "a bound section is not free any more";

  // No identifier and no location are set here. The card therefore takes section A and, unlike
  // online, its location property too.
  CardRoot offline(true);
  Sections t("[Testcard A]\ncard.location = \"Bus 1 Device 3 Function 0\"\n[Testcard B]\n");
  FakeCard first(&offline);
  first.InitProp(&t.head);
  EXPECT_EQ(first.GetID(), "A") << "offline: the first free card section";
  EXPECT_STREQ(first.Props()[pCardLocation], "Bus 1 Device 3 Function 0");
}

// The first half runs with Master, Target and Observer switched off; mode, armed flag and the
// empty call list show that a refusal comes before any change. The second half switches them on.
TEST(CardSetup, UnitsRefusedByTheirUseSwitchChangeNothing) {
  CardRoot root;
  FakeCard card(&root);
  const BAddress address(0x1000, 0, BAddress::as_MEM, 64);
  EXPECT_EQ(ErrorOf([&] { card.MasterReadSetup(address); }),
            "Card Error: Master is excluded from run");
  EXPECT_EQ(card.m_masterMode, TVKTestCard::mm_NONE);
  EXPECT_FALSE(card.m_unitArmed[TVKTestCard::u_MASTER]);
  EXPECT_EQ(ErrorOf([&] { card.TargetTestSetup(); }), "Card Error: Target is excluded from run");
  EXPECT_EQ(ErrorOf([&] { card.ObserverTestSetup(); }),
            "Card Error: Observer is excluded from run");
  EXPECT_EQ(ErrorOf([&] { card.CPUTargetSetup(0, -1, nullptr); }),
            "Card Error: Target is excluded from run");
  EXPECT_TRUE(card.m_calls.empty());

  for (bool& use : card.m_useUnit) use = true;
  struct Case {
    void (TVKTestCard::*setup)(const BAddress&);
    TVKTestCard::EMasterMode mode;
  };
  for (const Case& c : {Case{&TVKTestCard::MasterWriteSetup, TVKTestCard::mm_WRITE},
                        Case{&TVKTestCard::MasterReadSetup, TVKTestCard::mm_READ},
                        Case{&TVKTestCard::MasterWRCSetup, TVKTestCard::mm_WRC}}) {
    // A value other than 1.0 is put in first, so the check below proves that the set-up itself
    // restores the full bandwidth.
    card.m_bandwidth = 0.5;
    (card.*c.setup)(address);
    EXPECT_EQ(card.m_masterMode, c.mode);
    EXPECT_TRUE(card.m_masterAddress == address);
    EXPECT_EQ(card.m_bandwidth, 1.0) << "the whole bus until told otherwise";
  }
  card.m_unitArmed[TVKTestCard::u_MASTER] = false;
  EXPECT_EQ(ErrorOf([&] { card.MasterReadSetup(BAddress(0x1000, 0, BAddress::as_MEM, 0)); }),
            "Test Error: No bytes to transfer");
  EXPECT_FALSE(card.m_unitArmed[TVKTestCard::u_MASTER]) << "an empty transfer arms nothing";
  card.TargetTestSetup();
  card.ObserverTestSetup();
  EXPECT_TRUE(card.m_unitArmed[TVKTestCard::u_TARGET]);
  EXPECT_TRUE(card.m_unitArmed[TVKTestCard::u_OBSERVER]);
}

TEST(CardSetup, BandwidthIsAFractionOfTheBus) {
  CardRoot root;
  FakeCard card(&root);
  for (double fraction : {0.0, 0.4, 1.0}) {
    card.BandwidthSet(fraction);
    EXPECT_EQ(card.m_bandwidth, fraction);
  }
  // NaN is in the list because it compares false with both limits, so a test for below 0 or above
  // 1 alone would let it pass. The expected 1.0 is the last value accepted by the loop above.
  for (double fraction : {1.01, -0.1, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(ErrorOf([&] { card.BandwidthSet(fraction); }),
              "Test Error: Illegal setting for Bandwidth");
    EXPECT_EQ(card.m_bandwidth, 1.0) << "unchanged";
  }
}

// m_internal decides who plays the processor: when true the set-up adds a CPU test object and maps
// the target window, when false it adds an FSI test that sends a command to the agent. A new
// set-up replaces the earlier child, so the count stays at 1.
TEST(CardSetup, TheProcessorSideIsACpuTestHereOrTheAgentsTest) {
  fsisim_reset();
  CardRoot root;
  FakeCard card(&root);
  card.m_useUnit[TVKTestCard::u_TARGET] = true;
  card.m_window = BAddress(0xD0000000, 0, BAddress::as_MEM, 0x1000);
  const STestFct* function = TVKTestBase::GetTestFctByName(pCpu2Card);
  card.m_internal = true;
  card.SetLocation("Bus 2 Device 3 Function 0");
  card.CPUTargetSetup(0, 1, function);
  ASSERT_EQ(card.GetChildList()->Count(), 1);
  const TVKBase* child = (*card.GetChildList())[0];
  EXPECT_EQ(child->GetObjectType(), T_CPUTEST);
  EXPECT_EQ(child->GetID(), "CPU to Testcard address space");
  EXPECT_NE(static_cast<uint8_t*>(card.GetBuffer()), nullptr) << "the window is mapped";
  EXPECT_EQ(card.m_calls.back(), "GetAddress 0 1");

  card.m_internal = false;
  card.CPUTargetSetup(-1, -1, function);
  ASSERT_EQ(card.GetChildList()->Count(), 1) << "the earlier child went";
  EXPECT_EQ((*card.GetChildList())[0]->GetObjectType(), T_FSITEST);
  ASSERT_EQ(card.GetFsi().XOpen(1), 0);
  (*card.GetChildList())[0]->Run();
  // The 4096 bytes are sent as their power of two, 12. With the BAR below it this gives 2 | 12 <<
  // 3 = 98, or 0x62, and after the shift by 16 the whole command is 0x620005.
  EXPECT_EQ(fsisim_commands().back(), 5u | (2u | 12u << 3) << 16) << "BAR 2, 4096 bytes";

  // m_internal is still false, yet a CPU test is built: this set-up does not follow the switch
  // between processor and agent. It also leaves no window behind, so the buffer has no address
  // space.
  card.CPUTestSetup(TVKTestBase::GetTestFctByName(pConfigScan));
  ASSERT_EQ(card.GetChildList()->Count(), 1);
  EXPECT_EQ((*card.GetChildList())[0]->GetObjectType(), T_CPUTEST);
  EXPECT_EQ(card.GetBuffer().Space(), BAddress::as_NONE);
  fsisim_reset();
}

TEST(CardSetup, BuffersAndSystemIdentity) {
  fsisim_reset();
  CardRoot root;
  FakeCard card(&root);
  card.m_internal = true;
  const BAddress here = card.AllocateBuffer(256);
  EXPECT_EQ(here.Size(), 256u);
  EXPECT_NE(static_cast<uint8_t*>(here), nullptr);
  EXPECT_EQ(card.GetSystemID(), 1u);

  card.m_internal = false;
  fsisim_system_id(0x77);
  ASSERT_EQ(card.GetFsi().XOpen(1), 0);
  EXPECT_EQ(card.AllocateBuffer(100).Lo(), 0x10000000u) << "the agent's buffer";
  EXPECT_EQ(card.GetSystemID(), 0x77u);
  card.GetFsi().Close();
  // With the link closed the id is 0 and the failure is recorded in the card's error, not thrown.
  // A caller has to look at GetErr to learn the reason.
  EXPECT_EQ(card.GetSystemID(), 0u);
  EXPECT_NE(std::string(card.GetErr().GetErrorText()).find("SystemID: no answer from the agent"),
            std::string::npos);
  fsisim_reset();
}

// Offline, GetLocation takes bus, device and function from the setting and keeps speed and width:
// 0/1/0 becomes 2/3/0, still at 133.33 MHz. Back online the setting for bus 5 is not used, so the
// bus stays at the 2 taken over before.
TEST(CardSetup, LocationOfflineComesFromTheSetting) {
  CardRoot root(true);
  FakeCard card(&root);
  card.SetLocation("Bus 0 Device 1 Function 0", 133333333, 64);
  card.Props()[pCardLocation] = "Bus 2 Device 3 Function 0";
  EXPECT_EQ(static_cast<const BString>(card.GetLocation()), "Bus 2 Device 3 Function 0");
  EXPECT_EQ(card.GetLocation().BusSpeedStr(), "133.33 MHz") << "speed and width stay";
  root.m_offline = false;
  card.Props()[pCardLocation] = "Bus 5 Device 3 Function 0";
  EXPECT_EQ(card.GetLocation().Bus(), 2);
}

TEST(ConfigScan, ScansTheCardsBusWithTheLockHeld) {
  CardRoot root;
  FakeCard card(&root);
  card.SetLocation("Bus 0 Device 3 Function 0");
  // The first argument holds device << 3 | function: 3 << 3 is 0x18 and 9 << 3 is 0x48. The vendor
  // is the low half of the ID word, so 0x7734F0E9 reads as vendor f0e9, device 7734; the class is
  // the upper 24 bits of the last argument.
  card.m_space.Place(0x0018, 0x7734F0E9, 0x06800001);
  card.m_space.Place(0x0048, 0x00011234, 0x02000000);
  const BString text = card.ConfigScan();
  EXPECT_EQ(std::string(text),
            "PCI Bus 0: 2 device(s)\n"
            "  Bus 0 Device 3 Function 0: Vendor f0e9 Device 7734 Class 068000 Header 00\n"
            "  Bus 0 Device 9 Function 0: Vendor 1234 Device 0001 Class 020000 Header 00\n\n");
  EXPECT_EQ(card.Status(), TVKBase::st_STOPPED);
  // AccessFinish returns false when there is no lock to give back, so false here means that the
  // scan has already released it.
  EXPECT_FALSE(card.AccessFinish()) << "the lock that the prepare took is given back once";

  card.m_takeLockOnPrepare = false;
  card.ConfigScan();
  EXPECT_FALSE(card.AccessFinish()) << "nothing given back when nothing was taken";
}

TEST(ConfigScan, ARunningCardRefusesAndEndsInError) {
  CardRoot root;
  FakeCard card(&root);
  card.SetLocation("Bus 0 Device 3 Function 0");
  for (TVKBase::EState running : {TVKBase::st_RUNNING, TVKBase::st_STARTED}) {
    card.SetState(running);
    BPCIBus bus(-1, true, nullptr);
    EXPECT_EQ(ErrorOf([&] { card.DoConfigScan(&bus, true); }),
              "Card Error: Cannot perform config scan: card already running!");
    EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
  }
  EXPECT_TRUE(std::find(card.m_calls.begin(), card.m_calls.end(), "ConfigAccessPrepare") ==
              card.m_calls.end());
  // The error state left by the refusals does not block a new scan. This one fails for another
  // reason: an unknown location gives no bus number. ConfigScan turns the exception into its
  // returned text.
  card.SetLocation("Unknown");
  EXPECT_EQ(std::string(card.ConfigScan()), "Fatal Error: BPCIBus: no bus number")
      << "the error's text is the result";
  EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
  EXPECT_FALSE(card.AccessFinish()) << "released on the failure path too";
}

std::string StaticReportOf(FakeCard& card) {
  std::ostringstream os;
  card.StaticReport(os);
  return os.str();
}

// The location comes from the setting because the root is offline; speed and width come from
// SetLocation. Units without a setting of their own show as True.
TEST(CardReports, StaticReport) {
  CardRoot root(true);
  FakeCard card(&root);
  card.SetID("C1");
  card.SetLocation("Unknown", 133333333, 64);
  card.Props()[pCardLocation] = "Bus 2 Device 3 Function 0";
  card.Props()[pUseTarget] = false;
  EXPECT_EQ(StaticReportOf(card),
            "User Name:\t\t\tC1\n"
            "Location:\t\t\tBus 2 Device 3 Function 0\n"
            "Bus Speed:\t\t\t133.33 MHz\n"
            "Bus Width:\t\t\t64 bit\n"
            "use Master:\t\t\tTrue\n"
            "use Target:\t\t\tFalse\n"
            "use Performance:\t\tTrue\n"
            "use Analyzer:\t\tTrue\n"
            "use Observer:\t\tTrue\n");
  card.SetState(TVKBase::st_EXCLUDED);
  EXPECT_EQ(StaticReportOf(card),
            "User Name:\t\t\tC1\nTestcard is excluded. No information available\n");
}

// FinalReport adds to errors and does not reset it, so a caller can sum over several cards.
std::string FinalReportOf(FakeCard& card, int& errors) {
  std::ostringstream os;
  card.FinalReport(os, errors);
  return os.str();
}

TEST(CardReports, FinalReportCountsViolationsComparesAndAborts) {
  CardRoot root;
  FakeCard card(&root);
  card.m_unitArmed[TVKTestCard::u_OBSERVER] = true;
  card.m_unitArmed[TVKTestCard::u_MASTER] = true;
  card.m_ruleErrors = std::make_unique<int32_t[]>(64);
  card.m_ruleErrors[40] = 2;
  // A mask word covers 32 rules, so rule 40 is word 1, bit 8. A masked rule is still listed and
  // still counted.
  card.m_ruleMask[1] = 1u << 8;
  card.m_masterAborts = 1;
  int errors = 1;
  EXPECT_EQ(FinalReportOf(card, errors),
            "Protocol checker results:\n"
            "\t40: violated 2 times, rule has been masked.\n"
            "\tProtocol checker counted total 2 violations\n"
            "Data compare unit results:\n"
            "\tNo errors.\n"
            "Master/Initiator abort detected once.\n");
  EXPECT_EQ(errors, 1 + 2 + 1);

  card.m_ruleErrors[5] = 3;
  card.m_ruleMask[1] = 0;
  card.m_compareErrors = 4;
  card.m_masterAborts = 3;
  errors = 0;
  EXPECT_EQ(FinalReportOf(card, errors),
            "Protocol checker results:\n"
            "\t5: violated 3 times.\n"
            "\t40: violated 2 times.\n"
            "\tProtocol checker counted total 5 violations\n"
            "Data compare unit results:\n"
            "\t4 errors.\n"
            "Master/Initiator abort detected 3 times.\n");
  EXPECT_EQ(errors, 5 + 4 + 3);

  // Without a counter array the checker reports no violations. Disarming the master drops the
  // compare and abort parts: m_compareErrors is still 4 and m_masterAborts still 3, but neither
  // reaches the text or errors.
  card.m_ruleErrors.reset();
  card.m_unitArmed[TVKTestCard::u_MASTER] = false;
  errors = 0;
  EXPECT_EQ(FinalReportOf(card, errors), "Protocol checker results:\n\tNo violations found.\n");
  card.SetState(TVKBase::st_EXCLUDED);
  EXPECT_EQ(FinalReportOf(card, errors), "");
  EXPECT_EQ(errors, 0);
}

// The figures vary, so the test compares just the fixed text around them. That text must start at
// position 0: with the observer not armed, no protocol part comes before it.
TEST(CardReports, FinalReportOfThePerformanceUnit) {
  CardRoot root;
  FakeCard card(&root);
  card.m_unitArmed[TVKTestCard::u_PERFORMANCE] = true;
  int errors = 0;
  const std::string report = FinalReportOf(card, errors);
  EXPECT_EQ(report.rfind("\tMaximum Performance during test:\n\t\twhole bus: ", 0), 0u) << report;
  EXPECT_NE(report.find("\n\t\tthis card: "), std::string::npos);
  EXPECT_EQ(errors, 0);
}

}  // namespace
