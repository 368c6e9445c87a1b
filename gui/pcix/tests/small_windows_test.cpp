/*
 * Checks the shell's small windows: the About box, the splash, the hidden settings and the
 * power-up choices. About and power-up block their caller until closed, so their tests post the
 * button presses first and read the result after the call returns. The other windows are opened
 * and driven directly. The recorder scripts answers and keeps the commands sent, which lets a test
 * check what a press wrote as well as what the window shows.
 */
#include <QApplication>
#include <QWidget>

#include "gui/pcix/tests/pcix_fixture.h"
#include "gui/shell/about_win.h"
#include "gui/shell/mysec_win.h"
#include "gui/shell/powerup_win.h"
#include "gui/shell/splash_win.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

using SmallWindowsTest = PcixTest;

// The posted action must be queued before PopUp, which comes back only once the OK press has
// closed the window. It fills text by reference while PopUp runs, so text is complete at the
// return.
std::string AboutText(ndtest::Harness& h) {
  std::string text;
  h.Post([&] {
    NDWin* w = AppFrame::FindTopLevelWin("abou.WinAbout");
    ASSERT_NE(w, nullptr);
    text = w->GetNamedWgt("MTEdAbout")->QueryText();
    h.SavePng(w, PngPath("abou.WinAbout"));
    h.Press(w, "PButOK");
  });
  TheFrame->Handle(WinKind::About)->PopUp();
  return text;
}

TEST_F(SmallWindowsTest, AboutWithoutCardShowsDashes) {
  Frame(false);
  EXPECT_EQ(AboutText(h),
            "Marvole T4463 PCI-X Bus Exerciser and Analyzer, Version 3,0,0,6\n(@09091312)\n"
            "\nProduct: ------\n\nSerial:  ------\n\nFirm:     ------\nCore:     ------\n"
            "CARDAPI:     ------\n");
  EXPECT_EQ(rec.Texts()[1], "HwInfo(vertyp=serialno)");
  EXPECT_EQ(AppFrame::FindTopLevelWin("abou.WinAbout"), nullptr);
}

TEST_F(SmallWindowsTest, AboutOfTheSimulatedCard) {
  Frame();
  const std::string text = AboutText(h);
  EXPECT_NE(text.find("\nProduct: T4475A"), std::string::npos) << text;
  EXPECT_EQ(text.find("------"), std::string::npos) << text;
}

TEST_F(SmallWindowsTest, SplashEndsItselfAfterFiveSeconds) {
  Frame(false);
  NDWin* w = StatusWinStatus::Open();
  h.SavePng(w, PngPath("status.WinStatus"));
  // 4999 ms must leave the window open and one more must end it, which pins the limit at exactly
  // 5000 ms.
  h.Advance(4999);
  EXPECT_EQ(AppFrame::FindTopLevelWin("status.WinStatus"), w);
  h.Advance(1);
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin("status.WinStatus"), nullptr);
}

// The switches act at once; switching the unreleased features on is asked first.
TEST_F(SmallWindowsTest, HiddenSettingsSwitches) {
  Frame(false);
  // Scripted before Open, because the button takes its first state from this property.
  rec.Answer("GetIniProp(property=\"Unreleased.Features.Enabled\")", "true");
  NDWin* w = MysecWinMySec::Open();
  EXPECT_TRUE(static_cast<NDButton*>(w->GetNamedWgt("IButUnreleasedFeatures"))->QueryValue());
  EXPECT_FALSE(static_cast<NDButton*>(w->GetNamedWgt("CButGUI"))->QueryValue());
  h.SavePng(w, PngPath("mysec.WinMySec"));
  h.Press(w, "CButGUI");
  EXPECT_EQ(TheFrame->hiddenFeatures, 1);
  h.Press(w, "CButGUI");
  EXPECT_EQ(TheFrame->hiddenFeatures, 0);

  rec.Clear();
  h.Press(w, "IButUnreleasedFeatures");  // off
  EXPECT_EQ(rec.Texts(),
            Texts({"SetIniProp(property=\"Unreleased.Features.Enabled\",value=\"FALSE\")",
                   "SetIniProp(property=\"CoreOpen\",value=\"FALSE\")",
                   "SetIniProp(property=\"HWUpdate.All\",value=\"FALSE\")"}));
  rec.Clear();
  // The alert's answer is queued before the press that raises it. Button 1 refuses, so nothing is
  // sent and the switch stays off; button 2 accepts.
  h.AnswerAlert("Switch them on?", 1);  // No
  h.Press(w, "IButUnreleasedFeatures");
  EXPECT_TRUE(rec.Texts().empty());
  EXPECT_FALSE(static_cast<NDButton*>(w->GetNamedWgt("IButUnreleasedFeatures"))->QueryValue());
  h.AnswerAlert("Switch them on?", 2);  // Yes
  h.Press(w, "IButUnreleasedFeatures");
  ASSERT_EQ(rec.Texts().size(), 3u);
  EXPECT_EQ(rec.Texts()[2], "SetIniProp(property=\"HWUpdate.All\",value=\"TRUE\")");

  TheFrame->hiddenFeatures = 1;
  h.Press(w, "PButLooks");
  // The look window lives as long as the program; later tests start without it.
  struct CloseLook {
    // A destructor does the closing, so it also happens when a failed ASSERT leaves the test
    // early.
    ~CloseLook() {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "NDLookW") top->close();
    }
  } closeLook;
  NDWin* log = TheFrame->Handle(WinKind::MessageLog)->Window();
  ASSERT_NE(log, nullptr);
  EXPECT_NE(log->GetNamedWgt("MTEdReport")->QueryText().find("MESSAGE-WINDOW"), std::string::npos);

  EXPECT_NE(MysecWinMySec::Open(), w) << "a further window";
  h.Press(w, "PButReport");
  EXPECT_NE(TheFrame->Handle(WinKind::DebugOutput)->Window(), nullptr);
}

TEST_F(SmallWindowsTest, PowerUpChoiceBits) {
  Frame(false);
  // With nothing toggled the result is 1 + 8 = 9. Toggling ConfRestore takes away the 8, ObsRun
  // and TraceRun add 2 and 4 to give 15, and Cancel gives 0 whatever was toggled.
  const struct {
    std::vector<const char*> toggled;
    const char* button;
    int bits;
  } cases[] = {
      {{}, "PButOk", 1 + 8},
      {{"ConfRestore"}, "PButOk", 1},
      {{"ObsRun", "TraceRun"}, "PButOk", 1 + 2 + 4 + 8},
      {{"ObsRun"}, "PButCancel", 0},
  };
  for (const auto& c : cases) {
    h.Post([&] {
      NDWin* w = AppFrame::FindTopLevelWin("powerup.PUChoices");
      ASSERT_NE(w, nullptr);
      for (const char* box : c.toggled) h.Press(w, box);
      if (c.bits == 9) h.SavePng(w, PngPath("powerup.PUChoices"));
      h.Press(w, c.button);
    });
    EXPECT_EQ(PowerupPUChoices::Run(), c.bits);
    h.Pump();
  }
}

}  // namespace
