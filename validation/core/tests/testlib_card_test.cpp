// Test functions whose set-up reaches into the test-card base: the
// processor side of cpucard2sysmem, the combined processor and
// system-memory test, and the compliance tests; and the test's static report.
#include <sstream>
#include <string>
#include <vector>

#include "validation/core/include/testlib.h"
#include "validation/core/include/tvkcputest.h"
#include "validation/core/include/tvklist.h"
#include "validation/core/include/tvktestbase.h"
#include "validation/core/tests/cardsupport.h"

namespace {

// A test of the function with one card, owned by the fixture.
class OneCardTest : public ::testing::Test {
 protected:
  // The lists hold the objects: m_tests the test, and the test its card. m_card merely points at
  // the newest card, so a second call in the same fixture redirects it, and expectations about the
  // earlier card have to come first.
  TVKTestBase* Test(const char* function) {
    auto* test = static_cast<TVKTestBase*>(TVKBase::New(&m_root, T_TEST));
    m_tests.Insert(test, false);
    test->GetPropA(pFunction) = function;
    m_card = NewCard(&m_root);
    test->InsertObject(m_card);
    return test;
  }
  std::string LogOf(TVKTestBase* test) {
    std::ostringstream os;
    test->GetNewLog(os);
    return os.str();
  }

  CardRoot m_root{true};
  // Takes the address of m_root and therefore has to be declared after it.
  TVKList m_tests{&m_root, T_TEST};
  FakeCard* m_card = nullptr;
};

TEST_F(OneCardTest, CpuCard2SysMemGivesTheProcessorTheWholeBuffer) {
  TVKTestBase* test = Test(pCpuCard2SysMem);
  test->GetPropA(pSize) = "4096";
  for (bool& use : m_card->m_useUnit) use = true;
  m_card->m_internal = true;
  cpucard2sysmem_init(test);
  // Of the 4096 bytes the card's master gets 4096 / 2 = 2048, while the processor test below must
  // cover all 4096.
  EXPECT_EQ(m_card->m_masterAddress.Size(), 2048u) << "the card's half";
  ASSERT_NE(m_card->GetChildList(), nullptr);
  // The cast is unchecked; the type comparison that follows shows whether it was right.
  const auto* cpu = static_cast<const TVKCPUTest*>((*m_card->GetChildList())[0]);
  EXPECT_EQ(cpu->GetObjectType(), T_CPUTEST);
  EXPECT_EQ(cpu->GetAddress().Size(), 4096u);
  // Comparing addresses proves that both use one object, so a later change to the card's buffer is
  // seen by the processor test too.
  EXPECT_EQ(&cpu->GetAddress(), &m_card->GetBuffer()) << "referred to, not copied";
}

TEST_F(OneCardTest, TheCombinedTestSetsUpBothSides) {
  TVKTestBase* test = Test(pCpu2Card_Card2SysMem);
  test->GetPropA(pSize) = "256";
  for (bool& use : m_card->m_useUnit) use = true;
  m_card->m_internal = true;
  m_card->SetLocation("Bus 1 Device 2 Function 0");
  m_card->m_window = BAddress(0xD0000000, 0, BAddress::as_MEM, 0x1000);
  cpu2card_card2sysmem_init(test);
  // Here the master gets the full 256 bytes, not half as in cpucard2sysmem, because the processor
  // works on the card's window and not on the same buffer.
  EXPECT_EQ(m_card->m_masterAddress.Size(), 256u) << "the master tests the system buffer";
  EXPECT_EQ(m_card->GetBuffer().Lo(), 0xD0000000u) << "the processor tests the card's window";
  EXPECT_EQ((*m_card->GetChildList())[0]->GetObjectType(), T_CPUTEST);
  EXPECT_EQ(test->GetTestFct()->run, &cpu2card_card2sysmem_run);
}

TEST_F(OneCardTest, ComplianceTestsDriveTheCard) {
  // The calls are compared as a whole list, so their order counts: the post test must set up the
  // BARs before it checks them. The logged text need only occur somewhere in the log.
  struct Case {
    const char* function;
    std::vector<std::string> calls;
    const char* logged;
  };
  const Case cases[] = {
      {pCardTest, {"BARCheck 7 15"}, "SIG Cardtest\nCommand register check"},
      {pPostTest, {"BARSetup 16 240", "BARCheck 7 15"}, "BAR0 set to 00000010 mask 000000f0\n"},
      {pMCTTest, {"MCTSetupRun"}, "MCT Test: completion time measurement started\n"},
      {pInterruptTest, {"Pin 2", "Assert 2", "Deassert 2"}, "INTB# asserted and released\n"},
  };
  for (const Case& c : cases) {
    TVKTestBase* test = Test(c.function);
    // Each function gets the full set of values and uses its own share. 16 and 240 appear in the
    // log as hex 10 and f0, and pin 2 as INTB#.
    test->GetPropA(pBAR0Data) = "16";
    test->GetPropA(pBAR0Mask) = "240";
    test->GetPropA(pCommandData) = "7";
    test->GetPropA(pCommandMask) = "15";
    test->GetPropA(pInterruptPin) = "2";
    // Only the set-up is called, so the recorded calls and the log lines come from init and not
    // from a run.
    test->GetTestFct()->init(test);
    EXPECT_EQ(m_card->m_calls, c.calls) << c.function;
    EXPECT_NE(LogOf(test).find(c.logged), std::string::npos) << c.function;
  }
}

TEST_F(OneCardTest, TheStaticReportShowsTheParameterValues) {
  TVKTestBase* test = Test(pSysMemRead);
  test->GetPropA(pDescription) = "nightly";
  std::ostringstream report;
  test->StaticReport(report);
  // The test sets neither address nor address space, yet the report must show a value for both.
  EXPECT_NE(report.str().find("Address:\t\t\t<MEM:000b8000\\h>\n"), std::string::npos)
      << report.str();
  EXPECT_NE(report.str().find("Address space:\t\tmem\n"), std::string::npos);
  EXPECT_NE(report.str().find("User description:\t\tnightly\n"), std::string::npos);
}

}  // namespace
