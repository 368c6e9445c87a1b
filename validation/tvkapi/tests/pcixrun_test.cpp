/*
 * Runs the demo scenario on two simulated PCI-X cards, from loading the setup to destroying the
 * root object. The results are read from the text log, the static report, the report files and the
 * simulator's own call log. That simulator is shared state outside the fixture, so it is reset
 * before and after a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/cardapix/cardsim.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvktestcard.h"
#include "validation/tvkapi/tests/offlinecards.h"
#include "validation/tvkapi/tests/runfixture.h"

namespace {

// The demo setup with PCI-X cards of the offline model T4475A.
std::string PcixSetup() {
  // The inner call fills section C1, the outer one C2. WithCardLines returns the text unchanged
  // when a section is absent, so the demo setup must contain both headings.
  return WithCardLines(WithCardLines(kDemoSetup, "C1", kOfflinePcixCard), "C2", kOfflinePcixCard);
}

class PcixRun : public RunFixture {
 protected:
  PcixRun() {
    cardsim_reset();
    cardsim_log_enable(true);
  }
  ~PcixRun() override { cardsim_reset(); }

  // Counts log lines, not occurrences, that contain the text. A call cut off before its closing
  // bracket, such as "VornXStatusRead(1, 26", matches whatever arguments follow.
  static size_t Logged(const std::string& call) {
    size_t n = 0;
    for (const std::string& line : cardsim_log()) n += line.find(call) != std::string::npos;
    return n;
  }
};

TEST_F(PcixRun, TheDemoScenarioRunsOnOfflinePcixCards) {
  Write("pcix.tkv", PcixSetup());
  TVKClass& root = Root();
  CommandLine({"-l", Path("pcix.tkv"), "-o"});
  const TVKList& cards = *root.GetCardList();
  ASSERT_EQ(cards.Count(), 2);
  auto* c1 = static_cast<TVKTestCard*>(cards["C1"]);
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(c1->CardType(), TVKTestCard::CT_PCIX);
  EXPECT_EQ(c1->Status(), TVKBase::st_IDLE) << c1->GetErr();
  EXPECT_EQ(std::string(static_cast<BString>(c1->GetLocation())), "Bus 2 Device 3 Function 0");
  EXPECT_EQ(Logged("VornXDisplayStringWrite(1, \"#000\")"), 1u);
  EXPECT_EQ(Logged("VornXDisplayStringWrite(2, \"#001\")"), 1u) << "each card its own";
  EXPECT_STREQ(c1->GetPropA(pZqtCTBehInitialList), "Accept,Single,Retry") << "its defaults";

  std::ostringstream report;
  root.StaticReport(report);
  EXPECT_NE(report.str().find("Card Model:\t\t\tT4475A\n"), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("Configured Port:\t"), std::string::npos);

  root.Run();
  const std::string delivered = PollUntilEnded();
  EXPECT_EQ(root.Status(), TVKBase::st_STOPPED) << delivered;
  const std::string log = Read("tvklog.txt");
  for (const char* line : {"Test <T1> finished.", "Test <T2> finished.",
                           "Scenario finished, no errors found.", "No test errors found."}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_GT(Logged("VornXStatusRead(1, 26"), 0u) << "polled while running";

  // Each card's permutation report under its own serial number.
  std::set<std::string> reports;
  for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("zqt_", 0) == 0 && entry.path().extension() == ".rpt") reports.insert(name);
  }
  EXPECT_EQ(reports.size(), 2u);

  // The sessions are closed while the root is destroyed, so this must come before the counts. The
  // simulator's log is still there, as the fixture resets it later, in its destructor.
  m_root.reset();
  EXPECT_EQ(Logged("VornXClose(1)"), 1u) << "each card closes its own session";
  EXPECT_EQ(Logged("VornXClose(2)"), 1u);
}

}  // namespace
