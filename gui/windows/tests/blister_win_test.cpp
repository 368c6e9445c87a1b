/*
 * Runs the bus cycle lister over the simulated card and checks its grid, search, export and cross
 * references with the transaction lister. The tests share one piece of arithmetic: the trigger is
 * a 0-based line, grid rows count from 1, and sample numbers count from the trigger, so sample s
 * is at row trigger + 1 + s. Alerts, file names and dialog steps are queued before the action that
 * needs them.
 */
#include "gui/windows/blister_win.h"

#include <Qt>
#include <fstream>
#include <sstream>

#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/widgets/gridselection.h"
#include "gui/windows/testing/card_window_test.h"
#include "gui/windows/xlister_win.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndwidgets.h"
#include "session/vornclass.h"

namespace {

// clang-format off
constexpr HandleRow kHandles[] = {
    {WinKind::Main,    "vorn2.WinMain",      MakeHandle<MainWinHandle>},
    {WinKind::BLister, "blister.WinBLister", MakeHandle<WinBListerHandle>},
    {WinKind::Xlister, "xlister.WinXlister", MakeHandle<WinXlisterHandle>},
};
constexpr ProgressJob kJobs[] = {
    {kXListerTask, XListerRunTask},
    {kBListerSearchTask, BListerSearchTask},
    {kBListerExportTask, BListerExportTask},
};
// clang-format on
constexpr int kTrigger = 1024, kLines = 4096;  // the simulated card's trace

// Uses the card stack, because the lines have to come from a real session over the simulated
// trace. The handles and progress jobs go into the variant before Frame() builds the frame from
// it.
class BlisterWinTest : public CardWindowTest {
 protected:
  BlisterWinTest() : CardWindowTest({}, true) {}
  void SetUp() override {
    CardWindowTest::SetUp();
    variant.handles = kHandles;
    variant.progressJobs = kJobs;
    Frame();
  }
  WinBListerHandle& Handle() { return *TheFrame->HandleAs<WinBListerHandle>(WinKind::BLister); }
  BlisterWinBLister* Open() {
    Handle().PopUp();
    h.Advance(0);
    return Handle().Win();
  }
  // The text of a bus cycle line (1-based) as the grid's source gives it.
  std::string Line(BlisterWinBLister* w, int row) {
    // Asks the source directly, so a line can be read without scrolling the grid to it.
    GridParams p;
    w->Source().GetParams(row, 1, p);
    return p.text.value_or("");
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(BlisterWinTest, TheGridShowsEveryTraceLineAndGoesToTheTrigger) {
  BlisterWinBLister* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->QueryGrid()->QueryRows(), kLines);
  EXPECT_EQ(Handle().trigger, kTrigger);
  EXPECT_EQ(w->QueryGrid()->QueryCurRow(), kTrigger + 1);
  const std::string trig = Line(w, kTrigger + 1);
  EXPECT_FALSE(trig.empty());
  EXPECT_EQ(Line(w, kLines + 1), "");
  // Sample -1000 is row 1024 + 1 - 1000 = 25.
  h.Type(w, "STEdGoTo", "-1000");
  h.Key(w, "STEdGoTo", Qt::Key_Return);
  EXPECT_EQ(w->QueryGrid()->QueryCurRow(), kTrigger + 1 - 1000);
  w->GetNamedWgt("STEdGoTo")->SetText("12ab");
  // Queued ahead of the key press, since the alert comes up while the key is handled.
  h.AnswerAlert("Invalid format for sample number", 0);
  h.Key(w, "STEdGoTo", Qt::Key_Return);
  EXPECT_EQ(h.Alerts().back(), kSampleFormatError);
  // Beyond the end, and one before the trace's first sample (the title row): the grid stays.
  for (long sample : {long(kLines), -long(kTrigger) - 1}) {
    // With the trigger at 1024, sample 4096 would be row 5121 of 4096 and sample -1025 would be
    // row 0.
    w->GotoSample(sample);
    EXPECT_EQ(w->QueryGrid()->QueryCurRow(), kTrigger + 1 - 1000) << sample;
  }
  h.SavePng(w, PngPath("blister.WinBLister"));
}

TEST_F(BlisterWinTest, ANewTraceReloadsTheGridAtTheTriggerAndClosingKeepsThePlace) {
  BlisterWinBLister* w = Open();
  w->GotoSample(-500);
  Vornclass* session = TheFrame->Session();
  cardsim_trace_set(session->hw_handle(), 2048, 100, true, 3);
  session->rel_handle();
  TheFrame->StopAnalyzer(0);
  h.Pump();  // the grid's reload
  h.Advance(0);
  EXPECT_EQ(Handle().trigger, 100);
  EXPECT_EQ(w->QueryGrid()->QueryRows(), 2048);
  EXPECT_EQ(w->QueryGrid()->QueryCurRow(), 101);
  w->GotoSample(700);
  // Read before the close, while the window still exists. The scroll position counts from 0 and
  // firstVisible from 1.
  const int first = w->QueryGrid()->QueryVPos() + 1;
  h.Close(w);
  h.Pump();
  EXPECT_EQ(Handle().firstVisible, first);
  w = Open();
  EXPECT_EQ(w->QueryGrid()->QueryVPos() + 1, first);
}

TEST_F(BlisterWinTest, LinesTakeTheColourOfTheirPatternAndAFailedReadSaysSo) {
  BlisterWinBLister* w = Open();  // the card's defaults: "SPLIT RESPONSE" in colour 10
  int split = 0, plain = 0;
  // Looks at rows 1025 to 1223 at most and stops as soon as both kinds of line were seen. The
  // colour is checked on the first line of each kind.
  for (int row = kTrigger + 1; row < kTrigger + 200 && !(split && plain); ++row) {
    GridParams p;
    w->Source().GetParams(row, 1, p);
    const bool isSplit = p.text->find("SPLIT RESPONSE") != std::string::npos;
    if (isSplit && !split) {
      split = row;
      EXPECT_EQ(p.colour, 10);
    }
    if (p.text->find("<IDLE>") != std::string::npos && !plain) {
      plain = row;
      EXPECT_EQ(p.colour, BListerSource::kNoColor);
    }
  }
  // Without this the test would pass when neither kind of line turned up, as the colour checks
  // would not have run.
  EXPECT_TRUE(split && plain);
  // Without a session every line fails to read.
  TheFrame->DeleteInterpreter();
  GridParams p;
  w->Source().GetParams(kTrigger + 1, 1, p);
  EXPECT_EQ(p.text, BListerSource::kUploadError);
  EXPECT_EQ(p.maxLength, 1024);
}

TEST_F(BlisterWinTest, ASearchFindsItsStartLineAndTheNextFindGoesOn) {
  BlisterWinBLister* w = Open();
  // More than 40 characters make sure that the ten taken from position 20 exist.
  int start = 2000;  // a line with text enough to search for
  while (Line(w, start).size() <= 40 && start < kLines) ++start;
  const std::string what = Line(w, start).substr(20, 10);
  // The search begins at the very line the text came from, so that line has to be the hit; the
  // next search then starts one line further and does not find it again.
  Handle().nextSearch = start;
  ASSERT_EQ(w->Find(what), 1);
  EXPECT_EQ(Handle().selFirst, start);
  EXPECT_EQ(Handle().nextSearch, start + 1);
  h.AnswerAlert("not found", 0);
  EXPECT_EQ(w->Find("no such text anywhere"), 0);
  EXPECT_EQ(h.Alerts().back(), PatternNotFound("no such text anywhere"));
}

TEST_F(BlisterWinTest, ExportWritesExactlyTheRangeAcrossABlockBoundary) {
  BlisterWinBLister* w = Open();
  const std::string path = dir + "/cycles.txt";
  // Samples 0 .. 1100: lines 1025 .. 2125 (1-based), into the second block of 1024.
  Within("savesel.WinSaveSel", [&](NDWin* d) {
    h.Press(d, "RButRange");
    d->GetNamedWgt("STEdFrom")->SetText("0");
    d->GetNamedWgt("STEdUntil")->SetText("1100");
    h.Press(d, "PButOK");
  });
  h.AnswerFile(path);
  // Export opens the range dialog, where the queued steps run, and then takes the queued file
  // name.
  w->Export();
  const std::string out = Slurp(path);
  // Both ends of the range count: 1100 - 0 + 1 = 1101 lines, each ended by a newline.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1101);
  EXPECT_EQ(out.substr(0, out.find('\n')), Line(w, kTrigger + 1));
  // Starting at size - 2 skips the final newline, so rfind meets the one before the last line.
  // Sample 1100 is row 1024 + 1101 = 2125.
  EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), Line(w, kTrigger + 1101) + "\n");
}

TEST_F(BlisterWinTest, CrossReferencesGoBothWaysBetweenTheListers) {
  BlisterWinBLister* w = Open();
  NDWin* x = TheFrame->Handle(WinKind::Xlister)->PopUp();
  h.Advance(0);
  auto& model = TheFrame->HandleAs<WinXlisterHandle>(WinKind::Xlister)->Model();
  // Out of the bus cycle lister: the selection as it stands.
  w->QueryGrid()->SelectLines(kTrigger + 11, kTrigger + 30, false);
  w->Source().SelectionChanged(kTrigger + 11, kTrigger + 30);  // as a drag tells it
  EXPECT_EQ(Handle().selFirst, kTrigger + 11);
  h.Press(w, "IButXRef");
  EXPECT_EQ(TheFrame->crossRefFirst, kTrigger + 11);
  EXPECT_EQ(TheFrame->crossRefLast, kTrigger + 30);
  // The transaction lister takes in the transaction that covers the first line.
  EXPECT_LE(model.selFirst, kTrigger + 10);
  EXPECT_EQ(model.selLast, kTrigger + 29);
  h.SavePng(x, PngPath("xlister.WinXlister.crossref"));
  // Back: the selected transactions up to the next one.
  h.Press(x, "IButXRef");
  // The way back adds 1 to turn the model's line into a grid row. The end may lie beyond row 1054,
  // because the last selected transaction is taken in whole.
  EXPECT_EQ(TheFrame->crossRefFirst, model.selFirst + 1);
  EXPECT_GE(TheFrame->crossRefLast, kTrigger + 30);
  EXPECT_EQ(Handle().selFirst, model.selFirst + 1);
  EXPECT_EQ(Handle().selLast, TheFrame->crossRefLast);
  h.SavePng(w, PngPath("blister.WinBLister.crossref"));
  // Without a selection the lister says so.
  Handle().selFirst = 0, Handle().selLast = -1;
  // First 0 with last -1 is an empty range, so the button should bring up the alert and not a
  // jump.
  h.AnswerAlert("Crossreference", 0);
  h.Press(w, "IButXRef");
  EXPECT_EQ(h.Alerts().back(), kXrefNoSelection);
}

}  // namespace
