/*
 * Tests the run options window: which boxes it shows for the units present, and which RunOptions
 * settings it writes. Units and canned answers have to be in place before Open(), since the window
 * takes its boxes, layout and first writes from them while opening.
 */
#include "gui/pcix/tests/pcix_fixture.h"
#include "gui/shell/runopt_win.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

class RunoptTest : public PcixTest {
 protected:
  NDWin* Open() { return TheFrame->Handle(WinKind::RunOpt)->PopUp(); }
  static bool On(NDWin* w, const char* box) {
    return static_cast<NDButton*>(w->GetNamedWgt(box))->QueryValue();
  }
  // Keeps only the settings writes recorded since the last rec.Clear(), in the order sent, so
  // comparing the result checks the order too. Searching backwards from position 0 can match only
  // at the start, which makes rfind a prefix test.
  Texts Written() const {
    Texts out;
    for (const std::string& t : rec.Texts())
      if (t.rfind("SetVrnProp(", 0) == 0) out.push_back(t);
    return out;
  }
};

std::string RunoptSet(const char* name, const char* value) {
  return std::string("SetVrnProp(property=\"RunOptions.") + name + ".Enabled\",value=\"" + value +
         "\")";
}

// With nothing stored every box shows selected, but the analyzer box overrides the
// performance box; selecting performance unselects the analyzer and writes both.
TEST_F(RunoptTest, AnalyzerAndPerformanceExcludeEachOther) {
  Units(true, true, true);
  for (const char* name : {"Analyzer", "Performance", "Master", "ClearProtErrors"})
    rec.Answer(std::string("GetVrnProp(property=\"RunOptions.") + name + ".Enabled\")", "");
  NDWin* w = Open();
  EXPECT_TRUE(On(w, "CButAnalyzer"));
  EXPECT_FALSE(On(w, "CButPerformance"));
  EXPECT_TRUE(On(w, "CButMaster"));
  EXPECT_TRUE(On(w, "CButClearErr"));
  EXPECT_EQ(w->GetNamedWgt("CButClearErr")->QueryText(), "Clears protocol errors");
  // The performance box shows unselected, but that is display only; nothing is stored until the
  // user presses a box.
  EXPECT_TRUE(Written().empty());
  h.SavePng(w, PngPath("runopt.WinRunOpt"));
  h.Press(w, "CButPerformance");
  EXPECT_FALSE(On(w, "CButAnalyzer"));
  EXPECT_EQ(Written(), Texts({RunoptSet("Performance", "TRUE"), RunoptSet("Analyzer", "FALSE")}));
  rec.Clear();
  h.Press(w, "CButMaster");
  EXPECT_EQ(Written(), Texts({RunoptSet("Master", "FALSE")}));
  EXPECT_FALSE(w->GetNamedWgt("PButRun")->IsEnabled()) << "nothing to run without a main window";
}

// Without the exerciser the master row goes and the buttons move up; a missing performance
// unit clears its setting.
TEST_F(RunoptTest, MissingUnitsShrinkTheWindow) {
  Units(true, true, true);
  NDWin* w = Open();
  // The button's place with all units present is the reference for the shift measured below.
  const int fullRunY = w->GetNamedWgt("PButRun")->QueryBox().y;
  h.Close(w);
  h.Pump();
  Units(true, false, false);
  w = Open();
  EXPECT_FALSE(w->GetNamedWgt("CButMaster")->IsVisible());
  EXPECT_FALSE(w->GetNamedWgt("CButPerformance")->IsVisible());
  EXPECT_TRUE(w->GetNamedWgt("CButClearErr")->IsVisible());
  EXPECT_FALSE(w->GetNamedWgt("CButPerformance")->IsEnabled());
  // Two rows of 18 are gone, performance and master, so the button moves up by 36.
  EXPECT_EQ(w->GetNamedWgt("PButRun")->QueryBox().y, fullRunY - 2 * 18);
  // The clear box takes the second row: 15 + 18 = 33.
  EXPECT_EQ(w->GetNamedWgt("CButClearErr")->QueryBox().y, 15 + 18);
  // Written by the opening itself, with no press. The record was not cleared in between, so this
  // also shows that the first opening wrote nothing.
  EXPECT_EQ(Written(), Texts({RunoptSet("Performance", "FALSE")}));
  h.SavePng(w, PngPath("runopt.WinRunOpt-analyzer"));
}

}  // namespace
