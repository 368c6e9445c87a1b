/*
 * Tests the dialog for the master's conditional start: what it shows from the settings, what it
 * checks and what OK writes. The dialog is modal, so each test hands its steps to Within() first
 * and then opens the dialog, by the handle or by Run(). The steps must end with OK or Cancel for
 * that call to return. Settings live in kit.props, and the transcript shows the writes.
 */
#include "gui/classic/classic_constart.h"
#include "gui/classic/tests/classic_window_test.h"
#include "gui/windows/pattedit_win.h"
#include "platform/ndtk/ndwin.h"

namespace {

// clang-format off
constexpr HandleRow kConstartHandles[] = {
    {WinKind::Main,     "vorn2.WinMain",        MakeHandle<MainWinHandle>},
    {WinKind::ConStart, "constart.WinConStart", MakeHandle<WinConStartHandle<ClassicConStart>>},
};
// clang-format on

class ClassicConStartTest : public ClassicWindowTest {
 protected:
  void SetUp() override {
    ClassicWindowTest::SetUp();
    variant.handles = kConstartHandles;
    kit.signalTables[2] = {{"FRAME", 0, 0, 1, 1, ""}};
    Frame();
  }
};

TEST_F(ClassicConStartTest, WithoutAnswersTheMasterStartsImmediately) {
  Within(ConstartWinConStart::kFullName, [&](NDWin* w) {
    EXPECT_TRUE(Checked(w, "RButImmediate"));
    EXPECT_FALSE(Enabled(w, "PanelWait"));
    EXPECT_FALSE(Enabled(w, "PButEditPatt"));
    EXPECT_TRUE(Checked(w, "RButNo"));
    EXPECT_EQ(TextOf(w, "STEdCycles"), "0");
    EXPECT_EQ(TextOf(w, "STEdPattern"), "TRUE");
    h.Press(w, "PButCancel");
  });
  TheFrame->Handle(WinKind::ConStart)->PopUp();
  // Neither showing the default choices nor Cancel may create a setting.
  EXPECT_TRUE(kit.props.empty());
}

TEST_F(ClassicConStartTest, TheDelayIsWrittenBeforeItsChoice) {
  // Written in capitals here, yet the dialog recognises it and writes it back as "Pattern".
  kit.props["ConditionalStart"] = "PATTERN";
  Within(ConstartWinConStart::kFullName, [&](NDWin* w) {
    EXPECT_TRUE(Checked(w, "RButPattern"));
    // The editor's steps are registered inside the outer ones, before the button that opens it is
    // pressed.
    Within(PatteditWinPattEdit::kFullName, [&](NDWin* e) {
      EXPECT_EQ(e->QueryText().rfind("Pattern Editor[Master Conditional Start]", 0), 0u);
      h.Press(e, "PButOK");
    });
    h.Press(w, "PButEditPatt");
    EXPECT_TRUE(Checked(w, "RButPattern"));
    w->GetNamedWgt("STEdCycles")->SetText("100");
    h.SavePng(w, PngPath("constart.WinConStart.classic"));
    kit.ClearTranscript();
    h.Press(w, "PButOK");
  });
  ConstartWinConStart::Run<ClassicConStart>();
  // The cycles are written although the delay choice stays at "No", and they come before that
  // choice.
  EXPECT_EQ(kit.Transcript(),
            (Texts{"SetVrnProp(property=\"ConditionalStart\",value=\"Pattern\")",
                   "SetVrnProp(property=\"ConditionalStart.Delay.ClockCycles\",value=\"100\")",
                   "SetVrnProp(property=\"ConditionalStart.Delay\",value=\"No\")",
                   "SetVrnProp(property=\"ConditionalStart.Patterns\",value=\"1\")"}));
}

TEST_F(ClassicConStartTest, ClockCyclesAreCheckedWithoutRounding) {
  struct Case {
    int meta0;
    const char* typed;
    const char* after;  // null: refused
  };
  // The upper limit depends on meta[0]: 65535 for 0 and 4294967295 for 1. Each limit is tried with
  // a value one above it, so 4294967296 must be refused and not wrap to 0.
  const Case cases[] = {{0, "300", "300"},
                        {0, "65536", nullptr},
                        {0, "abc", nullptr},
                        {1, "4294967295", "4294967295"},
                        {1, "4294967296", nullptr}};
  for (const Case& c : cases) {
    TheFrame->hw.meta[0] = c.meta0;
    Within(ConstartWinConStart::kFullName, [&](NDWin* w) {
      w->GetNamedWgt("STEdCycles")->SetText(c.typed);
      if (!c.after) h.AnswerAlert("Invalid value for Clock Cycles", 1);
      // The cast relies on Run<ClassicConStart>() below creating this class.
      EXPECT_EQ(static_cast<ClassicConStart*>(w)->CheckCycles(), c.after != nullptr);
      // A refused text stays in the field as typed.
      EXPECT_EQ(TextOf(w, "STEdCycles"), c.after ? c.after : c.typed);
      h.Press(w, "PButCancel");
    });
    ConstartWinConStart::Run<ClassicConStart>();
  }
  EXPECT_EQ(h.Alerts()[0],
            "ERROR: Invalid value for Clock Cycles!\nValid range is between 0 and 65535.");
  // One alert for each refused case: 65536, abc and 4294967296.
  EXPECT_EQ(h.Alerts().size(), 3u);
}

TEST_F(ClassicConStartTest, ARefreshReadsTheSettingsAgain) {
  Within(ConstartWinConStart::kFullName, [&](NDWin* w) {
    kit.props["ConditionalStart.Delay"] = "Clock";
    kit.props["ConditionalStart.Delay.ClockCycles"] = "42";
    // The settings changed while the dialog was open. The handle reaches the dialog even though
    // Run() opened it and not the handle's PopUp().
    TheFrame->Handle(WinKind::ConStart)->Refresh();
    EXPECT_TRUE(Checked(w, "RButClockDelay"));
    EXPECT_EQ(TextOf(w, "STEdCycles"), "42");
    h.Press(w, "PButCancel");
  });
  ConstartWinConStart::Run<ClassicConStart>();
}

}  // namespace
