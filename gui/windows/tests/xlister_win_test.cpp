#include "gui/windows/xlister_win.h"

#include <Qt>
#include <fstream>
#include <sstream>

#include "gui/shell/appframe.h"
#include "gui/windows/lister_colors.h"
#include "gui/windows/testing/card_window_test.h"
#include "platform/ndtk/ndkeys.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// clang-format off
constexpr HandleRow kXlisterWinHandles[] = {
    {WinKind::Main,    "vorn2.WinMain",      MakeHandle<MainWinHandle>},
    {WinKind::Xlister, "xlister.WinXlister", MakeHandle<WinXlisterHandle>},
};
constexpr ProgressJob kXlisterWinJobs[] = {{kXListerTask, XListerRunTask}};
// clang-format on

class XlisterWinTest : public CardWindowTest {
 protected:
  XlisterWinTest() : CardWindowTest({}, true) {}
  // The handle and job tables are put into variant before Frame() is called; Handle() then finds
  // the lister through TheFrame, so it can be used only after this has run.
  void SetUp() override {
    CardWindowTest::SetUp();
    variant.handles = kXlisterWinHandles;
    variant.progressJobs = kXlisterWinJobs;
    Frame();
  }
  WinXlisterHandle& Handle() { return *TheFrame->HandleAs<WinXlisterHandle>(WinKind::Xlister); }
  XListerModel& Model() { return Handle().Model(); }
  NDWin* Open() {
    NDWin* w = Handle().PopUp();
    h.Advance(0);
    return w;
  }
  // A file that cannot be opened gives an empty string, so a missing export shows up as a text
  // mismatch.
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(XlisterWinTest, OpeningLoadsTheTraceAndShowsTheTransactionsFromTheTrigger) {
  // Set before Open(), because the colour settings are read while the window opens, as the
  // transcript check below shows.
  kit.props["XLister.ColPatt0"] = "Read";
  kit.props["XLister.Col0"] = "4";
  NDWin* w = Open();
  ASSERT_NE(w, nullptr);
  const Texts& t = kit.Transcript();
  ASSERT_GE(t.size(), 4u);
  // The three commands are looked for anywhere in the transcript; their order is not checked.
  EXPECT_NE(std::find(t.begin(), t.end(), "GetVrnProp(property=\"XLister.ColPatt0\")"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "stop_la()"), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "trigger_info()"), t.end());
  EXPECT_EQ(Model().Trigger(), 1024);
  EXPECT_EQ(Model().Lines(), 4096);
  EXPECT_EQ(Model().GetState(), XListerModel::kFull);
  EXPECT_GT(Model().VisibleRows(), 10);
  // Rows are counted from 1, so this is the top row of the view.
  const std::string top = Model().RowText(1);
  EXPECT_NE(top, XListerModel::kNotYetUploaded);
  EXPECT_FALSE(top.empty());
  h.SavePng(w, PngPath("xlister.WinXlister"));
}

TEST_F(XlisterWinTest, DraggingSelectsRowsAndTheModelKeepsThemAcrossClosing) {
  NDWin* w = Open();
  auto* list = static_cast<NDLBox*>(w->GetNamedWgt("LBox"));
  // The drag goes from row 2 to row 4; the cell boxes give the pixel positions, so the test does
  // not depend on the row height.
  const NDBox r2 = list->QueryCellBox(2, 1), r4 = list->QueryCellBox(4, 1);
  h.Drag(w, "LBox", {{r2.x + 20, r2.y + 4}, {r4.x + 20, r4.y + 2}, {r4.x + 20, r4.y + 4}});
  const int32_t first = Model().selFirst, last = Model().selLast;
  EXPECT_LT(first, last);
  EXPECT_GE(first, 1024);
  const std::string top = Model().RowText(1);
  h.Close(w);
  h.Pump();
  // Reopened, the window shows the rows and the selection that the model holds.
  w = Open();
  EXPECT_EQ(Model().RowText(1), top);
  EXPECT_EQ(Model().selFirst, first);
  EXPECT_EQ(Model().selLast, last);
  // A new trace goes back to the trigger.
  Model().GotoSample(300, 0);
  // The jump to sample 300 moved the view off the trigger, so getting the old top row back shows
  // that StopAnalyzer(0) led to a return there.
  TheFrame->StopAnalyzer(0);
  EXPECT_EQ(Model().RowText(1), top);
}

TEST(ListerColorsTest, TheFirstNonEmptyPatternInTheRowGivesItsColour) {
  ListerColors c;
  // The empty pattern 0 must be skipped: an empty text is contained in any row, so it would
  // otherwise give colour 1 everywhere.
  c.patterns = {"", "Split", "Mem", "Split compl."};
  c.colors = {1, 7, 4, 2};
  EXPECT_EQ(c.ColorOf("Split compl.  A = 10"), 7);  // pattern 1 before pattern 3
  EXPECT_EQ(c.ColorOf("Mem. Rd Blck"), 4);
  EXPECT_FALSE(c.ColorOf("Memory Write").has_value() && *c.ColorOf("Memory Write") != 4);
  EXPECT_FALSE(c.ColorOf("- Burst -"));
  EXPECT_FALSE(c.ColorOf("split"));  // exact text
}

TEST_F(XlisterWinTest, TheGoToFieldMovesByTheSampleAndRefusesOtherText) {
  NDWin* w = Open();
  // Enters the text and presses Return, which is what makes the field act on it.
  auto go = [&](const std::string& text) {
    w->GetNamedWgt("STEdGoTo")->SetText(text);
    h.Key(w, "STEdGoTo", Qt::Key_Return);
  };
  go("-1000");
  EXPECT_GE(Model().Scrollbar().position, 24);
  EXPECT_LT(Model().Scrollbar().position, 40);
  // The answer has to be waiting before go() raises the alert.
  h.AnswerAlert("Invalid format", 0);
  go("12ab");
  EXPECT_EQ(h.Alerts().back(), kSampleFormatError);
  h.AnswerAlert("invalid sample number", 0);
  // One past the end: the last line, 4095, is sample 4095 - 1024 = 3071.
  go("3072");
  EXPECT_EQ(h.Alerts().back(),
            "ERROR: 3072 is an invalid sample number.\nValid range is from -1024 to 3071");
  go("");  // sample 0
  EXPECT_GE(Model().Scrollbar().position, 1024);
  EXPECT_LT(Model().Scrollbar().position, 1040);
}

TEST_F(XlisterWinTest, TheScrollBarPagesAndTheWindowFollowsItsSize) {
  NDWin* w = Open();
  auto* sb = static_cast<NDRangeWgt*>(w->GetNamedWgt("Sb"));
  const int top = Model().Scrollbar().position;
  const std::string last = Model().RowText(Model().VisibleRows());
  // The bar's position counts trace lines, not rows, so the page size comes from the model rather
  // than from VisibleRows().
  sb->SetPos(top + Model().Scrollbar().page);  // a page down
  EXPECT_NE(Model().RowText(1), last);
  EXPECT_GT(Model().Scrollbar().position, top);
  sb->SetPos(Model().Scrollbar().position + 1);  // a row down
  sb->SetPos(40);                                // the thumb
  EXPECT_GE(Model().Scrollbar().position, 40);
  EXPECT_LT(Model().Scrollbar().position, 50);
  const std::string row2 = Model().RowText(2);
  // Moving down one row turns the former row 2 into row 1; the page down and page up that follow
  // must cancel out and leave it there.
  h.Key(w, "LBox", Qt::Key_Down);
  EXPECT_EQ(Model().RowText(1), row2);
  h.Key(w, "LBox", Qt::Key_PageDown);
  h.Key(w, "LBox", Qt::Key_PageUp);
  EXPECT_EQ(Model().RowText(1), row2);
  const int rows = Model().VisibleRows();
  const NDBox box = w->QueryBox();
  // 180 more pixels must give 10 more rows, which means 18 pixels a row.
  w->SetBox({box.x, box.y, box.w, box.h + 180});
  h.Advance(1000);
  EXPECT_EQ(Model().VisibleRows(), rows + 10);
  EXPECT_EQ(Model().GetState(), XListerModel::kFull);
}

TEST_F(XlisterWinTest, TheColourDialogWritesTheSettingsAndRefillsFromTheTrigger) {
  NDWin* w = Open();
  // Leaves the trigger first, so that the return to it after OK can be seen.
  Model().GotoSample(500, 0);
  Within("xlister.WinColorPicker", [&](NDWin* d) {
    d->GetNamedWgt("STEdPatt2")->SetText("Split compl.");
    static_cast<NDCBox*>(d->GetNamedWgt("CBoxColor2"))->SetCurrentId(7);
    h.SavePng(d, PngPath("xlister.WinColorPicker"));
    h.Press(d, "PButOK");
  });
  // Cleared so that the settings found below can come only from the dialog run by the menu choice.
  kit.ClearTranscript();
  h.ChooseMenu(w, 131);
  const Texts& t = kit.Transcript();
  EXPECT_NE(std::find(t.begin(), t.end(),
                      "SetVrnProp (property=\"XLister.ColPatt2\",value=\"Split compl.\")"),
            t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), "SetVrnProp (property=\"XLister.Col2\",value=\"7\")"),
            t.end());
  EXPECT_GE(Model().Scrollbar().position, 1024);  // back at the trigger
  EXPECT_LT(Model().Scrollbar().position, 1040);
  h.SavePng(w, PngPath("xlister.WinXlister.colours"));
  // Cancel changes nothing.
  Within("xlister.WinColorPicker", [&](NDWin* d) {
    d->GetNamedWgt("STEdPatt2")->SetText("other");
    h.Press(d, "PButCancel");
  });
  kit.ClearTranscript();
  h.ChooseMenu(w, 131);
  // No command at all may be sent, not even one that writes the old values again.
  EXPECT_TRUE(kit.Transcript().empty());
  // Closing writes them too.
  h.Close(w);
  // The transcript was empty before closing, so this write comes from Close(). Its value also
  // shows that the cancelled text "other" was dropped.
  EXPECT_NE(std::find(kit.Transcript().begin(), kit.Transcript().end(),
                      "SetVrnProp (property=\"XLister.ColPatt2\",value=\"Split compl.\")"),
            kit.Transcript().end());
}

TEST_F(XlisterWinTest, TheSearchDialogFindsFromTheBeginningAndThenGoesOn) {
  NDWin* w = Open();
  Within("blister.WinSearch", [&](NDWin* d) {
    EXPECT_EQ(TextOf(d, "STEdSearchString"), "Error");
    EXPECT_TRUE(Checked(d, "CButIgnorecase"));
    EXPECT_TRUE(Checked(d, "RButVisibleLine"));
    // The case differs from the row text "Split compl." on purpose: the match relies on the
    // ignore-case box, which is checked by default.
    d->GetNamedWgt("STEdSearchString")->SetText("split COMPL");
    h.Press(d, "RButBeginning");
    h.Press(d, "PButFind");
    const int32_t first = Model().selFirst;
    EXPECT_NE(Model().RowText(1).find("Split compl."), std::string::npos);
    h.Press(d, "PButFindNext");
    EXPECT_GT(Model().selFirst, first);
    // A hit selects a single line, so both ends of the selection are equal.
    EXPECT_EQ(Model().selFirst, Model().selLast);
    h.SavePng(d, PngPath("blister.WinSearch"));
    h.Press(d, "PButClose");
  });
  h.ChooseMenu(w, 121);
  EXPECT_EQ(Model().startFrom, 3);
  // The search text stays in the model after the dialog has closed.
  EXPECT_EQ(Model().searchText, "split COMPL");
}

TEST_F(XlisterWinTest, ExportFromTheMenuWritesTheSelectedTransactions) {
  NDWin* w = Open();
  // SelectRows(2, 3) is expected to cover three rows, 2, 3 and 4, as the file contents below show.
  Model().SelectRows(2, 3);
  const std::string path = dir + "/xact.txt";
  Within("savesel.WinSaveSel", [&](NDWin* d) {
    EXPECT_TRUE(Checked(d, "RButSelection"));
    EXPECT_FALSE(Shown(d, "TAreaTrigInfo"));
    EXPECT_FALSE(Enabled(d, "STEdFrom"));
    h.SavePng(d, PngPath("savesel.WinSaveSel"));
    h.Press(d, "PButOK");
  });
  // Supplied before the menu choice, since the file name is asked for while that choice is being
  // carried out.
  h.AnswerFile(path);
  h.ChooseMenu(w, 103);
  EXPECT_EQ(Slurp(path),
            Model().RowText(2) + "\n" + Model().RowText(3) + "\n" + Model().RowText(4) + "\n");
  ASSERT_FALSE(h.FileRequests().empty());
}

}  // namespace
