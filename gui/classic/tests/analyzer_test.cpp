/*
 * Checks which boxes and arrows the analyzer overview shows and enables for a given card. Open()
 * sets the units, a hardware flag and the trigger mode before the window comes up, and the tests
 * then look at widgets by name. Missing hardware hides a box, while an unsuitable trigger mode
 * only disables it.
 */
#include <algorithm>

#include "gui/classic/analyzer_win.h"
#include "gui/classic/tests/classic_window_test.h"
#include "platform/ndtk/ndwin.h"

namespace {

// clang-format off
constexpr HandleRow kAnalyzerHandles[] = {
    {WinKind::Main,     "vorn2.WinMain",        MakeHandle<MainWinHandle>},
    {WinKind::Analyzer, "analyzer.WinAnalyzer", MakeHandle<WinAnalyzerHandle>},
};
// clang-format on
constexpr uint32_t kAnalyzerUnit = 1u << 0, kPerformanceUnit = 1u << 2;

class AnalyzerTest : public ClassicWindowTest {
 protected:
  void SetUp() override {
    ClassicWindowTest::SetUp();
    variant.handles = kAnalyzerHandles;
    Frame();
  }
  // The card has to be described before PopUp(), since the window reads it while opening. The mode
  // answer stays in force until a test replaces it.
  NDWin* Open(uint32_t units, int metaFlag0, const char* mode) {
    TheFrame->hw.capabilities = units;
    TheFrame->hw.meta[0] = metaFlag0;
    kit.Answer("GetTriggerMode()", mode, std::nullopt, true);
    return TheFrame->Handle(WinKind::Analyzer)->PopUp();
  }
};

TEST_F(AnalyzerTest, ACardWithoutThePerformanceUnitShowsNoPerformanceBox) {
  NDWin* w = Open(kAnalyzerUnit, 1, "Standard");
  ASSERT_NE(w, nullptr);
  for (const char* name :
       {"PButReport", "PButBusActivity", "PButPerformance", "ArrowPerfChart", "ArrowCaptureReport"})
    EXPECT_FALSE(Shown(w, name)) << name;
  for (const char* name :
       {"PButCapture", "PButTransaction", "PButWave", "ArrowCapturePCI", "PButTimCheck"})
    EXPECT_TRUE(Shown(w, name)) << name;
  // Only the fixed parts of the label are checked, as the clock and bus width between them come
  // from the card.
  const std::string pci = TextOf(w, "PButPCIBus");
  EXPECT_EQ(pci.rfind("PCI ", 0), 0u) << pci;
  EXPECT_NE(pci.find(" MHz, "), std::string::npos) << pci;
  EXPECT_NE(pci.find(" Bit"), std::string::npos) << pci;
  // Without the performance unit the trigger mode is not asked.
  const Texts& t = kit.Transcript();
  EXPECT_EQ(std::count(t.begin(), t.end(), "GetTriggerMode()"), 0);
}

TEST_F(AnalyzerTest, PerformanceBoxesFollowTheTriggerModeOnRefresh) {
  NDWin* w = Open(kAnalyzerUnit | kPerformanceUnit, 1, "Standard");
  EXPECT_TRUE(Shown(w, "PButReport"));
  // The unit is present, so the button is visible, but Standard mode leaves it disabled.
  EXPECT_FALSE(Enabled(w, "PButReport"));
  EXPECT_FALSE(Enabled(w, "ArrowCaptureChart"));
  EXPECT_TRUE(Enabled(w, "PButCapture"));
  kit.Answer("GetTriggerMode()", "Performance", std::nullopt, true);
  // Changing the answer alone does nothing to the open window; Refresh() makes it ask for the mode
  // again.
  TheFrame->Handle(WinKind::Analyzer)->Refresh();
  for (const char* name : {"PButReport", "PButChartDispl", "ArrowPerfActi", "ArrowCaptureChart"})
    EXPECT_TRUE(Enabled(w, name)) << name;
  h.SavePng(w, PngPath("analyzer.WinAnalyzer"));
}

TEST_F(AnalyzerTest, TheTimingCheckNeedsMetaFlag0AndTheBoxIsKept) {
  // Both units are present here, so only the flag of 0 can account for the hidden timing check.
  NDWin* w = Open(kAnalyzerUnit | kPerformanceUnit, 0, "Performance");
  EXPECT_FALSE(Shown(w, "PButTimCheck"));
  EXPECT_FALSE(Shown(w, "ArrowTCheckPCI"));
  EXPECT_TRUE(Shown(w, "PButBusCheck"));
  // Cleared so that the box command found below can only come from closing.
  kit.ClearTranscript();
  h.ChooseMenu(w, 101);
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(AnalyzerWinAnalyzer::kFullName), nullptr);
  const Texts& t = kit.Transcript();
  EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const std::string& c) {
    return c.find("AnalyzerOverview.Box") != std::string::npos;
  }));
}

}  // namespace
