// A validation run over offline cards of both families at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cardapia/cardasim.h"
#include "platform/cardapix/cardsim.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvktestcard.h"
#include "validation/tvkapi/tests/offlinecards.h"
#include "validation/tvkapi/tests/runfixture.h"

namespace {

// The simulated classic analyzer triggers on every capture, which a run
// takes for a protocol error; the classic card runs without it.
constexpr char kOfflineClassicCard[] =
    "card.model = \"T4473A\"\ncard.location = \"Bus 1 Device 4 Function 0\"\n"
    "use.tracememory = \"False\"\n";

class MixedRun : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    Reset();
  }
  void TearDown() override {
    RunFixture::TearDown();
    cardsim_reset();
    cardasim_reset();
  }
  // Fresh cards, and no log or reports of a run before.
  void Reset() {
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
      const std::string name = entry.path().filename().string();
      if (name == "tvklog.txt" || entry.path().extension() == ".rpt")
        std::filesystem::remove(entry.path());
    }
    cardsim_reset();
    cardsim_log_enable(true);
    cardasim_reset();
    cardasim_log_enable(true);
  }
  static size_t Logged(const std::vector<std::string>& log, const std::string& call) {
    size_t n = 0;
    for (const std::string& line : log) n += line.rfind(call, 0) == 0;
    return n;
  }
};

// The demo scenario: the protocol checker on C1 and the busload generator
// on C2, each card family once in each role.
TEST_F(MixedRun, OnePcixAndOneClassicCardRunTheDemoScenario) {
  struct Case {
    const char* pcix;
    const char* classic;
    bool classicMaster;
  };
  for (const Case& c : {Case{"C1", "C2", true}, Case{"C2", "C1", false}}) {
    SCOPED_TRACE(std::string("PCI-X card ") + c.pcix);
    Reset();
    Write("mixed.tkv", WithCardLines(WithCardLines(kDemoSetup, c.pcix, kOfflinePcixCard), c.classic,
                                     kOfflineClassicCard));
    TVKClass& root = Root();
    CommandLine({"-l", Path("mixed.tkv"), "-o"});
    const TVKList& cards = *root.GetCardList();
    ASSERT_EQ(cards.Count(), 2);
    EXPECT_EQ(static_cast<TVKTestCard*>(cards[c.pcix])->CardType(), TVKTestCard::CT_PCIX);
    EXPECT_EQ(static_cast<TVKTestCard*>(cards[c.classic])->CardType(), TVKTestCard::CT_PCI);

    root.Run();
    const std::string delivered = PollUntilEnded();
    EXPECT_EQ(root.Status(), TVKBase::st_STOPPED) << delivered;
    const std::string log = Read("tvklog.txt");
    // The two tests run on threads of their own: their lines may come in either order.
    for (const char* test : {"T1", "T2"}) {
      const std::string card = test[1] == '1' ? "C1" : "C2";
      const std::string start = "Starting Test <" + std::string(test) + "> at ";
      const std::string cardStart = "Starting Testcard <" + card + "> at ";
      const std::string finished = "Test <" + std::string(test) + "> finished.";
      ExpectInOrder(log,
                    {"Starting TVK Testing at ", "+++ Scenario <S1> +++",
                     "Initializing test T1 with function Protocol Checker",
                     "Initializing test T2 with function Busload Generator",
                     "Setting up card C2 with address <MEM:", start.c_str(), cardStart.c_str(),
                     finished.c_str(), "Scenario finished, no errors found.",
                     "TVK Testing Results:", "No test errors found.", "TVK Testing finished."});
    }
    for (const char* trouble : {"failed", "Error", "WARNING"}) {
      EXPECT_EQ(log.find(trouble), std::string::npos) << trouble << "\n" << log;
    }
    // Each card's permutation report in the settings' folder.
    size_t reports = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
      const std::string name = entry.path().filename().string();
      reports += name.rfind("zqt_", 0) == 0 && entry.path().extension() == ".rpt";
    }
    EXPECT_EQ(reports, 2u);

    const std::vector<std::string> classic = cardasim_log();
    const std::vector<std::string> pcix = cardsim_log();
    EXPECT_EQ(Logged(classic, "VornMasterBlockPageRun(") > 0, c.classicMaster)
        << "the classic master runs when it loads the bus";
    EXPECT_EQ(Logged(pcix, "VornXExerciserRun(") > 0, !c.classicMaster);
    m_root.reset();
    EXPECT_EQ(Logged(cardasim_log(), "VornClose("), 1u) << "each card closed at the end";
    EXPECT_EQ(Logged(cardsim_log(), "VornXClose("), 1u);
  }
}

// A card section without card.model is a card of the default model, made by
// the library's own drivers; the cards after it load as well.
TEST_F(MixedRun, ACardWithoutModelIsOfTheDefaultModel) {
  TVKBase::RegisterFactory(T_TESTCARD, m_cards.replaced);  // the library's, as a host has it
  Write("models.tkv",
        "# Marvole T4492A/93A Kelvaro Settings File\n"
        "[Testcard A]\n"
        "[Testcard B]\n" +
            std::string(kOfflinePcixCard) + "[Testcard C]\ncard.model = \"T4473A\"\n");
  TVKClass& root = Root();
  CommandLine({"-l", Path("models.tkv"), "-o"});
  const TVKList& cards = *root.GetCardList();
  ASSERT_EQ(cards.Count(), 3) << cards.GetObjectIdList();
  struct Case {
    const char* id;
    TVKTestCard::ECardType family;
    const char* model;
  };
  for (const Case& c :
       {Case{"A", TVKTestCard::CT_PCI, "T4474A"}, Case{"B", TVKTestCard::CT_PCIX, "T4475A"},
        Case{"C", TVKTestCard::CT_PCI, "T4473A"}}) {
    auto* card = static_cast<TVKTestCard*>(cards[c.id]);
    ASSERT_NE(card, nullptr) << c.id;
    EXPECT_EQ(card->CardType(), c.family) << c.id;
    EXPECT_STREQ(card->GetPropA(pCardModel), c.model) << c.id;
  }
  auto* made = static_cast<TVKTestCard*>(root.CreateObject(T_TESTCARD));
  EXPECT_EQ(made->CardType(), TVKTestCard::CT_PCI);
  EXPECT_STREQ(made->GetPropA(pCardModel), "T4474A");
  EXPECT_EQ(cards.Count(), 4);
}

// System memory read on two PCI-X cards of different models and on a classic
// card, the protocol checker watching on the second PCI-X card.
constexpr char kRoadSetup[] =
    "# Marvole T4492A/93A Kelvaro Settings File\n"
    "interval.query = 1\\h\n"
    "[Scenario S1]\n"
    "items.list = \"T1,T2,T3\"\n"
    "[Test T1]\n"
    "function = \"sysmemread\"\n"
    "size = \"4096\"\n"
    "duration = \"5\"\n"
    "items.list = \"C1\"\n"
    "[Test T2]\n"
    "function = \"protocolcheck\"\n"
    "duration = \"5\"\n"
    "items.list = \"C2\"\n"
    "[Test T3]\n"
    "function = \"sysmemread\"\n"
    "size = \"4096\"\n"
    "duration = \"5\"\n"
    "items.list = \"C3\"\n"
    "[Testcard C1]\n"
    "card.model = \"T4475A\"\n"
    "card.location = \"Bus 2 Device 3 Function 0\"\n"
    "[Testcard C2]\n"
    "card.model = \"T4475B\"\n"
    "card.location = \"Bus 2 Device 4 Function 0\"\n"
    "[Testcard C3]\n"
    "card.model = \"T4473A\"\n"
    "card.location = \"Bus 1 Device 4 Function 0\"\n"
    "use.tracememory = \"False\"\n";

// Sum of the dwords the block page that the classic card ran holds.
uint32_t ClassicDwordsRun() {
  int handle = 0;
  uint32_t page = 0;
  for (const std::string& line : cardasim_log()) {
    std::sscanf(line.c_str(), "VornMasterBlockPageRun(%d, %u)", &handle, &page);
  }
  uint32_t dwords = 0;
  for (const cardasim_line& line : cardasim_block_page(handle, page)) {
    dwords += line.at(B_BLK_NOFDWORDS);
  }
  return dwords;
}

TEST_F(MixedRun, MemoryReadsAndAProtocolCheckerRunOnThreeCards) {
  Write("road.tkv", kRoadSetup);
  TVKClass& root = Root();
  CommandLine({"-l", Path("road.tkv"), "-o"});
  ASSERT_EQ(root.GetCardList()->Count(), 3);
  root.Run();
  const std::string delivered = PollUntilEnded();
  EXPECT_EQ(root.Status(), TVKBase::st_STOPPED) << delivered;
  EXPECT_STREQ(root.GetRunError(), "");
  const std::string log = Read("tvklog.txt");
  ExpectInOrder(log, {"Initializing test T1 with function System Memory Read",
                      "Initializing test T2 with function Protocol Checker",
                      "Initializing test T3 with function System Memory Read"});
  for (const char* test : {"T1", "T2", "T3"}) {
    const std::string finished = "Test <" + std::string(test) + "> finished.";
    ExpectInOrder(log, {"Starting TVK Testing at ", finished.c_str(), "Final Report at",
                        "Scenario finished, no errors found.", "No test errors found."});
  }
  for (const char* trouble : {"failed", "Error", "WARNING", "aborted"}) {
    EXPECT_EQ(log.find(trouble), std::string::npos) << trouble << "\n" << log;
  }
  EXPECT_EQ(ClassicDwordsRun(), 4096u / 4) << "the classic card reads the test's size";
}

// A card that fails while it runs ends the run in error; the root names the
// card and its error, and the report counts the failure.
TEST_F(MixedRun, ACardThatFailsGivesItsReason) {
  cardasim_fault("VornMasterBlockPageRun", B_ERR_RANGE, true);
  Write("road.tkv", kRoadSetup);
  TVKClass& root = Root();
  CommandLine({"-l", Path("road.tkv"), "-o"});
  root.Run();
  const std::string delivered = PollUntilEnded();
  EXPECT_EQ(root.Status(), TVKBase::st_ERROR) << delivered;
  const std::string reason(root.GetRunError());
  EXPECT_EQ(
      reason.rfind("Testcard <C3>: Card Error: injected fault in VornMasterBlockPageRun\n", 0), 0u)
      << reason;
  const std::string log = Read("tvklog.txt");
  ExpectInOrder(log, {"Final Report at", "Scenario failed, 1 errors found.",
                      "TVK Testing Results:", "Found total of 1 test errors during testing"});
  EXPECT_EQ(log.find("no errors found"), std::string::npos) << log;
  EXPECT_EQ(log.find("No test errors found."), std::string::npos) << log;
}

// Check Syntax answers for the transfers the card's tests give its master
// too: what the run would refuse, it does not pass.
TEST_F(MixedRun, CheckSyntaxFailsForATransferThatCannotRun) {
  struct Case {
    const char* card;
    const char* zqt;
    const char* size;
    uint32_t flags;       // the master's or the target's settings
    const char* failure;  // null: passes
  };
  const Case cases[] = {
      {"C1", "True", "4096", 0x20, nullptr},
      {"C1", "True", "4", 0x20,
       "Card Error: End Address (<MEM:000b8004\\h>) must be on ADB boundary!"},
      {"C1", "False", "4", 0x20, "ZQT not configured\nCard Error: End Address (<MEM:000b8004\\h>)"},
      {"C1", "True", "0", 0x20, "Test T1: Size of 0 bytes, nothing to transfer"},
      {"C1", "True", "4", 0x40, nullptr},
      {"C3", "True", "0", 0x20, "Test T3: Size of 0 bytes, nothing to transfer"},
      {"C3", "False", "0", 0x20, "ZQT not configured\nFatal Error: Test T3: Size of 0 bytes"},
      {"C3", "False", "4", 0x20, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " zqt " + c.zqt + " size " + c.size);
    m_root.reset();
    std::string setup = kRoadSetup;
    const std::string size = std::string("size = \"") + c.size + "\"";
    for (size_t at = 0; (at = setup.find("size = \"4096\"", at)) != std::string::npos;) {
      setup.replace(at, 13, size);
      at += size.size();
    }
    Write("road.tkv", WithCardLines(setup, c.card, std::string("use.zqt = \"") + c.zqt + "\"\n"));
    TVKClass& root = Root();
    CommandLine({"-l", Path("road.tkv"), "-o"});
    auto* card = static_cast<TVKTestCard*>((*root.GetCardList())[c.card]);
    ASSERT_NE(card, nullptr);
    BString text;
    const bool passed = card->CheckZQT(c.flags, &text);
    const std::string found(text);
    EXPECT_EQ(passed, c.failure == nullptr) << found;
    if (c.failure) {
      EXPECT_NE(found.find(c.failure), std::string::npos) << found;
    }
  }
}

}  // namespace
