// The grid over a test source: table size and page, scrolling, keyboard, mouse and selection,
// deferred work.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QWheelEvent>
#include <Qt>

#include "gui/widgets/grid.h"
#include "gui/widgets/gridcell.h"
#include "gui/widgets/gridselection.h"
#include "gui/widgets/tests/gridtestsource.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

using Log = std::vector<std::string>;

TEST(Grid, TableSizeAndPageFollowTheSourceAndTheCapacities) {
  struct Case {
    int rows, cols, listRows, listCols;
  };
  // An empty source still gives one row and one column. In the list box the large table is capped
  // at 100 rows by 10 columns, while the grid itself still reports 1000 rows.
  const Case cases[] = {{0, 0, 1, 1}, {5, 3, 5, 3}, {1000, 40, 100, 10}};
  for (const Case& c : cases) {
    GridFixture f([&](TestSource& s) {
      s.rows = c.rows;
      s.cols = c.cols;
    });
    EXPECT_EQ(f.grid->QueryRows(), std::max(c.rows, 1));
    EXPECT_EQ(f.Box()->QueryRows(), c.listRows) << c.rows;
    EXPECT_EQ(f.Box()->QueryCols(), c.listCols) << c.cols;
  }
}

TEST(Grid, ShowsTheSourcesCellsAndScrollsWithItsOwnBar) {
  GridFixture f([](TestSource& s) { s.rows = 200; });
  EXPECT_EQ(f.Display(1, 1), "r1c1");
  EXPECT_EQ(f.Display(0, 2), "Col 2");
  EXPECT_EQ(f.Display(3, 0), "Row 3");
  auto* own = static_cast<NDSb*>(f.win->GetNamedWgt("PanelGridGridVBar"));
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->IsVisible()) << "the table is taller than the page";
  // An offset of 50 puts table row 51 in the first list row. Display takes table rows, so row 1
  // has no list row any more, while the title column moves along with the data.
  own->SetPos(50);
  f.h.Pump();
  EXPECT_EQ(f.grid->QueryVPos(), 50);
  EXPECT_EQ(f.Display(51, 1), "r51c1") << "the first list row shows table row 51";
  EXPECT_EQ(f.Display(1, 1), "<none>") << "row 1 is off the page";
  EXPECT_EQ(f.Display(51, 0), "Row 51");
}

TEST(Grid, GoCellToTheLastCellFillsTheLastPage) {
  GridFixture f(
      [](TestSource& s) {
        s.rows = 200;
        s.cols = 30;
      },
      [] {
        // Static, so that the returned pointer stays valid after the lambda has ended.
        static GridOptions o;
        o.areaB = 1;  // a horizontal bar too
        return &o;
      }());
  EXPECT_EQ(f.grid->GoCell(5, 1, false), 1);
  // One past the last row, the title row, the title column, a negative row and one past the last
  // column: each is refused with 0 and leaves the cursor alone.
  for (const auto& [row, col] : {std::pair{201, 1}, {0, 1}, {5, 0}, {-1, 1}, {5, 31}}) {
    EXPECT_EQ(f.grid->GoCell(row, col, false), 0) << row << "," << col;
    EXPECT_EQ(f.grid->QueryCurRow(), 5) << "the cursor stays";
  }
  EXPECT_EQ(f.grid->GoCell(200, 30, false), 1);
  f.h.Pump();
  EXPECT_EQ(f.grid->QueryCurRow(), 200);
  EXPECT_EQ(f.grid->QueryCurCol(), 30);
  // Row 200 is the last fully visible one: one more forward step would show nothing new.
  const NDBox last = f.CellBox(200, 30);
  const NDBox data = f.Box()->QueryPartBox(NDSArea::Part::Data);
  EXPECT_LE(last.y + last.h, data.y + data.h);
  EXPECT_GT(last.y + 2 * last.h, data.y + data.h);
  EXPECT_LE(last.x + last.w, data.x + data.w);
}

// 200 rows of text cells in whole-rows mode; the page shows 9 full rows and a partial one.
class GridTest : public ::testing::Test {
 protected:
  // The source's column count is left alone; the last column of 6 expected below rests on it.
  GridTest() : f([](TestSource& s) { s.rows = 200; }) {}
  int Row() const { return f.grid->QueryCurRow(); }
  int Col() const { return f.grid->QueryCurCol(); }
  Log& log() { return f.source.log; }
  GridFixture f;
};

TEST_F(GridTest, ThePageHasNineFullRows) {
  // The other tests count on this page.
  EXPECT_EQ(f.Box()->QueryViewRows(), 10);
  // The tenth row in view is the partial one: row 9 ends inside the data area, and a row of equal
  // height below it would not.
  const NDBox ninth = f.CellBox(9, 1), data = f.Box()->QueryPartBox(NDSArea::Part::Data);
  EXPECT_LE(ninth.y + ninth.h, data.y + data.h);
  EXPECT_GT(ninth.y + 2 * ninth.h, data.y + data.h);
}

TEST_F(GridTest, UpAndDownMoveInsideThePageAndScrollAtItsEdges) {
  f.Click(1, 1);
  // Eight steps lead from row 1 to 9, the last full row; the ninth has to scroll.
  for (int i = 0; i < 8; ++i) f.Key(Qt::Key_Down);
  EXPECT_EQ(Row(), 9);
  EXPECT_EQ(f.grid->QueryVPos(), 0);
  f.Key(Qt::Key_Down);  // at the last full row: the page moves
  EXPECT_EQ(Row(), 10);
  EXPECT_EQ(f.grid->QueryVPos(), 1);
  EXPECT_EQ(f.Display(10, 1), "r10c1");
  EXPECT_TRUE(f.Box()->IsEditing()) << "every move activates the new cell";
  // With the offset at 1 the page starts at row 2, so eight steps up stay on it and the ninth
  // scrolls back.
  for (int i = 0; i < 8; ++i) f.Key(Qt::Key_Up);
  EXPECT_EQ(Row(), 2);
  f.Key(Qt::Key_Up);
  EXPECT_EQ(Row(), 1);
  EXPECT_EQ(f.grid->QueryVPos(), 0);
  f.Key(Qt::Key_Up);
  EXPECT_EQ(Row(), 1) << "nothing above the first row";
}

TEST_F(GridTest, PageHomeAndEndKeys) {
  f.Click(1, 2);
  f.Key(Qt::Key_PageDown);  // by a page less one row; the cursor to the new first row
  EXPECT_EQ(f.grid->QueryVPos(), 9);
  EXPECT_EQ(Row(), 10);
  EXPECT_EQ(Col(), 2);
  f.Key(Qt::Key_PageDown);
  EXPECT_EQ(Row(), 19);
  f.Key(Qt::Key_PageUp);
  EXPECT_EQ(Row(), 10);
  EXPECT_EQ(f.grid->QueryVPos(), 9);
  f.Key(Qt::Key_PageUp);
  EXPECT_EQ(Row(), 1);
  f.Key(Qt::Key_PageUp);  // the target lies above the title row: ignored
  EXPECT_EQ(Row(), 1);
  // The last page shows nine full rows, 192 to 200, hence an offset of 191.
  f.Key(Qt::Key_End);
  EXPECT_EQ(Row(), 200);
  EXPECT_EQ(Col(), 6);
  EXPECT_EQ(f.grid->QueryVPos(), 191) << "the last page is full";
  f.Key(Qt::Key_PageDown);  // beyond the table: the cursor stays
  EXPECT_EQ(Row(), 200);
  f.Key(Qt::Key_Home);
  EXPECT_EQ(Row(), 1);
  EXPECT_EQ(Col(), 1);
  EXPECT_EQ(f.grid->QueryVPos(), 0);
}

TEST_F(GridTest, ArrowsLeaveTheCellUntilTheCaretIsPlaced) {
  f.Click(1, 2);
  f.Key(Qt::Key_Right);
  EXPECT_EQ(Col(), 3);
  f.Key(Qt::Key_Left);
  EXPECT_EQ(Col(), 2);
  f.Key(Qt::Key_Tab, true);
  EXPECT_EQ(Col(), 1) << "shift+tab goes back";
  f.Key(Qt::Key_Tab);
  ASSERT_TRUE(f.Box()->IsEditing());
  // Activation selects the whole text, and then arrows change the cell; once the caret is placed,
  // Left moves it from 1 to 0 and the column stays 2.
  f.Editor()->SetInsertPos(1);  // the user clicks into the text
  f.Key(Qt::Key_Left);
  EXPECT_EQ(Col(), 2);
  EXPECT_EQ(f.Editor()->QueryInsertPos(), 0) << "the caret moved instead";
}

TEST_F(GridTest, TheMouseWheelScrollsThePage) {
  QWidget* view = static_cast<QAbstractScrollArea*>(f.Box()->QtWidget())->viewport();
  // One wheel notch is -120 in Qt's units and moves the page by three rows. The event goes to the
  // viewport, where a scroll area receives its wheel input.
  QWheelEvent down(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &down);
  EXPECT_EQ(f.grid->QueryVPos(), 3);
  EXPECT_EQ(f.Display(4, 1), "r4c1");
}

TEST_F(GridTest, DraggingOverRowTitlesSelectsWholeRows) {
  // The drag passes over a data cell at 8,2 and still selects whole rows. One entry is logged for
  // the entire drag, and the title column 0 belongs to the selection.
  f.DragCells({{5, 0}, {6, 0}, {8, 2}, {9, 0}, {9, 0}});
  EXPECT_EQ(log(), (Log{"SelectionChanged 5,9"}));
  const GridSelection& sel = f.grid->Selection();
  EXPECT_EQ(sel.FirstRow(), 5);
  EXPECT_EQ(sel.LastRow(), 9);
  EXPECT_EQ(sel.FirstColumn(), 0);
  EXPECT_EQ(sel.LastColumn(), 6);
  f.Box()->QtWidget()->grab();  // drawing sets the list cells' states
  // IsCellSelected speaks of the list box's current cell, so the cursor is moved there first; list
  // and table rows agree because nothing is scrolled.
  f.Box()->GoCell(7, 3);
  EXPECT_TRUE(f.Box()->IsCellSelected());
  f.Box()->GoCell(4, 3);
  EXPECT_FALSE(f.Box()->IsCellSelected());
  QDir().mkpath(QString::fromStdString(PngPath("")));
  EXPECT_TRUE(f.h.SavePng(f.win, PngPath("grid_selection.png")));
}

TEST_F(GridTest, TheCornerSelectsEverything) {
  f.Click(0, 0);
  EXPECT_EQ(log(), (Log{"SelectionChanged 0,200"}));
  // 200 rows and 6 columns plus the title row and the title column.
  EXPECT_EQ(f.grid->Selection().CellCount(), 201 * 7);
}

TEST_F(GridTest, AClickOnOneCellActivatesItAndClearsTheSelection) {
  f.grid->SelectLines(3, 7, false);
  f.Click(5, 2);
  EXPECT_TRUE(f.grid->Selection().Empty());
  // SelectLines logs nothing, so the only entry is the click's.
  EXPECT_EQ(log(), (Log{"SelectionChanged 5,5"}));
  ASSERT_TRUE(f.Box()->IsEditing());
  EXPECT_EQ(f.Editor()->QueryText(), "r5c2");
  EXPECT_EQ(f.Editor()->QuerySelectionLength(), 4);
}

TEST_F(GridTest, ClickingThePartlyVisibleRowScrollsItIntoView) {
  // Row 10 is the partial row; one step of scrolling makes it the last full one.
  f.Click(10, 1);
  EXPECT_EQ(f.grid->QueryVPos(), 1);
  EXPECT_EQ(Row(), 10);
  EXPECT_TRUE(f.Box()->IsEditing());
}

TEST_F(GridTest, SelectLinesByTheWindow) {
  EXPECT_EQ(f.grid->SelectLines(30, 34, true), 1);
  EXPECT_EQ(f.grid->Selection().FirstRow(), 30);
  EXPECT_EQ(f.grid->Selection().LastRow(), 34);
  // Unlike a drag over the row titles, SelectLines starts at column 1.
  EXPECT_EQ(f.grid->Selection().FirstColumn(), 1);
  EXPECT_EQ(f.grid->Selection().LastColumn(), 6);
  EXPECT_EQ(Row(), 30) << "moved to the first line";
  // A last line before the first selects nothing, returns 0 and also clears the earlier selection.
  EXPECT_EQ(f.grid->SelectLines(5, 4, false), 0);
  EXPECT_TRUE(f.grid->Selection().Empty());
}

TEST_F(GridTest, WithSelectionOffAClickOnlyActivatesTheCell) {
  f.grid->EnableSelection(false);
  f.DragCells({{3, 0}, {6, 0}});
  EXPECT_TRUE(f.grid->Selection().Empty());
  f.Click(4, 3);
  EXPECT_EQ(Row(), 4);
  EXPECT_EQ(Col(), 3);
  EXPECT_TRUE(f.Box()->IsEditing());
  EXPECT_EQ(log().back(), "SelectionChanged 4,4");
}

TEST(GridDrag, BeyondTheEdgesTheSelectionGrowsALinePerMove) {
  GridOptions o;
  o.areaB = 1;
  GridFixture f(
      [](TestSource& s) {
        s.rows = 200;
        s.cols = 30;
        s.mode = 2;  // cell rectangles
      },
      &o);
  const NDBox start = f.CellBox(7, 2);
  const QWidget* view = static_cast<QAbstractScrollArea*>(f.Box()->QtWidget())->viewport();
  const int below = view->height() + 10, right = view->width() + 10;
  const int x = start.x + 5, y = start.y + 5;
  // The same point is repeated on purpose: the selection grows with the moves, not with the
  // distance. Four points below the edge give an offset of 3 and a last row of 10.
  f.h.Drag(f.win, GridFixture::kBox, {{x, y}, {x, below}, {x, below}, {x, below}, {x, below}});
  EXPECT_EQ(f.grid->QueryVPos(), 3);
  EXPECT_EQ(f.grid->Selection().FirstRow(), 7);
  EXPECT_EQ(f.grid->Selection().LastRow(), 10);
  EXPECT_EQ(f.source.log.back(), "SelectionChanged 7,10");
  const NDBox again = f.CellBox(5, 2);
  // Three points to the right of the edge give an offset of 2; the start column 2 stays the first.
  f.h.Drag(f.win, GridFixture::kBox,
           {{again.x + 5, again.y + 5},
            {right, again.y + 5},
            {right, again.y + 5},
            {right, again.y + 5}});
  EXPECT_EQ(f.grid->QueryHPos(), 2);
  EXPECT_EQ(f.grid->Selection().FirstColumn(), 2);
  EXPECT_EQ(f.grid->Selection().LastColumn(), 4);
}

TEST_F(GridTest, ADeferredMessageShowsOnceAndBlanksTheCells) {
  int rowsAtMessage = 0;
  std::vector<std::string> shown;
  TheGridHost().message = [&](const std::string& text, const std::string& button) {
    shown.push_back(text + "|" + button);
    // Read while the message is up, to fix the order: the table still has 200 rows although the
    // reload was posted first.
    rowsAtMessage = f.grid->QueryRows();
  };
  f.source.rows = 50;
  f.grid->PostReload();
  f.source.DeferMessage("Card connection lost", "Close", true);
  EXPECT_TRUE(shown.empty()) << "shown later, not inside the caller";
  f.h.Pump();
  f.h.Pump();
  EXPECT_EQ(shown, (Log{"Card connection lost|Close"}));
  EXPECT_EQ(rowsAtMessage, 200) << "the reload runs behind the message";
  EXPECT_EQ(f.grid->QueryRows(), 50);
  f.source.DeferMessage("No grid drawn", "", true);
  f.h.Pump();
  f.h.Drawing().clear();
  f.Box()->QtWidget()->grab();
  for (const std::string& d : f.h.Drawing())
    EXPECT_EQ(d.find("\"r1c1\""), std::string::npos) << "every cell draws empty: " << d;
}

TEST_F(GridTest, DraggingATitleEdgeResizesThatTableLineOnly) {
  const NDBox title = f.CellBox(3, 0);
  // Two pixels above the lower end of the title the mouse grabs the edge rather than the row. The
  // drag ends 15 pixels lower, so the height goes from 25 to 40.
  const int edge = title.y + title.h - 2;
  f.h.Drag(f.win, GridFixture::kBox, {{20, edge}, {20, edge + 10}, {20, edge + 15}});
  EXPECT_EQ(f.Box()->QueryRowHeight(3), 40);
  EXPECT_TRUE(f.grid->Selection().Empty()) << "a resize is no selection";
  auto* own = static_cast<NDSb*>(f.win->GetNamedWgt("PanelGridGridVBar"));
  // The height belongs to the table row: after scrolling by one it shows in list row 2, and list
  // row 3 is 25 high again.
  own->SetPos(1);  // table row 3 now in list row 2
  f.h.Pump();
  EXPECT_EQ(f.Box()->QueryRowHeight(2), 40);
  EXPECT_EQ(f.Box()->QueryRowHeight(3), 25);
  const NDBox colTitle = f.CellBox(0, 2);
  const int right = colTitle.x + colTitle.w - 2;
  f.h.Drag(f.win, GridFixture::kBox, {{right, 10}, {right + 30, 10}});
  EXPECT_EQ(f.Box()->QueryColWidth(2), 130);
}

// A source may make the grid recreate cells from inside an edit; the cell being edited lives
// on until its call returns.
TEST(GridReentry, SourcesMayRedrawFromInsideCommitsAndChoices) {
  GridFixture f([](TestSource& s) {
    s.rows = 5;
    s.cols = 3;
    TestCell& list = s.At(2, 2);
    list.kind = 6;
    list.choices = GridChoices{"A;B;C", 0};
  });
  int changes = 0;
  // Runs inside the commit and recreates cells of the row being edited, which is the case under
  // test.
  f.source.onChanged = [&](int row, int) {
    ++changes;
    f.source.At(row, 3).kind = 0;  // the row's last cell becomes a label
    f.source.At(row, 3).params.text = "changed " + std::to_string(changes);
    f.grid->RedrawCells(row, -1);
    f.grid->Refresh();
  };
  f.Click(1, 1);
  f.TypeInEditor("new");
  f.Key(Qt::Key_Return);
  EXPECT_EQ(f.Display(1, 1), "new");
  EXPECT_EQ(f.Display(1, 3), "changed 1");
  f.Click(2, 2);
  NDCBox* combo = nullptr;
  for (QWidget* q : f.win->QtWidget()->findChildren<QWidget*>())
    if (!q->isHidden() && q->objectName().contains("CellEditor"))
      combo = static_cast<NDCBox*>(f.win->WgtOf(q));
  ASSERT_NE(combo, nullptr);
  // Choices count from 0, so 2 picks C. The counter reaching 2 shows one change for each of the
  // two edits.
  combo->SetCurrentId(2);
  f.h.Pump();
  EXPECT_EQ(f.Display(2, 2), "C");
  EXPECT_EQ(f.Display(2, 3), "changed 2");
}

}  // namespace
