/*
 * Checks the trigger sequencer dialog, both its table of conditions and the settings it reads and
 * writes. The table is tested alone with numbered fields; the dialog runs over simulated signals
 * and properties, once for the analyzer and once for a performance counter. Run() returns only
 * when the dialog is closed, so the presses and checks inside it are handed to Within()
 * beforehand, and the properties and the transcript are compared afterwards. A TrigSeqContext
 * decides which property prefix, controls and term names the dialog uses.
 */
#include "gui/classic/classic_trigseq.h"
#include "gui/classic/tests/classic_window_test.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndwin.h"

namespace {

// Each field is its own index, so a cell's text tells which field landed there.
std::string Fields(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? ";" : "") + std::to_string(i);
  return s;
}

// A line has seven cells, so field n sits in line n / 7, cell n % 7: field 27 is Cell(3, 6) and
// field 29 is Cell(4, 1). The table holds 64 lines, 448 cells, and fields 448 and 449 of the
// longer text are dropped.
TEST(ClassicTrigSeqSourceTest, ConditionTextsFillTheCellsLineByLine) {
  ClassicTrigSeqSource s(false);
  s.Split(Fields(30));
  EXPECT_EQ(s.Cell(3, 6), "27");
  EXPECT_EQ(s.Cell(4, 1), "29");
  EXPECT_EQ(s.Cell(4, 2), "");
  s.Split(Fields(450));
  EXPECT_EQ(s.Cell(63, 6), "447");
  EXPECT_EQ(s.Joined(), Fields(448));
  s.Split(Fields(28));
  // Clears fields 7 to 13. Joined() keeps empty cells that have a filled one behind them, as later
  // fields would move otherwise, and drops the empty ones at the end. Each Split() also empties
  // what the text before had filled.
  for (int f = 0; f < 7; ++f) s.Cell(1, f).clear();
  EXPECT_EQ(s.Joined(), "0;1;2;3;4;5;6;;;;;;;;14;15;16;17;18;19;20;21;22;23;24;25;26;27");
  s.Split("");
  EXPECT_EQ(s.Joined(), "");
}

class ClassicTrigSeqTest : public ClassicWindowTest {
 protected:
  void SetUp() override {
    ClassicWindowTest::SetUp();
    // The last text names the values of b_state by position, so S3 in a pattern is written to the
    // card as 3.
    kit.signalTables[0] = {{"AD32", 2, 0, 0, 32, ""},
                           {"b_state", 1, 0, 7, 3, "S0;S1;S2;S3;S4;S5;S6;S7"}};
    Frame();
  }
  static ClassicTrigSeq* Win(NDWin* w) { return static_cast<ClassicTrigSeq*>(w); }
  TrigSeqContext analyzer{"TriggerSequencer.", 1, 0, 0};
};

TEST_F(ClassicTrigSeqTest, TheExampleWithOkWritesEverySettingInOrder) {
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    h.Press(w, "PButExample1");
    // Field 9 of the conditions, 1 * 7 + 2, which is the first pt1 without an exclamation mark in
    // the text written below.
    EXPECT_EQ(Win(w)->Source().Cell(1, 2), "pt1");
    EXPECT_EQ(TextOf(w, "STEdPattB"), "AD32=b8xxx\\h && b_state=S3");
    EXPECT_EQ(TextOf(w, "STEdPreloadValue"), "0");
    h.SavePng(w, PngPath("trigseq.WinTrigSeq.classic"));
    // Cleared right before OK, so the transcript compared below holds the writes of OK alone and
    // their order can be checked in full.
    kit.ClearTranscript();
    h.Press(w, "PButOK");
  });
  EXPECT_EQ(TrigseqWinTrigSeq::Run<ClassicTrigSeq>(&analyzer), 1);
  // clang-format off
  EXPECT_EQ(kit.Transcript(), (Texts{
      "SetVrnProp(property=\"TriggerSequencer.Conditions\",value=\"0;0;!pt1;0;0;0;0;0;1;pt1;1;1;0;0;1;1;!pt3;0;pt2;0;0;1;0;pt3;0;1;0;0\")",
      "SetVrnProp(property=\"TriggerSequencer.PattPT0\",value=\"\")",
      "SetVrnProp(property=\"TriggerSequencer.PattPT0.Differential.Enabled\",value=\"FALSE\")",
      "SetVrnProp(property=\"TriggerSequencer.DiffPattPT0\",value=\"T(ALL)\")",
      "SetVrnProp(property=\"TriggerSequencer.PattPT1\",value=\"AD32=b8xxx\\h&b_state=3\")",
      "SetVrnProp(property=\"TriggerSequencer.PattPT2\",value=\"b_state=7\")",
      "SetVrnProp(property=\"TriggerSequencer.PattPT3\",value=\"b_state=1\")",
      "SetVrnProp(property=\"TriggerSequencer.PreloadValue\",value=\"0\")",
      "SetVrnProp(property=\"Capture.Trigger.PreHistory\",value=\"50\")",
  }));
  // clang-format on
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    EXPECT_EQ(Win(w)->Source().Cell(3, 2), "pt3");
    // The setting holds b_state=1 by now. Opening the dialog again turns the number back into the
    // state's name.
    EXPECT_EQ(TextOf(w, "STEdPattD"), "b_state=S1");
    h.Press(w, "PButClear");
    kit.ClearTranscript();
    h.Press(w, "PButOK");
  });
  TrigseqWinTrigSeq::Run<ClassicTrigSeq>(&analyzer);
  EXPECT_EQ(kit.Transcript().front(),
            "SetVrnProp(property=\"TriggerSequencer.Conditions\",value=\"\")");
  EXPECT_EQ(kit.props["TriggerSequencer.PreloadValue"], "0");
}

TEST_F(ClassicTrigSeqTest, PreloadValuesFollowTheCardsCounterWidth) {
  struct Case {
    int meta0;
    const char* typed;
    const char* after;  // null: refused
  };
  // With meta[0] at 0 the limit is 255, with 1 it is 65535, so 256 is refused at first and then
  // accepted. An accepted value is put back in plain form, "0012" as "12", while a refused one
  // stays as typed so that it can be corrected.
  const Case cases[] = {{0, "256", nullptr},
                        {1, "256", "256"},
                        {1, "abc", nullptr},
                        {0, "0012", "12"},
                        {1, "65536", nullptr}};
  for (const Case& c : cases) {
    TheFrame->hw.meta[0] = c.meta0;
    Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
      w->GetNamedWgt("STEdPreloadValue")->SetText(c.typed);
      // The answer is queued only for refused values, as an accepted one raises no alert.
      if (!c.after) h.AnswerAlert("Invalid Preload Value", 1);
      EXPECT_EQ(Win(w)->CheckPreload(), c.after != nullptr) << c.typed;
      EXPECT_EQ(TextOf(w, "STEdPreloadValue"), c.after ? c.after : c.typed);
      h.Press(w, "PButCancel");
    });
    TrigseqWinTrigSeq::Run<ClassicTrigSeq>(&analyzer);
  }
  EXPECT_EQ(h.Alerts(), (Texts{"Invalid Preload Value.\nValid values are between 0 and 255.",
                               "Invalid Preload Value.\nValid values are between 0 and 65535.",
                               "Invalid Preload Value.\nValid values are between 0 and 65535."}));
}

TEST_F(ClassicTrigSeqTest, ATransitionalPt0OpensDisabledAndIsWrittenBack) {
  // The flag is read without regard to case here: "true" opens the dialog in differential mode,
  // and OK writes it back as "TRUE".
  kit.props["TriggerSequencer.PattPT0.Differential.Enabled"] = "true";
  kit.props["TriggerSequencer.Conditions"] = "0;0;1;0;0;0;0";
  kit.props["TriggerSequencer.PreloadValue"] = "3";
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    EXPECT_TRUE(Checked(w, "RButDifferential"));
    // In differential mode the first pattern is not used, so its field and its edit button are
    // both off.
    EXPECT_FALSE(Enabled(w, "STEdPattA"));
    EXPECT_FALSE(Enabled(w, "PButEditA"));
    h.Press(w, "PButOK");
  });
  TrigseqWinTrigSeq::Run<ClassicTrigSeq>(&analyzer);
  EXPECT_EQ(kit.props["TriggerSequencer.PattPT0.Differential.Enabled"], "TRUE");
  EXPECT_EQ(kit.props["TriggerSequencer.DiffPattPT0"], "T(ALL)");
}

TEST_F(ClassicTrigSeqTest, CounterModeLabelsTheMeasurementsTerms) {
  // The 8 is the number of the first pattern term, so the four patterns are labelled pt8 to pt11
  // instead of starting at pt0.
  const TrigSeqContext counter{"PerfCtrSetup.Settings.Meas1.", 0, 1, 8};
  kit.props["PerfCtrSetup.Settings.Meas1.Conditions"] = "0;1;pt8";
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) {
    EXPECT_EQ(w->QueryText().rfind("Performance Counter Sequencer", 0), 0u);
    EXPECT_EQ(TextOf(w, "TAreaPattA"), "pt8");
    EXPECT_EQ(TextOf(w, "TAreaPattD"), "pt11");
    EXPECT_EQ(Win(w)->Source().Cell(0, 2), "pt8");
    // The differential mode, the example and the trigger point belong to the analyzer, so the
    // counter's dialog hides them and turns its Setup menu off.
    EXPECT_FALSE(Shown(w, "RButDifferential"));
    EXPECT_FALSE(Shown(w, "PButExample1"));
    EXPECT_FALSE(Shown(w, "PanelTriggerpoint"));
    EXPECT_FALSE(w->QueryMBar()->FindByLabel("&Setup")->IsEnabled());
    std::optional<std::string> title;
    Win(w)->Source().GetLabels(4, title, 1);
    EXPECT_EQ(title, "CtrA Cond.");
    h.SavePng(w, PngPath("trigseq.WinTrigSeq.counter"));
    h.Press(w, "PButCancel");
  });
  EXPECT_EQ(TrigseqWinTrigSeq::Run<ClassicTrigSeq>(&counter), 0);
  EXPECT_EQ(kit.props.count("PerfCtrSetup.Settings.Meas1.PattPT1"), 0u);  // Cancel wrote nothing

  kit.props["PerfCtrSetup.Settings.Meas1.PreloadValue"] = "0";
  Within(TrigseqWinTrigSeq::kFullName, [&](NDWin* w) { h.Press(w, "PButOK"); });
  TrigseqWinTrigSeq::Run<ClassicTrigSeq>(&counter);
  EXPECT_EQ(kit.props.count("PerfCtrSetup.Settings.Meas1.Conditions"), 1u);
  // This property has no measurement prefix and is shared with the analyzer, so OK in counter mode
  // must leave it alone.
  EXPECT_EQ(kit.props.count("Capture.Trigger.PreHistory"), 0u)
      << "the analyzer's trigger point stays";
}

}  // namespace
