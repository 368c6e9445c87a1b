/*
 * Opens the modal selection dialog from a tree node, moves tests or cards between its two lists
 * and checks what reaches the object tree. The handler given to h.OnModal has to be registered
 * before the command that opens the dialog, because it works the dialog while that command is
 * running. Checks inside the handler see the lists, buttons and messages; those after the command
 * see the children that OK or Apply left in the scenario or test.
 */
#include "validation_gui/selection_dialog.h"

#include <gtest/gtest.h>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvklist.h"
#include "validation_gui/tests/form_fixture.h"
#include "validation_gui/tvkgui_ids.h"

namespace {

using namespace tvkgui;
using SelectionDialog = FormTest;

std::vector<std::string> Ids(const CListCtrl& list) {
  std::vector<std::string> ids;
  for (int row = 0; row < list.GetItemCount(); ++row) ids.push_back(list.GetItemText(row, 0));
  return ids;
}

// Clears the whole list first, so that exactly the given rows end up selected. Row numbers refer
// to the list as it stands now; after a move they have to be picked afresh.
void Pick(CListCtrl& list, std::initializer_list<int> rows) {
  for (int row = 0; row < list.GetItemCount(); ++row) list.SetItemState(row, 0, LVIS_SELECTED);
  for (int row : rows) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

bool Enabled(CWnd& dlg, unsigned id) { return dlg.GetDlgItem(id)->IsWindowEnabled(); }

TEST_F(SelectionDialog, TestsOfAScenarioHaveNoBounds) {
  StartDemo();
  Select(Item({"TVK", "Tests Available"}));
  ASSERT_TRUE(h.Command(ID_INSERT_TEST));
  h.Pump();
  Select(Item({"TVK", "S1"}));
  // Guards against a handler that never runs, in which case its expectations would be skipped
  // silently.
  bool ran = false;
  h.OnModal(IDD_SELECTION, [&](CWnd& wnd) {
    auto& dlg = static_cast<CSelectionDialog&>(wnd);
    ran = true;
    EXPECT_EQ(Ids(dlg.m_selected), (std::vector<std::string>{"T1", "T2"}));
    ASSERT_EQ(dlg.m_available.GetItemCount(), 1);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_SELECT_BOUNDS)->IsWindowVisible());
    EXPECT_FALSE(Enabled(dlg, IDC_SELECT_APPLY)) << "nothing moved yet";
    EXPECT_FALSE(Enabled(dlg, IDC_SELECT_ADD));
    Pick(dlg.m_available, {0});
    EXPECT_TRUE(Enabled(dlg, IDC_SELECT_ADD));
    h.Click(dlg, IDC_SELECT_ADD);
    EXPECT_EQ(dlg.m_selected.GetItemCount(), 3);
    EXPECT_EQ(dlg.m_available.GetItemCount(), 0);
    EXPECT_TRUE(Enabled(dlg, IDC_SELECT_APPLY));
    // Apply commits the third test while the dialog stays open. The later remove brings the list
    // down to 2, but Cancel drops just that step, so the scenario keeps 3.
    h.Click(dlg, IDC_SELECT_APPLY);
    EXPECT_EQ(ObjectAt({"TVK", "S1"})->GetChildList()->Count(), 3) << "applied";
    Pick(dlg.m_selected, {0});
    h.Click(dlg, IDC_SELECT_REMOVE);
    EXPECT_EQ(dlg.m_selected.GetItemCount(), 2);
    h.Click(dlg, IDCANCEL);
  });
  ASSERT_TRUE(h.Command(ID_SELECT_TESTS));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(h.LeftOpen().empty());
  EXPECT_EQ(ObjectAt({"TVK", "S1"})->GetChildList()->Count(), 3) << "the remove was dropped";
  EXPECT_NE(TreeText().find("    T1\n      C1\n    T2\n      C2\n    Test"), std::string::npos)
      << "the scenario's branch again: " << TreeText();
  EXPECT_TRUE(Doc()->IsModified());
}

// A function for two cards: the bounds show, too few cards keep the dialog open, and a move
// past the maximum is refused as a whole.
TEST_F(SelectionDialog, CardsOfATestKeepToTheFunctionsBounds) {
  StartDemo();
  // The bounds follow from the test's function, so it is set before the dialog opens. T1 holds one
  // card, which is one below the minimum of 2.
  ObjectAt({"TVK", "S1", "T1"})->GetPropA(pFunction) = pPeer2Peer;
  // One more card in the pool leaves at least two available, enough to try a move that is too
  // large.
  ASSERT_TRUE(h.Command(ID_GO_OFFLINE));
  Select(Item({"TVK", "Cards Available"}));
  ASSERT_TRUE(h.Command(ID_INSERT_CARD));
  h.Pump();
  Select(Item({"TVK", "S1", "T1"}));
  TakeMessages();
  h.OnModal(IDD_SELECTION, [&](CWnd& wnd) {
    auto& dlg = static_cast<CSelectionDialog&>(wnd);
    EXPECT_TRUE(dlg.GetDlgItem(IDC_SELECT_BOUNDS)->IsWindowVisible());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SELECT_MIN), "2");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SELECT_MAX), "2");
    EXPECT_EQ(Ids(dlg.m_selected), std::vector<std::string>{"C1"});
    ASSERT_GE(dlg.m_available.GetItemCount(), 2);
    h.Click(dlg, IDOK);
    EXPECT_TRUE(dlg.IsOpen());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Too few items selected"});
    // One selected plus two picked would make 3 against a maximum of 2, so not even the first of
    // them moves. Picking a single row then fits exactly.
    Pick(dlg.m_available, {0, 1});
    h.Click(dlg, IDC_SELECT_ADD);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Selection count has reached the maximum"});
    EXPECT_EQ(dlg.m_selected.GetItemCount(), 1) << "nothing moved";
    Pick(dlg.m_available, {0});
    h.Click(dlg, IDC_SELECT_ADD);
    ASSERT_EQ(dlg.m_selected.GetItemCount(), 2);
    Pick(dlg.m_available, {0});
    EXPECT_FALSE(Enabled(dlg, IDC_SELECT_ADD)) << "full";
    // A double click does not go through the disabled Add button, so the limit has to hold on this
    // path as well.
    h.DoubleClickRow(dlg.m_available, 0);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Selection count has reached the maximum"});
    h.Click(dlg, IDOK);
    EXPECT_FALSE(dlg.IsOpen());
  });
  ASSERT_TRUE(h.Command(ID_SELECT_CARDS));
  EXPECT_EQ(ObjectAt({"TVK", "S1", "T1"})->GetChildList()->Count(), 2);
  EXPECT_EQ(Tree()->SiblingCount(Item({"TVK", "S1", "T1", "C1"})), 2) << "the branch again";
}

TEST_F(SelectionDialog, LooksRight) {
  StartDemo();
  Select(Item({"TVK", "S1", "T1"}));
  h.OnModal(IDD_SELECTION, [&](CWnd& dlg) {
    h.Pump();
    EXPECT_TRUE(h.SavePng(dlg, PngPath("tvkgui.SelectionDialog")));
  });
  ASSERT_TRUE(h.Command(ID_SELECT_CARDS));
}

}  // namespace
