/*
 * Checks the window that edits the two condition terms, patterns 2 and 3. Within is given the
 * steps for a window before the call that opens it, so the blocks read inside out: editor steps
 * are set first, then the button that opens the editor is pressed. Edits stay in the window until
 * OK writes both terms, Cond0 before Cond1. The first fixture looks at the kit's patterns and
 * transcript, the last one reads the result back from the card session.
 */
#include "gui/pcix/pcix_constart.h"
#include "gui/pcix/pcix_signal_model.h"
#include "gui/pcix/tests/pcix_window_test.h"
#include "gui/windows/pattedit_win.h"

namespace {

class ConStartTest : public PcixWindowTest {
 protected:
  void SetUp() override {
    PcixWindowTest::SetUp();
    // The signal table and the terms are in place before Frame() runs; the two terms differ, so a
    // mix-up of the fields would show.
    kit.signalTables[kCondStartSignals] = {{"FRAME", 0, 0, 1, 1, ""}, {"IRDY", 0, 0, 1, 1, ""}};
    kit.patterns[VX_PATT_COND0] = "FRAME=0";
    kit.patterns[VX_PATT_COND1] = "IRDY=1";
    Frame();
  }
  // Presses the editor's Clear and OK: the term becomes "1".
  void ClearInEditor() {
    // This only prepares the steps, so call it before pressing PButEditPatt; the title check ties
    // it to Cond0.
    Within(PatteditWinPattEdit::kFullName, [&](NDWin* e) {
      EXPECT_EQ(e->QueryText().rfind("Pattern Editor[Cond0]", 0), 0u);
      h.Press(e, "PButClear");
      h.Press(e, "PButOK");
    });
  }
};

TEST_F(ConStartTest, OkSetsBothTermsOnTheCard) {
  Within(ConstartWinConStart::kFullName, [&](NDWin* w) {
    EXPECT_EQ(TextOf(w, "STEdPattern"), "FRAME=0");
    EXPECT_EQ(TextOf(w, "STEdPattern1"), "IRDY=1");
    EXPECT_FALSE(Enabled(w, "STEdPattern"));
    ClearInEditor();
    h.Press(w, "PButEditPatt");
    // The constant term is shown as "TRUE" but sent to the card as "1".
    EXPECT_EQ(TextOf(w, "STEdPattern"), "TRUE");
    h.SavePng(w, PngPath("constart.WinConStart"));
    kit.ClearTranscript();
    h.Press(w, "PButOK");
  });
  ConstartWinConStart::Run<PcixConStart>();
  // OK writes Cond1 too, although only Cond0 was edited.
  EXPECT_EQ(kit.Transcript(), (Texts{"pattern_set(2,\"1\")", "pattern_set(3,\"IRDY=1\")"}));
  EXPECT_EQ(kit.patterns[VX_PATT_COND0], "1");
}

TEST_F(ConStartTest, CancelLeavesTheCardAndTheNextOpeningShowsItsTerm) {
  Within(ConstartWinConStart::kFullName, [&](NDWin* w) {
    ClearInEditor();
    h.Press(w, "PButEditPatt");
    h.Press(w, "PButCancel");
  });
  ConstartWinConStart::Run<PcixConStart>();
  EXPECT_EQ(kit.patterns[VX_PATT_COND0], "FRAME=0");
  // The second opening must show the card's term again, not the "TRUE" left from the cancelled
  // edit.
  Within(ConstartWinConStart::kFullName, [&](NDWin* w) {
    EXPECT_EQ(TextOf(w, "STEdPattern"), "FRAME=0");
    h.Press(w, "PButCancel");
  });
  ConstartWinConStart::Run<PcixConStart>();
}

TEST_F(ConStartTest, ARefusedCond1KeepsTheWindowOpenAndTheNewCond0) {
  Within(ConstartWinConStart::kFullName, [&](NDWin* w) {
    ClearInEditor();
    h.Press(w, "PButEditPatt");
    kit.FailCall("pattern_set(3,", "ERROR: bad Cond1");
    h.AnswerAlert("ERROR: bad Cond1", 1);
    h.Press(w, "PButOK");
    // Cond0 was written before Cond1 was refused, and it is not taken back.
    EXPECT_EQ(kit.patterns[VX_PATT_COND0], "1");
    h.Press(w, "PButCancel");
  });
  ConstartWinConStart::Run<PcixConStart>();
  EXPECT_EQ(h.Alerts(), (Texts{"ERROR: bad Cond1"}));
}

TEST_F(ConStartTest, ARefreshReadsTheTermsAgain) {
  Within(ConstartWinConStart::kFullName, [&](NDWin* w) {
    // The term changes behind the open window, so only a new read can bring "FRAME=1" into the
    // final OK.
    kit.patterns[VX_PATT_COND1] = "FRAME=1";
    kit.ClearTranscript();
    TheFrame->Handle(WinKind::ConStart)->Refresh();
    EXPECT_EQ(kit.Transcript(), (Texts{"pattern_get(2)", "pattern_get(3)"}));
    kit.ClearTranscript();
    h.Press(w, "PButOK");
    EXPECT_EQ(kit.Transcript().back(), "pattern_set(3,\"FRAME=1\")");
  });
  TheFrame->Handle(WinKind::ConStart)->PopUp();
}

}  // namespace

namespace {

// Over the card stack: the card's signal table feeds the editor and OK sets the card's terms.
class ConStartOnCardTest : public PcixWindowTest {
 protected:
  ConStartOnCardTest() : PcixWindowTest(true) {}
};

TEST_F(ConStartOnCardTest, TheEditedTermReachesTheCard) {
  Frame();
  Within(ConstartWinConStart::kFullName, [&](NDWin* w) {
    Within(PatteditWinPattEdit::kFullName, [&](NDWin* e) {
      h.Press(e, "PButClear");
      h.Press(e, "PButOK");
    });
    h.Press(w, "PButEditPatt1");
    EXPECT_EQ(TextOf(w, "STEdPattern1"), "TRUE");
    h.Press(w, "PButOK");
  });
  ConstartWinConStart::Run<PcixConStart>();
  EXPECT_TRUE(h.Alerts().empty());
  std::string cond1;
  // A null result means the call succeeded; the term comes from the session, not from the window's
  // text.
  EXPECT_EQ(TheCardSession().pattern_get(VX_PATT_COND1, &cond1), nullptr);
  EXPECT_EQ(cond1, "1");
}

}  // namespace
