/*
 * Drives the main window as a user would: start the application, select tree items or send
 * commands, then look at the detail pane, the command states and the window rectangles. Start
 * takes setup files, or nothing for a new setup, and has to succeed before the frame is used. Some
 * tests put a ScriptedForm into the detail pane to dictate what the form answers; its answers are
 * static members and outlast the form.
 */
#include <gtest/gtest.h>

#include "validation_gui/set_forms.h"
#include "validation_gui/tests/scripted_form.h"
#include "validation_gui/tests/tvkgui_fixture.h"
#include "validation_gui/tvkgui_ids.h"
#include "validation_gui/view_card.h"
#include "validation_gui/view_scenario.h"
#include "validation_gui/view_test.h"

namespace {

using namespace tvkgui;
using MainFrame = TvkguiTest;

// Selecting T2 after T1 keeps the test form and gives it the new node, whereas a pool test or a
// card brings another form. Serial tells the two apart; a pointer could not, since a new form may
// be allocated where a destroyed one stood.
TEST_F(MainFrame, TheDetailFormIsReplacedOnlyWhenTheKindChanges) {
  folder.Write("demo.tkv", kDemoTkv);
  ASSERT_TRUE(Start({folder.Path("demo.tkv")}));
  EXPECT_NE(dynamic_cast<CViewSet*>(Frame()->GetDetailPane()), nullptr);
  EXPECT_EQ(CMainFrame::CurrentDetailKind(), TK_SET);
  struct Case {
    std::vector<std::string> path;
    bool (*isForm)(CGenFormView*);
    bool sameForm;
  };
  // The order of the rows matters, because sameForm compares with the form left by the row before.
  // The first row replaces the set form shown at the start, and the two true rows follow a row of
  // the same kind.
  const Case cases[] = {
      {{"TVK", "S1", "T1"}, [](CGenFormView* f) { return !!dynamic_cast<CViewTest*>(f); }, false},
      {{"TVK", "S1", "T2"}, [](CGenFormView* f) { return !!dynamic_cast<CViewTest*>(f); }, true},
      {{"TVK", "Tests Available", "T1"},
       [](CGenFormView* f) { return !!dynamic_cast<CViewTestGen*>(f); },
       false},
      {{"TVK", "Cards Available", "C1"},
       [](CGenFormView* f) { return !!dynamic_cast<CViewCardGen*>(f); },
       false},
      {{"TVK", "S1", "T1", "C1"},
       [](CGenFormView* f) { return !!dynamic_cast<CViewCard*>(f); },
       false},
      {{"TVK", "S1", "T2", "C2"},
       [](CGenFormView* f) { return !!dynamic_cast<CViewCard*>(f); },
       true},
      {{"TVK", "Tests Available"},
       [](CGenFormView* f) { return !!dynamic_cast<CViewTestPool*>(f); },
       false},
      {{"TVK", "Cards Available"},
       [](CGenFormView* f) { return !!dynamic_cast<CViewCardPool*>(f); },
       false},
      {{"TVK", "S1"}, [](CGenFormView* f) { return !!dynamic_cast<CViewScenario*>(f); }, false},
  };
  for (const Case& c : cases) {
    const unsigned before = Frame()->GetDetailPane()->Serial();
    Select(Item(c.path));
    CGenFormView* form = Frame()->GetDetailPane();
    EXPECT_TRUE(c.isForm(form)) << c.path.back();
    EXPECT_EQ(form->Serial() == before, c.sameForm) << c.path.back();
    // NodeOf(nullptr) gives the node of the selected item. A kept form has to pass this too, so
    // reuse includes moving on to the new node.
    EXPECT_EQ(form->Node().m_node, Tree()->NodeOf(nullptr)) << "shows the node";
    EXPECT_EQ(form->GetDocument(), Doc());
  }
  EXPECT_EQ(Frame()->GetDetailPane()->GetDlgItemText(IDC_SCENARIO_NAME), "S1");
}

TEST_F(MainFrame, ARefusedApplyKeepsTheFormAndTheSelection) {
  folder.Write("demo.tkv", kDemoTkv);
  ASSERT_TRUE(Start({folder.Path("demo.tkv")}));
  ScriptedForm::answer = CGenFormView::kCancelled;
  // Row 0, column 1 of the splitter is the detail pane. The swap leaves the selection on the set,
  // which is the item to return to when the form refuses.
  ASSERT_TRUE(Frame()->m_wndSplitter.ReplaceView(0, 1, RuntimeClass<ScriptedForm>()));
  const unsigned form = Frame()->GetDetailPane()->Serial();
  Select(Item({"TVK", "S1", "T1"}));
  EXPECT_EQ(Frame()->GetDetailPane()->Serial(), form);
  EXPECT_EQ(Tree()->NodeOf(nullptr)->m_kind, TK_SET) << "the previous item again";
  EXPECT_EQ(CMainFrame::CurrentDetailKind(), TK_SET);

  ScriptedForm::answer = CGenFormView::kApplied;
  Select(Item({"TVK", "S1", "T1"}));
  EXPECT_NE(dynamic_cast<CViewTest*>(Frame()->GetDetailPane()), nullptr);
  EXPECT_TRUE(Doc()->IsModified()) << "the form wrote its edits";
}

TEST_F(MainFrame, ApplyIsOnWhileTheFormHoldsEdits) {
  ASSERT_TRUE(Start());
  EXPECT_FALSE(h.State(ID_APPLY).IsEnabled());
  // No selection is made between the checks, so the state has to come from what the form reports
  // at that moment. kInvalid turns Apply off just as kUnchanged does.
  ScriptedForm::unchanged = CGenFormView::kChanged;
  ASSERT_TRUE(Frame()->m_wndSplitter.ReplaceView(0, 1, RuntimeClass<ScriptedForm>()));
  EXPECT_TRUE(h.State(ID_APPLY).IsEnabled());
  ScriptedForm::unchanged = CGenFormView::kInvalid;
  EXPECT_FALSE(h.State(ID_APPLY).IsEnabled());
  // The member is static, so it would otherwise still hold kInvalid for the next ScriptedForm.
  ScriptedForm::unchanged = CGenFormView::kUnchanged;
}

TEST_F(MainFrame, OptionsComeFromTheRegistry) {
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Frame()->Autosave());
  EXPECT_EQ(Frame()->TimeSpanFormat(), 0);
  EXPECT_EQ(Frame()->ReportsFolder(), folder.Path("reports"));
  EXPECT_EQ(Frame()->SettingsFolder(), folder.Path("data"));
  // The waveforms have no default folder of their own: without a stored value they share the
  // reports folder.
  EXPECT_EQ(Frame()->WaveformsFolder(), folder.Path("reports"));
  app->WriteProfileInt(kOptions, kAutosave, 1);
  app->WriteProfileInt(kOptions, kTimeSpanFormat, 2);
  app->WriteProfileString(kOptions, kDirWaveforms, "/tmp/traces");
  // ReadOptions takes stored values into the running frame and passes the waveforms folder on to
  // the library as well.
  Frame()->ReadOptions();
  EXPECT_TRUE(Frame()->Autosave());
  EXPECT_EQ(Frame()->TimeSpanFormat(), 2);
  EXPECT_EQ(Frame()->WaveformsFolder(), "/tmp/traces");
  EXPECT_EQ(std::string(Root()->GetDefaultDir(TVKClass::FT_WFM)), "/tmp/traces");
}

TEST_F(MainFrame, CommandsOfTheTreeReachItFromEveryPane) {
  ASSERT_TRUE(Start());
  Select(Item({"TVK"}));
  // With the detail pane active, the insert command still has to find its way to the tree. The new
  // setup already holds Scenario 1, hence the name Scenario 2.
  Frame()->SetActiveView(Frame()->GetDetailPane());
  EXPECT_TRUE(h.State(ID_INSERT_SCENARIO).IsEnabled());
  ASSERT_TRUE(h.Command(ID_INSERT_SCENARIO));
  EXPECT_NE(Item({"TVK", "Scenario 2"}), nullptr) << TreeText();
}

// The columns of a list fill its width.
int ColumnsWidth(const CListCtrl& list) {
  int width = 0;
  for (int col = 0; col < list.GetColumnCount(); ++col) width += list.GetColumnWidth(col);
  return width;
}

CRect RectOf(const CWnd& wnd) {
  CRect r;
  wnd.GetWindowRect(&r);
  return r;
}

// The first view of a new setup on a 1280x1024 screen: every detail form shows whole, the set
// form lists every test of the setup, and the lists and their columns grow with the frame.
TEST_F(MainFrame, TheFirstViewShowsTheFormsWholeAndTheListsGrowWithTheFrame) {
  // Set before Start, so that the frame gets its first place on a screen of this size.
  h.SetScreen(1280, 1024);
  ASSERT_TRUE(Start());
  const CRect frame = RectOf(*Frame());
  EXPECT_TRUE(frame.left >= 0 && frame.top >= 0 && frame.right <= 1280 && frame.bottom <= 1024)
      << frame.left << "," << frame.top << "," << frame.right << "," << frame.bottom;
  const std::vector<std::vector<std::string>> nodes = {
      {"TVK"},
      {"TVK", "Scenario 1"},
      {"TVK", "Tests Available"},
      {"TVK", "Tests Available", "System Memory Read"},
      {"TVK", "Cards Available"},
      {"TVK", "Cards Available", "C1"}};
  for (const auto& path : nodes) {
    Select(Item(path));
    const CGenFormView* form = Frame()->GetDetailPane();
    // A scroll limit of 0 means that nothing of the form lies outside the pane.
    EXPECT_EQ(form->GetScrollLimit(SB_HORZ), 0) << path.back() << " is cut at the right";
    EXPECT_EQ(form->GetScrollLimit(SB_VERT), 0) << path.back() << " is cut at the bottom";
  }
  Select(Item({"TVK"}));
  auto& set = dynamic_cast<CViewSet&>(*Frame()->GetDetailPane());
  ASSERT_EQ(set.m_tests.GetItemCount(), 15);
  EXPECT_GE(set.m_tests.GetCountPerPage(), set.m_tests.GetItemCount());
  CRect client;
  set.m_scenarios.GetClientRect(&client);
  EXPECT_EQ(ColumnsWidth(set.m_scenarios), client.Width()) << "no column cut, no gap";

  const CRect tests = RectOf(set.m_tests);
  const CRect cards = RectOf(set.m_cards);
  Frame()->MoveWindow(CRect{0, 0, 1280, 1024});
  h.Pump();
  EXPECT_GT(RectOf(set.m_tests).Width(), tests.Width());
  EXPECT_GT(RectOf(set.m_tests).Height(), tests.Height());
  // The tests take the extra height; the cards keep theirs and move down.
  EXPECT_EQ(RectOf(set.m_cards).Height(), cards.Height());
  EXPECT_GT(RectOf(set.m_cards).top, cards.top) << "the cards stay below the tests";
  set.m_scenarios.GetClientRect(&client);
  EXPECT_EQ(ColumnsWidth(set.m_scenarios), client.Width());
}

// The frame opens where and as it was closed.
TEST_F(MainFrame, TheFrameReopensWhereItWasClosed) {
  h.SetScreen(1280, 1024);
  ASSERT_TRUE(Start());
  const CRect placed{40, 30, 1040, 830};
  Frame()->MoveWindow(placed);
  h.Pump();
  // The placement has to outlive the application: Stop ends it, and the next Start has to bring
  // the place back.
  Stop();
  ASSERT_TRUE(Start());
  EXPECT_EQ(RectOf(*Frame()), placed);
  Frame()->ShowWindow(SW_SHOWMAXIMIZED);
  h.Pump();
  Stop();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Frame()->IsZoomed());
  // rcNormalPosition holds the restored rectangle even while the window is maximised, when RectOf
  // would give the maximised one.
  WINDOWPLACEMENT wp;
  Frame()->GetWindowPlacement(&wp);
  EXPECT_EQ(wp.rcNormalPosition, placed) << "the normal place under the maximised one";
}

TEST_F(MainFrame, PictureOfTheMainWindow) {
  h.SetScreen(1280, 1024);
  folder.Write("demo.tkv", kDemoTkv);
  ASSERT_TRUE(Start({folder.Path("demo.tkv")}));
  TreeCtrl().Expand(Item({"TVK", "S1"}), TVE_EXPAND);
  TreeCtrl().Expand(Item({"TVK", "S1", "T1"}), TVE_EXPAND);
  TreeCtrl().Expand(Item({"TVK", "Tests Available"}), TVE_EXPAND);
  TreeCtrl().Expand(Item({"TVK", "Cards Available"}), TVE_EXPAND);
  Select(Item({"TVK", "S1", "T1"}));
  // Items are looked up and expanded again after this command, so the picture does not depend on
  // which branches it leaves open or on items from before it.
  ASSERT_TRUE(h.Command(ID_GO_OFFLINE));
  TreeCtrl().Expand(Item({"TVK", "S1"}), TVE_EXPAND);
  TreeCtrl().Expand(Item({"TVK", "Tests Available"}), TVE_EXPAND);
  TreeCtrl().Expand(Item({"TVK", "Cards Available"}), TVE_EXPAND);
  Select(Item({"TVK", "S1", "T1"}));
  EXPECT_FALSE(h.State(ID_EDIT_CUT).IsEnabled());
  const CListCtrl& cards = dynamic_cast<CViewTest&>(*Frame()->GetDetailPane()).m_cards;
  EXPECT_EQ(cards.GetScrollLimit(SB_HORZ), 0) << "the last column gives way to the others";
  EXPECT_TRUE(h.SavePng(*Frame(), PngPath("tvkgui.MainFrame")));
}

}  // namespace
