// The set, pool and scenario forms and the object lists they show.
#include <gtest/gtest.h>

#include <Qt>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkclass.h"
#include "validation_gui/set_forms.h"
#include "validation_gui/tests/form_fixture.h"
#include "validation_gui/tvkgui_ids.h"
#include "validation_gui/view_scenario.h"

namespace {

using namespace tvkgui;
using ListForms = FormTest;

// Flattens a list into one string per row, the cells joined with " | ", so that a whole list
// compares in one check: a scenario S1 with the tests T1 and T2 reads "S1 | T1,T2". A list without
// rows gives an empty vector.
std::vector<std::string> Rows(const CListCtrl& list) {
  std::vector<std::string> rows;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    std::string text;
    for (int col = 0; col < list.GetColumnCount(); ++col)
      text += (col ? " | " : "") + list.GetItemText(row, col);
    rows.push_back(text);
  }
  return rows;
}

TEST_F(ListForms, TheSetShowsItsScenariosTestsAndCards) {
  StartDemo();
  CViewSet& form = Show<CViewSet>({"TVK"});
  EXPECT_EQ(form.GetDlgItemText(IDC_SET_TITLE), "Title");
  EXPECT_EQ(Rows(form.m_scenarios), std::vector<std::string>{"S1 | T1,T2"}) << "no pool rows";
  EXPECT_EQ(Rows(form.m_tests),
            (std::vector<std::string>{"T1 | protocolcheck | 0:00:00:02 | 0:00:00:05 | C1",
                                      "T2 | busload | 0:00:00:02 | 0:00:00:05 | C2"}));
  ASSERT_EQ(form.m_cards.GetItemCount(), 2);
  EXPECT_EQ(form.m_cards.GetItemText(0, 3), "1") << "Num";
  // IsListChanged is still false after the fill that first shows the list and turns true with a
  // later one, as TheScenarioTotalIsTheLatestEnd checks.
  EXPECT_FALSE(form.m_tests.IsListChanged()) << "the first fill";
  EXPECT_EQ(form.m_tests.GetSelectedData(), 0u);
  SavePicture(form, "SetForm");

  // A row of a tree list selects its node.
  h.DoubleClickRow(form.m_tests, 1);
  h.Pump();
  EXPECT_EQ(Tree()->NodeOf(nullptr)->GetName(), "T2");
  EXPECT_EQ(Tree()->NodeOf(nullptr)->m_kind, TK_POOL_TEST);
}

TEST_F(ListForms, APurposeEditIsAskedForAndWrittenOnYes) {
  StartDemo();
  CViewSet& form = Show<CViewSet>({"TVK"});
  Retype(form, IDC_SET_PURPOSE, "Bridge soak");
  // The answer is queued first, because the question comes up inside Select, when the set form is
  // about to give way to the scenario form.
  h.AnswerMessage("Apply Changes?", IDYES);
  Select(Item({"TVK", "S1"}));
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Apply Changes?"});
  EXPECT_EQ(std::string(Root()->GetPropA(pPurpose)), "Bridge soak");
}

TEST_F(ListForms, TheListsFollowTheTimeSpanFormat) {
  StartDemo();
  // One hour makes the three formats easy to tell apart: 3600 s reads 0:01:00:00, 1:00:00 and
  // 3600.
  ObjectAt({"TVK", "Tests Available", "T1"})->GetPropA(pStartTimeOffset) = uint32_t(3600);
  struct Case {
    int format;
    const char* start;
    const char* label;
  };
  const Case cases[] = {{0, "0:01:00:00", "Total Duration (dd:hh:mm:ss)"},
                        {1, "1:00:00", "Total Duration (hh:mm:ss)"},
                        {2, "3600", "Total Duration (s)"}};
  for (const Case& c : cases) {
    app->WriteProfileInt(kOptions, kTimeSpanFormat, c.format);
    Frame()->ReadOptions();
    h.Pump();
    // The pool and the scenario take turns in the detail pane, so in each round both forms are
    // shown anew under the format just read.
    CViewTestPool& pool = Show<CViewTestPool>({"TVK", "Tests Available"});
    EXPECT_EQ(pool.m_list.GetItemText(0, 2), c.start) << c.format;
    CViewScenario& scenario = Show<CViewScenario>({"TVK", "S1"});
    EXPECT_EQ(scenario.GetDlgItemText(IDC_SCENARIO_TOTAL_LABEL), c.label);
  }
}

TEST_F(ListForms, TheScenarioTotalIsTheLatestEnd) {
  folder.Write("two.tkv",
               "[Scenario S1]\nitems.list = \"T1,T2\"\n"
               "[Test T1]\nfunction = \"protocolcheck\"\nstarttimeoffset = \"10\"\n"
               "duration = \"60\"\nitems.list = \"C1\"\n"
               "[Test T2]\nfunction = \"busload\"\nstarttimeoffset = \"0\"\nduration = \"30\"\n"
               "items.list = \"C2\"\n[Testcard C1]\n[Testcard C2]\n");
  ASSERT_TRUE(Start({folder.Path("two.tkv")}));
  CViewScenario& form = Show<CViewScenario>({"TVK", "S1"});
  // T1 starts at 10 s and lasts 60, so it ends at 70; T2 ends at 0 + 30 = 30. The total is the
  // later end, 70 s or 0:00:01:10, and not the sum of the durations, 90.
  EXPECT_EQ(form.TotalDuration().GetSeconds(), 70);
  EXPECT_EQ(form.GetDlgItemText(IDC_SCENARIO_TOTAL), "0:00:01:10");
  SavePicture(form, "ScenarioForm");

  // A scenario without tests.
  Show<CViewSet>({"TVK"});
  ASSERT_TRUE(h.Command(ID_INSERT_SCENARIO));
  h.Pump();
  CViewSet& set = Show<CViewSet>({"TVK"});
  const std::vector<std::string> rows = Rows(set.m_scenarios);
  ASSERT_EQ(rows.size(), 2u);
  // Both rows are joined before the search, so the check does not rely on where the new scenario
  // is listed.
  EXPECT_NE((rows[0] + rows[1]).find("| <None Configured>"), std::string::npos);
  EXPECT_TRUE(set.m_scenarios.IsListChanged()) << "a later fill";
}

TEST_F(ListForms, RenamingAScenarioInItsForm) {
  StartDemo();
  CViewScenario& form = Show<CViewScenario>({"TVK", "S1"});
  // Focus and a full selection come first so that the key deletes the whole name. The empty name
  // is then refused with a message, and S1 comes back.
  form.m_name.SetFocus();
  form.m_name.SetSel(0, -1);
  h.Key(form, IDC_SCENARIO_NAME, Qt::Key_Delete);
  h.Leave(form, IDC_SCENARIO_NAME);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Name must have at least one character"});
  EXPECT_EQ(form.m_name.GetWindowText(), "S1");
  Retype(form, IDC_SCENARIO_NAME, "T1");
  EXPECT_TRUE(TakeMessages().empty()) << "a test's name is free for a scenario";
  EXPECT_NE(Item({"TVK", "T1"}), nullptr);
}

TEST_F(ListForms, ThePoolFormsListEveryObjectOfThePool) {
  StartDemo();
  CViewCardPool& cards = Show<CViewCardPool>({"TVK", "Cards Available"});
  EXPECT_EQ(cards.m_list.GetItemCount(), 2);
  EXPECT_EQ(cards.m_list.GetColumnCount(), 5);
  SavePicture(cards, "CardPoolForm");
  CViewTestPool& tests = Show<CViewTestPool>({"TVK", "Tests Available"});
  EXPECT_EQ(tests.m_list.GetItemCount(), 2);
  SavePicture(tests, "TestPoolForm");
  EXPECT_EQ(tests.AskApply(false), CGenFormView::kNotApplied) << "nothing to apply";
}

// Rows filled from a library list carry the objects; a double click there selects nothing.
TEST_F(ListForms, AListFilledFromTheLibraryKeepsTheTree) {
  StartDemo();
  CViewTestPool& form = Show<CViewTestPool>({"TVK", "Tests Available"});
  form.m_list.FillFromList(Root()->GetTestPool()->GetChildList());
  EXPECT_FALSE(form.m_list.RowsAreNodes());
  ASSERT_EQ(form.m_list.GetItemCount(), 2);
  EXPECT_EQ(form.m_list.RowObject(1), ObjectAt({"TVK", "Tests Available", "T2"}));
  EXPECT_TRUE(form.m_list.IsListChanged());
  // These rows do not stand for tree nodes, so the data of the selected row is the address of the
  // object itself.
  h.ClickRow(form.m_list, 1);
  EXPECT_EQ(form.m_list.GetSelectedData(),
            reinterpret_cast<uintptr_t>(ObjectAt({"TVK", "Tests Available", "T2"})));
  h.DoubleClickRow(form.m_list, 1);
  h.Pump();
  EXPECT_EQ(Tree()->NodeOf(nullptr)->GetName(), "Tests Available");
}

}  // namespace

namespace {

// During a run the set's lists show the states once a second, once more after its end; a
// second later the tree's branches are built again and the timer stops.
TEST_F(ListForms, TheSetFollowsARun) {
  std::string setup = kDemoTkv;
  // 14 is the length of duration = "5". The search restarts from the beginning each time and still
  // ends, because the replacement does not contain the text sought. An hour is long enough for the
  // tests to be still running when ID_STOP comes.
  for (size_t at; (at = setup.find("duration = \"5\"")) != std::string::npos;)
    setup.replace(at, 14, "duration = \"3600\"");
  folder.Write("long.tkv", setup);
  ASSERT_TRUE(Start({folder.Path("long.tkv")}));
  ASSERT_TRUE(h.Command(ID_RUN));
  ASSERT_TRUE(Doc()->IsRunning());
  CViewSet& form = Show<CViewSet>({"TVK"});
  // Reads the list anew at each call, so the same lambda serves before, during and after the run.
  const auto overlay = [&] { return form.m_tests.GetItemState(0, LVIS_OVERLAYMASK); };
  EXPECT_EQ(overlay(), 0u) << "as filled before the run";
  h.Advance(1000);
  EXPECT_NE(overlay(), 0u);
  ASSERT_TRUE(h.Command(ID_STOP));
  h.Advance(1000);
  EXPECT_EQ(overlay(), 0u) << "the final state";
  h.Advance(1000);
  // KillTimer returns false when no timer with this id exists, so the form must have stopped it
  // already.
  EXPECT_FALSE(form.KillTimer(CGenFormView::kRunTimer)) << "the timer has stopped";
  EXPECT_NE(Item({"TVK", "Tests Available", "T1"}), nullptr) << "the branches are back";
}

}  // namespace
