#include "gui/windows/xlister_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "gui/windows/lister_common.h"
#include "gui/windows/tests/scripted_trace.h"

namespace {

// Records what the model asks the open window to show.
struct RecordingView : XListerView {
  int fullRedraws = 0, scrollbars = 0;
  int selFirst = 1, selLast = 0;
  bool IsOpen() const override { return true; }
  void InvalidateRows(int first, int) override { fullRedraws += first == 0; }
  void RefreshScrollbar() override { ++scrollbars; }
  void SelectListRows(int first, int last) override { selFirst = first, selLast = last; }
};

class XListerModelTest : public ::testing::Test {
 protected:
  // 1000 lines, trigger at 500, a transaction every 3 lines from line 1; 10 rows shown.
  XListerModelTest() : trace(1000, 500), model(&trace) {
    trace.Every(1, 3);
    model.SetView(&view);
    model.ReadTriggerInfo();
    model.StartWindow(10);
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> r;
    for (int i = 1; i <= model.VisibleRows(); ++i) r.push_back(model.RowText(i));
    return r;
  }
  std::string Top() { return model.RowText(1); }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  ScriptedTrace trace;
  RecordingView view;
  XListerModel model;
};

TEST_F(XListerModelTest, GoingToTheTriggerFillsTheVisibleRowsFromTheNextTransaction) {
  EXPECT_EQ(model.RowText(1), XListerModel::kNotYetUploaded);
  EXPECT_EQ(model.RowText(11), XListerModel::kNoRow);
  ASSERT_EQ(model.GotoSample(0, 0), 1);
  EXPECT_EQ(model.GetState(), XListerModel::kFull);
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front(), "T502");  // the first transaction at or after line 500
  EXPECT_EQ(rows.back(), "T529");
  EXPECT_EQ(trace.reads, 1);  // 10 rows lie in one chunk of 50 lines
  EXPECT_EQ(trace.progress, (std::vector<std::string>{"5% Read 50 from max. 1000 lines"}));
  const XListerScrollbar sb = model.Scrollbar();
  EXPECT_EQ(sb.position, 502);
  EXPECT_EQ(sb.page, 28);
  EXPECT_EQ(sb.maximum, 1028);
}

TEST_F(XListerModelTest, TheEndOfTheTraceLeavesEmptyRowsAndNoTransactionsLeaveOnlyEmptyRows) {
  ASSERT_TRUE(model.GotoSample(480, 0));  // line 980: transactions 982 .. 997
  EXPECT_EQ(model.GetState(), XListerModel::kEnd);
  EXPECT_EQ(model.RowText(6), "T997");
  EXPECT_EQ(model.RowText(7), "");
  EXPECT_EQ(model.RowText(11), XListerModel::kNoRow);
  EXPECT_EQ(model.Scrollbar().page, 16);

  ScriptedTrace none(100, 10);
  XListerModel empty(&none);
  empty.ReadTriggerInfo();
  empty.StartWindow(5);
  EXPECT_TRUE(empty.GotoSample(-10, 0));
  EXPECT_EQ(empty.GetState(), XListerModel::kNothing);
  EXPECT_EQ(empty.RowText(1), "");
  EXPECT_EQ(empty.Scrollbar().maximum, 101);
  empty.ScrollDown(1);
  empty.ScrollUp(1);
  EXPECT_EQ(none.reads, 2);  // the fill read the two chunks; scrolling reads nothing
}

TEST_F(XListerModelTest, AnInvalidSampleChangesNothingAndReportsTheRange) {
  model.GotoSample(0, 0);
  for (long sample : {500L, -501L, 100000L}) EXPECT_EQ(model.GotoSample(sample, 1), 0);
  ASSERT_EQ(trace.messages.size(), 3u);
  EXPECT_EQ(trace.messages[0],
            "ERROR: 500 is an invalid sample number.\nValid range is from -500 to 499");
  EXPECT_EQ(trace.messages[1],
            "ERROR: -501 is an invalid sample number.\nValid range is from -500 to 499");
  EXPECT_EQ(model.GotoSample(-501, 0), 0);
  EXPECT_EQ(trace.messages.size(), 3u);  // without report nothing is shown
  EXPECT_EQ(Top(), "T502");
  EXPECT_TRUE(model.GotoSample(499, 0));  // the last line: no transaction begins there
  EXPECT_EQ(model.GetState(), XListerModel::kNothing);
}

TEST_F(XListerModelTest, ScrollingInsideTheCacheFetchesNothingAndBeyondItOnlyTheMissingRows) {
  model.GotoSample(0, 0);
  model.ScrollUp(3);  // fetches the three rows above: one backward read
  EXPECT_EQ(Top(), "T493");
  EXPECT_EQ(trace.reads, 2);
  model.ScrollDown(3);  // back inside the cache
  EXPECT_EQ(Top(), "T502");
  EXPECT_EQ(trace.reads, 2);
  model.ScrollDown(1);
  EXPECT_EQ(Top(), "T505");
  EXPECT_EQ(model.RowText(10), "T532");
  EXPECT_EQ(trace.reads, 3);
  // Down past the end: the last row stays at the bottom.
  for (int i = 0; i < 40; ++i) model.ScrollDown(10);
  EXPECT_EQ(Top(), "T970");
  EXPECT_EQ(model.RowText(10), "T997");
  // A long way down from the start: the cache keeps at most the ring's 200 rows.
  model.GotoLine(0);
  for (int i = 0; i < 25; ++i) model.ScrollDown(10);
  EXPECT_EQ(Top(), "T751");
  EXPECT_EQ(model.CachedRows(), XListerModel::kRing);
  EXPECT_EQ(model.GetState(), XListerModel::kFull);
  model.ScrollUp(200);  // the rows pushed out at the top are read again
  EXPECT_EQ(Top(), "T151");
}

TEST_F(XListerModelTest, ScrollingUpAtTheFirstTransactionFetchesNothingMore) {
  model.GotoLine(0);
  EXPECT_EQ(Top(), "T1");
  model.ScrollUp(5);
  EXPECT_EQ(Top(), "T1");
  EXPECT_EQ(trace.reads, 2);  // the backward read found nothing before line 1

  ScriptedTrace atZero(100, 0);
  atZero.Every(0, 2);
  XListerModel m(&atZero);
  m.ReadTriggerInfo();
  m.StartWindow(4);
  m.GotoSample(0, 0);
  m.ScrollUp(1);
  EXPECT_EQ(m.RowText(1), "T0");
  EXPECT_EQ(atZero.reads, 1);  // the top row begins at line 0: nothing to read above
}

TEST_F(XListerModelTest, ScrollingUpFromTheEndFillsTheWindowAgain) {
  model.GotoSample(480, 0);  // T982 .. T997, four empty rows below
  ASSERT_EQ(model.GetState(), XListerModel::kEnd);
  model.ScrollDown(1);  // nothing more below
  EXPECT_EQ(Top(), "T982");
  model.ScrollUp(4);
  EXPECT_EQ(model.GetState(), XListerModel::kFull);
  EXPECT_EQ(Top(), "T970");
  EXPECT_EQ(model.RowText(10), "T997");
}

TEST_F(XListerModelTest, PagingDownThreeTimesScrollsTwoPages) {
  model.GotoSample(0, 0);
  model.ScrollHit(4, 0);
  EXPECT_EQ(Top(), "T532");
  model.ScrollHit(4, 0);
  EXPECT_EQ(Top(), "T532");
  model.ScrollHit(4, 0);
  EXPECT_EQ(Top(), "T562");
  model.ScrollHit(7, 31);  // the thumb goes to a trace line
  EXPECT_EQ(Top(), "T31");
}

TEST_F(XListerModelTest, ResizingFetchesOnlyTheRowsThatBecomeVisible) {
  model.GotoSample(0, 0);
  model.Resize(15);
  EXPECT_EQ(model.VisibleRows(), 15);
  EXPECT_EQ(model.RowText(15), "T544");
  EXPECT_EQ(model.GetState(), XListerModel::kFull);
  const int reads = trace.reads;
  model.Resize(5);
  model.Resize(15);  // the rows are still cached
  EXPECT_EQ(trace.reads, reads);
  EXPECT_EQ(model.RowText(15), "T544");
  // At the end of the trace a larger window shows empty rows.
  model.GotoSample(480, 0);
  model.Resize(20);
  EXPECT_EQ(model.GetState(), XListerModel::kEnd);
  EXPECT_EQ(model.RowText(17), "");
  model.Resize(6);
  EXPECT_EQ(model.GetState(), XListerModel::kFull);
  EXPECT_EQ(model.RowText(6), "T997");
}

TEST_F(XListerModelTest, SearchFindsFromTheTopRowAndGoesOnAfterTheHit) {
  XListerModel fresh(&trace);
  fresh.ReadTriggerInfo();
  fresh.StartWindow(10);
  EXPECT_EQ(fresh.FindText("T7"), 0);  // an empty lister reads nothing
  EXPECT_EQ(trace.reads, 0);
  EXPECT_EQ(trace.messages.back(), "Pattern \"T7\" not found\n");

  model.GotoSample(0, 0);
  EXPECT_EQ(model.FindText("t7"), 1);  // ignoring case: T700 is the first after line 502
  EXPECT_EQ(Top(), "T700");
  EXPECT_EQ(model.selFirst, 700);
  EXPECT_EQ(model.selLast, 700);
  EXPECT_EQ(view.selFirst, 1);
  EXPECT_EQ(view.selLast, 1);
  EXPECT_EQ(model.FindText("T7"), 1);
  EXPECT_EQ(Top(), "T703");
  model.ignoreCase = 0;
  EXPECT_EQ(model.FindText("t7"), 0);
  EXPECT_EQ(trace.messages.back(), "Pattern \"t7\" not found\n");
  EXPECT_EQ(model.FindText(std::string(150, 'x')), 0);
  EXPECT_EQ(model.searchText.size(), size_t(kSearchTextMax));
}

TEST_F(XListerModelTest, DraggedRowsSelectTheirLinesAndReappearAfterAJump) {
  model.GotoSample(0, 0);
  model.SelectRows(2, 3);
  EXPECT_EQ(model.selFirst, 505);
  EXPECT_EQ(model.selLast, 511);
  model.GotoLine(506);  // T508 on top: only rows 508 and 511 are still selected
  EXPECT_EQ(view.selFirst, 1);
  EXPECT_EQ(view.selLast, 2);
  model.GotoLine(600);
  EXPECT_GT(view.selFirst, view.selLast);
  model.GotoSample(480, 0);  // state end: rows beyond the last transaction select nothing
  model.SelectRows(8, 2);
  EXPECT_GT(model.selFirst, model.selLast);
  model.SelectRows(5, 5);
  EXPECT_EQ(model.selFirst, 994);
  EXPECT_EQ(model.selLast, 997);
}

TEST_F(XListerModelTest, CrossReferencesGoOutAsWholeTransactionsAndComeBackAsSelections) {
  model.GotoSample(0, 0);
  EXPECT_FALSE(model.CrossRefOut());
  EXPECT_EQ(trace.messages.back(), "For Crossreference you first have to select some lines");
  model.SelectRows(1, 2);  // T502, T505: up to the line before T508
  const auto out = model.CrossRefOut();
  ASSERT_TRUE(out);
  EXPECT_EQ(out->first, 503);
  EXPECT_EQ(out->last, 508);
  model.selFirst = model.selLast = 997;  // the last transaction: up to the trace end
  EXPECT_EQ(model.CrossRefOut()->last, 1000);
  EXPECT_EQ(model.CrossRefOut()->first, 998);

  // In: 1-based lines 12..20 take in the transaction that covers line 11 (0-based).
  EXPECT_EQ(model.ShowCrossRef(12, 20), 1);
  EXPECT_EQ(model.selFirst, 10);
  EXPECT_EQ(model.selLast, 19);
  EXPECT_EQ(Top(), "T10");
  EXPECT_EQ(view.selFirst, 1);
  EXPECT_EQ(view.selLast, 4);  // T10, T13, T16, T19
  EXPECT_EQ(model.ShowCrossRef(5, 4), 0);
  EXPECT_GT(model.selFirst, model.selLast);
  model.SetView(nullptr);
  model.selFirst = 1, model.selLast = 2;
  EXPECT_EQ(model.ShowCrossRef(12, 20), 0);  // closed window: cleared
  EXPECT_GT(model.selFirst, model.selLast);
}

TEST_F(XListerModelTest, ExportWritesTheRowsOfTheRangeAndCancelKeepsWhatWasWritten) {
  ScriptedTrace none(0, 0);
  XListerModel empty(&none);
  empty.ReadTriggerInfo();
  EXPECT_EQ(empty.Export(), 0);
  EXPECT_EQ(none.messages.back(), "ERROR: Cannot export:\nEmpty Lister");

  const std::string path = ::testing::TempDir() + "xlister_export.txt";
  trace.file = path;
  model.GotoSample(0, 0);
  model.SelectRows(2, 2);  // T505 .. T508
  trace.choice = 1;
  ASSERT_EQ(model.Export(), 1);
  EXPECT_EQ(trace.asked.choice, 1);
  EXPECT_EQ(trace.asked.from, 5);
  EXPECT_EQ(trace.asked.to, 8);
  EXPECT_FALSE(trace.asked.noSelection);
  EXPECT_EQ(trace.asked.lower, -500);
  EXPECT_EQ(trace.asked.upper, 499);
  EXPECT_EQ(Slurp(path), "T505\nT508\n");

  trace.choice = 2, trace.from = -4, trace.to = 2;  // lines 496 .. 502
  model.selFirst = 0, model.selLast = -1;
  ASSERT_EQ(model.Export(), 1);
  EXPECT_TRUE(trace.asked.noSelection);
  EXPECT_EQ(trace.asked.from, -100);
  EXPECT_EQ(Slurp(path), "T496\nT499\nT502\n");

  trace.choice = 0;
  trace.cancelAtPass = 3;  // two chunks of 50 lines written
  EXPECT_EQ(model.Export(), 0);
  const std::string partial = Slurp(path);
  EXPECT_EQ(partial.substr(0, 3), "T1\n");
  EXPECT_NE(partial.find("T97\n"), std::string::npos);
  EXPECT_EQ(partial.find("T100\n"), std::string::npos);

  trace.cancelAtPass = 0;
  trace.choice = -1;
  EXPECT_EQ(model.Export(), 0);
  std::remove(path.c_str());
}

TEST_F(XListerModelTest, AnExportThatCannotWriteOrReadSaysSoAndEndsAsNotDone) {
  model.GotoSample(0, 0);
  trace.choice = 0;
  trace.file = ::testing::TempDir() + "no such folder/xlister_export.txt";
  EXPECT_EQ(model.Export(), 0);
  EXPECT_EQ(trace.messages.back(), "ERROR:Cannot open  file for writing");

  const std::string path = ::testing::TempDir() + "xlister_export_fail.txt";
  trace.file = path;
  trace.readError = "ERROR: trace upload failed";
  EXPECT_EQ(model.Export(), 0);
  EXPECT_EQ(trace.messages.back(), "ERROR: trace upload failed");
  EXPECT_EQ(Slurp(path), "");
  std::remove(path.c_str());
}

TEST_F(XListerModelTest, AFailedReadIsNoTraceEnd) {
  trace.readError = "ERROR: trace upload failed";
  model.GotoSample(0, 0);
  EXPECT_EQ(trace.messages.back(), "ERROR: trace upload failed");
  EXPECT_EQ(model.GetState(), XListerModel::kEmpty);
  EXPECT_EQ(model.RowText(1), XListerModel::kNotYetUploaded);
  trace.readError = nullptr;
  ASSERT_EQ(model.GotoSample(0, 0), 1);
  EXPECT_EQ(Top(), "T502");
}

TEST_F(XListerModelTest, ReloadEmptiesTheCacheAndTakesTheNewTriggerFigures) {
  model.GotoSample(0, 0);
  model.Reload();
  EXPECT_EQ(model.GetState(), XListerModel::kEmpty);
  EXPECT_EQ(model.RowText(1), XListerModel::kNotYetUploaded);
  model.ScrollDown(1);  // an empty model goes to the trigger
  EXPECT_EQ(Top(), "T502");
}

}  // namespace
