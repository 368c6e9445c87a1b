/*
 * Checks the setup tree of the running program: context menus, command states, inserting, removing
 * and renaming objects, printing the settings file, and the lookups of the view. The tests load
 * the demo setup from a file, select items by their path of labels, and send commands through the
 * harness or straight to the tree. They then compare the tree's text, the object lists under the
 * root, the modified flag and the message boxes. One object can stand at several places in the
 * tree, so several tests look at both the pool and the scenario.
 */
#include <gtest/gtest.h>

#include "validation/core/include/tvklist.h"
#include "validation_gui/tests/tvkgui_fixture.h"
#include "validation_gui/tvkgui_ids.h"

namespace {

using namespace tvkgui;

class SetupTree : public TvkguiTest {
 protected:
  // Returns void because ASSERT_TRUE can only leave a function without a result. Offline mode is
  // entered before the pump, so a test begins with the tree settled in its mode.
  void StartDemo(bool offline = false) {
    folder.Write("demo.tkv", kDemoTkv);
    ASSERT_TRUE(Start({folder.Path("demo.tkv")}));
    if (offline) {
      ASSERT_TRUE(h.Command(ID_GO_OFFLINE));
    }
    h.Pump();
  }
  // Runs a command of the tree as its menu entry would, without looking at its state.
  void Execute(unsigned id) {
    Tree()->OnCmdMsg(id, AfxCmd::Execute, nullptr);
    h.Pump();
  }
  // Gives the newest popup as text: a separator, which has id 0, becomes "-", and a disabled entry
  // gets " (grey)" after its label. The result is empty when no popup has been shown.
  std::vector<std::string> PopupOf(const std::vector<std::string>& path) {
    h.RightClickItem(TreeCtrl(), Item(path));
    h.Pump();
    std::vector<std::string> shown;
    if (h.Popups().empty()) return shown;
    for (const AfxPopupItem& i : h.Popups().back())
      shown.push_back(i.id == 0 ? "-" : i.label + (i.enabled ? "" : " (grey)"));
    return shown;
  }
};

TEST_F(SetupTree, EachKindHasItsContextMenu) {
  StartDemo();
  struct Case {
    std::vector<std::string> path;
    std::vector<std::string> menu;
  };
  // The demo runs online here, with one scenario; that is why inserting or removing a card and
  // removing the scenario are grey.
  const Case cases[] = {
      {{"TVK"}, {"Insert Scenario", "-", "Run (grey)", "Stop (grey)"}},
      {{"TVK", "S1"}, {"Select Test(s)...", "Remove Scenario (grey)"}},
      {{"TVK", "Tests Available"}, {"Insert Test"}},
      {{"TVK", "Cards Available"}, {"Insert Card (grey)"}},
      {{"TVK", "Tests Available", "T1"}, {"Select Card(s)...", "Remove Test"}},
      {{"TVK", "S1", "T1"}, {"Select Card(s)..."}},
      {{"TVK", "Cards Available", "C1"}, {"Ping Card", "View Cardlog", "Remove Card (grey)"}},
      {{"TVK", "S1", "T1", "C1"}, {"Ping Card", "View Cardlog"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PopupOf(c.path), c.menu) << c.path.back();
  // NodeOf(nullptr) stands for the selected item. The last case right-clicked a card, so the name
  // must be C1.
  EXPECT_EQ(Tree()->NodeOf(nullptr)->GetName(), "C1") << "the right click selected the item";

  // Going offline enables the card entries that were grey in the table above.
  ASSERT_TRUE(h.Command(ID_GO_OFFLINE));
  EXPECT_EQ(PopupOf({"TVK", "Cards Available"}), (std::vector<std::string>{"Insert Card"}));
  EXPECT_EQ(PopupOf({"TVK", "Cards Available", "C1"}),
            (std::vector<std::string>{"Ping Card", "View Cardlog", "Remove Card"}));
  // Earlier messages are taken away first, so the comparison below sees only what the ping says.
  // The answer is set up before PopupOf because the right click there opens the menu that uses it.
  TakeMessages();
  h.AnswerPopup(ID_PING_CARD);
  PopupOf({"TVK", "S1", "T1", "C1"});
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"*** Ping is not available here ***"});
}

TEST_F(SetupTree, AContextMenuRequestOnTheTreeOpensTheSameMenu) {
  StartDemo();
  Select(Item({"TVK", "Tests Available"}));
  // The request carries the point (0, 0), yet the menu has to be that of the selected pool. Both
  // size checks come before the indexing, which would otherwise read past the end.
  Frame()->m_wndSplitter.OnContextMenu(Tree(), CPoint{});
  ASSERT_EQ(h.Popups().size(), 1u);
  ASSERT_EQ(h.Popups()[0].size(), 1u);
  EXPECT_EQ(h.Popups()[0][0].label, "Insert Test");
}

TEST_F(SetupTree, TheMainMenusTreeCommandsFollowTheSelectedKind) {
  StartDemo();
  // The order matters: position n of each "enabled" string below belongs to entry n here. For
  // example, "010000" means that only ID_INSERT_TEST is enabled.
  const unsigned ids[] = {ID_INSERT_SCENARIO, ID_INSERT_TEST, ID_INSERT_CARD,
                          ID_REMOVE_SCENARIO, ID_REMOVE_TEST, ID_REMOVE_CARD};
  struct Case {
    std::vector<std::string> path;
    bool offline;
    const char* enabled;  // one letter per command of ids
  };
  const Case cases[] = {
      {{"TVK"}, false, "100000"},
      {{"TVK", "S1"}, false, "000000"},  // the set holds one scenario and the two pools
      {{"TVK", "Tests Available"}, false, "010000"},
      {{"TVK", "Cards Available"}, false, "000000"},
      {{"TVK", "Cards Available"}, true, "001000"},
      {{"TVK", "Tests Available", "T1"}, false, "000010"},
      {{"TVK", "Tests Available", "T1"}, true, "000010"},  // new cards go to the card pool
      {{"TVK", "S1", "T1"}, false, "000000"},
      {{"TVK", "Cards Available", "C1"}, false, "000000"},
      {{"TVK", "Cards Available", "C1"}, true, "000001"},
      {{"TVK", "S1", "T1", "C1"}, true, "000000"},
  };
  for (const Case& c : cases) {
    // The mode is switched only where a case differs from the current one, so the cases can stand
    // in any order.
    if (c.offline != Doc()->Engine().IsOfflineMode()) {
      ASSERT_TRUE(h.Command(c.offline ? ID_GO_OFFLINE : ID_GO_ONLINE));
    }
    Select(Item(c.path));
    std::string enabled;
    for (unsigned id : ids) enabled += h.State(id).IsEnabled() ? '1' : '0';
    EXPECT_EQ(enabled, c.enabled) << c.path.back() << (c.offline ? " offline" : "");
  }
}

TEST_F(SetupTree, RemovalStopsAtEachKindsMinimum) {
  StartDemo(true);
  struct Case {
    std::vector<std::string> path;
    unsigned command;
    const char* message;
  };
  // S1 is the only scenario, so its removal is refused outright. The other cases still have
  // something to spare and get as far as the question.
  const Case cases[] = {
      {{"TVK", "S1"}, ID_REMOVE_SCENARIO, "Minimum reached; cannot delete this scenario"},
      {{"TVK", "S1", "T1"}, ID_REMOVE_TEST, "Delete T1 ?"},
      {{"TVK", "S1", "T1", "C1"}, ID_REMOVE_CARD, "Delete C1 ?"},  // a card has no minimum
      {{"TVK", "Tests Available", "T1"}, ID_REMOVE_TEST, "Delete T1 ?"},
      {{"TVK", "Cards Available", "C1"}, ID_REMOVE_CARD, "Delete C1 ?"},
  };
  for (const Case& c : cases) {
    Select(Item(c.path));
    TakeMessages();
    // The handler is called directly because a command can be disabled for its item, as removing a
    // card below a scenario's test is; the handler has to keep the minimum by itself.
    Execute(c.command);  // unanswered questions are answered No
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message}) << c.path.back();
  }
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_NE(Item({"TVK", "Tests Available", "T1"}), nullptr) << "No keeps everything";
}

TEST_F(SetupTree, ARemovedTestLeavesThePoolAndEveryScenario) {
  StartDemo();
  Select(Item({"TVK", "Tests Available", "T1"}));
  // The answer must be registered before the command, since an unanswered question counts as No
  // and T1 would stay.
  h.AnswerMessage("Delete T1 ?", IDYES);
  ASSERT_TRUE(h.Command(ID_REMOVE_TEST));
  // T1 is gone from the pool and from S1, while its card C1 remains in the card pool.
  EXPECT_EQ(TreeText(),
            "TVK\n"
            "  S1\n"
            "    T2\n"
            "      C2\n"
            "  Tests Available\n"
            "    T2\n"
            "      C2\n"
            "  Cards Available\n"
            "    C1\n"
            "    C2\n");
  EXPECT_EQ((*Root()->GetTestList())["T1"], nullptr);
  EXPECT_EQ(Tree()->NodeOf(nullptr)->GetName(), "Tests Available") << "the parent is selected";
  EXPECT_TRUE(Doc()->IsModified());
  Select(Item({"TVK", "Tests Available", "T2"}));
  EXPECT_FALSE(h.State(ID_REMOVE_TEST).IsEnabled()) << "the last test stays";
  TakeMessages();
  // Sent past the disabled state to show that the handler refuses as well. T2 is now the only test
  // in the pool, so the message appears instead of a question.
  Tree()->OnCmdMsg(ID_REMOVE_TEST, AfxCmd::Execute, nullptr);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Minimum reached; cannot delete this test"});
}

TEST_F(SetupTree, ASecondScenarioCanBeRemovedAgain) {
  StartDemo();
  Select(Item({"TVK"}));
  ASSERT_TRUE(h.Command(ID_INSERT_SCENARIO));
  h.Pump();
  // The first 18 characters are "TVK" with its line end (4), the indented S1 line (5), the
  // indented T1 line (7) and two spaces of the next line. The old scenario therefore still comes
  // first.
  EXPECT_EQ(TreeText().substr(0, 18), "TVK\n  S1\n    T1\n  ") << TreeText();
  const HTREEITEM added = Item({"TVK", "Scenario 1"});
  ASSERT_NE(added, nullptr) << TreeText();
  EXPECT_EQ(Tree()->NodeOf(nullptr)->m_kind, TK_SET) << "the set stays selected";
  EXPECT_TRUE(TreeCtrl().GetItemState(TreeCtrl().GetRootItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_TRUE(Doc()->IsModified());

  Select(added);
  // With two scenarios one may go; the same command is grey while S1 stands alone.
  EXPECT_TRUE(h.State(ID_REMOVE_SCENARIO).IsEnabled());
  h.AnswerMessage("Delete Scenario 1 ?", IDYES);
  ASSERT_TRUE(h.Command(ID_REMOVE_SCENARIO));
  EXPECT_EQ(Item({"TVK", "Scenario 1"}), nullptr);
  EXPECT_EQ(Root()->GetChildList()->Count(), 1);
}

TEST_F(SetupTree, InsertedTestsAndOfflineCardsJoinTheirPools) {
  // Offline, because inserting a card is disabled online.
  StartDemo(true);
  Select(Item({"TVK", "Tests Available"}));
  ASSERT_TRUE(h.Command(ID_INSERT_TEST));
  EXPECT_EQ(Root()->GetTestList()->Count(), 3);
  // The demo has two tests, so the new one is at index 2, the end of the list. Its name is chosen
  // by the program, so it is read from the object and then looked up in the tree.
  const std::string added = static_cast<const char*>((*Root()->GetTestList())[2]->GetID());
  EXPECT_NE(Item({"TVK", "Tests Available", added}), nullptr) << TreeText();

  Select(Item({"TVK", "Cards Available"}));
  // The count before the insertion is also the index of the new card, since it is added at the
  // end.
  const int cards = Root()->GetCardList()->Count();
  ASSERT_TRUE(h.Command(ID_INSERT_CARD));
  ASSERT_EQ(Root()->GetCardList()->Count(), cards + 1);
  const std::string card = static_cast<const char*>((*Root()->GetCardList())[cards]->GetID());
  EXPECT_NE(Item({"TVK", "Cards Available", card}), nullptr) << TreeText();
  EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(SetupTree, RenamingChecksTheNameWithinItsKind) {
  StartDemo();
  struct Case {
    std::vector<std::string> path;
    const char* text;
    const char* message;  // "" for none
    bool renamed;
  };
  // The cases run in this order on one tree, and each builds on the one before. T1 keeps its name
  // through the first four, so the fifth can still find it; its path would fail after the rename
  // to Check.
  const Case cases[] = {
      {{"TVK", "Tests Available", "T1"}, "", "Name must have at least one character", false},
      {{"TVK", "Tests Available", "T1"}, "T2", "Duplicate name not allowed", false},
      {{"TVK", "S1", "T1"}, "T2", "Duplicate name not allowed", false},
      {{"TVK", "S1", "T1"}, "T1", "", true},  // its own name, also standing in the pool
      {{"TVK", "Tests Available", "T1"}, "Check", "", true},
      {{"TVK", "S1"}, "T2", "", true},  // a scenario may share a test's name
  };
  for (const Case& c : cases) {
    // The item is kept from before the edit because a successful rename makes the old path
    // useless.
    const HTREEITEM item = Item(c.path);
    ASSERT_NE(item, nullptr) << TreeText();
    TakeMessages();
    h.EditLabel(TreeCtrl(), item, std::string(c.text));
    const std::vector<std::string> shown = TakeMessages();
    EXPECT_EQ(shown.empty() ? "" : shown[0], c.message) << c.text;
    // A refused edit leaves the old label, so comparing with the typed text tells both outcomes
    // apart. Typing T1 over T1 counts as renamed because the texts agree.
    EXPECT_EQ(TreeCtrl().GetItemText(item) == c.text, c.renamed) << c.text;
  }
  EXPECT_EQ(TreeText(),
            "TVK\n"
            "  T2\n"
            "    Check\n"
            "      C1\n"
            "    T2\n"
            "      C2\n"
            "  Tests Available\n"
            "    Check\n"
            "      C1\n"
            "    T2\n"
            "      C2\n"
            "  Cards Available\n"
            "    C1\n"
            "    C2\n")
      << "every item of a renamed object";
  EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(SetupTree, TheSetAndThePoolsKeepTheirNamesAndACancelledEditChangesNothing) {
  StartDemo();
  for (const std::vector<std::string>& path :
       {std::vector<std::string>{"TVK"}, {"TVK", "Tests Available"}, {"TVK", "Cards Available"}}) {
    // An accepted edit would change the label, and the old path would no longer lead to an item.
    h.EditLabel(TreeCtrl(), Item(path), std::string("Other"));
    EXPECT_NE(Item(path), nullptr) << path.back();
  }
  // No text stands for a cancelled edit, unlike an empty string, which is an entered name and gets
  // a message.
  h.EditLabel(TreeCtrl(), Item({"TVK", "S1"}), std::nullopt);
  EXPECT_NE(Item({"TVK", "S1"}), nullptr);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(SetupTree, PrintSendsTheSettingsFileToThePrinter) {
  StartDemo();
  // Both commands must lead to the same shell request, hence the two requests expected below.
  ASSERT_TRUE(h.Command(ID_PRINT_FILE));
  ASSERT_TRUE(h.Command(ID_FILE_PRINT));
  ASSERT_EQ(h.ShellRequests().size(), 2u);
  for (const AfxShellRequest& r : h.ShellRequests()) {
    EXPECT_EQ(r.verb, "print");
    EXPECT_EQ(r.path, folder.Path("demo.tkv"));
  }
  TakeMessages();
  h.SetNoPrinter(true);
  ASSERT_TRUE(h.Command(ID_PRINT_FILE));
  // The number of requests stays at 2: without a printer the command is handled, but it ends in
  // the message.
  EXPECT_EQ(h.ShellRequests().size(), 2u);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"No printer is installed."});
  // The printer is put back first, so that only the missing file can be the reason why nothing is
  // printed below.
  h.SetNoPrinter(false);
  ASSERT_TRUE(h.Command(ID_FILE_NEW));
  ASSERT_TRUE(h.Command(ID_PRINT_FILE));
  EXPECT_EQ(h.ShellRequests().size(), 2u) << "a setup without a file prints nothing";
  EXPECT_FALSE(h.State(ID_FILE_PRINT_PREVIEW).IsEnabled()) << "nor shows anything";
}

// The preview shows the settings file that Print prints, page by page.
TEST_F(SetupTree, PrintPreviewShowsTheSettingsFile) {
  std::string longFile;
  // Together with the 16 lines of the demo setup this makes 216 lines, meant to fill more than one
  // page.
  for (int i = 0; i < 200; ++i) longFile += "# line " + std::to_string(i) + "\n";
  folder.Write("long.tkv", std::string(kDemoTkv) + longFile);
  ASSERT_TRUE(Start({folder.Path("long.tkv")}));
  ASSERT_TRUE(h.State(ID_FILE_PRINT_PREVIEW).IsEnabled());
  // Drops what was drawn so far, so that the pages and texts counted below come from the preview
  // alone.
  h.Drawing().clear();
  h.AnswerPrint(folder.Path("preview.pdf"));
  ASSERT_TRUE(h.Command(ID_FILE_PRINT_PREVIEW));
  ASSERT_EQ(h.PrintRequests().size(), 1u);
  EXPECT_TRUE(h.PrintRequests()[0].preview);
  std::vector<std::string> texts;
  int pages = 0;
  for (const std::string& record : h.Drawing()) {
    // The comparison adds 1 for each page begun and 0 for other records.
    pages += record == "StartPage";
    if (record.rfind("Text ", 0) == 0) texts.push_back(record);
  }
  EXPECT_GT(pages, 1);
  ASSERT_FALSE(texts.empty());
  // The first text drawn must be the file's first line and the last one its last line, so neither
  // end is lost in the page breaks.
  EXPECT_NE(texts.front().find("\"# Marvole T4492A/93A Kelvaro Settings File\""), std::string::npos)
      << texts.front();
  EXPECT_NE(texts.back().find("\"# line 199\""), std::string::npos) << texts.back();
}

TEST_F(SetupTree, FindsItemsAndNodesByNameKindAndNode) {
  StartDemo();
  CLeftView& tree = *Tree();
  const HTREEITEM poolT1 = Item({"TVK", "Tests Available", "T1"});
  // T1 stands in the pool and in S1 under the same name; the kind decides which of the two items
  // is found.
  EXPECT_EQ(tree.FindItemByName("T1", TK_POOL_TEST, TVI_ROOT), poolT1);
  EXPECT_EQ(tree.FindItemByName("T1", TK_TEST, TVI_ROOT), Item({"TVK", "S1", "T1"}));
  EXPECT_EQ(tree.FindItemByName("T1", TK_CARD, TVI_ROOT), nullptr);
  // The search goes down from the given item through all levels: C2 lies two levels below the
  // pool, under T2.
  EXPECT_EQ(tree.FindItemByName("C2", TK_CARD, Item({"TVK", "Tests Available"})),
            Item({"TVK", "Tests Available", "T2", "C2"}));
  EXPECT_EQ(tree.FindItemOfNode(tree.NodeOf(poolT1)), poolT1);
  EXPECT_EQ(tree.FindNodeByName("Cards Available", TK_CARD_POOL),
            tree.NodeOf(Item({"TVK", "Cards Available"})));
  // The item itself is counted: S1 and the two pools make 3.
  EXPECT_EQ(tree.SiblingCount(Item({"TVK", "S1"})), 3);
  EXPECT_EQ(CLeftView::ObjectImage((*Root()->GetCardList())["C1"], tree.NodeOf(poolT1)), 11);
  EXPECT_EQ(CLeftView::ObjectImage(nullptr, nullptr), 0);
}

}  // namespace
