// The PCI-X card's reports, protocol rules and card display.
#include "perfmon/tests/fixture.h"

namespace {

using namespace perf;
// perf's card, not the framework's it is made from.
using perf::TVKTestCard;

class Rules : public PerfTest {};

TEST_F(Rules, TheCardNumberIsShownOnTheCardAndKeptAsText) {
  TVKPCIXCard& card = OnlineCard();
  // Enabled after the card is online, so numbers shown while the pool was loading are not among
  // the four writes counted below.
  cardsim_log_enable(true);
  const struct {
    int number;
    const char* property;
  } cases[] = {{7, "#007"}, {0, "#000"}, {-2, "#000"}, {123, "#123"}};
  for (const auto& c : cases) {
    card.SetCardNumber(c.number);
    // The text has at least three digits and shows a negative number as #000, while GetCardNumber
    // still returns the -2 that was set.
    EXPECT_STREQ(card.GetPropA(pCardNum), c.property) << c.number;
    EXPECT_EQ(card.GetCardNumber(), c.number);
  }
  const std::vector<std::string> shown = Calls("VornXDisplayStringWrite(");
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], "VornXDisplayStringWrite(" + std::to_string(card.Handle()) + ", \"#007\")");
}

TEST_F(Rules, ARuleIsEnabledWhileItsBitOfTheMaskWordsIsClear) {
  TVKPCIXCard& card = OnlineCard();
  EXPECT_EQ(card.GetRuleCount(), TVKTestCard::kRuleSlots);
  EXPECT_TRUE(card.GetRule(35).enabled);
  // Each mask word covers 32 rules, so rule 35 is bit 35 - 32 = 3 of the high word, and 1 << 3 = 8
  // disables it. Rule 3 has the same bit in the low word and must stay enabled.
  card.GetPropA(pRuleMaskHi) = "8";
  EXPECT_FALSE(card.GetRule(35).enabled) << "bit 3 of the second word";
  EXPECT_TRUE(card.GetRule(3).enabled);
  // Enabling clears the bit, which takes the high word from 8 to 0; disabling rule 3 sets it and
  // makes the low word 8.
  card.SetRule(35, true);
  EXPECT_STREQ(card.GetPropA(pRuleMaskHi), "0");
  card.SetRule(3, false);
  EXPECT_STREQ(card.GetPropA(pRuleMaskLo), "8");
  EXPECT_STREQ(card.GetRule(5).name, "TARGET_1");
  EXPECT_EQ(card.GetRuleDescription(5), "Target rule 1");
  // A number past the last rule does not throw but gives placeholder texts.
  EXPECT_EQ(card.GetRule(200).name, std::string("Not available"));
  EXPECT_EQ(card.GetRuleDescription(200), "No description available");
  // The rules are asked of the card itself, so the count needs an open session and throws once the
  // card is closed.
  card.CloseCard();
  EXPECT_EQ(ErrorOf([&] {
              card.GetRuleCount();
            }).rfind("Assertion failed pcixcard: VornXIsOpen(m_handle.ConstHandle()) line ", 0),
            0u);
}

TEST_F(Rules, TheFinalReportOfAnObserverWithoutViolations) {
  TVKPCIXCard& card = OnlineCard();
  card.GetPropA(pUseObserver) = true;
  card.PrepareRun();
  card.Run();
  card.UpdateStatus();
  card.Stop();
  std::ostringstream report;
  int errors = 0;
  card.FinalReport(report, errors);
  EXPECT_EQ(
      report.str().rfind("\tMaximum Performance during test:\n\t\twhole bus: Utilization ", 0), 0u)
      << report.str();
  EXPECT_NE(report.str().find("Protocol checker results:\n\tNo violations found.\n"),
            std::string::npos)
      << report.str();
  EXPECT_EQ(errors, 0);
}

TEST_F(Rules, TheStaticReportOfAnOnlineCard) {
  TVKPCIXCard& card = OnlineCard();
  std::ostringstream report;
  card.StaticReport(report);
  const std::string text = report.str();
  // Each line is looked for on its own, tabs included, so their order in the report is not
  // checked; a failure prints the missing line in front of the whole text.
  for (const char* line :
       {"Card Model:\t\t\tT4475A_DEEP\n", "Serial Number:\t\tSERIAL-A\n",
        "Bus Width:\t\t\t64 bit\n", "Connection Port:\t\t5 #1\n", "use Observer:\t\tFalse\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
  EXPECT_EQ(text.find("Available ports"), std::string::npos) << "one port only";
  EXPECT_EQ(std::string(card.CardLibraryVersion()).rfind("CARDAPI:  ", 0), 0u);
}

}  // namespace
