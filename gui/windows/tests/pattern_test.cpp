/*
 * Checks how a stored pattern text becomes per-signal values and how pattern and display texts are
 * built back from them. The converter tests fill a PattSignalSource by parsing, by choice texts or
 * through its grid calls, then read it with BuildPattern; the dialog tests run the editor over the
 * same signal rows and look at its result and outputs. A signal at DONT CARE adds no term, and a
 * pattern without terms is "1", displayed as TRUE.
 */
#include <gtest/gtest.h>

#include "gui/windows/pattedit_win.h"
#include "gui/windows/pattsignal_source.h"
#include "gui/windows/testing/card_window_test.h"

namespace {

// clang-format off
const std::vector<SignalRow> kPatternSignals = {
    {"S",        0, 0, 1,  1, ""},
    {"E",        1, 0, 3,  2, "N0;N1;N2;N3"},
    {"AD32",     2, 0, 0, 32, ""},
    {"xact_cmd", 1, 0, 15, 4, "C0;C1;C2;C3"},
    {"b_state",  1, 0, 7,  3, "B0;B1;B2;B3"},
    {"FRAME",    0, 0, 1,  1, ""},
    {"IRDY",     0, 0, 1,  1, ""},
};
// clang-format on

struct Case {
  const char* input;
  const char* pattern;  // built back from the values read
  const char* display;
};

// Terms on different signals come back joined by &, even where the input had |, while alternatives
// of one signal stay an OR group in input order. A mask of nothing but x sets no condition, so its
// term drops out, and a signal name not in the table is skipped without a warning. Binary 11\b
// comes back as 3 and is displayed as the fourth name, B3.
TEST(PatternConverterTest, StoredTextsGiveTheirPatternAndDisplayTexts) {
  // clang-format off
  const Case cases[] = {
      // The Part's example, and reading it back restores the same three values.
      {"S=0&(E=2|E=3)&AD32=b8xxx\\h", "S=0&(E=2|E=3)&AD32=b8xxx\\h", "S=0 && E=N2||N3 && AD32=b8xxx\\h"},
      {"1",                           "1",                          "TRUE"},
      {"",                            "1",                          "TRUE"},
      {"b_state=3",                   "b_state=3",                  "b_state=B3"},
      {"b_state=11\\b",               "b_state=3",                  "b_state=B3"},
      {"b_state=xxx\\b",              "1",                          "TRUE"},
      {"FRAME=0|IRDY=1",              "FRAME=0&IRDY=1",             "FRAME=0 && IRDY=1"},
      {" ( S = 1 ) & AD32=xxxxxxxx\\h", "S=1",                      "S=1"},
      {"xact_cmd=3|xact_cmd=1",       "(xact_cmd=3|xact_cmd=1)",    "xact_cmd=C3||C1"},
      {"NOSUCH=1&S=1",                "S=1",                        "S=1"},
      // A stored index beyond the names is shown as it is and goes back as the same number.
      {"xact_cmd=99",                 "xact_cmd=99",                "xact_cmd=99"},
  };
  // clang-format on
  for (const Case& c : cases) {
    PattSignalSource source(kClassicSignalModel, 0, kPatternSignals);
    std::vector<std::string> warnings;
    source.ParsePattern(c.input, [&](const std::string& w) { warnings.push_back(w); });
    const PatternTexts t = source.BuildPattern();
    EXPECT_EQ(t.pattern, c.pattern) << c.input;
    EXPECT_EQ(t.display, c.display) << c.input;
    EXPECT_TRUE(warnings.empty()) << c.input;
  }
}

// The x in 1x\h leaves no single number to choose, so xact_cmd stays at DONT CARE, but the term
// after it is still read and S=1 survives.
TEST(PatternConverterTest, UnreadableCommandValueWarnsAndKeepsTheDefault) {
  PattSignalSource source(kClassicSignalModel, 0, kPatternSignals);
  std::vector<std::string> warnings;
  source.ParsePattern("xact_cmd=1x\\h&S=1", [&](const std::string& w) { warnings.push_back(w); });
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "Warning:\nCould not convert pattern term xact_cmd=1x\\h.\nSetting it to "
                          "default."}));
  EXPECT_EQ(source.Value(3), "DONT CARE");
  EXPECT_EQ(source.BuildPattern().pattern, "S=1");
}

// DONT CARE next to a name is dropped in either order; alone it replaces the N1 set before, which
// leaves no term.
TEST(PatternConverterTest, DontCareSurvivesOnlyWhenChosenAlone) {
  PattSignalSource source(kClassicSignalModel, 0, kPatternSignals);
  source.SetChoiceText(1, "DONT CARE;N1");
  EXPECT_EQ(source.Value(1), "N1");
  source.SetChoiceText(1, "N1;DONT CARE");
  EXPECT_EQ(source.Value(1), "N1");
  source.SetChoiceText(1, "DONT CARE");
  EXPECT_EQ(source.BuildPattern().pattern, "1");
}

// What the grid sees and stores: choice cells with their separator, value/mask cells in hex.
TEST(PatternConverterTest, TheTableEditsTheValues) {
  PattSignalSource source(kClassicSignalModel, 0, kPatternSignals);
  int kind = -1;
  // Grid rows count from 1 and Value from 0: row 2 is E at index 1, row 3 is AD32 at index 2.
  source.GetCellType(2, 2, kind);
  EXPECT_EQ(kind, 7);
  source.GetCellType(3, 2, kind);
  EXPECT_EQ(kind, 3);
  GridChoiceInfo info;
  source.GetMultiChoiceInfo(2, 2, info);
  EXPECT_EQ(info.list, "DONT CARE;N0;N1;N2;N3");
  EXPECT_EQ(info.separator, "||");
  EXPECT_EQ(info.menu, 0);
  source.GetMultiChoiceInfo(1, 2, info);
  EXPECT_EQ(info.menu, 1);
  // The stored choice loses its DONT CARE, and the mask text gains the \h suffix in the display.
  source.SetMultiChoiceValue(2, 2, "DONT CARE;N2;N3");
  GridMaskValue mask;
  mask.text = "12xx";
  source.SetMaskValue(3, 2, mask);
  EXPECT_EQ(source.BuildPattern().display, "E=N2||N3 && AD32=12xx\\h");
}

// Without a suffix the digits are decimal; \b reads them as binary and \h as hex, so 1f\h is 31.
// One digit that does not fit, such as x or g, voids the whole value instead of giving the part
// before it.
TEST(PatternConverterTest, ConvertTermValueReadsSuffixedNumbers) {
  EXPECT_EQ(ConvertTermValue("3"), "3");
  EXPECT_EQ(ConvertTermValue("11\\b"), "3");
  EXPECT_EQ(ConvertTermValue("1f\\h"), "31");
  EXPECT_EQ(ConvertTermValue("123"), "123");
  EXPECT_EQ(ConvertTermValue("1x\\h"), std::nullopt);
  EXPECT_EQ(ConvertTermValue("12g\\h"), std::nullopt);
}

// The dialog over a signal table from the kit: edits reach the outputs only through OK.
class PatternEditorTest : public CardWindowTest {
 protected:
  void SetUp() override {
    CardWindowTest::SetUp();
    kit.signalTables[0] = kPatternSignals;
    Frame();
  }
};

TEST_F(PatternEditorTest, OkGivesTheEditedTextsAndCancelLeavesThem) {
  std::string pattern = "old", display = "old";
  // The steps are registered first because Run returns only after the dialog has closed.
  Within(PatteditWinPattEdit::kFullName, [&](NDWin* w) {
    EXPECT_EQ(w->QueryText().rfind("Pattern Editor[Trigger]", 0), 0u);
    h.SavePng(w, PngPath("pattedit.WinPattEdit"));
    h.Press(w, "PButCancel");
  });
  EXPECT_EQ(PatteditWinPattEdit::Run(kClassicSignalModel, 0, "S=0&E=1", &pattern, &display,
                                     "Trigger", true),
            0);
  EXPECT_EQ(pattern, "old");

  Within(PatteditWinPattEdit::kFullName, [&](NDWin* w) { h.Press(w, "PButOK"); });
  EXPECT_EQ(PatteditWinPattEdit::Run(kClassicSignalModel, 0, "S=0&E=1", &pattern, &display,
                                     "Trigger", true),
            1);
  EXPECT_EQ(pattern, "S=0&E=1");
  EXPECT_EQ(display, "S=0 && E=N1");

  Within(PatteditWinPattEdit::kFullName, [&](NDWin* w) {
    h.Press(w, "PButClear");
    h.Press(w, "PButOK");
  });
  PatteditWinPattEdit::Run(kClassicSignalModel, 0, "S=0&E=1", &pattern, &display, nullptr, true);
  EXPECT_EQ(pattern, "1");
  EXPECT_EQ(display, "TRUE");
}

// With no signal rows the input goes to both outputs unconverted. The last argument decides
// whether the error is shown: the run with false raises no alert, so the one from the run with
// true stands alone at the end.
TEST_F(PatternEditorTest, WithoutASignalTableTheTextStaysAsItIs) {
  kit.FailCall("signal_table", "ERROR: no signals", true);
  std::string pattern, display;
  PatteditWinPattEdit::Run(kClassicSignalModel, 0, "S=0", &pattern, &display, nullptr, false);
  EXPECT_EQ(pattern, "S=0");
  EXPECT_EQ(display, "S=0");
  h.AnswerAlert("ERROR: no signals", 1);
  EXPECT_EQ(
      PatteditWinPattEdit::Run(kClassicSignalModel, 0, "S=0", &pattern, &display, nullptr, true),
      0);
  EXPECT_EQ(h.Alerts(), (Texts{"ERROR: no signals"}));
}

}  // namespace
