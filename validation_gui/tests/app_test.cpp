/*
 * Tests what the start of the program sets up: the version check, a new setup or a file from the
 * command line, the default folders, help requests, the About box and the splash. Where windows
 * are needed, the fixture's Start brings the application up; the tests then act through the
 * harness h and read the tree, the recorded messages or the recorded help requests. A handler for
 * a modal dialog has to be given to h before the command that opens the dialog.
 */
#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <sstream>

#include "validation/core/include/tvklist.h"
#include "validation_gui/common/splash_window.h"
#include "validation_gui/default_folder.h"
#include "validation_gui/tests/tvkgui_fixture.h"
#include "validation_gui/tvkgui_ids.h"

namespace {

namespace fs = std::filesystem;
using namespace tvkgui;
using AppStart = TvkguiTest;

TEST_F(AppStart, AVersionMismatchEndsTheProgramBeforeAnyWindow) {
  app = std::make_unique<TestApp>();
  app->version = std::vector<char>{3, 0, 2, 5};
  app->SetCommandLine({"-nosplash"});
  EXPECT_FALSE(app->InitInstance());
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  EXPECT_EQ(GetMainFrame(), nullptr);
  ASSERT_EQ(h.Messages().size(), 1u);
  const AfxMessageRequest& box = h.Messages()[0];
  EXPECT_EQ(box.caption, "DLL Version Mismatch");
  EXPECT_EQ(box.text,
            "Fatal Error: TvkAPI DLL version mismatch. Expected version is 3.0.2.5, current "
            "version is 3.0.2.4");
  EXPECT_EQ(box.type, MB_ICONERROR | MB_SETFOREGROUND);
  EXPECT_FALSE(fs::exists(app->GetProfilePath())) << "nothing written to the registry";
}

TEST_F(AppStart, ANewSetupShowsTheSetItsScenarioAndBothPools) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(app->m_pMainWnd->GetWindowText(), "untitled - Marvole T4492A TVK");
  const CTreeCtrl& tree = TreeCtrl();
  const HTREEITEM set = tree.GetRootItem();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(tree.GetNextSiblingItem(set), nullptr) << "one root item";
  std::vector<std::pair<std::string, int>> top;
  // Collects the root's direct children with their kinds; comparing the whole vector fixes their
  // number and order as well as their names.
  for (HTREEITEM i = tree.GetChildItem(set); i; i = tree.GetNextSiblingItem(i))
    top.emplace_back(tree.GetItemText(i), Tree()->NodeOf(i)->m_kind);
  EXPECT_EQ(top, (std::vector<std::pair<std::string, int>>{{"Scenario 1", TK_SCENARIO},
                                                           {"Tests Available", TK_TEST_POOL},
                                                           {"Cards Available", TK_CARD_POOL}}));
  EXPECT_EQ(tree.GetItemText(set), "TVK");
  // Given null, NodeOf answers for the selected item, so equal nodes mean that the root is
  // selected.
  EXPECT_EQ(Tree()->NodeOf(nullptr), Tree()->NodeOf(set)) << "the set is selected";
  EXPECT_TRUE(tree.GetItemState(set, TVIS_EXPANDED) & TVIS_EXPANDED);

  // One test per test function, in the library's order, each a test of the pool.
  const TVKList& tests = *Root()->GetTestList();
  HTREEITEM item = tree.GetChildItem(Item({"TVK", "Tests Available"}));
  // The index and the tree item advance together. The assertion in the loop catches a tree with
  // too few items, and the null check after it one with too many.
  for (int i = 0; i < tests.Count(); ++i, item = tree.GetNextSiblingItem(item)) {
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(tree.GetItemText(item), static_cast<const char*>(tests[i]->GetID()));
    EXPECT_EQ(Tree()->NodeOf(item)->m_kind, TK_POOL_TEST);
  }
  EXPECT_EQ(item, nullptr);
  // Keeps the loop above from passing with nothing compared.
  EXPECT_GT(tests.Count(), 1);
  // Online the pool holds the cards that the port scan found.
  const HTREEITEM c1 = tree.GetChildItem(Item({"TVK", "Cards Available"}));
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(tree.GetItemText(c1), "C1");
  EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(c1)), "C2");
}

TEST_F(AppStart, ASettingsFileOnTheCommandLineIsOpenedInsteadOfANewSetup) {
  // The file has to exist before Start, which opens it while the application comes up.
  folder.Write("demo.tkv", kDemoTkv);
  ASSERT_TRUE(Start({folder.Path("demo.tkv")}));
  EXPECT_EQ(app->m_pMainWnd->GetWindowText(), "demo.tkv - Marvole T4492A TVK");
  EXPECT_EQ(TreeText(),
            "TVK\n"
            "  S1\n"
            "    T1\n"
            "      C1\n"
            "    T2\n"
            "      C2\n"
            "  Tests Available\n"
            "    T1\n"
            "      C1\n"
            "    T2\n"
            "      C2\n"
            "  Cards Available\n"
            "    C1\n"
            "    C2\n");
  // The same card name stands for different kinds of node: under a scenario's test it is TK_CARD,
  // directly under the pool TK_POOL_CARD.
  EXPECT_EQ(Tree()->NodeOf(Item({"TVK", "S1", "T1", "C1"}))->m_kind, TK_CARD);
  EXPECT_EQ(Tree()->NodeOf(Item({"TVK", "Cards Available", "C1"}))->m_kind, TK_POOL_CARD);
}

TEST_F(AppStart, AFileThatCannotBeOpenedOnTheCommandLineEndsTheStart) {
  EXPECT_FALSE(Start({folder.Path("missing.tkv")}));
  EXPECT_EQ(app->m_pMainWnd, nullptr);
}

TEST_F(AppStart, DefaultFoldersLieBesideTheProgramsFolder) {
  // Only this folder is made here; the removal further down takes it away again to get the
  // unresolved answer.
  fs::create_directories(folder.Path("manuals"));
  struct Case {
    const char* extension;
    bool found;
    std::string folder;
  };
  // Several extensions share a folder, and the match depends on case: tkv is found, TKV is not.
  const Case cases[] = {
      {"chm", true, folder.Path("manuals")}, {"tkv", true, folder.Path("data")},
      {"txt", true, folder.Path("reports")}, {"wfm", true, folder.Path("reports")},
      {"exe", true, folder.Path("bin")},     {"dat", true, folder.Path("bin")},
      {"TKV", false, "unchanged"},           {"ini", false, "unchanged"},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so that an extension without a folder proves that the output is left
    // untouched.
    std::string result = "unchanged";
    EXPECT_EQ(FindDefaultFolder(c.extension, result), c.found) << c.extension;
    EXPECT_EQ(result, c.folder) << c.extension;
  }
  fs::remove(folder.Path("manuals"));
  EXPECT_EQ(DefaultFolder("chm"), folder.Path("bin") + "/../manuals") << "kept unresolved";
}

// The help request of each command: the help file, the viewer's command and its data.
TEST_F(AppStart, HelpRequestsGoToTheirHelpFileAndContext) {
  // The folder must exist, or the help files would be named by the unresolved path ending in
  // /../manuals and match none of the expected names.
  fs::create_directories(folder.Path("manuals"));
  ASSERT_TRUE(Start());
  const std::string manuals = folder.Path("manuals") + "/";
  const std::string mainHelp = manuals + "tvkgui.chm>$global_context";
  const std::string guide = manuals + "TVKUserGuide.chm>$global_context";
  const std::string desk = manuals + "TVKHelpDesk.chm>$global_context";
  // For the two commands that take a block, WinHelp gets its address as an integer and sends the
  // second word, 0x20064, as the context.
  const uint32_t block[] = {16, 0x20064, 0, 0, 0};
  struct Case {
    unsigned command;
    uintptr_t data;
    std::string file;
    unsigned viewer;
    uintptr_t sent;
  };
  // A plain context goes out as it came, and command 0 is treated like HELP_CONTEXT. The other
  // commands ignore their data: HELP_INDEX drops its 99 and sends 0, and the tour drops its 5 and
  // sends 768.
  const Case cases[] = {
      {0, 0x20067, mainHelp, HH_HELP_CONTEXT, 0x20067},
      {HELP_CONTEXT, 0x20081, mainHelp, HH_HELP_CONTEXT, 0x20081},
      {HELP_CONTEXTPOPUP, 7, mainHelp, HH_HELP_CONTEXT, 7},
      {HELP_INDEX, 99, mainHelp, HH_DISPLAY_INDEX, 0},
      {HELP_HELPONHELP, 0, desk, HH_HELP_CONTEXT, 512},
      {HELP_CONTEXTMENU, uintptr_t(block), mainHelp, HH_HELP_CONTEXT, 0x20064},
      {HELP_WM_HELP, uintptr_t(block), mainHelp, HH_HELP_CONTEXT, 0x20064},
      {HELP_FINDER, 0, desk, HH_HELP_CONTEXT, 256},
      {kGuidedTourCommand, 5, guide, HH_HELP_CONTEXT, 768},
  };
  for (const Case& c : cases) {
    // The requests pile up over the cases, so each case checks that exactly one was added and then
    // looks at the last.
    const size_t before = h.HelpRequests().size();
    app->WinHelp(c.data, c.command);
    ASSERT_EQ(h.HelpRequests().size(), before + 1) << c.command;
    const AfxHelpRequest& r = h.HelpRequests().back();
    EXPECT_EQ(r.file, c.file) << c.command;
    EXPECT_EQ(r.command, c.viewer) << c.command;
    EXPECT_EQ(r.data, c.sent) << c.command;
  }
  const size_t before = h.HelpRequests().size();
  app->WinHelp(1, 999);
  EXPECT_EQ(h.HelpRequests().size(), before) << "other commands open nothing";
}

TEST_F(AppStart, TheHelpWindowsPlaceIsSetFromTheRequestsBlock) {
  ASSERT_TRUE(Start());
  // The words after the first are left, top, width and height. The expected rectangle holds the
  // last pixel inside: 40 + 300 - 1 = 339 and 50 + 200 - 1 = 249.
  const uint32_t block[] = {20, 40, 50, 300, 200};
  app->WinHelp(uintptr_t(block), HELP_SETWINPOS);
  // Placing the window takes two requests: its type is fetched first and then set with the new
  // rectangle.
  ASSERT_EQ(h.HelpRequests().size(), 2u);
  EXPECT_EQ(h.HelpRequests()[0].command, HH_GET_WIN_TYPE);
  EXPECT_EQ(h.HelpRequests()[1].command, HH_SET_WIN_TYPE);
  EXPECT_EQ(h.HelpRequests()[1].rect, (CRect{40, 50, 339, 249}));
}

// The menu's and the keys' help requests reach pages that the program ships.
TEST_F(AppStart, HelpCommandsOpenPagesThatExist) {
  fs::copy(TVKGUI_MANUALS, folder.Path("manuals"), fs::copy_options::recursive);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(h.Command(ID_HELP_FINDER));
  EXPECT_TRUE(h.Command(ID_HELP_USING));
  EXPECT_TRUE(h.Command(ID_GUIDED_TOUR));
  // The focus decides which page ID_HELP opens, so the same command is sent once from the frame
  // and once from the tree, with different pages expected.
  Frame()->SetFocus();
  EXPECT_TRUE(h.Command(ID_HELP));
  Tree()->SetFocus();
  EXPECT_TRUE(h.Command(ID_HELP)) << "the tree passes F1 to the detail pane";
  // Presses F1 on the OK button inside the About box, which adds a help request of its own between
  // the tree's and the index's.
  h.OnModal(IDD_ABOUTBOX, [&](CWnd& about) { h.Key(about, IDOK, Qt::Key_F1); });
  EXPECT_TRUE(h.Command(ID_APP_ABOUT));
  app->WinHelp(0, HELP_INDEX);
  std::vector<std::string> pages;
  for (const AfxHelpRequest& r : h.HelpRequests()) {
    const std::string page = AfxHelpPage(r.file, r.command, r.data);
    // Cuts off the test folder's path, which differs from run to run, and leaves the help file's
    // name and the page.
    pages.push_back(page.substr(folder.Path("manuals").size()));
    EXPECT_TRUE(fs::exists(page)) << page;
  }
  // The pages are in the order of the commands above, named by the context in decimal: 131175 is
  // 0x20067 and 131172 is 0x20064.
  EXPECT_EQ(pages, (std::vector<std::string>{"/TVKHelpDesk/256.html", "/TVKHelpDesk/512.html",
                                             "/TVKUserGuide/768.html", "/tvkgui/131175.html",
                                             "/tvkgui/131225.html", "/tvkgui/131172.html",
                                             "/tvkgui/index.html"}));
}

TEST_F(AppStart, TheAboutBoxNamesTheProductTheVersionAndTheBuild) {
  ASSERT_TRUE(Start());
  std::string version, build;
  h.OnModal(IDD_ABOUTBOX, [&](CWnd& about) {
    // The member breaks its lines with \r\n while the control's text comes back with \n alone, so
    // the two are expected in different forms.
    version = dynamic_cast<CAboutDlg&>(about).m_version;
    EXPECT_EQ(about.GetDlgItemText(IDC_VERSION_TEXT), "Marvole T4492A TVK\nVersion: 3.00.2.5");
    build = about.GetDlgItemText(IDC_BUILD_TEXT);
    h.SavePng(about, PngPath("tvkgui.About"));
    h.Click(about, IDOK);
  });
  EXPECT_TRUE(h.Command(ID_APP_ABOUT));
  EXPECT_EQ(version, "Marvole T4492A TVK\r\nVersion: 3.00.2.5");
  std::ostringstream report;
  Root()->StaticReport(report);
  EXPECT_NE(report.str().find("TVK GUI Version:\t\t3.00.2.5\n"), std::string::npos)
      << "the static report gives the same version";
  // A search from the end limited to position 0 can match at the start only, so this tests the
  // prefix and leaves the date itself open.
  EXPECT_EQ(build.rfind("Build Date: ", 0), 0u) << build;
  EXPECT_NE(build.find(" - "), std::string::npos);
  EXPECT_TRUE(h.LeftOpen().empty());
}

TEST_F(AppStart, TheSplashShowsUntilItsTimeIsUpOrAPressEndsIt) {
  // The second argument switches the splash on; the tests that leave it out start without one.
  ASSERT_TRUE(Start({}, true));
  CSplashWindow* splash = CSplashWindow::Current();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->IsTopMost()) << "over the frame that shows after it";
  h.SavePng(*splash, PngPath("tvkgui.Splash"));
  CSplashWindow::ShowSplash(Frame());
  EXPECT_EQ(CSplashWindow::Current(), splash) << "a second one does nothing";
  // Stops one step short of the splash's time: it still stands at 1499 and is gone at 1500.
  h.Advance(1499);
  EXPECT_NE(CSplashWindow::Current(), nullptr);
  h.Advance(1);
  h.Pump();
  EXPECT_EQ(CSplashWindow::Current(), nullptr);

  CSplashWindow::ShowSplash(Frame());
  ASSERT_NE(CSplashWindow::Current(), nullptr);
  // A mouse move must neither end the splash nor be consumed, unlike the key press sent next.
  MSG move{Frame(), 0x200, 0, {}};
  EXPECT_FALSE(app->PreTranslateMessage(&move)) << "a mouse move goes on";
  MSG key{Frame(), WM_KEYDOWN, Qt::Key_A, {}};
  EXPECT_TRUE(app->PreTranslateMessage(&key)) << "the press is consumed";
  h.Pump();
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
  // The very message that was consumed a moment ago now passes, so it is the splash and not the
  // key that decides.
  EXPECT_FALSE(app->PreTranslateMessage(&key)) << "without a splash presses go on";
}

TEST_F(AppStart, WithTheSplashSwitchedOffOrWithoutItsPictureNoneShows) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
  CSplashWindow::ShowSplash(Frame());
  EXPECT_EQ(CSplashWindow::Current(), nullptr);

  // Switched on again first, so that the empty picture is the one reason left for no splash to
  // show.
  CSplashWindow::EnableSplash(true, IDB_SPLASH);
  AfxResources::AddBitmap(IDB_SPLASH, QImage());  // the next start draws it again
  CSplashWindow::ShowSplash(Frame());
  EXPECT_EQ(CSplashWindow::Current(), nullptr);
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
