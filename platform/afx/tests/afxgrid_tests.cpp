/*
 * Drives a grid control inside a live dialog with simulated clicks and keys, then checks texts,
 * cell states, selection, column widths and notifications. The fixture creates the host dialog,
 * whose init step fills each cell with its own row and column, so a wrong cell shows up in the
 * text. Notifications from the grid go to handlers in the host, which append them to a log that
 * the tests compare. One test builds its own dialogs, because there the sizing has to run inside
 * the init step.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/afx/afx.h"
#include "platform/afx/afxtest.h"
#include "platform/afx/tests/sample.h"

namespace {

using Log = std::vector<std::string>;

constexpr unsigned IDD_HOST = 500;
constexpr unsigned IDC_AFXGRID = 1105;

// A dialog with a grid of 5 rows and 3 columns, one fixed row and one fixed column.
class Host : public CDialog {
 public:
  Host() : CDialog(IDD_HOST) {
    // The four codes share one handler, so a log entry starts with the code: a click on row 2,
    // column 2 adds the number of NM_CLICK and then " 2,2".
    for (unsigned code : {NM_CLICK, NM_RCLICK, NM_DBLCLK, GVN_ENDLABELEDIT})
      BindNotify(IDC_AFXGRID, code, [this](AfxNotify& n) {
        log.push_back(std::to_string(n.code) + " " + std::to_string(n.item) + "," +
                      std::to_string(n.subItem));
        last = n.point;
      });
  }
  bool OnInitDialog() override {
    grid.Create(CRect{5, 5, 395, 195}, this, IDC_AFXGRID);
    grid.SetEditable(true);
    // The counts come before the texts, because SetItemText refuses a cell outside the grid.
    grid.SetRowCount(5);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 3; ++c)
        grid.SetItemText(r, c, std::to_string(r) + "." + std::to_string(c));
    return true;
  }
  CGridCtrl grid;
  Log log;
  CPoint last;
};

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxResources::AddDialog({IDD_HOST, "Grid", 280, 140, "", WS_THICKFRAME, 0, {}});
    ASSERT_TRUE(host.Create(IDD_HOST));
    // Large enough for the whole grid, whose rectangle ends at 395,195.
    host.MoveWindow(CRect{0, 0, 420, 220});
    h.Pump();
  }
  // Members are built in this order and destroyed in reverse: the harness outlives the dialog, and
  // the reference binds to a host that already exists.
  afxtest::Harness h{sample::TestDir()};
  Host host;
  CGridCtrl& grid = host.grid;
};

TEST_F(GridTest, EditingChangesTheTextMarksTheCellAndTellsTheDialog) {
  h.EditCell(grid, 2, 1, "changed");
  EXPECT_EQ(grid.GetItemText(2, 1), "changed");
  EXPECT_EQ(grid.GetItemState(2, 1) & GVIS_MODIFIED, GVIS_MODIFIED);
  EXPECT_TRUE(grid.GetModified());
  EXPECT_EQ(host.log.back(), std::to_string(GVN_ENDLABELEDIT) + " 2,1");
  // The cell already holds "3.2" from the host's filling, so this edit ends with the text it began
  // with.
  h.EditCell(grid, 3, 2, "3.2");
  EXPECT_FALSE(grid.GetModified(3, 2)) << "the same text is no change";

  grid.SetItemState(4, 2, GVIS_READONLY);
  struct Case {
    int row, col;
    const char* why;
  };
  const Case refused[] = {{0, 1, "fixed row"}, {3, 0, "fixed column"}, {4, 2, "read-only"}};
  for (const Case& c : refused) {
    const std::string before = grid.GetItemText(c.row, c.col);
    h.EditCell(grid, c.row, c.col, "typed");
    EXPECT_EQ(grid.GetItemText(c.row, c.col), before) << c.why;
    EXPECT_FALSE(grid.GetModified(c.row, c.col)) << c.why;
  }
  // Cell 1,1 is neither fixed nor read-only, so only the grid-wide switch can refuse this edit.
  grid.SetEditable(false);
  h.EditCell(grid, 1, 1, "typed");
  EXPECT_EQ(grid.GetItemText(1, 1), "1.1") << "not editable";
  // Cell 2,1 still carries its mark from the first edit. The call without a cell has to clear it
  // and leave other state bits alone.
  grid.SetModified(false);
  EXPECT_FALSE(grid.GetModified());
  EXPECT_EQ(grid.GetItemState(4, 2), GVIS_READONLY) << "only the mark goes";
}

TEST_F(GridTest, ClicksTellTheRowAndColumnAlsoOfFixedCells) {
  h.ClickCell(grid, 2, 2);
  h.RightClickCell(grid, 3, 0);
  h.ClickCell(grid, 0, 1);
  // The whole log is compared, so an extra or reordered notification fails as well.
  EXPECT_EQ(host.log, (Log{std::to_string(NM_CLICK) + " 2,2", std::to_string(NM_RCLICK) + " 3,0",
                           std::to_string(NM_CLICK) + " 0,1"}));
  CRect cell;
  grid.GetCellRect(0, 1, &cell);
  EXPECT_TRUE(cell.PtInRect(host.last)) << "the point is in the grid's client coordinates";
  EXPECT_EQ(grid.GetCellFromPt(host.last), (CCellID{0, 1}));
}

TEST_F(GridTest, ClicksSelectCellsRangesRowsAndColumns) {
  struct Step {
    int row, col;
    bool shift;
    CCellRange range;
  };
  // The steps build on each other: the shift click extends the selection from 2,1 to 4,2. A click
  // on a fixed cell selects its row or column without the fixed part, so 3,0 gives row 3, columns
  // 1 to 2.
  const Step steps[] = {{2, 1, false, {2, 1, 2, 1}},
                        {4, 2, true, {2, 1, 4, 2}},
                        {3, 0, false, {3, 1, 3, 2}},
                        {0, 2, false, {1, 2, 4, 2}},
                        {1, 1, false, {1, 1, 1, 1}}};
  for (const Step& s : steps) {
    h.ClickCell(grid, s.row, s.col, s.shift);
    EXPECT_EQ(grid.GetSelectedCellRange(), s.range) << s.row << "," << s.col;
  }
  EXPECT_TRUE(grid.IsCellSelected(1, 1));
  EXPECT_FALSE(grid.IsCellSelected(2, 1));
  grid.EnableSelection(false);
  h.ClickCell(grid, 3, 2);
  EXPECT_FALSE(grid.GetSelectedCellRange().IsValid());
  // Five steps and the click made with selection off give six entries.
  EXPECT_EQ(host.log.size(), 6u) << "clicks are told without selection too";
}

TEST_F(GridTest, ResizingKeepsTheCellsThatStayAndDropsASelectionBeyondThem) {
  grid.SetItemData(1, 0, 0xABCD);
  // The selection covers rows 3 and 4, both of which go when three rows remain.
  grid.SetSelectedRange({3, 1, 4, 2});
  ASSERT_TRUE(grid.SetRowCount(3));
  EXPECT_EQ(grid.GetItemText(2, 2), "2.2");
  EXPECT_EQ(grid.GetItemData(1, 0), 0xABCDu);
  EXPECT_FALSE(grid.GetSelectedCellRange().IsValid());
  EXPECT_FALSE(grid.SetItemText(3, 0, "gone")) << "outside the grid";
  EXPECT_FALSE(grid.SetRowCount(-1));
  EXPECT_EQ(grid.GetRowCount(), 3);
  ASSERT_TRUE(grid.SetRowCount(6));
  EXPECT_EQ(grid.GetItemText(5, 1), "");
  EXPECT_EQ(grid.GetFixedRowCount(), 1);
}

TEST_F(GridTest, ColumnsSizeToTheirTextAndFillTheGridsWidth) {
  grid.SetItemText(2, 0, "A rather long property caption");
  grid.SetItemFormat(0, 1, DT_WORDBREAK | DT_CENTER);
  grid.AutoSizeColumns();
  // Taken before the columns are expanded, to show later that filling the width did not shrink the
  // column.
  const int natural = grid.GetColumnWidth(0);
  EXPECT_GT(natural, grid.GetColumnWidth(2));
  grid.AutoSizeRows();
  grid.ExpandColumnsToFit();
  CRect client;
  grid.GetClientRect(&client);
  int total = 0;
  for (int c = 0; c < grid.GetColumnCount(); ++c) total += grid.GetColumnWidth(c);
  EXPECT_EQ(total, client.Width());
  EXPECT_GE(grid.GetColumnWidth(0), natural);
  grid.SetColumnWidth(0, grid.GetColumnWidth(0) * 3 / 2);
  EXPECT_GT(grid.GetColumnWidth(0), natural);
}

// A dialog fills its grid before it is shown: the columns fill the width all the same, with
// room for the scroll bar of rows that do not fit.
TEST_F(GridTest, ColumnsFillTheWidthBeforeTheGridIsShown) {
  struct Filled : CDialog {
    explicit Filled(int rows) : CDialog(IDD_HOST), rows(rows) {}
    bool OnInitDialog() override {
      grid.Create(CRect{5, 5, 305, 155}, this, IDC_AFXGRID);
      grid.SetRowCount(rows);
      grid.SetColumnCount(3);
      grid.SetFixedRowCount(1);
      for (int r = 0; r < rows; ++r) grid.SetItemText(r, 1, "cell");
      grid.AutoSizeColumns();
      grid.AutoSizeRows();
      grid.ExpandColumnsToFit();
      return true;
    }
    int rows;
    CGridCtrl grid;
  };
  // Three rows fit into the grid's height of 150 pixels and sixty do not, so the second round
  // needs the scroll bar.
  for (int rows : {3, 60}) {
    Filled dlg(rows);
    ASSERT_TRUE(dlg.Create(IDD_HOST));
    h.Pump();
    int total = 0;
    for (int c = 0; c < 3; ++c) total += dlg.grid.GetColumnWidth(c);
    CRect client;
    dlg.grid.GetClientRect(&client);
    EXPECT_EQ(total, client.Width()) << rows << " rows";
    dlg.DestroyWindow();
  }
}

TEST_F(GridTest, ArrowKeysMoveTheFocusCellAndTypingStartsAnEdit) {
  h.ClickCell(grid, 1, 1);
  QWidget* viewport = grid.ClientWidget();
  // Keys go to the viewport's parent widget, not to the viewport. Down and Right lead from 1,1
  // over 2,1 to 2,2.
  QTest::keyClick(viewport->parentWidget(), Qt::Key_Down);
  QTest::keyClick(viewport->parentWidget(), Qt::Key_Right);
  EXPECT_EQ(grid.GetFocusCell(), (CCellID{2, 2}));
  EXPECT_EQ(grid.GetSelectedCellRange(), (CCellRange{2, 2, 2, 2}));
  // The first character opens the editor and must not get lost. The rest is typed into the editor
  // itself, and "xyz" shows that the old text "2.2" was replaced.
  QTest::keyClicks(viewport->parentWidget(), "x");
  QLineEdit* editor = viewport->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "yz");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(grid.GetItemText(2, 2), "xyz");
}

}  // namespace
