/*
 * Runs the save and export range dialog with scripted steps and checks its result, its alerts and
 * the values it hands back. The choice and the two range ends go in through pointers and are the
 * starting state of the dialog. OK returns 1 and stores the choice, with the range ends stored for
 * a range; Cancel returns 0.
 */
#include "gui/windows/savesel_win.h"
#include "gui/windows/testing/card_window_test.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

constexpr const char* kFromError =
    "ERROR: Invalid value for \"From\" value.\nValid range is from -5 to 99.";
constexpr const char* kToError =
    "ERROR: Invalid value for \"To\" value.\nMust be greater equal \"From\" and\nin range from "
    "-5 to 99.";

class SaveselTest : public CardWindowTest {
 protected:
  void SetUp() override {
    CardWindowTest::SetUp();
    Frame();
  }
  // Runs the dialog with limits -5 and 99 and the steps; its result.
  int Run(std::function<void(NDWin*)> steps, int exportMode = 1, int noSelection = 0) {
    // The steps have to be in place before Run, which comes back only when one of them closes the
    // dialog.
    Within("savesel.WinSaveSel", std::move(steps));
    return SaveselWinSaveSel::Run(&choice, &from, &to, noSelection, -5, 99, exportMode);
  }
  static void Fields(NDWin* d, const char* f, const char* t) {
    d->GetNamedWgt("STEdFrom")->SetText(f);
    d->GetNamedWgt("STEdUntil")->SetText(t);
  }
  int choice = SaveselWinSaveSel::kSelection;
  long from = 3, to = 7;
};

// From is checked first, so 100 to 100 reports From although both are too large. To is then held
// against From as its lower end, so 9 fails after 10 even though it lies within -5 to 99.
TEST_F(SaveselTest, ARangeIsCheckedAgainstTheLimitsAndFrom) {
  // clang-format off
  const struct { const char* from; const char* to; const char* error; long f, t; } cases[] = {
      {"4", "4", nullptr, 4, 4},           // from equal to to
      {"12abc", "20", nullptr, 12, 20},    // leading digits count
      {"-5", "99", nullptr, -5, 99},
      {"-6", "10", kFromError, 0, 0},      // below the lower limit
      {"x1", "10", kFromError, 0, 0},      // no number
      {"100", "100", kFromError, 0, 0},
      {"10", "9", kToError, 0, 0},         // to below from
      {"10", "100", kToError, 0, 0},
      {"10", "", kToError, 0, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    // An accepted case overwrites these members, so each round starts again from known values.
    choice = SaveselWinSaveSel::kAll, from = 3, to = 7;
    const size_t alerts = h.Alerts().size();
    const int result = Run([&](NDWin* d) {
      h.Press(d, "RButRange");
      EXPECT_TRUE(Enabled(d, "STEdFrom"));
      Fields(d, c.from, c.to);
      // The answer is set before OK is pressed because the alert comes up during the press. Its
      // text is the part both messages share; the full message is compared after the dialog
      // closes.
      if (c.error) h.AnswerAlert("Invalid value", 0);
      h.Press(d, "PButOK");
      if (c.error) h.Press(d, "PButCancel");  // it stayed open
    });
    if (c.error) {
      EXPECT_EQ(result, 0) << c.from << " " << c.to;
      ASSERT_EQ(h.Alerts().size(), alerts + 1) << c.from << " " << c.to;
      EXPECT_EQ(h.Alerts().back(), c.error);
      EXPECT_EQ(from, 3);  // Cancel changed nothing
    } else {
      EXPECT_EQ(result, 1) << c.from;
      EXPECT_EQ(choice, SaveselWinSaveSel::kRange);
      EXPECT_EQ(from, c.f);
      EXPECT_EQ(to, c.t);
      EXPECT_EQ(h.Alerts().size(), alerts);
    }
  }
}

// Both typed texts would be refused as a range, yet OK closes without an alert and from and to
// keep 3 and 7.
TEST_F(SaveselTest, AllAndSelectionNeitherCheckNorReturnTheTypedRange) {
  EXPECT_EQ(Run([&](NDWin* d) {
              EXPECT_TRUE(Checked(d, "RButSelection"));
              EXPECT_FALSE(Enabled(d, "STEdFrom"));
              EXPECT_EQ(TextOf(d, "STEdFrom"), "3");
              EXPECT_EQ(TextOf(d, "STEdUntil"), "7");
              h.Press(d, "RButAll");
              Fields(d, "junk", "-100");
              h.Press(d, "PButOK");
            }),
            1);
  EXPECT_EQ(choice, SaveselWinSaveSel::kAll);
  EXPECT_EQ(from, 3);
  EXPECT_EQ(to, 7);
  EXPECT_TRUE(h.Alerts().empty());
}

// The first run is export mode with noSelection set, the second save mode with a selection
// available.
TEST_F(SaveselTest, ExportAndSaveModeDifferInLabelHintAndSelection) {
  Run(
      [&](NDWin* d) {
        EXPECT_EQ(d->QueryText(), "Export to file");
        EXPECT_FALSE(Shown(d, "TAreaTrigInfo"));
        EXPECT_FALSE(Enabled(d, "RButSelection"));
        h.Press(d, "PButCancel");
      },
      1, 1);
  choice = 7;  // any other value chooses all
  Run(
      [&](NDWin* d) {
        EXPECT_TRUE(Shown(d, "TAreaTrigInfo"));
        EXPECT_TRUE(Enabled(d, "RButSelection"));
        EXPECT_TRUE(Checked(d, "RButAll"));
        h.SavePng(d, PngPath("savesel.WinSaveSel.save"));
        h.Press(d, "PButOK");
      },
      0);
  EXPECT_EQ(choice, SaveselWinSaveSel::kAll);
}

}  // namespace
