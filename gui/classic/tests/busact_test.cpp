#include <filesystem>
#include <fstream>
#include <iterator>

#include "gui/classic/busact_win.h"
#include "gui/classic/tests/classic_window_test.h"
#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"

namespace {

// clang-format off
constexpr HandleRow kBusactHandles[] = {
    {WinKind::Main,   "vorn2.WinMain",      MakeHandle<MainWinHandle>},
    {WinKind::BusAct, "p_busact.WinBusAct", MakeHandle<WinBusActHandle>},
};
// clang-format on

std::string Lister(int n) { return "performance_lister(linenum= " + std::to_string(n) + ")"; }
std::string Hash(int dir, int n) {
  return "performance_busacthash(dir=" + std::to_string(dir) + ",linenum= " + std::to_string(n) +
         ")";
}

class BusActTest : public ClassicWindowTest {
 protected:
  void SetUp() override {
    ClassicWindowTest::SetUp();
    variant.handles = kBusactHandles;
    Frame();
  }
  // A table of n lines "line 0" ...
  void Lines(int n) {
    kit.Answer("performance_busactlines()", std::to_string(n), std::nullopt, true);
    for (int i = 0; i <= n; ++i)
      kit.Answer(Lister(i), i < n ? "line " + std::to_string(i) : "", std::nullopt, true);
  }
  WinBusActHandle* Handle() { return TheFrame->HandleAs<WinBusActHandle>(WinKind::BusAct); }
  P_busactWinBusAct* Open() { return static_cast<P_busactWinBusAct*>(Handle()->PopUp()); }
};

TEST_F(BusActTest, BeforeAnyEvaluationTheTableIsEmpty) {
  Lines(0);
  Open();
  h.Pump();
  kit.Answer("performance_busactlines()", std::nullopt, "ERROR: no analysis", true);
  h.AnswerAlert("ERROR: no analysis", 1);
  Handle()->Refresh();
  h.Pump();
  const Texts& t = kit.Transcript();
  EXPECT_EQ(std::count(t.begin(), t.end(), Lister(0)), 0);
  EXPECT_TRUE(h.Unanswered().empty());
  // Every evaluation reloads the list.
  Lines(2);
  kit.ClearTranscript();
  TheFrame->LoadPerformanceData(0, 0);
  h.Pump();
  EXPECT_EQ(std::count(t.begin(), t.end(), "performance_busactlines()"), 1);
  EXPECT_EQ(std::count(t.begin(), t.end(), Lister(1)), 1);
}

// Lines 3 to 5 go out as the trace lines from the first of transaction 3 to the last before
// transaction 6, to the bus cycle lister, the waveform window and the transaction lister.
TEST_F(BusActTest, TheSelectionGoesToTheTraceWindows) {
  Lines(8);
  P_busactWinBusAct* w = Open();
  h.SavePng(w, PngPath("p_busact.WinBusAct"));
  kit.Answer(Hash(1, 2), "100");
  kit.Answer(Hash(1, 5), "0xa0");
  Handle()->first = 3;
  Handle()->last = 5;
  kit.ClearTranscript();
  h.Press(w, "IButXref");
  EXPECT_EQ(kit.Transcript(), (Texts{Hash(1, 2), Hash(1, 5)}));
  EXPECT_EQ(TheFrame->crossRefFirst, 101);
  EXPECT_EQ(TheFrame->crossRefLast, 160);
  // Nothing selected: nothing goes out.
  Handle()->first = 0;
  Handle()->last = -1;
  kit.ClearTranscript();
  h.Press(w, "IButXref");
  EXPECT_TRUE(kit.Transcript().empty());
}

// A stretch of trace lines selects the transactions that hold its first and last line; one
// whose last line lies before its first selects nothing.
TEST_F(BusActTest, ACrossReferenceSelectsItsTransactions) {
  Lines(8);
  EXPECT_EQ(Handle()->ShowCrossRef(101, 160), 0) << "not open";
  P_busactWinBusAct* w = Open();
  kit.Answer(Hash(0, 100), "3");
  kit.Answer(Hash(0, 159), "5");
  EXPECT_EQ(Handle()->ShowCrossRef(101, 160), 1);
  EXPECT_EQ(w->ListGrid()->QueryCurRow(), 3);
  EXPECT_EQ(Handle()->first, 3);
  EXPECT_EQ(Handle()->last, 5);
  kit.Answer(Hash(0, 49), "2");
  kit.Answer(Hash(0, 39), "1");
  EXPECT_EQ(Handle()->ShowCrossRef(50, 40), 0);
  kit.Answer(Hash(0, 0), std::nullopt, "ERROR: Value is out of bound, sorry.");
  h.AnswerAlert("out of bound", 1);
  EXPECT_EQ(Handle()->ShowCrossRef(1, 2), 0);
  EXPECT_TRUE(h.Unanswered().empty());
}

TEST_F(BusActTest, GoToTakesOnlyWholeNumbers) {
  Lines(60);
  P_busactWinBusAct* w = Open();
  const struct {
    const char* typed;
    int row;  // 0: refused
  } cases[] = {{"12a", 0}, {"", 0}, {"12", 12}, {"40", 40}};
  for (const auto& c : cases) {
    w->GetNamedWgt("STEdGoTo")->SetText(c.typed);
    if (!c.row)
      h.AnswerAlert("ERROR: Invalid format for sample number.\nPlease enter an integer value", 1);
    const int before = w->ListGrid()->QueryCurRow();
    w->GoTo();
    EXPECT_EQ(w->ListGrid()->QueryCurRow(), c.row ? c.row : before) << c.typed;
  }
  EXPECT_TRUE(h.Unanswered().empty());
  // Closed at line 40 and opened again: the same line and selection.
  Handle()->first = 38;
  Handle()->last = 41;
  w->RequestTerminate();
  h.Pump();
  EXPECT_GT(Handle()->scrollLine, 0);
  const int scrolled = Handle()->scrollLine;
  w = Open();
  EXPECT_EQ(w->ListGrid()->QueryCurRow(), scrolled);
  EXPECT_EQ(Handle()->first, 38);
  EXPECT_EQ(Handle()->last, 41);
}

// The export writes the lines up to the first empty one, without the header.
TEST_F(BusActTest, ExportWritesEveryLine) {
  Lines(3);
  P_busactWinBusAct* w = Open();
  h.AnswerFile(dir + "/busact.txt");
  h.ChooseMenu(w, 103);
  std::ifstream in(dir + "/busact.txt");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "line 0\nline 1\nline 2\n");
}

// A failing line shows ERROR in its cell, with one message for the whole table.
TEST_F(BusActTest, AFailingLineShowsError) {
  Lines(5);
  for (int i = 0; i < 5; ++i) kit.Answer(Lister(i), std::nullopt, "ERROR: lost", true);
  h.AnswerAlert("ERROR: lost", 1);
  P_busactWinBusAct* w = Open();
  h.Pump();
  GridParams p;
  BusActSource s(*Handle());
  s.GetParams(2, 1, p);
  EXPECT_EQ(p.text, "ERROR");
  EXPECT_EQ(std::count(h.Alerts().begin(), h.Alerts().end(), "ERROR: lost"), 1);
  (void)w;
}

}  // namespace
