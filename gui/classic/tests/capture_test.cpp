/*
 * Drives the classic capture dialog through its widgets and checks the property commands it sends.
 * Run() blocks until the dialog closes, so each test first hands Within() the steps to perform
 * inside and ends them with OK or Cancel. Opening reads the settings, OK writes them all in a
 * fixed order, and Cancel writes none. The card's capabilities and the trigger mode decide which
 * panels appear.
 */
#include "gui/classic/classic_capture.h"
#include "gui/classic/tests/classic_window_test.h"
#include "gui/windows/pattedit_win.h"
#include "platform/ndtk/ndwidgets.h"
#include "platform/ndtk/ndwin.h"

namespace {

// Capability bits of the card. The trigger modes bit is what lets the trigger mode matter at all;
// a card without it shows neither of the two mode panels.
constexpr uint32_t kTriggerModes = 1u << 8, kCapturePerformanceUnit = 1u << 2,
                   kCaptureAnalyzerUnit = 1u;

class ClassicCaptureTest : public ClassicWindowTest {
 protected:
  void SetUp() override {
    ClassicWindowTest::SetUp();
    // One signal in each of the two tables the dialog reads while opening.
    kit.signalTables[0] = {{"FRAME", 0, 0, 1, 1, ""}};
    kit.signalTables[1] = {{"IRDY", 0, 0, 1, 1, ""}};
    Frame();
  }
};

TEST_F(ClassicCaptureTest, WithoutAnswersTheWindowShowsItsDefaults) {
  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    EXPECT_TRUE(Checked(w, "RButImmediate"));
    // An immediate trigger needs no pattern, so the whole panel is disabled.
    EXPECT_FALSE(w->GetNamedWgt("PanelPattern")->IsEnabled());
    EXPECT_TRUE(Checked(w, "RButOccurOnce"));
    EXPECT_EQ(TextOf(w, "STEdCycles"), "0");
    EXPECT_EQ(TextOf(w, "TAreaPercentage"), "50%");
    EXPECT_TRUE(Checked(w, "RButAll"));
    EXPECT_FALSE(Checked(w, "CButSupIdle"));
    EXPECT_FALSE(Checked(w, "CButSupWait"));
    EXPECT_TRUE(Checked(w, "CButInterruptStat"));
    // Hidden on this card, but still checked: visibility and setting are independent.
    EXPECT_TRUE(Checked(w, "CButWaitStat"));
    EXPECT_FALSE(Shown(w, "CButWaitStat"));
    EXPECT_FALSE(Shown(w, "PanelTriggerpoint"));  // no trigger modes on this card
    EXPECT_FALSE(Shown(w, "PanelPerformance"));   // no performance unit
    EXPECT_EQ(TextOf(w, "STEdCaptureMode"), "Standard");
    // With no pattern stored, the field shows "TRUE", a condition that holds on every cycle.
    EXPECT_EQ(TextOf(w, "PanelPattern.STEdPattern"), "TRUE");
    h.AnswerAlert("mode window", 1);
    // The menu entry does not open the mode window from here; it only explains that this dialog
    // must be closed first.
    h.ChooseMenu(w, 101);
    EXPECT_EQ(h.Alerts(), (Texts{"You have to close the capture window first and then open the "
                                 "mode window from the setup menu."}));
    h.Press(w, "PButCancel");
  });
  CaptureWinCapture::Run<ClassicCapture>();
  // clang-format off
  EXPECT_EQ(kit.Transcript(), (Texts{
      "GetVrnProp(property=\"Capture.Trigger\")",
      "GetVrnProp(property=\"Capture.Trigger.Pattern.Occurence\")",
      "GetVrnProp(property=\"Capture.Trigger.Pattern.Occurence.Cycles\")",
      "GetVrnProp(property=\"Capture.Trigger.PreHistory\")",
      "GetVrnProp(property=\"Capture.Trigger.Patterns\")",
      "GetVrnProp(property=\"Capture.Storage\")",
      "GetVrnProp(property=\"Capture.Storage.SuppressIdle.Enabled\")",
      "GetVrnProp(property=\"Capture.Storage.SuppressWait.Enabled\")",
      "GetVrnProp(property=\"Capture.Storage.Patterns\")",
      "GetVrnProp(property=\"Capture.Storage.Performance.Interrupts.Enabled\")",
      "signal_table(0)", "signal_table(1)",
      "GetIniProp(property=\"TestcardConfig.HostIF.Port\")",
  }));
  // clang-format on
}

TEST_F(ClassicCaptureTest, OkWritesTheTenSettingsInOrderAndReopeningShowsThem) {
  // Stored in lower case on purpose: the dialog accepts "pattern" and writes back "Pattern".
  kit.props["Capture.Trigger"] = "pattern";
  kit.props["Capture.Trigger.Patterns"] = "FRAME=0";
  kit.props["Capture.Trigger.PreHistory"] = "30";
  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    EXPECT_TRUE(Checked(w, "RButPattern"));
    EXPECT_EQ(TextOf(w, "TAreaPercentage"), "30%");
    EXPECT_EQ(TextOf(w, "PanelPattern.STEdPattern"), "FRAME=0");
    h.Press(w, "RButNotOccur");
    // 300 is 0x12C. On a card with the 16-bit counter the low byte is filled with ones, giving
    // 0x1FF, so 511 is written below.
    w->GetNamedWgt("STEdCycles")->SetText("300");
    h.Press(w, "RButSelected");
    h.Press(w, "CButSupWait");
    h.SavePng(w, PngPath("capture.WinCapture.classic"));
    // Drops the reads made at opening, so the comparison covers only what OK sends.
    kit.ClearTranscript();
    h.Press(w, "PButOK");
  });
  CaptureWinCapture::Run<ClassicCapture>();
  // clang-format off
  EXPECT_EQ(kit.Transcript(), (Texts{
      "SetVrnProp(property=\"Capture.Trigger\",value=\"Pattern\")",
      "SetVrnProp(property=\"Capture.Trigger.Pattern.Occurence\",value=\"Heartbeat\")",
      "SetVrnProp(property=\"Capture.Trigger.Pattern.Occurence.Cycles\",value=\"511\")",
      "SetVrnProp(property=\"Capture.Trigger.PreHistory\",value=\"30\")",
      "SetVrnProp(property=\"Capture.Trigger.Patterns\",value=\"FRAME=0\")",
      "SetVrnProp(property=\"Capture.Storage\",value=\"Selected\")",
      "SetVrnProp(property=\"Capture.Storage.SuppressWait.Enabled\",value=\"TRUE\")",
      "SetVrnProp(property=\"Capture.Storage.SuppressIdle.Enabled\",value=\"FALSE\")",
      "SetVrnProp(property=\"Capture.Storage.Patterns\",value=\"\")",
      "SetVrnProp(property=\"Capture.Storage.Performance.Interrupts.Enabled\",value=\"TRUE\")",
  }));
  // clang-format on
  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    // The second run gets its settings from the properties the first one wrote, so it shows 511
    // and not the 300 that was typed.
    EXPECT_TRUE(Checked(w, "RButNotOccur"));
    EXPECT_EQ(TextOf(w, "STEdCycles"), "511");
    EXPECT_TRUE(Checked(w, "RButSelected"));
    EXPECT_TRUE(Checked(w, "CButSupWait"));
    h.Press(w, "PButCancel");
  });
  CaptureWinCapture::Run<ClassicCapture>();
}

// With meta 0 the limit is 65535 and values are raised to the end of their block of 256: 0 becomes
// 255 and 256 becomes 511. With meta 1 the full 32 bits are allowed and the number stays as typed.
// Eleven digits are refused even when all are zero, as is an empty field.
TEST_F(ClassicCaptureTest, ClockCyclesFollowTheCardsCounterWidth) {
  struct Case {
    int meta0;
    const char* typed;
    const char* after;  // null: refused
  };
  // clang-format off
  const Case cases[] = {
      {0, "0", "255"}, {0, "255", "255"}, {0, "256", "511"}, {0, "65535", "65535"}, {0, "65536", nullptr},
      {1, "4294967295", "4294967295"}, {1, "4294967296", nullptr}, {1, "00000000000", nullptr},
      {1, "", nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Set before the dialog opens, once for each case, since every case runs its own dialog.
    TheFrame->hw.meta[0] = c.meta0;
    Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
      w->GetNamedWgt("STEdCycles")->SetText(c.typed);
      if (!c.after) h.AnswerAlert("Invalid value for Clock Cycles", 1);
      EXPECT_EQ(static_cast<ClassicCapture*>(w)->CheckCycles(), c.after != nullptr) << c.typed;
      // A refused entry stays in the field as typed, so the user can correct it.
      EXPECT_EQ(TextOf(w, "STEdCycles"), c.after ? c.after : c.typed) << c.typed;
      h.Press(w, "PButCancel");
    });
    CaptureWinCapture::Run<ClassicCapture>();
  }
  // One alert for each of the four refused entries, and none for the accepted ones.
  EXPECT_EQ(h.Alerts().size(), 4u);
  EXPECT_EQ(h.Alerts()[0],
            "ERROR: Invalid value for Clock Cycles!\nValid range is between 0 and 65535 (16 Bit).");
}

TEST_F(ClassicCaptureTest, CancelAfterAnEditWritesNothing) {
  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    h.Press(w, "RButPattern");
    // The pattern editor opens on top of the dialog, so its steps are registered inside the
    // dialog's own, before the button that opens it.
    Within(PatteditWinPattEdit::kFullName, [&](NDWin* e) { h.Press(e, "PButOK"); });
    h.Press(w, "PanelPattern.PButEdit");
    // Cleared after the editor was confirmed: its OK changes only the dialog, and Cancel must then
    // drop that change.
    kit.ClearTranscript();
    h.Press(w, "PButCancel");
  });
  CaptureWinCapture::Run<ClassicCapture>();
  EXPECT_TRUE(kit.Transcript().empty());
}

TEST_F(ClassicCaptureTest, TheCaptureModeFollowsTheUnitsAndTheTriggerMode) {
  // All three bits are set, so the difference between the two runs comes from the trigger mode
  // alone.
  TheFrame->hw.capabilities = kTriggerModes | kCapturePerformanceUnit | kCaptureAnalyzerUnit;
  kit.Answer("GetTriggerMode()", "Performance", std::nullopt, true);
  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    EXPECT_FALSE(Shown(w, "PanelTriggerpoint"));
    EXPECT_TRUE(Shown(w, "PanelPerformance"));
    EXPECT_FALSE(Shown(w, "RButAll"));
    // The performance panel is moved up to the top when the trigger point panel is hidden.
    EXPECT_EQ(w->GetNamedWgt("PanelPerformance")->QueryBox().y, 10);
    EXPECT_EQ(TextOf(w, "STEdCaptureMode"), "Performance");
    h.Press(w, "PButCancel");
  });
  CaptureWinCapture::Run<ClassicCapture>();
  // Replaces the earlier answer; the next dialog asks again and shows the other panel.
  kit.Answer("GetTriggerMode()", "Standard", std::nullopt, true);
  Within(CaptureWinCapture::kFullName, [&](NDWin* w) {
    EXPECT_TRUE(Shown(w, "PanelTriggerpoint"));
    EXPECT_FALSE(Shown(w, "PanelPerformance"));
    EXPECT_EQ(TextOf(w, "STEdCaptureMode"), "Standard");
    h.Press(w, "PButCancel");
  });
  CaptureWinCapture::Run<ClassicCapture>();
}

}  // namespace
