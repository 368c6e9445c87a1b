/*
 * These tests drive the exerciser overview window and check that its part buttons, arrow and bus
 * label follow the set-up and the card. The fixture installs its own handle table, and each test
 * opens the window through its handle, changes kit.props or the frame's hardware data, calls
 * Refresh() on the same handle and reads the controls back. The table row without a maker stands
 * for a part whose window this program lacks.
 */
#include "gui/classic/exercise_win.h"
#include "gui/classic/tests/classic_window_test.h"
#include "gui/windows/intgen_win.h"

namespace {

// clang-format off
constexpr HandleRow kExerciseHandles[] = {
    {WinKind::Main,     "vorn2.WinMain",        MakeHandle<MainWinHandle>},
    {WinKind::Exercise, "exercise.WinExercise", MakeHandle<WinExerciseHandle>},
    {WinKind::IntGen,   "intgen.WinIntGen",     MakeHandle<WinClassHandle<IntgenWinIntGen>>},
    {WinKind::CfgSpace, "cfgspace.WinCfgSpace"},
};
// clang-format on
constexpr const char* kTargetParts[] = {"PButConfigSpace", "PButAddressMap", "PButTargetBehaviour",
                                        "PButDataMemory"};
// These buttons stay enabled in every row of the settings test, whatever the target and interrupt
// settings say.
constexpr const char* kMasterParts[] = {"PButCondStart", "PButMasterTransactions",
                                        "PButMasterBehaviour"};

class ExerciseTest : public ClassicWindowTest {
 protected:
  // The handle table goes into the variant before Frame(), because the tests then look their
  // windows up through TheFrame.
  void SetUp() override {
    ClassicWindowTest::SetUp();
    variant.handles = kExerciseHandles;
    Frame();
  }
  NDWin* Open() { return TheFrame->Handle(WinKind::Exercise)->PopUp(); }
};

// The rows mix spellings on purpose: "Simple" and "simple" both enable the interrupt button, and
// an empty target setting counts as off. The last row must leave interrupts on, since the press
// after the loop uses that button to open its window.
TEST_F(ExerciseTest, TargetAndInterruptPartsFollowTheSettings) {
  struct Case {
    const char* target;
    const char* interrupts;
    bool targetOn, interruptsOn;
  };
  const Case cases[] = {
      {"FALSE", "Simple", false, true},
      {"", "None", false, false},
      {"true", "simple", true, true},
  };
  NDWin* w = Open();
  for (const Case& c : cases) {
    kit.props["Mode.Target.Enabled"] = c.target;
    kit.props["Mode.Others.InterruptGenerator"] = c.interrupts;
    TheFrame->Handle(WinKind::Exercise)->Refresh();
    for (const char* name : kTargetParts) EXPECT_EQ(Enabled(w, name), c.targetOn) << name;
    for (const char* name : kMasterParts) EXPECT_TRUE(Enabled(w, name)) << name;
    EXPECT_EQ(Enabled(w, "PButInterruptGenerator"), c.interruptsOn) << c.interrupts;
  }
  h.Press(w, "PButInterruptGenerator");
  EXPECT_NE(AppFrame::FindTopLevelWin(IntgenWinIntGen::kFullName), nullptr);
}

TEST_F(ExerciseTest, TheHotSwapPartNeedsACompactPciCard) {
  NDWin* w = Open();
  EXPECT_FALSE(Shown(w, "PButHotSwapDebug"));
  EXPECT_FALSE(Shown(w, "ArrowHSConfig"));
  const std::string plain = TextOf(w, "PButPCIBus");
  EXPECT_EQ(plain.rfind("PCI ", 0), 0u) << plain;
  EXPECT_EQ(std::count(plain.begin(), plain.end(), ','), 1) << plain;

  // The same open window has to change on Refresh(): the hot-swap controls appear and the bus
  // label goes from one comma to two.
  TheFrame->hw.meta[3] = 1;
  TheFrame->Handle(WinKind::Exercise)->Refresh();
  EXPECT_TRUE(Shown(w, "PButHotSwapDebug"));
  EXPECT_TRUE(Shown(w, "ArrowHSConfig"));
  const std::string compact = TextOf(w, "PButPCIBus");
  EXPECT_EQ(std::count(compact.begin(), compact.end(), ','), 2) << compact;
  h.SavePng(w, PngPath("exercise.WinExercise"));
  // A part this program has no window for opens nothing.
  h.Press(w, "PButConfigSpace");
  // With the transcript emptied here, its last entry can only come from choosing 101, which closes
  // the window and writes its box property.
  kit.ClearTranscript();
  h.ChooseMenu(w, 101);
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin(ExerciseWinExercise::kFullName), nullptr);
  EXPECT_EQ(kit.Transcript().back().find("SetIniProp(property=\"ExerciserOverview.Box\""), 0u);
}

}  // namespace
