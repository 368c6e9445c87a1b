// The classic card's run set-up over the simulated card and permutation
// library: the whole sequence, the permutation report file, the
// permutation lock, and the units that take no part.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "trace/tests/golden.h"
#include "validation/core/include/tvkclass.h"
#include "validation/pci/tests/pcifixture.h"
#include "validation/pci/tvkzqtguard.h"

namespace {

// Checks which calls CardSetup makes on the simulated card and permutation library, against golden
// files, and which set-up flags and settings it leaves behind. Each test gets its own folder, a
// TVKClass root that keeps its files there, and a card on that root. Prepare comes before
// CardSetup: it claims the units, arms the master for a range and then empties the call log, so
// that the golden text starts with the set-up itself. Permutations stay as Default() leaves them,
// on, unless a test switches them off.
class SetupTest : public PCICardTest {
 protected:
  void SetUp() override {
    PCICardTest::SetUp();
    permsim_reset();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process id and the test name keep the folders and root names apart when several test
    // processes run at once.
    const std::string id = std::to_string(::getpid()) + "_" + name;
    folder = ::testing::TempDir() + "pcisetup_" + id;
    std::filesystem::create_directories(folder);
    root = std::make_unique<TVKClass>(("TVK_pcisetup_" + id).c_str());
    // Every file of the root in the test's folder, the saved setup too.
    for (TVKClass::EFileType kind : {TVKClass::FT_TXT, TVKClass::FT_TKV, TVKClass::FT_WFM}) {
      root->SetDefaultDir(kind, folder.c_str());
    }
    root->FileSaveAs((folder + "/setup.tkv").c_str());
    root->OfflineMode(true);
    card = std::make_unique<TestPCICard>(root.get(), "T4473A");
    card->Default();
    h = card->Handle();
  }
  void TearDown() override {
    // The card was given a bare pointer to the root, so it goes first; the folder goes only after
    // the root whose files are in it.
    card.reset();
    root.reset();
    std::filesystem::remove_all(folder);
    permsim_reset();
    PCICardTest::TearDown();
  }
  // The run's preparation as a write-read-compare test makes it, up to the set-up.
  void Prepare(const BAddress& range, double bandwidth = 1.0) {
    card->CardInit();
    card->MasterWRCSetup(range);
    card->BandwidthSet(bandwidth);
    cardasim_log_clear();
  }
  // The call log with the test's folder named <folder>.
  std::string Log() const {
    std::string text = LogText();
    // The path differs from process to process, so a golden file cannot hold it. The search
    // resumes where the replacement begins, which is enough because "<folder>" does not contain
    // the path.
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) {
      text.replace(at, folder.size(), "<folder>");
    }
    return text;
  }
  std::string folder;
  std::unique_ptr<TVKClass> root;
  std::unique_ptr<TestPCICard> card;
  int h = B_NO_HANDLE;
};

TEST_F(SetupTest, APlainRunSetUpProgramsEveryUnitInOrder) {
  card->Props()[pUseZqt] = false;
  card->Props()[pUseTrigIO] = true;
  card->Props()[pTraceTriggerBushang] = true;
  // The range starts two bytes past a dword boundary (0x1002 mod 4 = 2) and the bus share is one
  // half, unlike the aligned, full-share run of the permuted test.
  Prepare(BAddress(0x1002, 0, BAddress::as_MEM, 0x40), 0.5);
  // Switched on only after Prepare, so the list compared below holds just what CardSetup calls.
  permsim_log_enable(true);
  card->CardSetup();
  EXPECT_GOLDEN("cardsetup_plain.txt", Log());
  for (int unit = 0; unit < TVKTestCard::u_COUNT; ++unit) {
    EXPECT_TRUE(card->m_unitSetUp[unit]) << unit;
  }
  EXPECT_EQ(permsim_log(),
            std::vector<std::string>{"VornZqtDelete(" + std::to_string(B_NO_HANDLE) + ")"})
      << "the guard only ends, on no card";
}

TEST_F(SetupTest, APermutedRunSetUpWritesTheReportIntoTheSettingsFolder) {
  Prepare(BAddress(0x1000, 0, BAddress::as_MEM, 0x40));
  card->CardSetup();
  EXPECT_GOLDEN("cardsetup_zqt.txt", Log());
  std::ifstream report(folder + "/zqt_" + std::string(card->m_device.serial) + ".rpt");
  ASSERT_TRUE(report) << "named after the serial number";
  std::stringstream text;
  text << report.rdbuf();
  EXPECT_NE(text.str().find("Blocks"), std::string::npos) << text.str();
  EXPECT_FALSE(permsim_has_context(h)) << "the guard ended with the set-up";

  // A file name in the settings replaces the one built from the serial number, but the report
  // still lands in the same folder.
  card->Props()[pZqtReportFile] = "run.rpt";
  card->CardSetup();
  EXPECT_TRUE(std::filesystem::exists(folder + "/run.rpt"));
  card->Props()[pZqtReport] = false;
  cardasim_log_clear();
  card->CardSetup();
  EXPECT_TRUE(CallsOf("VornZqtReportFile").empty());
}

TEST_F(SetupTest, ASetUpThatFailsLetsTheNextCardPermute) {
  Prepare(BAddress(0x1000, 0, BAddress::as_MEM, 0x40));
  permsim_fault("VornZqtBlockGenerate", B_ERR_RANGE);
  const std::string error = ErrorOf([&] { card->CardSetup(); });
  EXPECT_NE(error.find("injected fault in VornZqtBlockGenerate"), std::string::npos) << error;
  EXPECT_EQ(card->Status(), TVKBase::st_ERROR);
  EXPECT_FALSE(permsim_has_context(h));
  // The set-up failed in this thread, so the guard is taken from another one, where a lock left
  // behind would be in its way. The join ends that guard before TearDown resets the library.
  std::thread([&] {
    TVKZqtGuard next;
    EXPECT_TRUE(next.Init(h)) << "the permutation lock is free again";
  }).join();
}

TEST_F(SetupTest, APermutedSetUpGivesTheCardItsListDefaults) {
  card->Props()[pUseTarget] = false;
  card->CardInit();
  // Drops the settings Default() made, so that the keys found below can only have come from the
  // calls that follow. It drops pUseTarget too, which is why that one is set twice.
  card->Props().DiscardProps();
  card->Props()[pUseTarget] = false;
  card->MasterWRCSetup(BAddress(0x1000, 0, BAddress::as_MEM, 0x40));
  card->Props()[pZqtReport] = false;
  card->CardSetup();
  for (const char* key :
       {pZqtMasterBlockSizeList, pZqtMasterBlockAlg, pZqtMasterBlockReport, pZqtMasterAttrWaitsList,
        pZqtMasterAttrResumedelayList, pZqtMasterAttrReport}) {
    EXPECT_TRUE(card->Props().Exists(key)) << key;
  }
  EXPECT_FALSE(card->Props().Exists(pZqtTargetAttrTermList)) << "the target is not in use";
  EXPECT_FALSE(card->Props().Exists(pZqtTargetAttrReport));
}

TEST_F(SetupTest, ATargetOnlyCardProgramsNoMaster) {
  card->Props()[pUseMaster] = false;
  card->Props()[pUseZqt] = false;
  // No master set-up call follows, as CardSetup has to manage without an armed master when
  // pUseMaster is off.
  card->CardInit();
  cardasim_log_clear();
  card->CardSetup();
  EXPECT_TRUE(CallsOf("VornMasterGenPropSet").empty());
  EXPECT_TRUE(CallsOf("VornMasterBlockPageInit").empty());
  EXPECT_EQ(CallsOf("VornTargetAttrGroupLineProg").size(), size_t{B_TATTR_GROUPS});
  EXPECT_EQ(cardasim_units(h).target_page, 2u) << "the default target page, selected";
  EXPECT_FALSE(card->m_unitSetUp[TVKTestCard::u_MASTER]);
  EXPECT_TRUE(card->m_unitSetUp[TVKTestCard::u_TARGET]);
}

}  // namespace
