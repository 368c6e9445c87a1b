/*
 * Tests the document through the GUI's commands: applying edits, new, open and save, the offline
 * switch, the options and the run. Commands are sent with h.Command and their enabled state is
 * read with h.State, while the harness answers file dialogs and collects messages. An answer must
 * be queued before the command that needs it. Where the outcome of applying edits matters, a
 * ScriptedForm takes the place of the detail pane, gives a fixed answer and counts how often it
 * was asked. Its answer and counter are static, so ScriptTheForm sets them anew each time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "validation/core/include/tvklist.h"
#include "validation_gui/tests/scripted_form.h"
#include "validation_gui/tests/tvkgui_fixture.h"
#include "validation_gui/tvkgui_ids.h"

namespace {

namespace fs = std::filesystem;
using namespace tvkgui;

// The demo setup with tests that run for an hour.
std::string LongDemo() {
  std::string setup = kDemoTkv;
  // The searched text is 14 characters long, the count that replace removes. The new text does not
  // contain it, so the search, which restarts at the beginning, comes to an end.
  for (size_t at; (at = setup.find("duration = \"5\"")) != std::string::npos;)
    setup.replace(at, 14, "duration = \"3600\"");
  return setup;
}

// Starts the application with a given setup, swaps in the scripted form and waits for a run to
// finish.
class Document : public TvkguiTest {
 protected:
  void StartWith(const std::string& setup) {
    // The setup goes through a real file named on the command line, so the document starts with a
    // path and a title.
    folder.Write("setup.tkv", setup);
    ASSERT_TRUE(Start({folder.Path("setup.tkv")}));
  }
  // The detail pane asks the scripted form from now on.
  void ScriptTheForm(int answer) {
    // Set before the swap, because the splitter creates the form from its class and no instance
    // can be handed an answer.
    ScriptedForm::answer = answer;
    ScriptedForm::asked = 0;
    ASSERT_TRUE(Frame()->m_wndSplitter.ReplaceView(0, 1, RuntimeClass<ScriptedForm>()));
  }
  void WaitWhileRunning() {
    // Waits at most 2000 * 5 ms = 10 s and then returns without a failure, so the caller must
    // check the state itself.
    for (int i = 0; i < 2000 && Doc()->IsRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
};

TEST_F(Document, TheFormsAnswerDecidesWhetherTheCallerGoesOn) {
  ASSERT_TRUE(Start());
  struct Case {
    int answer;
    bool goesOn;
    bool modified;
  };
  // Applied edits let the caller go on and mark the document modified. Without any the caller goes
  // on with the flag untouched, and a cancel stops it.
  const Case cases[] = {
      {CGenFormView::kApplied, true, true},
      {CGenFormView::kNotApplied, true, false},
      {CGenFormView::kCancelled, false, false},
  };
  for (const Case& c : cases) {
    ScriptTheForm(c.answer);
    // Cleared in each round, so that a set flag can only come from this ApplyChanges.
    Doc()->SetModifiedFlag(false);
    EXPECT_EQ(Doc()->ApplyChanges(false), c.goesOn) << c.answer;
    EXPECT_EQ(Doc()->IsModified(), c.modified) << c.answer;
    EXPECT_EQ(ScriptedForm::asked, 1);
  }
}

TEST_F(Document, ACancelledApplyAbandonsNewOpenSaveRunAndTheModeSwitch) {
  StartWith(kDemoTkv);
  ScriptTheForm(CGenFormView::kCancelled);
  Doc()->SetModifiedFlag(true);
  // Queued so that a command that went on in spite of the cancel would find a file name. The file
  // must not exist at the end.
  h.AnswerFile(folder.Path("other.tkv"));
  // True says only that the command was carried to its handler. That nothing came of it is shown
  // by the checks further down.
  EXPECT_TRUE(h.Command(ID_FILE_NEW));
  EXPECT_TRUE(h.Command(ID_FILE_OPEN));
  EXPECT_TRUE(h.Command(ID_FILE_SAVE_AS));
  EXPECT_TRUE(h.Command(ID_RUN));
  EXPECT_TRUE(h.Command(ID_GO_OFFLINE));
  EXPECT_FALSE(Doc()->SaveModified()) << "closing is abandoned too";
  // Five commands and SaveModified make six operations, and each has to ask at least once.
  EXPECT_GE(ScriptedForm::asked, 6);
  EXPECT_FALSE(Doc()->IsRunning());
  EXPECT_FALSE(Doc()->Engine().IsOfflineMode());
  EXPECT_FALSE(fs::exists(folder.Path("other.tkv")));
  EXPECT_EQ(Doc()->GetTitle(), "setup.tkv");
  EXPECT_NE(Item({"TVK", "S1"}), nullptr);
}

TEST_F(Document, ASetupSavedAndOpenedAgainComesBackAsItWas) {
  StartWith(kDemoTkv);
  // A scenario is inserted below the selected set, so the root must be selected first.
  Select(Item({"TVK"}));
  ASSERT_TRUE(h.Command(ID_INSERT_SCENARIO));
  h.EditLabel(TreeCtrl(), Item({"TVK", "Tests Available", "T2"}), std::string("Load"));
  const std::string saved = folder.Path("data/saved.tkv");
  h.AnswerFile(saved);
  ASSERT_TRUE(h.Command(ID_FILE_SAVE_AS));
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_EQ(Doc()->GetPathName(), saved);
  const std::string text = folder.Read("data/saved.tkv");
  // A search from position 0 that returns 0 means that the text begins with this line.
  EXPECT_EQ(text.rfind("# Marvole T4492A/93A Kelvaro Settings File\n", 0), 0u) << text;
  EXPECT_NE(text.find("[Scenario Scenario 1]"), std::string::npos) << text;
  EXPECT_NE(text.find("[Test Load]"), std::string::npos) << text;
  const std::string before = TreeText();

  // Empties the tree in between, so the equal text afterwards must come from the file and not from
  // what was there before.
  ASSERT_TRUE(h.Command(ID_FILE_NEW));
  EXPECT_EQ(Item({"TVK", "S1"}), nullptr);
  h.AnswerFile(saved);
  ASSERT_TRUE(h.Command(ID_FILE_OPEN));
  EXPECT_EQ(TreeText(), before);
  EXPECT_EQ(Doc()->GetTitle(), "saved.tkv");
  // The last request is the one for opening, as Save As made an earlier one.
  const AfxFileRequest& open = h.FileRequests().back();
  EXPECT_TRUE(open.open);
  EXPECT_EQ(open.title, "Open");
  EXPECT_EQ(open.initialDir, folder.Path("data")) << "the settings folder";
  EXPECT_EQ(
      open.filters,
      (std::vector<std::pair<std::string, std::string>>{{"TVK Settings Files (*.tkv)", "*.tkv"}}));
  EXPECT_EQ(open.flags & OFN_FILEMUSTEXIST, OFN_FILEMUSTEXIST);
  EXPECT_EQ(app->RecentFiles().front(), saved);
}

TEST_F(Document, ANewSetupIsProposedAsUntitledInTheSettingsFolder) {
  ASSERT_TRUE(Start());
  // Save becomes available only through a change, which the inserted scenario provides below.
  EXPECT_FALSE(h.State(ID_FILE_SAVE).IsEnabled()) << "nothing to save yet";
  Select(Item({"TVK"}));
  ASSERT_TRUE(h.Command(ID_INSERT_SCENARIO));
  ASSERT_TRUE(h.State(ID_FILE_SAVE).IsEnabled());
  // An empty answer stands for a cancelled dialog. The document must stay modified and no file may
  // appear.
  h.AnswerFile(std::nullopt);
  ASSERT_TRUE(h.Command(ID_FILE_SAVE));
  ASSERT_EQ(h.FileRequests().size(), 1u);
  EXPECT_FALSE(h.FileRequests()[0].open);
  EXPECT_EQ(h.FileRequests()[0].fileName, "untitled.tkv");
  EXPECT_EQ(h.FileRequests()[0].initialDir, folder.Path("data"));
  EXPECT_TRUE(Doc()->IsModified()) << "cancelled";
  EXPECT_FALSE(fs::exists(folder.Path("data/untitled.tkv")));
  // The cancelled first attempt must not leave the proposed name behind as the path, or this save
  // would write without asking.
  h.AnswerFile(std::nullopt);
  ASSERT_TRUE(h.Command(ID_FILE_SAVE));
  EXPECT_EQ(h.FileRequests().size(), 2u) << "asked again, not written at once";
}

TEST_F(Document, AFileThatLoadsWithErrorsKeepsNoFileNameSoASaveCannotOverwriteIt) {
  ASSERT_TRUE(Start());
  // The bad line follows a complete setup, so everything before it can still be loaded.
  const std::string broken = std::string(kDemoTkv) + "this line is no setting\n";
  folder.Write("broken.tkv", broken);
  h.AnswerFile(folder.Path("broken.tkv"));
  TakeMessages();
  ASSERT_TRUE(h.Command(ID_FILE_OPEN));
  const std::vector<std::string> shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("this line is no setting"), std::string::npos) << shown[0];
  // The empty path makes the next save ask for a name. The modified flag keeps that save
  // available.
  EXPECT_EQ(Doc()->GetPathName(), "");
  EXPECT_EQ(Doc()->GetTitle(), "untitled");
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_NE(Item({"TVK", "S1", "T1"}), nullptr) << "what was read stays\n" << TreeText();
  h.AnswerFile(std::nullopt);
  ASSERT_TRUE(h.Command(ID_FILE_SAVE));
  EXPECT_EQ(h.FileRequests().back().fileName, "untitled.tkv");
  // The faulty file must still hold its own text after the save attempt.
  EXPECT_EQ(folder.Read("broken.tkv"), broken);
  EXPECT_TRUE(app->RecentFiles().empty());
}

TEST_F(Document, AFileWithErrorsOnTheCommandLineStartsUntitled) {
  folder.Write("broken.tkv", std::string(kDemoTkv) + "this line is no setting\n");
  // The same rule for a file named at the start: one message, no file name, and the readable part
  // in the tree.
  ASSERT_TRUE(Start({folder.Path("broken.tkv")}));
  EXPECT_EQ(TakeMessages().size(), 1u);
  EXPECT_EQ(app->m_pMainWnd->GetWindowText(), "untitled - Marvole T4492A TVK");
  EXPECT_NE(Item({"TVK", "S1", "T1", "C1"}), nullptr);
}

TEST_F(Document, WithAnotherInstanceRunningTheSetupStaysEmpty) {
  TVKClass other;  // holds the log mutex of the one instance
  ASSERT_TRUE(Start());
  const std::vector<std::string> shown = TakeMessages();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown[0].find("another instance of TVK running"), std::string::npos) << shown[0];
  // Without a set there is nothing to show or run, so the tree is empty and the commands for
  // running and switching are off.
  EXPECT_EQ(Root(), nullptr);
  EXPECT_EQ(TreeCtrl().GetCount(), 0u);
  for (unsigned id : {ID_RUN, ID_STOP, ID_GO_OFFLINE, ID_GO_ONLINE})
    EXPECT_FALSE(h.State(id).IsEnabled()) << id;
}

TEST_F(Document, TheLibrarysFoldersComeFromTheOptionsAtStartAndAtEveryChange) {
  // A short-lived application object writes the folders first, so that the real start finds them.
  // It uses the registry key of the real one and is released before Start creates that.
  app = std::make_unique<TestApp>();
  app->SetRegistryKey(kRegistryKey);
  app->WriteProfileString(kOptions, kDirReports, folder.Path("r"));
  app->WriteProfileString(kOptions, kDirSettings, folder.Path("s"));
  app->WriteProfileString(kOptions, kDirWaveforms, folder.Path("w"));
  app.reset();
  ASSERT_TRUE(Start());
  const auto dirs = [this] {
    std::vector<std::string> d;
    for (auto kind : {TVKClass::FT_TXT, TVKClass::FT_TKV, TVKClass::FT_WFM})
      d.emplace_back(static_cast<const char*>(Root()->GetDefaultDir(kind)));
    return d;
  };
  // The library gets the reports folder for its text and settings files alike, so r appears twice.
  // The folder s is used by the frame, as the next check shows.
  EXPECT_EQ(dirs(),
            (std::vector<std::string>{folder.Path("r"), folder.Path("r"), folder.Path("w")}));
  EXPECT_EQ(Frame()->SettingsFolder(), folder.Path("s"));

  app->WriteProfileString(kOptions, kDirReports, folder.Path("r2"));
  // The root's handle is kept to tell a rebuilt tree from an updated one.
  const HTREEITEM set = TreeCtrl().GetRootItem();
  Frame()->ReadOptions();
  EXPECT_EQ(dirs(),
            (std::vector<std::string>{folder.Path("r2"), folder.Path("r2"), folder.Path("w")}));
  EXPECT_NE(TreeCtrl().GetRootItem(), set) << "the tree was rebuilt";
}

TEST_F(Document, GoingOfflineTwiceSwitchesOnce) {
  StartWith(kDemoTkv);
  EXPECT_TRUE(h.State(ID_GO_OFFLINE).IsEnabled());
  EXPECT_FALSE(h.State(ID_GO_ONLINE).IsEnabled());
  EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(1), "");
  ASSERT_TRUE(h.Command(ID_GO_OFFLINE));
  EXPECT_TRUE(Doc()->Engine().IsOfflineMode());
  EXPECT_FALSE(h.State(ID_GO_OFFLINE).IsEnabled());
  EXPECT_TRUE(h.State(ID_GO_ONLINE).IsEnabled());
  EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(1), "Offline Mode");
  const HTREEITEM set = TreeCtrl().GetRootItem();
  // The document is already offline, so the call reports that nothing was switched. The unchanged
  // root handle shows that the tree was not built again.
  EXPECT_FALSE(Doc()->SetOfflineMode(true));
  EXPECT_EQ(TreeCtrl().GetRootItem(), set) << "no new set-up";
  ASSERT_TRUE(h.Command(ID_GO_ONLINE));
  EXPECT_FALSE(Doc()->Engine().IsOfflineMode());
  EXPECT_NE(Item({"TVK", "S1", "T1", "C1"}), nullptr);
}

TEST_F(Document, ALibraryErrorIsShownWithTheOperationsPrefix) {
  ASSERT_TRUE(Start());
  TakeMessages();
  ASSERT_TRUE(h.Command(ID_RUN));  // the default setup's tests have no cards
  const std::vector<std::string> shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Run Failed:\n\n", 0), 0u) << shown[0];
  // The prefix is 13 characters long, so a size above 14 means that the library's own text follows
  // it.
  EXPECT_GT(shown[0].size(), 14u);
  EXPECT_FALSE(Doc()->IsRunning());
  EXPECT_TRUE(h.State(ID_RUN).IsEnabled());
}

TEST_F(Document, ARunOverTheDemoCardsStartsAndStopsFromTheGui) {
  // An hour per test keeps the run from ending by itself before the stop is tested.
  StartWith(LongDemo());
  EXPECT_TRUE(h.State(ID_RUN).IsEnabled());
  EXPECT_FALSE(h.State(ID_STOP).IsEnabled());
  // The selection comes before the scripted form, since selecting an item puts that item's own
  // form into the pane.
  Select(Item({"TVK", "S1"}));
  ScriptTheForm(CGenFormView::kNotApplied);

  ASSERT_TRUE(h.Command(ID_RUN));
  ASSERT_TRUE(Doc()->IsRunning()) << (TakeMessages().empty() ? "" : TakeMessages()[0]);
  EXPECT_EQ(Tree()->NodeOf(nullptr)->m_kind, TK_SET) << "the run selects the set";
  EXPECT_EQ(Doc()->GetRunStart().GetTime(), h.Now());
  for (unsigned id : {ID_RUN, ID_FILE_NEW, ID_FILE_OPEN, ID_INSERT_SCENARIO})
    EXPECT_FALSE(h.State(id).IsEnabled()) << id;
  EXPECT_TRUE(h.State(ID_STOP).IsEnabled());

  // Nothing may change during the run: the form is not even asked.
  const int asked = ScriptedForm::asked;
  // All three calls are refused because of the run itself, which the unchanged counter proves.
  EXPECT_FALSE(Doc()->ApplyChanges(false));
  EXPECT_FALSE(Doc()->SetOfflineMode(true));
  EXPECT_FALSE(Doc()->SaveModified());
  EXPECT_EQ(ScriptedForm::asked, asked);
  TakeMessages();
  Select(Item({"TVK", "Tests Available"}));
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                "The selection cannot be changed while a test is in progress"});
  EXPECT_EQ(Tree()->NodeOf(nullptr)->m_kind, TK_SET) << "snapped back";
  // The run walks the objects: the tree changes none of them.
  Tree()->OnCmdMsg(ID_INSERT_SCENARIO, AfxCmd::Execute, nullptr);
  // The new label must be rejected too, so the scenario is still found as S1 and remains the only
  // child.
  h.EditLabel(TreeCtrl(), Item({"TVK", "S1"}), std::string("Renamed"));
  EXPECT_EQ(Root()->GetChildList()->Count(), 1);
  EXPECT_NE(Item({"TVK", "S1"}), nullptr);

  // Moves the clock by 5000 ms, which gives the elapsed 5 seconds checked below.
  h.Advance(5000);  // the poll shows the states in the tree
  EXPECT_NE(TreeCtrl().GetItemState(Item({"TVK"}), TVIS_OVERLAYMASK), 0u);
  EXPECT_EQ(Doc()->GetElapsed().GetTotalSeconds(), 5);
  ASSERT_TRUE(h.Command(ID_STOP));
  EXPECT_FALSE(Doc()->IsRunning());
  EXPECT_EQ(Root()->Status(), TVKBase::st_STOPPED);
  // Another 5 seconds pass after the stop, yet the elapsed time stays at 5.
  h.Advance(5000);
  EXPECT_EQ(Doc()->GetElapsed().GetTotalSeconds(), 5) << "kept after the run";
  EXPECT_EQ(TreeCtrl().GetItemState(Item({"TVK"}), TVIS_OVERLAYMASK), 0u);
  EXPECT_TRUE(h.State(ID_RUN).IsEnabled());
  EXPECT_FALSE(h.State(ID_STOP).IsEnabled());
  EXPECT_NE(folder.Read("reports/tvklog.txt").find("TEST ABORTED BY USER"), std::string::npos);
}

TEST_F(Document, ARunThatEndsOnItsOwnGivesTheButtonsBack) {
  StartWith(kDemoTkv);
  ASSERT_TRUE(h.Command(ID_RUN));
  // The run's seven seconds pass at the fast clock's pace: on a busy machine they may be over
  // before the command returns.
  ASSERT_NE(Root()->Status(), TVKBase::st_IDLE) << "the run started";
  WaitWhileRunning();
  // Lets the poll run once more after the end, so that the buttons take on the new state.
  h.Advance(1000);
  EXPECT_EQ(Root()->Status(), TVKBase::st_STOPPED);
  EXPECT_TRUE(h.State(ID_RUN).IsEnabled());
  EXPECT_FALSE(h.State(ID_STOP).IsEnabled());
  EXPECT_NE(folder.Read("reports/tvklog.txt").find("TVK Testing finished."), std::string::npos);
  EXPECT_EQ(Doc()->GetTotalDuration().GetTotalSeconds(), 7);
  // The planned end is the start plus the total duration of 7 seconds, whatever time the run
  // really took.
  EXPECT_EQ(Doc()->GetPlannedEnd().GetTime(), Doc()->GetRunStart().GetTime() + 7);
}

TEST_F(Document, OfflineTheRunStaysOff) {
  StartWith(kDemoTkv);
  ASSERT_TRUE(h.Command(ID_GO_OFFLINE));
  EXPECT_FALSE(h.State(ID_RUN).IsEnabled());
  // A disabled command is not carried out and gives false, unlike one whose handler gives up.
  EXPECT_FALSE(h.Command(ID_RUN));
  EXPECT_FALSE(Doc()->IsRunning());
}

TEST_F(Document, ChildIdsOfAnObjectAndTheStaticReport) {
  StartWith(kDemoTkv);
  std::ostringstream report;
  Doc()->GetStaticReport(report);
  EXPECT_NE(report.str().find("<<<< Static Report >>>>"), std::string::npos) << report.str();
  // The names are joined by a comma without a blank. An object without children and a null pointer
  // both give the placeholder text.
  EXPECT_EQ(CTvkguiDoc::ChildIdText((*Root()->GetChildList())["S1"]), "T1,T2");
  EXPECT_EQ(CTvkguiDoc::ChildIdText((*Root()->GetCardList())["C1"]), "<None Configured>");
  EXPECT_EQ(CTvkguiDoc::ChildIdText(nullptr), "<None Configured>");
}

}  // namespace
