#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "platform/cardapix/cardsim.h"
#include "platform/hostpath/hostpath.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvktestcard.h"
#include "validation/pcix/tests/wfmreadback.h"
#include "validation/tvkapi/tests/runfixture.h"

namespace {

// Two PCI-X cards of their own sessions and four tests in three scenarios:
// the protocol checker on C1 while C2 loads its bus, C1 master to C2's
// target, then a configuration scan through C1. C1 uploads its trace when
// it triggers.
constexpr char kValidationSetup[] =
    "# Marvole T4492A/93A Kelvaro Settings File\n"
    "interval.query = 1\\h\n"
    "action.error = \"Continue\"\n"
    "[Scenario S1]\n"
    "items.list = \"T1,T2\"\n"
    "[Scenario S2]\n"
    "items.list = \"T3\"\n"
    "[Scenario S3]\n"
    "items.list = \"T4\"\n"
    "[Test T1]\n"
    "function = \"protocolcheck\"\n"
    "starttimeoffset = \"1\"\n"
    "duration = \"20\"\n"
    "items.list = \"C1\"\n"
    "[Test T2]\n"
    "function = \"busload\"\n"
    "starttimeoffset = \"1\"\n"
    "duration = \"20\"\n"
    "items.list = \"C2\"\n"
    "[Test T3]\n"
    "function = \"master2target\"\n"
    "starttimeoffset = \"1\"\n"
    "duration = \"20\"\n"
    "items.list = \"C1,C2\"\n"
    "[Test T4]\n"
    "function = \"configscan\"\n"
    "items.list = \"C1\"\n"
    "[Testcard C1]\n"
    "card.model = \"T4475A\"\n"
    "card.location = \"Bus 0 Device 0 Function 0\"\n"
    "tracememory.upload = \"True\"\n"
    "tracememory.upload.file = \"tracemem\"\n"
    "[Testcard C2]\n"
    "card.model = \"T4475B\"\n"
    "card.location = \"Bus 0 Device 0 Function 0\"\n";

class PcixValidation : public RunFixture {
 protected:
  PcixValidation() {
    cardsim_reset();
    cardsim_log_enable(true);
  }
  ~PcixValidation() override { cardsim_reset(); }

  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(PcixValidation, TwoCardsRunFourTestsOffline) {
  Write("validation.tkv", kValidationSetup);
  TVKClass& root = Root();
  CommandLine({"-l", Path("validation.tkv"), "-o"});
  const TVKList& cards = *root.GetCardList();
  ASSERT_EQ(cards.Count(), 2);
  auto* c1 = static_cast<TVKTestCard*>(cards["C1"]);
  auto* c2 = static_cast<TVKTestCard*>(cards["C2"]);
  ASSERT_NE(c1, nullptr);
  ASSERT_NE(c2, nullptr);
  ASSERT_EQ(c1->Status(), TVKBase::st_IDLE) << c1->GetErr();
  ASSERT_EQ(c2->Status(), TVKBase::st_IDLE) << c2->GetErr();
  // The sessions of the two models.
  int h1 = 0;
  int h2 = 0;
  ASSERT_EQ(VornXOpen(&h1, VX_PORT_OFFLINE, 0x52000), VX_OK);
  ASSERT_EQ(VornXOpen(&h2, VX_PORT_OFFLINE, 0x52003), VX_OK);
  ASSERT_NE(h1, h2);
  // C1's bus breaks rule 12 again and again.
  ASSERT_EQ(cardsim_obs_violate(h1, 12, true), VX_OK);

  root.Run();
  const std::string delivered = PollUntilEnded();
  const std::string log = Read("tvklog.txt");
  // The violations are test errors; the run goes on through every scenario.
  EXPECT_EQ(root.Status(), TVKBase::st_ERROR) << delivered;
  EXPECT_NE(log.find("TVK Testing finished."), std::string::npos) << log;

  // The protocol checker: rule 12 reported, masked on the third poll, in
  // each scenario C1 runs long enough in (its masks start from the settings).
  EXPECT_NE(log.find("Non masked protocol errors:\n12: [first] FRAME_1: "), std::string::npos)
      << log;
  EXPECT_EQ(Count(log, "\n12: [first][now masked] FRAME_1: "), 2u) << log;
  EXPECT_EQ(Count(log,
                  "Protocol checker results:\n\t12: violated 3 times, rule has been masked.\n"
                  "\tProtocol checker counted total 3 violations\n"),
            2u)
      << log;
  EXPECT_NE(log.find("Protocol checker results:\n\tNo violations found.\n"), std::string::npos)
      << "C2's bus is clean";
  // The performance measurement of every poll.
  EXPECT_NE(log.find("Performance Status\n  whole bus: Utilization"), std::string::npos) << log;
  EXPECT_NE(log.find("\n  this card: Utilization"), std::string::npos);
  // The protocol error triggered C1's trace memory, and its trace was saved.
  std::smatch saved;
  ASSERT_TRUE(std::regex_search(
      log, saved, std::regex("Saving Analyzer Trace to file (.*tracemem_0[0-9]+\\.wfm)")))
      << log;
  // The name as the framework forms it, with its own separator.
  const std::string file = HostPath(std::string(saved[1]).c_str());
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  const WfmFigures read = ReadBackWfm(file);
  EXPECT_FALSE(read.error.Error()) << (read.error.ErrStr() ? read.error.ErrStr() : "");
  EXPECT_GT(read.lines, 0u);
  EXPECT_TRUE(read.flags & HW_TRC_TRIGGERED);
  // The scan through C1 found the network controller at device 4.
  EXPECT_NE(log.find("PCI Bus 0: "), std::string::npos) << log;
  EXPECT_NE(log.find("  Bus 0 Device 4 Function 0: Vendor 1b7a Device 0330"), std::string::npos)
      << log;
  EXPECT_NE(log.find("CPUTest <PCI Configuration scan>"), std::string::npos) << log;
  for (const char* line : {"Test <T1> finished.", "Test <T2> finished.", "Test <T3> finished."}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_NE(log.find("Found total of "), std::string::npos) << log;

  std::ostringstream report;
  root.StaticReport(report);
  EXPECT_NE(report.str().find("Card Model:\t\t\tT4475A\n"), std::string::npos) << report.str();
  EXPECT_NE(report.str().find("Card Model:\t\t\tT4475B\n"), std::string::npos) << report.str();
}

}  // namespace
