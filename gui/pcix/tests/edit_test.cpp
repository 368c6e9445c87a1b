// The exerciser table editors over the simulated card: line operations as the card's
// copy-line and default-line calls, the buttons, the copy source, and the cells as the
// session describes them.
#include <QtCore/Qt>

#include "gui/pcix/edit_win.h"
#include "gui/pcix/tests/exe_recorder.h"
#include "gui/pcix/tests/pcix_window_test.h"
#include "gui/widgets/grid.h"
#include "gui/widgets/gridselection.h"
#include "platform/ndtk/ndlbox.h"

namespace {

constexpr int kBlock = 0;                      // the requester-initiator block table
constexpr int32_t kAddress = 1, kCommand = 3;  // its bus address (number) and command (names)
constexpr int kNone = ExerciserTableSource::kNone;
const std::vector<std::string> kLineCalls = {"ExerciserControl", "SetTableRows"};

class EditTest : public PcixWindowTest {
 protected:
  EditTest() : PcixWindowTest(true) {}
  void SetUp() override {
    PcixWindowTest::SetUp();
    Frame();
  }
  static EditWinEdit* Open(int kind) {
    return static_cast<EditWinEdit*>(
        TheFrame->Handle(static_cast<WinKind>(static_cast<int>(WinKind::Edit0) + kind))->PopUp());
  }
  // n lines of the block table; line i holds the address i * 0x100.
  static void Fill(int n) {
    ASSERT_EQ(FrameExerciserSession().SetTableRows(kBlock, n), nullptr);
    for (int line = 1; line <= n; ++line)
      ASSERT_EQ(FrameExerciserSession().SetTableData(kBlock, line, kAddress, line * 0x100, nullptr),
                nullptr);
  }
  static std::vector<int32_t> Addresses() {
    int32_t lines = 0;
    EXPECT_EQ(FrameExerciserSession().GetTableRowCols(kBlock, &lines, nullptr), nullptr);
    std::vector<int32_t> out;
    for (int line = 1; line <= lines; ++line) {
      int32_t value = -1;
      FrameExerciserSession().GetTableData(kBlock, line, kAddress, &value, nullptr);
      out.push_back(value);
    }
    return out;
  }
  static void Select(EditWinEdit* w, int line) {
    w->TheGrid().SelectLines(line, line, false);
    w->Source().LinesSelected(line, line);
  }
  // Marks line as the copy source, then selects line selected.
  static void CopyThenSelect(EditWinEdit* w, int copy, int selected) {
    Select(w, copy);
    w->MarkCopySource();
    Select(w, selected);
  }
  ExerciserRecorder rec;
};

using Lines = std::vector<int32_t>;

// Insert: a default line at the end, the lines after the selection moved down one by one, then
// the copy source copied behind the selection; the copy source follows its line.
TEST_F(EditTest, InsertCopiesTheCopySourceBehindTheSelectedLine) {
  const struct {
    int copy, selected;
    Texts calls;
    Lines after;
    int copyAfter;
  } cases[] = {
      {2,
       3,
       {"ExerciserControl(13,1,5,0)", "SetTableRows(0,6)", "ExerciserControl(15,1,4,5)",
        "ExerciserControl(15,1,3,4)", "ExerciserControl(15,1,2,3)", "ExerciserControl(15,1,1,3)"},
       {0x100, 0x200, 0x300, 0x200, 0x400, 0x500},
       2},
      {4,
       2,
       {"ExerciserControl(13,1,5,0)", "SetTableRows(0,6)", "ExerciserControl(15,1,4,5)",
        "ExerciserControl(15,1,3,4)", "ExerciserControl(15,1,2,3)", "ExerciserControl(15,1,1,2)",
        "ExerciserControl(15,1,4,2)"},
       {0x100, 0x200, 0x400, 0x300, 0x400, 0x500},
       5},
      {1,
       kNone,
       {"ExerciserControl(13,1,5,0)", "SetTableRows(0,6)"},
       {0x100, 0x200, 0x300, 0x400, 0x500, 0},
       1},
  };
  for (const auto& c : cases) {
    Fill(5);
    EditWinEdit* w = Open(kBlock);
    CopyThenSelect(w, c.copy, c.selected);
    rec.Clear();
    kit.ClearTranscript();
    // Without a selection the button is off; the operation still keeps the table sound.
    if (c.selected == kNone)
      w->InsertLine();
    else
      h.Press(w, "PButAdd");
    EXPECT_EQ(rec.Only(kLineCalls), c.calls) << c.selected;
    EXPECT_EQ(Addresses(), c.after) << c.selected;
    EXPECT_EQ(w->CopySource(), c.copyAfter) << c.selected;
    EXPECT_EQ(TextOf(w, "PButCopy"), "Copy (" + std::to_string(c.copyAfter - 1) + ")");
    EXPECT_EQ(w->Source().Selected(), c.selected) << "the selection stays on its line";
    EXPECT_EQ(kit.Transcript(), Texts{"VrnPropTouch()"});
    if (c.selected == 3) h.SavePng(w, PngPath("edit.WinEdit"));
    w->Terminate();
    h.Pump();
  }
}

// A line the card cannot make, or a line count it refuses, is shown and leaves the table as it
// was: no line is added or dropped and nothing is copied.
TEST_F(EditTest, ARefusedLineOperationLeavesTheTableAsItWas) {
  const struct {
    const char* call;
    void (EditWinEdit::*operation)();
  } cases[] = {
      {"ExerciserControl(13,", &EditWinEdit::InsertLine},
      {"SetTableRows(0,6)", &EditWinEdit::InsertLine},
      {"SetTableRows(0,4)", &EditWinEdit::RemoveLine},
      {"SetTableRows(0,1)", &EditWinEdit::RemoveAll},
  };
  for (const auto& c : cases) {
    Fill(5);
    EditWinEdit* w = Open(kBlock);
    CopyThenSelect(w, 1, 3);
    rec.Fail(c.call, "ERROR: refused");
    rec.Clear();
    h.AnswerAlert("ERROR: refused", 2);
    (w->*c.operation)();
    EXPECT_EQ(h.Alerts().back(), "ERROR: refused") << c.call;
    EXPECT_EQ(Addresses(), (Lines{0x100, 0x200, 0x300, 0x400, 0x500})) << c.call;
    EXPECT_EQ(rec.Only({"ExerciserControl(15,"}), Texts{}) << c.call;
    w->Terminate();
    h.Pump();
  }
}

// Remove: the lines after the selection move up; the copy source follows its line; without a
// selection the last line goes and the new last line is selected.
TEST_F(EditTest, RemoveMovesTheLinesBehindUp) {
  const struct {
    int copy, selected;
    Texts calls;
    Lines after;
    int copyAfter, selectedAfter;
  } cases[] = {
      {4,
       2,
       {"SetTableRows(0,4)", "ExerciserControl(15,1,2,1)", "ExerciserControl(15,1,3,2)",
        "ExerciserControl(15,1,4,3)"},
       {0x100, 0x300, 0x400, 0x500},
       3,
       2},
      {1,
       4,
       {"SetTableRows(0,4)", "ExerciserControl(15,1,4,3)"},
       {0x100, 0x200, 0x300, 0x500},
       1,
       4},
      {1, 5, {"SetTableRows(0,4)"}, {0x100, 0x200, 0x300, 0x400}, 1, 4},
      {2, kNone, {"SetTableRows(0,4)"}, {0x100, 0x200, 0x300, 0x400}, 2, 4},
      {5, kNone, {"SetTableRows(0,4)"}, {0x100, 0x200, 0x300, 0x400}, 4, 4},
  };
  for (const auto& c : cases) {
    Fill(5);
    EditWinEdit* w = Open(kBlock);
    CopyThenSelect(w, c.copy, c.selected);
    rec.Clear();
    if (c.selected == kNone)
      w->RemoveLine();
    else
      h.Press(w, "PButRemove");
    EXPECT_EQ(rec.Only(kLineCalls), c.calls) << c.selected;
    EXPECT_EQ(Addresses(), c.after) << c.selected;
    EXPECT_EQ(w->CopySource(), c.copyAfter) << c.selected;
    EXPECT_EQ(TextOf(w, "PButCopy"), "Copy (" + std::to_string(c.copyAfter - 1) + ")");
    EXPECT_EQ(w->Source().Selected(), c.selectedAfter) << c.selected;
    w->Terminate();
    h.Pump();
  }
}

// The only line is never removed; Remove all leaves one line of default values.
TEST_F(EditTest, RemoveAllLeavesOneDefaultLine) {
  Fill(1);
  EditWinEdit* w = Open(kBlock);
  rec.Clear();
  w->RemoveLine();
  EXPECT_EQ(rec.Only(kLineCalls), Texts{});
  EXPECT_EQ(Addresses(), Lines{0x100});

  Fill(5);
  ASSERT_EQ(FrameExerciserSession().SetTableData(kBlock, 1, kCommand, 0, "IO_WRITE"), nullptr);
  w->Reload();
  CopyThenSelect(w, 5, 4);
  rec.Clear();
  h.Press(w, "PButRemoveAll");
  EXPECT_EQ(rec.Only(kLineCalls), (Texts{"SetTableRows(0,1)", "ExerciserControl(13,1,0,0)"}));
  EXPECT_EQ(Addresses(), Lines{0});
  std::string command;
  FrameExerciserSession().GetTableData(kBlock, 1, kCommand, nullptr, &command);
  EXPECT_EQ(command, "MEM_WRITE") << "the default command";
  EXPECT_EQ(w->Source().Selected(), 1);
  EXPECT_EQ(w->CopySource(), 1) << "the copy source was removed";
  EXPECT_FALSE(Enabled(w, "PButRemove"));
}

// Paste copies the copy source over the selected line, Default fills it with defaults.
TEST_F(EditTest, PasteAndDefaultWorkOnTheSelectedLine) {
  Fill(3);
  EditWinEdit* w = Open(kBlock);
  CopyThenSelect(w, 3, 1);
  rec.Clear();
  h.Press(w, "PButPaste");
  EXPECT_EQ(Addresses(), (Lines{0x300, 0x200, 0x300}));
  Select(w, 2);
  h.Press(w, "PButDefault");
  EXPECT_EQ(rec.Only(kLineCalls),
            (Texts{"ExerciserControl(15,1,2,0)", "ExerciserControl(13,1,1,0)"}));
  EXPECT_EQ(Addresses(), (Lines{0x300, 0, 0x300}));
}

// The buttons by line count and selection; Remove all is always there.
TEST_F(EditTest, ButtonsFollowLineCountAndSelection) {
  const struct {
    int lines;
    bool selected;
    bool add, line, remove;
  } cases[] = {
      {1, true, true, true, false},   {1, false, false, false, false},
      {256, true, false, true, true}, {256, false, false, false, false},
      {7, true, true, true, true},    {7, false, false, false, false},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(FrameExerciserSession().SetTableRows(kBlock, c.lines), nullptr);
    EditWinEdit* w = Open(kBlock);
    Select(w, c.selected ? 1 : 0);
    const std::string at = std::to_string(c.lines) + (c.selected ? " selected" : " none");
    EXPECT_EQ(Enabled(w, "PButAdd"), c.add) << at;
    for (const char* name : {"PButCopy", "PButPaste", "PButDefault"})
      EXPECT_EQ(Enabled(w, name), c.line) << at << " " << name;
    EXPECT_EQ(Enabled(w, "PButRemove"), c.remove) << at;
    EXPECT_TRUE(Enabled(w, "PButRemoveAll")) << at;
    if (c.lines == 256 && c.selected) {
      rec.Clear();
      w->InsertLine();
      EXPECT_EQ(rec.Only(kLineCalls), Texts{}) << "a full table takes no line";
    }
    w->Terminate();
    h.Pump();
  }
}

// Each kind has its title, its settings key and its own line operations; a second opening
// only raises the window.
TEST_F(EditTest, EachKindHasItsTitleAndOperations) {
  const struct {
    int kind;
    const char* title;
    const char* key;
    Texts calls;
  } cases[] = {
      {0,
       "Requester Initiator Block Editor",
       "RIBlockEditor.Box",
       {"ExerciserControl(15,1,0,0)", "ExerciserControl(13,1,0,0)"}},
      {1,
       "Requester Initiator Behavior Editor",
       "RIBehaviorEditor.Box",
       {"ExerciserControl(19,1,0,0)", "ExerciserControl(17,1,0,0)"}},
      {2,
       "Completer Target Behavior Editor",
       "CTBehaviorEditor.Box",
       {"ExerciserControl(26,1,0,0)", "ExerciserControl(24,1,0,0)"}},
      {3,
       "Completer Initiator Behavior Editor",
       "CIBehaviorEditor.Box",
       {"ExerciserControl(33,1,0,0)", "ExerciserControl(31,1,0,0)"}},
      {4,
       "Requester Target Behavior Editor",
       "RTBehaviorEditor.Box",
       {"ExerciserControl(40,1,0,0)", "ExerciserControl(38,1,0,0)"}},
  };
  for (const auto& c : cases) {
    EditWinEdit* w = Open(c.kind);
    EXPECT_EQ(Open(c.kind), w);
    EXPECT_EQ(w->QueryText().rfind(std::string(c.title) + " (", 0), 0u) << w->QueryText();
    rec.Clear();
    h.Press(w, "PButPaste");
    h.Press(w, "PButDefault");
    EXPECT_EQ(rec.Only({"ExerciserControl"}), c.calls) << c.kind;
    kit.ClearTranscript();
    h.Close(w);
    h.Pump();
    EXPECT_EQ(kit.Transcript().at(0).rfind("SetIniProp(property=\"" + std::string(c.key) + "\"", 0),
              0u)
        << kit.Transcript().at(0);
    EXPECT_EQ(
        TheFrame->Handle(static_cast<WinKind>(static_cast<int>(WinKind::Edit0) + c.kind))->Window(),
        nullptr);
  }
}

// Cells as the session describes the columns: value names as a choice list written by name,
// others hexadecimal numbers in the column's range; every edit marks the settings.
TEST_F(EditTest, CellsFollowTheColumnDescriptions) {
  Fill(2);
  EditWinEdit* w = Open(kBlock);
  ExerciserTableSource& s = w->Source();
  std::optional<std::string> title;
  s.GetLabels(kCommand, title, 1);
  EXPECT_EQ(title, "buscmd");
  s.GetLabels(2, title, 0);
  EXPECT_EQ(title, "1") << "line titles count from 0";
  int kind = -1;
  s.GetCellType(1, kCommand, kind);
  EXPECT_EQ(kind, 6);
  s.GetCellType(1, kAddress, kind);
  EXPECT_EQ(kind, 2);
  GridChoices choices;
  s.GetListChoices(1, kCommand, choices);
  EXPECT_NE(choices.list.value_or("").find(";IO_WRITE;"), std::string::npos);
  GridRange range;
  s.GetRange(1, kAddress, range);
  EXPECT_EQ(range.maximum, 0xFFFFFFFFu);
  EXPECT_EQ(range.base, 16);
  EXPECT_EQ(range.step, 0u);

  rec.Clear();
  kit.ClearTranscript();
  s.SetListValue(2, kCommand, GridChoiceValue{-1, "IO_WRITE"});
  s.CellChanged(2, kCommand);
  s.SetRangeValue(2, kAddress, 0xABCD);
  EXPECT_EQ(rec.Only({"SetTableData"}),
            (Texts{"SetTableData(0,2,3,0,\"IO_WRITE\")", "SetTableData(0,2,1,43981,null)"}));
  EXPECT_EQ(kit.Transcript(), Texts{"VrnPropTouch()"});
  EXPECT_EQ(s.Selected(), 2) << "the edited line is the selected one";
  EXPECT_EQ(w->TheGrid().Selection().FirstRow(), 2);
  EXPECT_EQ(w->TheGrid().Selection().LastRow(), 2);
  GridChoiceValue value;
  s.GetListValue(2, kCommand, value);
  EXPECT_EQ(value.text, "IO_WRITE");
  EXPECT_EQ(Addresses(), (Lines{0x100, 0xABCD}));
  // Long names read back whole.
  s.SetListValue(2, kCommand, GridChoiceValue{-1, "CONFIG_READ"});
  s.GetCellType(2, kCommand, kind);
  EXPECT_EQ(kind, 6);
  s.GetListValue(2, kCommand, value);
  EXPECT_EQ(value.text, "CONFIG_READ");
}

// A cell whose call fails shows the error once the grid draws, and draws no cells meanwhile.
TEST_F(EditTest, ASessionErrorOfACellIsShownByTheGrid) {
  Fill(2);
  EditWinEdit* w = Open(kBlock);
  h.Pump();
  rec.Fail("GetTableData(0,", "ERROR: table read failed");
  w->TheGrid().Refresh();
  h.Pump();
  ASSERT_FALSE(h.Alerts().empty());
  EXPECT_EQ(h.Alerts().back(), "ERROR: table read failed");
}

// A settings load or reset reloads an open editor; a selected line the table lost is dropped.
TEST_F(EditTest, RefreshShowsTheTableAsTheSessionHasIt) {
  Fill(2);
  EditWinEdit* w = Open(kBlock);
  Select(w, 2);
  h.Pump();
  Fill(9);
  TheFrame->RefreshAll();
  h.Pump();
  EXPECT_EQ(w->TheGrid().QueryRows(), 9);
  EXPECT_EQ(w->Source().Selected(), 2);
  Fill(1);
  TheFrame->RefreshAll();
  h.Pump();
  EXPECT_EQ(w->TheGrid().QueryRows(), 1);
  EXPECT_EQ(w->Source().Selected(), kNone);
  EXPECT_FALSE(Enabled(w, "PButPaste"));
}

// The table fills its panel at every size of the window.
TEST_F(EditTest, TheTableFollowsTheWindowsSize) {
  Fill(40);
  EditWinEdit* w = Open(kBlock);
  h.Pump();
  for (const NDBox size : {NDBox{0, 0, 1200, 700}, NDBox{0, 0, 760, 300}}) {
    NDBox box = w->QueryBox();
    box.w = size.w;
    box.h = size.h;
    w->SetBox(box);
    h.Pump();
    const NDBox panel = w->GetNamedWgt("PanelTable")->QueryBox();
    const NDBox list = w->TheGrid().ListBox()->QueryBox();
    EXPECT_EQ(list.w, panel.w) << size.w;
    EXPECT_EQ(list.h, panel.h) << size.w;
    EXPECT_GT(panel.w, size.w - 40) << size.w;
    const NDBox button = w->GetNamedWgt("PButRemoveAll")->QueryBox();
    EXPECT_GT(button.y, panel.y + panel.h) << size.w;
    EXPECT_LT(button.y + button.h, size.h) << size.w;
    if (size.w == 1200) h.SavePng(w, PngPath("edit.WinEdit.large"));
  }
}

}  // namespace
