/*
 * Runs CardSetup and PatternTermSetup on simulated cards and checks the order of programming, the
 * report file and the handling of failures. Plain cards come from Prepared; those that write a
 * report come from Reporting, whose root sends files to a temporary folder. While a report is open
 * the card's trace points to it, so the file holds the traced calls as well as the sections, and
 * the trace must be gone when the set-up ends, however it ends. Pattern terms are programmed in
 * groups, and a failing group costs its own unit only.
 */
#include <filesystem>
#include <fstream>

#include "permute/zqt_api.h"
#include "platform/cardapix/cardsim.h"
#include "validation/core/include/tvkclass.h"
#include "validation/pcix/tests/pcixfixture.h"

namespace {

// A root whose files go into a folder of the test's own.
class FileRoot : public CardRoot {
 public:
  // The process id and the test name keep the folders of tests run at the same time apart. The
  // folder must exist before a report is opened in it.
  FileRoot()
      : CardRoot(true),
        m_dir(std::filesystem::path(::testing::TempDir()) /
              ("pcixsetup_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        m_class(("TVK_PcixSetup_" + std::to_string(::getpid())).c_str()) {
    std::filesystem::create_directories(m_dir);
    m_class.SetDefaultDir(TVKClass::FT_TKV, m_dir.c_str());
  }
  ~FileRoot() override { std::filesystem::remove_all(m_dir); }
  TVKClass* GetTVKClass() const override { return const_cast<TVKClass*>(&m_class); }
  // A file that cannot be opened yields an empty string. A check that some text is absent would
  // then pass, so the callers pair it with one for text that must be there.
  std::string Read(const std::string& name) const {
    std::ifstream in(m_dir / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path m_dir;
  TVKClass m_class;
};

class PcixSetup : public PcixTest {
 protected:
  // A card under the file root, its master armed for a write-read-compare
  // test of a 4 KiB window, with the report file.
  TestPcixCard& Reporting() {
    m_card = std::make_unique<TestPcixCard>(&m_files, "T4475A");
    m_card->Default();
    m_card->CardInit();
    // The window starts at 0x10000, which the report prints as 00010000\h in its transfer
    // sections.
    m_card->MasterWRCSetup(BAddress(0x10000, 0, BAddress::as_MEM, 0x1000));
    return *m_card;
  }
  std::string LogText() const { return std::string(m_card->Log().GetString()); }

  FileRoot m_files;
};

TEST_F(PcixSetup, TheUnitsAreProgrammedInOrder) {
  TestPcixCard& card = Prepared(false);
  card.CardSetup();
  const std::vector<std::string> calls = cardsim_log();
  // Gives the position of the first call of that name, or calls.size() if there is none. The added
  // parenthesis keeps a name from matching a longer one that begins with it.
  auto at = [&](const std::string& name) {
    return std::find_if(calls.begin(), calls.end(),
                        [&](const std::string& c) { return c.rfind(name + "(", 0) == 0; }) -
           calls.begin();
  };
  // Nothing armed: the exerciser's defaults and its programming, then the
  // analyzer's terms of the units in use.
  EXPECT_LT(at("VornXExerciserGenDefaultSet"), at("VornXExerciserProg"));
  EXPECT_LT(at("VornXExerciserProg"), at("VornXPattProg"));
  EXPECT_TRUE(Calls("VornXRIGenDefaultSet").empty());
  EXPECT_TRUE(Traced("VornXZqt").empty()) << "use.zqt false";
  EXPECT_EQ(card.m_trace, &m_traced) << "a trace set from outside is left alone";
}

TEST_F(PcixSetup, WithThePermutationLibraryEveryGroupStartsOff) {
  TestPcixCard& card = Prepared(true);
  card.CardSetup();
  const std::vector<std::string> zqt = Traced("VornXZqt");
  ASSERT_GE(zqt.size(), 7u);
  EXPECT_EQ(zqt[0], "2066: VornXZqtGenSet(m_handle, VXZQT_GEN_USE_RIBLK, 0) success.");
  EXPECT_EQ(zqt[4], "2070: VornXZqtGenSet(m_handle, VXZQT_GEN_USE_CTBEH, 0) success.");
  // The permutations are computed for the card's own bus.
  EXPECT_EQ(zqt[5].substr(0, 6), "2071: ");
  EXPECT_EQ(zqt[6].substr(0, 6), "2072: ");
  uint32_t speed = 0;
  VornXZqtGenGet(card.Handle(), VXZQT_GEN_BUSSPEED, &speed);
  EXPECT_EQ(speed, 133333333u);
}

TEST_F(PcixSetup, TheCardReportHoldsTheTraceAndTheSections) {
  TestPcixCard& card = Reporting();
  card.CardSetup();
  EXPECT_EQ(card.m_trace, nullptr) << "the trace ends with the exerciser's set-up";
  // No report file is set in the properties, so the name is made from the card's serial number.
  const std::string name = "zqt_" + std::string(card.Props()[pCardSerialnumber]) + ".rpt";
  const std::string path = (m_files.m_dir / name).string();
  EXPECT_NE(LogText().find("Writing report to file " + path + "\n"), std::string::npos)
      << LogText();
  const std::string report = m_files.Read(name);
  EXPECT_EQ(report.rfind("Card report generated at ", 0), 0u) << report;
  // The leading line breaks tie a part to the start of a line, so that it cannot match in the
  // middle of another.
  for (const char* part :
       {"\n3276: VornXRIGenDefaultSet(m_handle) success.\n", "\n Completer Settings: \n",
        "\n Requester Behavior Settings: \n", "\n ZQT   Transfer at address: <MEM:00010000\\h>\n",
        "\n Block Transfer at address: <MEM:00010000\\h>\n",
        "Requester Initiator Behavior Variation", "Completer Target Behavior Variation",
        "<End of ZQT Report>"}) {
    EXPECT_NE(report.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(report.find("2127: "), std::string::npos) << "the exerciser's programming untraced";
}

TEST_F(PcixSetup, AnUnwritableReportIsOnlyWarnedOf) {
  TestPcixCard& card = Reporting();
  // An absolute path is taken as it stands, and its folder does not exist. The report is an extra,
  // so the failure may only produce a warning in the log.
  card.Props()[pZqtReportFile] = "/no/such/folder/card.rpt";
  card.CardSetup();
  EXPECT_NE(LogText().find("WARNING: Cannot open report file /no/such/folder/card.rpt\n"),
            std::string::npos)
      << LogText();
  EXPECT_TRUE(card.m_unitSetUp[TVKTestCard::u_MASTER]) << "the set-up goes on";
}

TEST_F(PcixSetup, AFailedSetUpLeavesNoTraceBehind) {
  TestPcixCard& card = Reporting();
  // A relative name ends up in the root's folder, where Read finds it.
  card.Props()[pZqtReportFile] = "failed.rpt";
  cardsim_fault("VornXRIGenDefaultSet", VX_ERR_RANGE);
  EXPECT_NE(ErrorOf([&] { card.CardSetup(); })
                .find("VornXRIGenDefaultSet(m_handle) (pcixcard, "
                      "line 3276): "),
            std::string::npos);
  // The trace points to a report that ends with the set-up, so it must be reset on the way out of
  // an exception too; a later traced call would otherwise write to a stream that is gone.
  EXPECT_EQ(card.m_trace, nullptr);
  EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
  const std::string report = m_files.Read("failed.rpt");
  // The failing call is in the report, which shows where the set-up broke off, but without the
  // word "success".
  EXPECT_NE(report.find("\n3276: VornXRIGenDefaultSet(m_handle)"), std::string::npos);
  EXPECT_EQ(report.find("3276: VornXRIGenDefaultSet(m_handle) success."), std::string::npos);
}

// The error term of the trace memory's trigger, by the trigger settings.
TEST_F(PcixSetup, TheErrorTermNamesTheChosenErrors) {
  struct Case {
    bool proterr, datacmp, spliterr, observer;
    const char* pattern;
  };
  // The protocol error counts only while the observer is in use, as the first two cases show: all
  // three errors are chosen, and without the observer proterr drops out. With nothing chosen the
  // term is still programmed, as an empty pattern.
  const Case cases[] = {
      {true, true, true, true, "proterr|dcomperr|spliterr"},
      {true, true, true, false, "dcomperr|spliterr"},
      {false, false, true, true, "spliterr"},
      {false, false, false, true, ""},
  };
  for (const Case& c : cases) {
    TestPcixCard& card = Prepared(false);
    card.Props()[pTraceTriggerProterr] = c.proterr;
    card.Props()[pTraceTriggerDatacmp] = c.datacmp;
    card.Props()[pTraceTriggerSpliterr] = c.spliterr;
    card.m_useUnit[TVKTestCard::u_OBSERVER] = c.observer;
    card.PatternTermSetup();
    const std::string h = std::to_string(card.Handle());
    EXPECT_EQ(Calls("VornXPattProg(" + h + ", 12").at(0),
              "VornXPattProg(" + h + ", 12, \"" + c.pattern + "\")");
    EXPECT_TRUE(Calls("VornXPattProg(" + h + ", 0,").empty()) << "no trigger I/O";
  }
}

TEST_F(PcixSetup, TriggerIoProgramsTheTraceTermsWithoutTheTraceMemory) {
  TestPcixCard& card = Prepared(false);
  // With trace memory and performance both out of use no term is needed. Trigger I/O alone then
  // brings in two, one of them pattern 0 on the trigger line.
  card.m_useUnit[TVKTestCard::u_TRACEMEMORY] = false;
  card.m_useUnit[TVKTestCard::u_PERFORMANCE] = false;
  card.PatternTermSetup();
  EXPECT_TRUE(Calls("VornXPattProg").empty()) << "nothing in use";
  card.Props()[pUseTrigIO] = true;
  card.PatternTermSetup();
  const std::string h = std::to_string(card.Handle());
  EXPECT_EQ(Calls("VornXPattProg").size(), 2u);
  EXPECT_EQ(Calls("VornXPattProg(" + h + ", 0, \"trigio0 == 0\")").size(), 1u);
}

TEST_F(PcixSetup, AFailingTermGroupLeavesItsUnitOut) {
  TestPcixCard& card = Prepared(false);
  // The performance group: its unit is dropped, the trace terms still
  // programmed, and the error thrown at the end.
  cardsim_fault("VornXPattProg", VX_ERR_RANGE);
  EXPECT_NE(ErrorOf([&] { card.PatternTermSetup(); }).find("line 3179"), std::string::npos);
  EXPECT_FALSE(card.m_useUnit[TVKTestCard::u_PERFORMANCE]);
  EXPECT_EQ(Calls("VornXPattProg").size(), 2u) << "obs0 failed; err0 programmed";
  EXPECT_TRUE(card.m_useUnit[TVKTestCard::u_TRACEMEMORY]);

  // The trace group: no error out of the set-up, the trace memory left out
  // of the run and the reason in the card's log.
  cardsim_log_clear();
  // Armed by hand, so that the failure has a flag to clear.
  card.m_unitArmed[TVKTestCard::u_TRACEMEMORY] = true;
  card.Props()[pUseTrigIO] = true;
  cardsim_fault("VornXPattProg", VX_ERR_RANGE);
  EXPECT_NO_THROW(card.PatternTermSetup());
  EXPECT_EQ(Calls("VornXPattProg").size(), 1u) << "bus0 not programmed";
  EXPECT_FALSE(card.m_useUnit[TVKTestCard::u_TRACEMEMORY]);
  EXPECT_FALSE(card.m_unitArmed[TVKTestCard::u_TRACEMEMORY]);
  EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
  EXPECT_NE(std::string(card.Log().GetString()).find("Tracememory not used: "), std::string::npos);
}

}  // namespace
