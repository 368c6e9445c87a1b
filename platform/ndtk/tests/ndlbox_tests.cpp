/*
 * Checks a list box with title cells, scrolling, client data, cell drawing, in-place editing,
 * selection and delayed recalculation. Most calls work on a current cell: GoCell or a click moves
 * it, and the handlers read it to learn which cell they were called for. Operations that visit
 * many cells move it too and must put it back. The expected coordinates all follow from the sizes
 * set in the fixture.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndwidgets.h"
#include "platform/ndtk/tests/sample.h"

namespace {

// Title row 20 high, title column 30 wide, rows 20 high; column 1 is 80 wide, columns 2 and 3 are
// 40, the others 80 again. Changing a size here changes the click positions and boxes expected in
// the tests.
class LBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestArrow();
    win = new SampleWin;
    box = static_cast<NDLBox*>(win->GetNamedWgt("LBoxCells"));  // 400 x 110
    box->SetHVFlags(NDSArea::VBar | NDSArea::HBar);
    box->SetCounts(10, 6);
    box->SetTitleExt(20, 30);
    box->SetRowHeights(1, 10, 20);
    // Covers all six columns, so it has to come before the call that narrows two of them.
    box->SetColWidths(1, 6, 80);
    box->SetColWidths(2, 2, 40);  // columns 2 and 3 narrower
    win->Show();
  }
  ndtest::Harness h{SampleLayouts()};
  SampleWin* win = nullptr;
  NDLBox* box = nullptr;
};

TEST_F(LBoxTest, CellBoxesFollowSizesTitlesAndScrolling) {
  struct Case {
    NDPoint origin;
    int row, col;
    NDBox cell;
  };
  const Case cases[] = {
      {{0, 0}, 1, 1, {30, 20, 80, 20}},  {{0, 0}, 1, 4, {190, 20, 80, 20}},
      {{0, 0}, 0, 2, {110, 0, 40, 20}},  {{0, 0}, 3, 0, {0, 60, 30, 20}},
      {{0, 40}, 3, 1, {30, 20, 80, 20}}, {{0, 40}, 0, 1, {30, 0, 80, 20}},
  };
  // Column 4 starts at 30 + 80 + 40 + 40 = 190. Scrolled down by 40, row 3 moves from y 60 to 20,
  // just under the title row, while the title cell of column 1 stays at y 0.
  for (const Case& c : cases) {
    box->SetViewOrigin(c.origin);
    EXPECT_EQ(box->QueryCellBox(c.row, c.col), c.cell) << c.row << "," << c.col;
  }
  box->SetViewOrigin({0, 40});
  // An offset of 40 hides rows 1 and 2, each 20 high.
  EXPECT_EQ(box->QueryFirstViewRow(), 3);
  EXPECT_EQ(box->QueryFirstViewCol(), 1);
}

TEST_F(LBoxTest, ClickMakesTheCellCurrentAndNotifies) {
  std::vector<std::pair<int, int>> clicked;
  win->SetWgtNfyHandler(box, NDNfy::CellClick, [&](NDWgt*, NDEvent*) {
    clicked.emplace_back(box->QueryCurRow(), box->QueryCurCol());
  });
  h.Click(win, "LBoxCells", 35, 25);   // row 1, column 1
  // Column 2 spans x 110 to 149 and row 2 spans y 40 to 59.
  h.Click(win, "LBoxCells", 115, 45);  // row 2, column 2
  h.Click(win, "LBoxCells", 5, 5);     // corner title cell
  EXPECT_EQ(clicked, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {0, 0}}));
}

TEST_F(LBoxTest, ClientDataReplaceAndClearNotifyPerCell) {
  std::vector<std::string> seen;
  win->SetWgtNfyHandler(box, NDNfy::CellReplace, [&](NDWgt*, NDEvent*) {
    seen.push_back("replace " + std::to_string(box->QueryCurRow()));
  });
  win->SetWgtNfyHandler(box, NDNfy::CellDelete, [&](NDWgt*, NDEvent*) {
    seen.push_back("delete " + std::to_string(box->QueryCurRow()));
  });
  int a = 0, b = 0;
  box->GoCell(1, 1);
  box->SetClientData(&a);
  // Only this call replaces something: the first one filled an empty cell and is not notified.
  box->SetClientData(&b);
  box->GoCell(2, 1);
  box->SetClientData(&a);
  box->GoCell(3, 1);
  // Notifies for the two cells that hold data, making each current in turn, then returns to row 3,
  // which has none.
  box->Clear();
  EXPECT_EQ(seen, (std::vector<std::string>{"replace 1", "delete 1", "delete 2"}));
  EXPECT_EQ(box->QueryCurRow(), 3);
  box->GoCell(1, 1);
  EXPECT_EQ(box->QueryClientData(), nullptr);
}

TEST_F(LBoxTest, DrawCellRunsForEachVisibleCellWithItAsCurrent) {
  std::vector<std::pair<int, int>> drawn;
  win->SetWgtNfyHandler(box, NDNfy::DrawCell, [&](NDWgt*, NDEvent*) {
    drawn.emplace_back(box->QueryCurRow(), box->QueryCurCol());
    box->DrawCellDefault("c");
  });
  box->GoCell(9, 9);
  box->QtWidget()->grab();
  EXPECT_EQ(box->QueryCurRow(), 9) << "the cursor survives drawing";
  const int rows = box->QueryViewRows(), cols = box->QueryViewCols();
  // The visible cells, plus one title for each visible row and column, plus the corner cell 0,0.
  EXPECT_EQ(drawn.size(), size_t(rows * cols + rows + cols + 1));
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::pair{0, 0}), drawn.end());
}

TEST_F(LBoxTest, LineEditorStartsEndsAndCanBeAbortedByItsHandler) {
  auto* editor = static_cast<NDSTEd*>(win->GetNamedWgt("STEdName"));
  box->SetEditWgt(editor);
  box->GoCell(2, 2);
  box->SetCellText("old");
  bool refuse = false;
  // Captures the flag by reference, so one handler first allows the edit and later refuses it.
  win->SetWgtNfyHandler(box, NDNfy::StartEdit, [&](NDWgt*, NDEvent*) {
    if (refuse) box->AbortEdit();
  });
  box->StartEdit();
  ASSERT_TRUE(box->IsEditing());
  EXPECT_EQ(editor->QueryText(), "old");
  // Changes only the editor; the cell takes the new text when EndEdit runs.
  editor->SetText("new");
  box->EndEdit();
  EXPECT_EQ(box->QueryCellText(), "new");
  refuse = true;
  box->StartEdit();
  EXPECT_FALSE(box->IsEditing());
  EXPECT_FALSE(editor->IsVisible());
}

TEST_F(LBoxTest, ClickHighlightsByDefaultAndTextsComeFromTheStringRequest) {
  std::vector<std::string> seen;
  win->SetWgtNfyHandler(box, NDNfy::CellString, [&](NDWgt*, NDEvent* e) {
    e->SetReplyText("item " + std::to_string(box->QueryCurRow()));
  });
  win->SetWgtNfyHandler(box, NDNfy::CellHighlight, [&](NDWgt* w, NDEvent* e) {
    seen.push_back("highlight " + std::to_string(box->QueryCurRow()));
    // Selecting is the default action, so a handler that does not pass the notification on leaves
    // the cell unselected.
    if (box->QueryCurRow() != 3) win->DefNfy(w, NDNfy::CellHighlight, e);  // row 3 is "empty"
  });
  // IsCellSelected looks at the current cell, so asking about a row also moves the cursor there.
  auto selected = [&](int row) {
    box->GoCell(row, 1);
    return box->IsCellSelected();
  };
  h.Click(win, "LBoxCells", 35, 25);  // row 1
  h.Click(win, "LBoxCells", 35, 45);  // row 2
  EXPECT_FALSE(selected(1)) << "the highlight selects one cell alone";
  EXPECT_TRUE(selected(2));
  h.Click(win, "LBoxCells", 35, 65);  // row 3: the handler refuses
  EXPECT_FALSE(selected(3));
  EXPECT_EQ(seen, (std::vector<std::string>{"highlight 1", "highlight 2", "highlight 3"}));
  h.Drawing().clear();
  box->QtWidget()->grab();
  // Row 2, column 1 is the box 30,40 of 80 x 20; the text is inset by 2 on the left and right,
  // giving x 32 and width 76. No text was ever stored, so "item 2" can only come from the
  // CellString handler.
  EXPECT_NE(std::find(h.Drawing().begin(), h.Drawing().end(), "Text 32 40 76 20 64 \"item 2\""),
            h.Drawing().end());
}

TEST_F(LBoxTest, PostedRecalcBitsArriveInOneNotification) {
  std::vector<int> words;
  win->SetWgtNfyHandler(box, NDNfy::Recalc, [&](NDWgt*, NDEvent*) {
    // Reads the collected bits, then clears them so that they are not seen again with a later
    // post. 0x400 and 0x800 together give 0xC00.
    words.push_back(box->QueryRecalc());
    box->SetRecalc(0);
  });
  box->PostRecalc(0x400);
  box->PostRecalc(0x800);
  EXPECT_TRUE(words.empty()) << "delivered later, not inside the caller";
  h.Pump();
  EXPECT_EQ(words, (std::vector<int>{0xC00}));
}

}  // namespace
