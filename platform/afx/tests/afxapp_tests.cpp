/*
 * Drives a small sample program built on the framework from start to shutdown and checks what a
 * user would see: titles, menus, status panes, dialogs and saved files. The fixture holds a test
 * directory, a harness and the application. Answers to dialogs are queued on the harness, then a
 * command, click or key is sent, and afterwards logs, recorded requests and files are compared.
 * The profile lies in the directory and so outlives the application object, which lets a restart
 * within a test read it back. One test brings its own small application, and another needs only
 * the profile class.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <filesystem>
#include <fstream>

#include "platform/afx/afxprofile.h"
#include "platform/afx/tests/sample.h"

namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;
using namespace sample;

// Matches a whole log line, not part of one, wherever it stands. Tests that care about order look
// at log.back() instead.
bool Has(const Log& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A test calls Start itself, so it can set the screen size, write files or queue answers before
// any window exists. The application is the last member and is therefore destroyed before the
// harness.
class AppTest : public ::testing::Test {
 protected:
  // Returns nothing because gtest's ASSERT macros need a void function. The command line must be
  // set before InitInstance, which acts on it.
  void Start(std::vector<std::string> args = {}) {
    app = std::make_unique<SampleApp>();
    app->SetCommandLine(std::move(args));
    ASSERT_TRUE(app->InitInstance());
    h.Pump();
  }
  // The old application is gone before the new one is made, so the two never exist together. The
  // directory and harness stay, and with them what was written to the profile.
  void Restart() {
    app.reset();
    h.Pump();
    Start();
  }
  // Ends the application while the harness still exists. A test that never called Start is fine
  // too, as resetting an empty pointer does nothing.
  void TearDown() override {
    app.reset();
    h.Pump();
  }
  // The frame's menu after it was opened, as the user sees it.
  QMenu* OpenMenu(const std::string& title) {
    // The window handle is a Qt widget here, so the menu bar can be reached directly. Titles are
    // compared with their ampersand, as in "&File".
    auto* main = qobject_cast<QMainWindow*>(app->Frame()->GetSafeHwnd());
    for (QAction* a : main->menuBar()->actions())
      if (a->menu() && a->text().toStdString() == title) {
        // No menu pops up: the signal is sent by hand, and the entries are refreshed as for a real
        // opening.
        Q_EMIT a->menu()->aboutToShow();
        return a->menu();
      }
    return nullptr;
  }
  // Entries carry their command id in the action's data. An action without data reads as 0, so 0
  // is no usable id here. The result is null when no entry matches.
  static QAction* ActionOf(QMenu* menu, unsigned id) {
    for (QAction* a : menu->actions())
      if (a->data().toUInt() == id) return a;
    return nullptr;
  }
  std::string WindowTitle() { return app->Frame()->GetSafeHwnd()->windowTitle().toStdString(); }

  // Has to stand before the harness, which is constructed from it.
  const std::string dir = TestDir();
  afxtest::Harness h{dir};
  std::unique_ptr<SampleApp> app;
};

// The logs are compared as a whole, so they also prove that nothing ran twice: one new document,
// and for each view the initial update followed by a single hint 0.
TEST_F(AppTest, StartsWithANewDocumentInAFrameOfTwoPanes) {
  Start();
  SampleDoc* doc = app->Doc();
  EXPECT_EQ(doc->log, (Log{"new"}));
  EXPECT_EQ(WindowTitle(), "untitled - Sample Lab");
  EXPECT_EQ(app->Tree()->log, (Log{"tree initial", "tree hint 0"}));
  EXPECT_EQ(app->Form()->log, (Log{"form initial", "form hint 0"}));
  EXPECT_EQ(doc->GetViews().size(), 2u);
  CTreeCtrl& tree = app->Tree()->GetTreeCtrl();
  EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "Set (offline)");
  // The root and the three items of a new document, Scenario 1, Test 1 and Card 1, make four.
  EXPECT_EQ(tree.GetCount(), 4u);
  EXPECT_EQ(app->Form()->list.GetItemCount(), 3);
  // Test 1 is the second item and sits in row 2, so the items start at row 1.
  EXPECT_EQ(app->Form()->grid.GetItemText(2, 0), "Test 1");
  EXPECT_EQ(app->Frame()->GetActiveView(), app->Tree()) << "the first pane";
  EXPECT_TRUE(Has(app->log, "splash"));
}

// The two pings differ only in the active view: the form handles the command itself, while the
// tree lets it pass and the document gets it.
TEST_F(AppTest, CommandsGoToTheActiveViewItsDocumentTheFrameAndTheApplication) {
  Start();
  app->Frame()->SetActiveView(app->Form());
  EXPECT_TRUE(h.Command(ID_PING));
  app->Frame()->SetActiveView(app->Tree());
  EXPECT_TRUE(h.Command(ID_PING));
  EXPECT_EQ(app->Form()->log.back(), "form ping") << "the view before its document";
  EXPECT_EQ(app->Doc()->log.back(), "doc ping");
  // A run can start only online, so the mode is switched first.
  EXPECT_TRUE(h.Command(ID_ONLINE));
  EXPECT_TRUE(h.Command(ID_RUN));
  EXPECT_TRUE(app->Doc()->running) << "a frame command";
  EXPECT_TRUE(h.Command(ID_STOP));
  // Each new document adds a line "new" to its log. Two of them in one log, from the start and
  // from this command, mean that the same object was used again.
  EXPECT_TRUE(h.Command(ID_FILE_NEW));
  EXPECT_EQ(std::count(app->Doc()->log.begin(), app->Doc()->log.end(), "new"), 2)
      << "the application's File New reuses the document";
}

// What an update handler decides is looked at from several sides: the state query, the command
// itself, the tool bar button, the menu entry and the status pane. They have to agree.
TEST_F(AppTest, UpdateHandlersDecideWhatRunsAndWhatMenusButtonsAndPanesShow) {
  Start();
  SampleFrame* frame = app->Frame();
  auto* bar = qobject_cast<QToolBar*>(frame->toolbar.GetSafeHwnd());
  const auto button = [bar](unsigned id) {
    for (QAction* a : bar->actions())
      if (a->data().toUInt() == id) return a;
    // The cast gives both returns of the lambda the type QAction*; a bare nullptr would not match
    // the type deduced from the first one.
    return static_cast<QAction*>(nullptr);
  };
  // Offline: no run; a command nobody handles is off everywhere.
  EXPECT_FALSE(h.State(ID_RUN).IsEnabled());
  // Command returns false for a disabled command, and its handler does not run.
  EXPECT_FALSE(h.Command(ID_RUN));
  EXPECT_FALSE(app->Doc()->running);
  EXPECT_FALSE(h.State(ID_INSERT).IsEnabled());
  EXPECT_EQ(h.State(ID_OFFLINE).Check(), 1);
  EXPECT_FALSE(button(ID_RUN)->isEnabled());
  EXPECT_EQ(frame->status.GetPaneText(1), "Offline Mode");
  QMenu* mode = OpenMenu("&Mode");
  EXPECT_FALSE(ActionOf(mode, ID_RUN)->isEnabled());
  EXPECT_TRUE(ActionOf(mode, ID_OFFLINE)->isChecked());

  ASSERT_TRUE(h.Command(ID_ONLINE));
  EXPECT_TRUE(button(ID_RUN)->isEnabled()) << "idle update after the command";
  EXPECT_EQ(frame->status.GetPaneText(1), "") << "the indicator shows only while enabled";
  ASSERT_TRUE(h.Command(ID_RUN));
  EXPECT_FALSE(h.State(ID_ONLINE).IsEnabled());
  EXPECT_TRUE(h.State(ID_STOP).IsEnabled());
  // Opened again so that the entries take the state that holds during the run.
  mode = OpenMenu("&Mode");
  EXPECT_TRUE(ActionOf(mode, ID_STOP)->isEnabled()) << "created grey, enabled by its handler";
  EXPECT_TRUE(ActionOf(mode, ID_ONLINE)->isChecked());
  EXPECT_FALSE(ActionOf(mode, ID_OFFLINE)->isEnabled());
  // Looks the entry up by command id, not by position. The mask leaves out other state bits, such
  // as a check mark.
  EXPECT_EQ(frame->GetMenu()->GetMenuState(ID_RUN, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  QMenu* file = OpenMenu("&File");
  // Hovering over an entry puts its description in pane 0, and hiding the menu has to bring back
  // the idle text.
  Q_EMIT file->hovered(ActionOf(file, ID_FILE_SAVE));
  EXPECT_EQ(frame->status.GetPaneText(0), "Save the document");
  Q_EMIT file->aboutToHide();
  EXPECT_EQ(frame->status.GetPaneText(0), "Ready");
}

TEST_F(AppTest, TheRunTimerTicksOnTheVirtualClockUntilStopped) {
  Start();
  h.Command(ID_ONLINE);
  h.Command(ID_RUN);
  // The first tick is due after a full period: one millisecond short gives none, the next
  // millisecond gives the first, and two more periods make three.
  h.Advance(kRunPeriodMs - 1);
  EXPECT_EQ(app->Doc()->ticks, 0);
  h.Advance(1);
  h.Advance(2 * kRunPeriodMs);
  EXPECT_EQ(app->Doc()->ticks, 3);
  EXPECT_EQ(app->Form()->progress.GetPos(), 30) << "hint 1 reached the form each tick";
  h.Command(ID_STOP);
  h.Advance(10 * kRunPeriodMs);
  EXPECT_EQ(app->Doc()->ticks, 3);
  // With timers made to fail, SetTimer returns 0 in place of the timer's id.
  h.FailTimers(true);
  EXPECT_EQ(app->Frame()->SetTimer(7, 10), 0u);
}

TEST_F(AppTest, ATimerNeverFiresIntoItsOwnRunningHandlerNorAfterItsWindowIsGone) {
  // A class local to the test body cannot use the fixture's members, so it gets the harness
  // through a pointer.
  struct Ticker : CWnd {
    int ticks = 0;
    int nested = 0;
    bool inside = false;
    afxtest::Harness* h = nullptr;
    void OnTimer(unsigned) override {
      // The flag is set only while the first tick's dialog is open, so nested counts ticks that
      // arrive before that handler has returned.
      if (inside) ++nested;
      ++ticks;
      // Later ticks only count; otherwise each of them would open a dialog of its own.
      if (ticks != 1) return;
      inside = true;
      SettingsDlg dlg;
      // Registered before DoModal, which returns only when the dialog is over. The timer started
      // at 0 and first fired at 1000, so the 3500 ms spent here pass the times 2000, 3000 and
      // 4000, and none of them may fire.
      h->OnModal(IDD_SETTINGS, [this](CWnd&) { h->Advance(3500); });
      dlg.DoModal();  // the handler waits in a modal loop while time goes on
      inside = false;
    }
  };
  Start();
  Ticker t;
  t.h = &h;
  ASSERT_TRUE(t.Create("", WS_CHILD, CRect{0, 0, 10, 10}, app->Frame(), 99));
  EXPECT_EQ(t.SetTimer(1, 1000), 1u);
  h.Advance(1000);
  EXPECT_EQ(t.ticks, 1);
  EXPECT_EQ(t.nested, 0);
  // One period gives one tick: those missed during the dialog are not made up for.
  h.Advance(1000);
  EXPECT_EQ(t.ticks, 2) << "firing goes on once the handler returned";
  // The timer is not killed first, so the end of the window alone has to stop it.
  t.DestroyWindow();
  h.Advance(5000);
  EXPECT_EQ(t.ticks, 2);
}

TEST_F(AppTest, SaveAsksForANameOnceThenSavesUnderIt) {
  Start();
  // Queued before the command, because the file dialog runs inside it. The name has no extension,
  // so the saved path shows whether .smp was added.
  h.AnswerFile(dir + "/lab");
  ASSERT_TRUE(h.Command(ID_FILE_SAVE));
  ASSERT_EQ(h.FileRequests().size(), 1u);
  const AfxFileRequest& req = h.FileRequests()[0];
  EXPECT_FALSE(req.open);
  EXPECT_EQ(req.fileName, "untitled.smp");
  EXPECT_EQ(req.defExt, ".smp");
  using Filters = std::vector<std::pair<std::string, std::string>>;
  // The entry for all files is labelled *.* but matches with *, which also covers names without a
  // dot.
  EXPECT_EQ(req.filters, (Filters{{"Sample Files (*.smp)", "*.smp"}, {"All Files (*.*)", "*"}}));
  EXPECT_EQ(app->Doc()->GetPathName(), dir + "/lab.smp") << "the default extension is added";
  EXPECT_EQ(WindowTitle(), "lab.smp - Sample Lab");
  // A saved file is the line SAMPLE followed by one line for each item.
  EXPECT_EQ(ReadFile(dir + "/lab.smp"), "SAMPLE\nScenario 1\nTest 1\nCard 1\n");
  // The item is added without setting the modified flag, and Save still writes the file.
  app->Doc()->items.push_back("Card 2");
  h.Command(ID_FILE_SAVE);
  EXPECT_EQ(h.FileRequests().size(), 1u) << "a named document saves without asking";
  EXPECT_EQ(ReadFile(dir + "/lab.smp"), "SAMPLE\nScenario 1\nTest 1\nCard 1\nCard 2\n");
  // An empty optional stands for a cancelled dialog.
  h.AnswerFile(std::nullopt);
  h.Command(ID_FILE_SAVE_AS);
  EXPECT_EQ(app->Doc()->GetPathName(), dir + "/lab.smp") << "cancelled Save As keeps the name";
}

// A program that decorates its title (a modified mark, what it works on) still saves and asks
// under the document's own name.
TEST_F(AppTest, ADecoratedTitleStaysOutOfTheDocumentsName) {
  Start();
  SampleDoc* doc = app->Doc();
  // From here on the window title and the document's name differ; the print job and the proposed
  // file name must use the name.
  doc->SetTitle("untitled * - Card 1 on USB 0");
  h.AnswerPrint(std::nullopt);
  h.Command(ID_FILE_PRINT);
  ASSERT_EQ(h.PrintRequests().size(), 1u);
  EXPECT_EQ(h.PrintRequests()[0].docName, "untitled") << "the print job's name";
  h.AnswerFile(dir + "/lab.smp");
  ASSERT_TRUE(h.Command(ID_FILE_SAVE_AS));
  ASSERT_EQ(h.FileRequests().size(), 1u);
  EXPECT_EQ(h.FileRequests()[0].fileName, "untitled.smp");
  EXPECT_EQ(doc->GetPathName(), dir + "/lab.smp");
  // Saving under a new name sets the title afresh, so the decoration is gone and is put back
  // below.
  EXPECT_EQ(WindowTitle(), "lab.smp - Sample Lab");
  // File New asks only about a modified document.
  doc->SetModifiedFlag(true);
  doc->SetTitle("lab.smp * - Card 1 on USB 0");
  h.AnswerFile(std::nullopt);
  h.Command(ID_FILE_SAVE_AS);
  EXPECT_EQ(h.FileRequests().back().fileName, "lab.smp");
  // The answer is matched by a part of the message; the full text, checked below, must name the
  // file without the decoration.
  h.AnswerMessage("Save changes to", IDNO);
  h.Command(ID_FILE_NEW);
  ASSERT_FALSE(h.Messages().empty());
  EXPECT_EQ(h.Messages().back().text, "Save changes to lab.smp?");
  EXPECT_EQ(doc->GetDocName(), "untitled");
}

TEST_F(AppTest, ReplacingAModifiedDocumentAsksYesNoCancel) {
  Start();
  h.AnswerFile(dir + "/lab.smp");
  h.Command(ID_FILE_SAVE);
  SampleDoc* doc = app->Doc();
  // The log grows over all the cases, so each one compares with the count taken just before its
  // command.
  const auto newCount = [doc] { return std::count(doc->log.begin(), doc->log.end(), "new"); };
  struct Case {
    int answer;
    bool renewed;
    const char* title;
  };
  // The order matters. Cancel leaves the document named lab.smp, so the Yes case can save to that
  // file without asking for a name; Yes and No both end with an untitled document.
  const Case cases[] = {{IDCANCEL, false, "lab.smp - Sample Lab"},
                        {IDYES, true, "untitled - Sample Lab"},
                        {IDNO, true, "untitled - Sample Lab"}};
  for (const Case& c : cases) {
    doc->items = {"changed"};
    doc->SetModifiedFlag(true);
    const long before = newCount();
    h.AnswerMessage("Save changes to", c.answer);
    h.Command(ID_FILE_NEW);
    EXPECT_EQ(newCount() - before, c.renewed ? 1 : 0) << "answer " << c.answer;
    EXPECT_EQ(WindowTitle(), c.title) << "answer " << c.answer;
    if (c.answer == IDYES) {
      EXPECT_EQ(ReadFile(dir + "/lab.smp"), "SAMPLE\nchanged\n");
    }
    if (!c.renewed) {
      EXPECT_EQ(doc->items, (Log{"changed"}));
      h.AnswerFile(dir + "/lab.smp");  // back to the named document for the next case
      doc->SetModifiedFlag(false);
    }
  }
  // The first message comes from the cancel case, when the document was still lab.smp.
  EXPECT_EQ(h.Messages()[0].text, "Save changes to lab.smp?");
  EXPECT_EQ(h.Messages()[0].caption, "Sample Lab");
  EXPECT_TRUE(h.Unanswered().empty());
}

TEST_F(AppTest, AFailedOpenLeavesTheDocumentAsItWas) {
  Start();
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // command opens the file.
  std::ofstream(dir + "/other.txt") << "not ours\n";
  // The answers are used in turn: other.txt is refused for its content, missing.smp because it
  // does not exist. Each gives its own message.
  h.AnswerFile(dir + "/other.txt");
  h.AnswerFile(dir + "/missing.smp");
  h.AnswerMessage("Not a sample file", IDOK);
  h.AnswerMessage("Cannot open the file", IDOK);
  h.Command(ID_FILE_OPEN);
  h.Command(ID_FILE_OPEN);
  EXPECT_EQ(app->Doc()->items, (Log{"Scenario 1", "Test 1", "Card 1"}));
  EXPECT_EQ(WindowTitle(), "untitled - Sample Lab");
  EXPECT_TRUE(app->Doc()->GetPathName().empty());
  EXPECT_TRUE(h.Unanswered().empty());
  ASSERT_EQ(h.FileRequests().size(), 2u);
  EXPECT_TRUE(h.FileRequests()[0].open);
  EXPECT_EQ(h.FileRequests()[0].title, "Open");
}

TEST_F(AppTest, RecentFilesShowInTheMenuSurviveARestartAndDropFilesThatAreGone) {
  Start();
  // a.smp enters the list first and b.smp second. The newest stands on top, so b.smp becomes entry
  // 1.
  for (const char* name : {"/a.smp", "/b.smp"}) {
    h.AnswerFile(dir + name);
    h.Command(ID_FILE_SAVE_AS);
  }
  QMenu* file = OpenMenu("&File");
  EXPECT_EQ(ActionOf(file, ID_FILE_MRU_FILE1)->text().toStdString(), "&1 " + dir + "/b.smp");
  EXPECT_EQ(ActionOf(file, ID_FILE_MRU_FILE1 + 1)->text().toStdString(), "&2 " + dir + "/a.smp");
  const qsizetype entries = file->actions().size();
  OpenMenu("&File");
  EXPECT_EQ(file->actions().size(), entries) << "opening the menu again adds no entries";

  Restart();
  EXPECT_EQ(app->RecentFiles(), (Log{dir + "/b.smp", dir + "/a.smp"}));
  // The second entry is a.smp; opening it moves it to the front and pushes b.smp down to second
  // place.
  ASSERT_TRUE(h.Command(ID_FILE_MRU_FILE1 + 1));
  EXPECT_EQ(app->Doc()->GetPathName(), dir + "/a.smp");
  EXPECT_EQ(app->RecentFiles(), (Log{dir + "/a.smp", dir + "/b.smp"}));
  // b.smp is now second in the list but no longer on disk. Picking it shows a message and takes it
  // off the list, which leaves the second command without a file and so disabled.
  fs::remove(dir + "/b.smp");
  h.AnswerMessage("Cannot open the file", IDOK);
  h.Command(ID_FILE_MRU_FILE1 + 1);
  EXPECT_EQ(app->RecentFiles(), (Log{dir + "/a.smp"}));
  EXPECT_FALSE(h.State(ID_FILE_MRU_FILE1 + 1).IsEnabled());
  // Another restart shows that the shortened list was stored as well.
  Restart();
  EXPECT_EQ(app->RecentFiles(), (Log{dir + "/a.smp"}));
}

// Each recent file in the menu shows what its update handler says, as every other entry does.
TEST_F(AppTest, RecentFileEntriesTakeTheStateOfTheirHandler) {
  Start();
  for (const char* name : {"/a.smp", "/b.smp"}) {
    h.AnswerFile(dir + name);
    h.Command(ID_FILE_SAVE_AS);
  }
  // Opens the menu on each call to get fresh states. The ids of the recent files run on from
  // ID_FILE_MRU_FILE1, one for each entry.
  const auto states = [this] {
    QMenu* file = OpenMenu("&File");
    return std::vector<bool>{ActionOf(file, ID_FILE_MRU_FILE1)->isEnabled(),
                             ActionOf(file, ID_FILE_MRU_FILE1 + 1)->isEnabled()};
  };
  EXPECT_EQ(states(), (std::vector<bool>{true, true}));
  ASSERT_TRUE(h.Command(ID_ONLINE));
  ASSERT_TRUE(h.Command(ID_RUN));
  EXPECT_EQ(states(), (std::vector<bool>{false, false})) << "no other document during a run";
  EXPECT_FALSE(h.Command(ID_FILE_MRU_FILE1 + 1));
  ASSERT_TRUE(h.Command(ID_STOP));
  EXPECT_EQ(states(), (std::vector<bool>{true, true}));
}

TEST_F(AppTest, ProfileValuesSurviveARestart) {
  Start();
  EXPECT_EQ(app->GetProfilePath(), dir + "/Marvole/Sample Lab.ini");
  // The default -1 differs from the 0 written below, so a missing value can be told from a stored
  // 0.
  EXPECT_EQ(app->GetProfileInt("Settings", "WindowMaximized", -1), -1);
  app->WriteProfileInt("Options", "Autosave", 1);
  app->WriteProfileInt("Settings", "WindowMaximized", 0);
  app->WriteProfileString("Settings", "WindowSize", "1024,768");
  // Backslashes and a line break do not fit as they are into a file with one entry per line, yet
  // the value has to come back exactly.
  app->WriteProfileString("Options", "DirReports", "C:\\tvk\\reports\nsecond line");
  Restart();
  EXPECT_EQ(app->GetProfileInt("options", "AUTOSAVE", 0), 1) << "names are found without case";
  EXPECT_EQ(app->GetProfileInt("Settings", "WindowMaximized", -1), 0);
  EXPECT_EQ(app->GetProfileString("Settings", "WindowSize"), "1024,768");
  EXPECT_EQ(app->GetProfileString("Options", "DirReports"), "C:\\tvk\\reports\nsecond line");
}

TEST(ProfileTest, BrokenLinesAreSkippedAndKeptOutOfTheRewrittenFile) {
  const std::string path = TestDir() + "/p.ini";
  // Good lines are mixed with a byte order mark, a comment, CRLF line ends, a line without an
  // equals sign, one without a key and a section header without its closing bracket. The semicolon
  // can follow \xBF directly because it is no hex digit; a letter from a to f would be read as
  // part of the escape.
  std::ofstream(path) << "\xEF\xBB\xBF; written by hand\r\n[Options]\r\nAutosave=yes\r\nnoequals\n"
                         "=orphan\nTimeSpanFormat=99999999999\n[Broken\nLost=1\n[Settings]\n"
                         "DataDir=/data\n";
  AfxProfile p(path);
  EXPECT_EQ(p.GetInt("Options", "Autosave", 5), 5) << "no number";
  EXPECT_EQ(p.GetInt("Options", "TimeSpanFormat", 7), 7) << "beyond 32 bits";
  // The broken header opens no section. Its entry is not counted to Options either, as the
  // rewritten file shows.
  EXPECT_EQ(p.GetInt("Broken", "Lost", 0), 0);
  EXPECT_EQ(p.GetString("Settings", "DataDir", ""), "/data");
  // Writing one value rewrites the whole file: comment, mark and unusable lines go and line ends
  // become plain, while the number too large to read stays as text.
  ASSERT_TRUE(p.WriteInt("Options", "Autosave", 1));
  EXPECT_EQ(ReadFile(path),
            "[Options]\nAutosave=1\nTimeSpanFormat=99999999999\n[Settings]\nDataDir=/data\n");
  // No directory can be made under /proc, so the failure has to come back as false.
  EXPECT_FALSE(AfxProfile("/proc/no/such.ini").WriteInt("A", "b", 1)) << "cannot be written";
}

// The view passed as sender is skipped; with a null sender both views are told.
TEST_F(AppTest, DocumentUpdatesReachEveryViewButTheSender) {
  Start();
  app->Doc()->UpdateAllViews(app->Tree(), 7);
  EXPECT_EQ(app->Form()->log.back(), "form hint 7");
  EXPECT_FALSE(Has(app->Tree()->log, "tree hint 7"));
  app->Doc()->UpdateAllViews(nullptr, 6);
  EXPECT_EQ(app->Tree()->log.back(), "tree hint 6");
}

TEST_F(AppTest, ReplacingAPaneKeepsTheOtherPaneAndItsWidth) {
  Start();
  // The tree's width is meaningful only once the frame is shown, sized and laid out, so it is read
  // after the pump.
  app->Frame()->ShowWindow(SW_SHOW);
  app->Frame()->MoveWindow(CRect{0, 0, 800, 500});
  h.Pump();
  const int left = app->Tree()->GetSafeHwnd()->width();
  // The form is in the pane that gets replaced, so the frame loses its active view and may not
  // keep a pointer to it.
  app->Frame()->SetActiveView(app->Form());
  // The counter is static and so shared between tests; it has to start from zero.
  SampleOtherForm::initialUpdates = 0;
  ASSERT_TRUE(h.Command(ID_VIEW_OTHER));
  auto* other = dynamic_cast<SampleOtherForm*>(app->Frame()->split.GetPane(0, 1));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(SampleOtherForm::initialUpdates, 1);
  EXPECT_EQ(app->Doc()->GetViews(), (std::vector<CView*>{app->Tree(), other}));
  const CView* active = app->Frame()->GetActiveView();
  EXPECT_TRUE(active == nullptr || active == app->Tree() || active == other)
      << "the active view went with its pane";
  EXPECT_EQ(app->Tree()->GetSafeHwnd()->width(), left);
  EXPECT_GT(other->GetSafeHwnd()->width(), 400) << "the last pane takes the rest";
  h.Command(ID_PING);
  EXPECT_EQ(app->Doc()->log.back(), "doc ping");
}

TEST_F(AppTest, TheFrameTakesItsPlaceFromPreCreateWindow) {
  // Comes before Start, since the frame takes its place when it is created.
  h.SetScreen(1280, 1024);
  Start();
  CRect r;
  app->Frame()->GetWindowRect(&r);
  // Three quarters of 1280 by 1024 is 960 by 768. Half of the remaining 320 and 256 goes before
  // the frame, which gives left 160 and top 128, and so right 1120 and bottom 896.
  EXPECT_EQ(r, (CRect{160, 128, 1120, 896})) << "three quarters of the screen, centred";
  app->WriteProfileString("Settings", "WindowSize", "700,500");
  Restart();
  app->Frame()->GetWindowRect(&r);
  EXPECT_EQ(r.Size(), (CSize{700, 500}));
  EXPECT_FALSE(app->Frame()->IsZoomed());
  app->WriteProfileInt("Settings", "WindowMaximized", 1);
  Restart();
  EXPECT_TRUE(app->Frame()->IsZoomed());
}

TEST_F(AppTest, WideStatusPanesKeepTheirWidthsButDoNotHoldTheFrameWide) {
  h.SetScreen(1280, 1024);
  Start();
  CStatusBar& status = app->Frame()->status;
  // Pane 0 is left alone. Id and style are read first and handed back, so that only the width
  // changes.
  for (int i = 1; i < status.GetCount(); ++i) {
    unsigned id = 0, style = 0;
    int width = 0;
    status.GetPaneInfo(i, id, style, width);
    status.SetPaneInfo(i, id, style, 200);
  }
  h.Pump();
  CRect r;
  app->Frame()->MoveWindow(CRect{30, 40, 430, 340});
  h.Pump();
  app->Frame()->GetWindowRect(&r);
  EXPECT_EQ(r, (CRect{30, 40, 430, 340})) << "the panes are cut at the right edge";
  // Cut, not squeezed: each pane keeps its width and starts after the one before it.
  const auto narrow = status.GetSafeHwnd()->findChildren<QLabel*>();
  // The loops take a label's place in the list as its pane number, so the counts have to agree
  // first. A label is wider than the 200 of its pane by the frame on both sides and 8 more; a
  // frame width of 1 would make 210.
  ASSERT_EQ(narrow.size(), status.GetCount());
  for (qsizetype i = 1; i < narrow.size(); ++i) {
    EXPECT_EQ(narrow[i]->width(), 200 + 2 * narrow[i]->frameWidth() + 8) << "pane " << i;
    // Both edges are mapped to the status bar's coordinates, where a pane may not begin left of
    // the end of the one before it.
    EXPECT_GE(narrow[i]->mapTo(status.GetSafeHwnd(), QPoint(0, 0)).x(),
              narrow[i - 1]->mapTo(status.GetSafeHwnd(), QPoint(narrow[i - 1]->width(), 0)).x())
        << "pane " << i << " over pane " << i - 1;
  }

  app->Frame()->MoveWindow(CRect{0, 0, 1200, 600});
  h.Pump();
  app->Frame()->GetWindowRect(&r);
  EXPECT_EQ(r.Width(), 1200);
  const auto labels = status.GetSafeHwnd()->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), status.GetCount());
  for (qsizetype i = 1; i < labels.size(); ++i)
    EXPECT_EQ(labels[i]->width(), 200 + 2 * labels[i]->frameWidth() + 8) << "pane " << i;
}

TEST_F(AppTest, ASecondViewMadeByHandTakesThePaneWhenItGetsTheFirstPaneId) {
  // An application with a plain frame and one view. The fixture's own app stays empty in this
  // test.
  struct Plain : CWinApp {
    bool InitInstance() override {
      RegisterResources();
      AddDocTemplate(new CSingleDocTemplate(IDR_MAIN, RuntimeClass<SampleDoc>(),
                                            RuntimeClass<CFrameWnd>(), RuntimeClass<SampleForm>()));
      CCommandLineInfo info;
      return ProcessShellCommand(info);
    }
  };
  Plain plain;
  ASSERT_TRUE(plain.InitInstance());
  auto* frame = static_cast<CFrameWnd*>(plain.m_pMainWnd);
  frame->ShowWindow(SW_SHOW);
  frame->MoveWindow(CRect{0, 0, 640, 480});
  CView* first = frame->GetActiveView();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
  // The context carries the document, and through it the view made by hand joins the first one
  // there.
  CCreateContext context;
  context.m_pCurrentDoc = first->GetDocument();
  auto* second = new SampleOtherForm;
  ASSERT_TRUE(
      second->Create("History View", WS_CHILD, CRect{}, frame, AFX_IDW_PANE_FIRST + 1, &context));
  second->OnInitialUpdate();
  // The layout goes by the id: the view that holds AFX_IDW_PANE_FIRST fills the client area. The
  // first view gives the id up before the second takes it, so the two never share it.
  first->SetDlgCtrlID(AFX_IDW_PANE_FIRST + 1);
  second->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
  first->ShowWindow(SW_HIDE);
  second->ShowWindow(SW_SHOW);
  frame->SetActiveView(second);
  frame->RecalcLayout();
  CRect client, view;
  frame->GetClientRect(&client);
  second->GetWindowRect(&view);
  // The view's rectangle is in screen coordinates and has to be converted before it can equal the
  // client area.
  frame->ScreenToClient(&view);
  EXPECT_EQ(view, client);
  EXPECT_EQ(first->GetDocument()->GetViews().size(), 2u);
  EXPECT_EQ(frame->GetActiveDocument(), first->GetDocument());
}

TEST_F(AppTest, ClosingTheFrameAsksForAModifiedDocument) {
  Start();
  app->Doc()->SetModifiedFlag(true);
  // Cancel keeps the window open, so the same frame can be closed again with another answer.
  h.AnswerMessage("Save changes", IDCANCEL);
  app->Frame()->GetSafeHwnd()->close();
  h.Pump();
  ASSERT_NE(app->m_pMainWnd, nullptr);
  h.AnswerMessage("Save changes", IDNO);
  app->Frame()->GetSafeHwnd()->close();
  h.Pump();
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  EXPECT_EQ(app->GetFirstDocTemplate()->GetDocument(), nullptr);
}

TEST_F(AppTest, HelpComesFromTheFocusedFormOrTheWindowUnderTheNextClick) {
  Start();
  h.SetModuleFile("/opt/sample/bin/sample");
  app->Frame()->BringWindowToTop();
  h.Pump();
  // The focus decides whose help is shown: a field of the form has it, so the form's number is
  // used.
  app->Form()->GetDlgItem(IDC_NAME)->SetFocus();
  h.Pump();
  ASSERT_TRUE(h.Command(ID_HELP));
  const unsigned formHelp = HID_BASE_RESOURCE + IDD_FORM;
  EXPECT_EQ(app->log.back(), "help " + std::to_string(formHelp) + " 1");
  ASSERT_FALSE(h.HelpRequests().empty());
  const AfxHelpRequest help = h.HelpRequests().back();
  EXPECT_EQ(help.file, "..\\help\\sample.chm>$global_context");
  EXPECT_EQ(help.command, HH_HELP_CONTEXT);
  EXPECT_EQ(help.data, formHelp);
  // The path comes from the help file's name: slashes are turned, .chm becomes a folder, the part
  // from > on is dropped, and the number names the page.
  EXPECT_EQ(AfxHelpPage(help.file, help.command, help.data), "../help/sample/131282.html");

  // The command only arms the mode for one click, which asks for help on the window it hits; it is
  // therefore sent again before the click on the grid.
  h.Command(ID_CONTEXT_HELP);
  h.ClickItem(app->Tree()->GetTreeCtrl(), app->Tree()->GetTreeCtrl().GetRootItem());
  EXPECT_EQ(app->log.back(), "help " + std::to_string(HID_BASE_RESOURCE + IDR_MAIN) + " 1")
      << "the tree names no context: the frame's";
  EXPECT_FALSE(Has(app->Tree()->log, "sel Set (offline) 1")) << "the click was for the help only";
  h.Command(ID_CONTEXT_HELP);
  h.ClickCell(app->Form()->grid, 1, 1);
  EXPECT_EQ(app->log.back(), "help " + std::to_string(formHelp) + " 1");
  h.Command(ID_HELP_FINDER);
  EXPECT_EQ(app->log.back(), "help 0 11");
  EXPECT_EQ(h.HelpRequests().back().command, HH_DISPLAY_TOPIC);
}

TEST_F(AppTest, TheHelpWindowsPlaceIsReadAndSet) {
  Start();
  HH_WINTYPE type;
  type.rcWindowPos = {10, 20, 409, 319};
  // The record's address travels as a number, in the parameter that holds the topic number for
  // other commands.
  EXPECT_TRUE(HtmlHelp(app->Frame(), "dir\\prog.chm", HH_SET_WIN_TYPE, uintptr_t(&type)));
  HH_WINTYPE read;
  EXPECT_TRUE(HtmlHelp(app->Frame(), "dir\\prog.chm", HH_GET_WIN_TYPE, uintptr_t(&read)));
  EXPECT_EQ(read.rcWindowPos, type.rcWindowPos);
  EXPECT_EQ(h.HelpRequests().front().rect, type.rcWindowPos);
  EXPECT_FALSE(HtmlHelp(app->Frame(), "x.chm", HH_GET_WIN_TYPE, 0)) << "no record to fill";
  // The extension is recognised in capitals too. An index request leads to index.html and needs no
  // number.
  EXPECT_EQ(
      AfxHelpPage("C:\\prog\\manuals\\TVKUserGuide.CHM>$global_context", HH_HELP_CONTEXT, 768),
      "C:/prog/manuals/TVKUserGuide/768.html");
  EXPECT_EQ(AfxHelpPage("help/ref.chm", HH_DISPLAY_INDEX, 0), "help/ref/index.html");
}

TEST_F(AppTest, PreTranslateMessageSeesKeysFirstAndCanSwallowThem) {
  Start();
  app->swallowKeys = true;
  // The keys are seen before the edit gets them. While they are swallowed the edit stays empty,
  // and the last one logged is the b typed last.
  h.Type(*app->Form(), IDC_NAME, "ab");
  EXPECT_EQ(app->Form()->GetDlgItemText(IDC_NAME), "");
  EXPECT_EQ(app->log.back(), "swallowed " + std::to_string(Qt::Key_B));
  app->swallowKeys = false;
  h.Type(*app->Form(), IDC_NAME, "ab");
  EXPECT_EQ(app->Form()->GetDlgItemText(IDC_NAME), "ab");
}

TEST_F(AppTest, TheCommandLineOpensAFileOrEndsTheStart) {
  std::ofstream(dir + "/given.smp") << "SAMPLE\nOne\nTwo\n";
  Start({"-nosplash", dir + "/given.smp"});
  EXPECT_EQ(app->Doc()->items, (Log{"One", "Two"}));
  EXPECT_EQ(WindowTitle(), "given.smp - Sample Lab");
  EXPECT_TRUE(Has(app->log, "no splash"));
  app.reset();
  h.Pump();
  // Start is not used here, as it expects InitInstance to succeed, while a file that cannot be
  // opened has to end the start.
  app = std::make_unique<SampleApp>();
  app->SetCommandLine({dir + "/none.smp"});
  h.AnswerMessage("Cannot open the file", IDOK);
  EXPECT_FALSE(app->InitInstance());
  EXPECT_EQ(app->m_pMainWnd, nullptr) << "no window is left";
}

TEST_F(AppTest, ARightClickOnTheTreeSelectsTheItemAndItsMenuCommandGoesToTheTree) {
  Start();
  CTreeCtrl& tree = app->Tree()->GetTreeCtrl();
  const HTREEITEM first = tree.GetChildItem(tree.GetRootItem());
  // Insert has no handler and is grey in the popup, so picking it sends nothing and the document's
  // log still ends with "new".
  h.AnswerPopup(ID_INSERT);
  h.RightClickItem(tree, first);
  EXPECT_EQ(tree.GetSelectedItem(), first);
  // The number after the item's name tells who selected it: 0 for the program, 1 for the mouse.
  EXPECT_EQ(app->Tree()->log.back(), "sel Scenario 1 0") << "selected by the program";
  EXPECT_EQ(app->Doc()->log.back(), "new") << "a disabled item cannot be picked";
  h.AnswerPopup(ID_PING);
  h.RightClickItem(tree, first);
  EXPECT_EQ(app->Doc()->log.back(), "doc ping") << "from the tree on to its document";
  ASSERT_EQ(h.Popups().size(), 2u);
  ASSERT_EQ(h.Popups()[0].size(), 2u);
  EXPECT_EQ(h.Popups()[0][0].label, "Ping");
  EXPECT_TRUE(h.Popups()[0][0].enabled);
  EXPECT_FALSE(h.Popups()[0][1].enabled);
  h.ClickItem(tree, tree.GetRootItem());
  EXPECT_EQ(app->Tree()->log.back(), "sel Set (offline) 1") << "by the mouse";
}

}  // namespace
