#include "gui/pcix/tests/modal_fixture.h"
#include "gui/shell/mode_win.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

using PcixModeTest = PcixModalTest;

std::string CardSetting(const char* key) {
  TheFrame->Send(0, "GetVrnProp(property=\"%s\")", key);
  return CmdAnswer ? CmdAnswer : "";
}

// Over the simulated card: the notebook shows the card's trace sizes and trigger mode, and OK
// leaves the chosen ones in the card settings.
TEST_F(PcixModeTest, OverTheSimulatedCard) {
  // Offline, the units are those the connection settings choose.
  TheFrame->SetIniPropBool("TestcardConfig.TestCard.Analyzer.Enabled", 1);
  TheFrame->SetIniPropBool("TestcardConfig.TestCard.Performance.Enabled", 1);
  int sizes = 0;
  bool analyzerPage = false;
  WhenOpen("mode.WinMode", [&](NDWin* w) {
    analyzerPage = static_cast<NDNBook*>(w->GetNamedWgt("NBookMode"))->QueryActivePage() == 1;
    auto* box = static_cast<NDCBox*>(w->GetNamedWgt("CBoxTraceMem"));
    sizes = box->QueryElementCount();
    box->SetCurrentId(16);
    h.Press(w, "RButSequence");
    h.Press(w, "CButRestartAttr");
    h.Press(w, "PButOk");
  });
  EXPECT_EQ(ModeWinMode::Open(ModeWinMode::kAnalyzer), 1);
  EXPECT_TRUE(analyzerPage);
  EXPECT_GT(sizes, 0);
  EXPECT_EQ(CardSetting("Mode.Analyzer.TraceMem"), "16");
  EXPECT_EQ(CardSetting("Mode.Analyzer.TriggerMode"), "Sequencer");
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// The notebook's Help menu opens the about window.
TEST_F(PcixModeTest, AboutFromItsMenu) {
  bool about = false;
  WhenOpen("mode.WinMode", [&](NDWin* w) {
    LookWhenShown(h, "abou.WinAbout", [&](NDWin* a) {
      about = true;
      h.Press(a, "PButOK");
    });
    h.ChooseMenu(w, 103);
    h.SavePng(w, PngPath("mode.WinMode-vornx"));
    h.Press(w, "PButCancel");
  });
  EXPECT_EQ(ModeWinMode::Open(ModeWinMode::kTarget), 0);
  EXPECT_TRUE(about);
}

}  // namespace
