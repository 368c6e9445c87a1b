/*
 * Runs the whole application against simulated cards and scripted dialogs, and checks what a user
 * would see: message boxes, titles, the visible view, saved files and the splash picture. AppStart
 * and Document are two names for the same fixture and only group the tests. A test first places
 * cards, files or a command line, then starts the application, then sends menu commands and reads
 * the document, the views and the recorded messages. The order matters, because the search for
 * cards and the choice of chart happen during the start.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "perfmon/gui/perf_ids.h"
#include "perfmon/gui/tests/perf_fixture.h"
#include "perfmon/perfkeys.h"
#include "platform/afx/afxhooks.h"
#include "validation_gui/common/splash_window.h"

namespace {

namespace fs = std::filesystem;
using namespace perfgui;
using AppStart = PerfTest;
using Document = PerfTest;

// A settings file whose pool asks for the history chart.
const char kHistoryQsm[] =
    "# Marvole Ratemon GUI Settings File\n"
    "[Pool]\n"
    "options.display.charttype = \"History\"\n";

TEST_F(AppStart, WithoutACardItGoesOfflineWithTheDefaultCard) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"No cards found. Switching to Offline Mode"});
  // The texts were taken above, yet the harness still holds the full request, so caption and type
  // can be checked here.
  ASSERT_EQ(h.Messages().size(), 1u);
  EXPECT_EQ(h.Messages()[0].caption, "Marvole T4463 Message");
  EXPECT_EQ(h.Messages()[0].type, MB_ICONINFORMATION | MB_SETFOREGROUND);
  EXPECT_TRUE(Doc()->IsOfflineMode());
  ASSERT_EQ(Doc()->Pool().Count(), 1);
  EXPECT_STREQ(Card()->GetPropA(pCardModel), "T4475A_DEEP");
  EXPECT_EQ(Doc()->GetTitle(), "Untitled - T4475A_DEEP (Offline)");
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_EQ(app->m_pMainWnd->GetWindowText(),
            "Untitled - T4475A_DEEP (Offline) - Marvole QSM Ratemon");
  EXPECT_EQ(ActiveView(), BarView());
  ASSERT_NE(HistoryView(), nullptr);
  // Both views exist from the start and only one is visible. The visible one carries
  // AFX_IDW_PANE_FIRST, the id by which an MFC frame finds the view to lay out, and the hidden one
  // waits under an id of its own.
  EXPECT_FALSE(HistoryView()->IsWindowVisible());
  EXPECT_EQ(HistoryView()->GetDlgCtrlID(), kHistoryViewId);
  EXPECT_EQ(BarView()->GetDlgCtrlID(), unsigned(AFX_IDW_PANE_FIRST));
}

TEST_F(AppStart, AScannedCardIsMeasuredOnline) {
  // The 2 is the port number that ends the title below. Online the title says where the card is
  // connected, where offline it says "(Offline)".
  Place(VX_PORT_USB, 2, "SERIAL-A");
  ASSERT_TRUE(Start());
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_FALSE(Doc()->IsOfflineMode());
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Doc()->GetTitle(), "Untitled - T4475A_DEEP on USB 2");
}

TEST_F(AppStart, TheCardLibraryMustBeTheVersionThisProgramIsBuiltFor) {
  struct Case {
    vx_vertype version;
    bool starts;
  };
  const Case cases[] = {{{3, 0, 0, 6}, true},
                        {{3, 0, 0, 9}, true},  // a newer fourth byte is compatible
                        {{3, 0, 0, 5}, false},
                        {{3, 1, 0, 6}, false}};
  for (const Case& c : cases) {
    // Each case gets an application of its own, with the version set before Start checks it.
    app = std::make_unique<TestApp>();
    app->version = c.version;
    EXPECT_EQ(Start(), c.starts) << int(c.version.minor) << "." << int(c.version.fourth);
    Stop();
  }
  const std::vector<std::string> texts = TakeMessages();
  const std::string mismatch =
      "Fatal Error: XCARDAPI DLL version mismatch. Expected version is 3.0.0.6, actual DLL "
      "version is 3.0.0.5";
  EXPECT_EQ(std::count(texts.begin(), texts.end(), mismatch), 1);
  const auto box = std::find_if(h.Messages().begin(), h.Messages().end(),
                                [&](const AfxMessageRequest& m) { return m.text == mismatch; });
  ASSERT_NE(box, h.Messages().end());
  EXPECT_EQ(box->caption, "Marvole T4463 Message");
  EXPECT_EQ(box->type, MB_ICONERROR | MB_SETFOREGROUND);
}

TEST_F(AppStart, TheDataFolderOfTheRegistryBecomesTheCurrentFolder) {
  // Without an entry: the data folder beside the program's.
  ASSERT_TRUE(Start());
  EXPECT_EQ(fs::current_path(), fs::canonical(folder.Path("data")));
  fs::create_directories(folder.Path("elsewhere"));
  // Moved while the application runs, so that the folder stored at exit differs from the one
  // chosen at the start.
  fs::current_path(folder.Path("elsewhere"));
  Stop();
  EXPECT_EQ(fs::path(Profile(kDataDir)), fs::canonical(folder.Path("elsewhere")))
      << "the folder current at exit";

  // An empty entry leaves the current folder as it is.
  fs::current_path(folder.Dir());
  app = std::make_unique<TestApp>();
  // The key has to be set before the entry is written, so that the entry lands where the new
  // application will look for it.
  app->SetRegistryKey(kRegistryKey);
  app->WriteProfileString(kSettings, kDataDir, "");
  ASSERT_TRUE(Start());
  EXPECT_EQ(fs::current_path(), fs::path(folder.Dir()));
}

TEST_F(AppStart, ASettingsFileOnTheCommandLineShowsTheChartItAsksFor) {
  folder.Write("data/history.qsm", kHistoryQsm);
  ASSERT_TRUE(Start({folder.Path("data/history.qsm")}));
  EXPECT_EQ(ActiveView(), HistoryView());
  EXPECT_TRUE(HistoryView()->IsWindowVisible());
  EXPECT_FALSE(BarView()->IsWindowVisible());
  EXPECT_EQ(HistoryView()->GetDlgCtrlID(), unsigned(AFX_IDW_PANE_FIRST));
}

TEST_F(Document, TheTitleNamesTheSelectedCardAndItsConnection) {
  Place(VX_PORT_RS232, 1, "SERIAL-A");
  ASSERT_TRUE(Start());
  ASSERT_FALSE(Doc()->IsOfflineMode());
  Card()->GetPropA(pCardModel) = "T4474A";
  // The qualified call sets the flag through the base class, so the title checked next is the one
  // that SetTitle builds, with the star between the base title and the card.
  Doc()->CDocument::SetModifiedFlag(true);
  Doc()->SetTitle("lab");
  EXPECT_EQ(Doc()->GetTitle(), "lab * - T4474A on RS232 1");
  Doc()->SetModifiedFlag(false);
  EXPECT_EQ(Doc()->GetTitle(), "lab - T4474A on RS232 1") << "the base title stays";
}

TEST_F(Document, OpeningAFileShowsItsChartAndTheViewCommandsChangeItUnmodified) {
  ASSERT_TRUE(Start());
  folder.Write("data/history.qsm", kHistoryQsm);
  h.AnswerFile(folder.Path("data/history.qsm"));
  ASSERT_TRUE(h.Command(ID_FILE_OPEN));
  EXPECT_EQ(ActiveView(), HistoryView());
  EXPECT_EQ(Doc()->GetTitle(), "history.qsm - T4475A_DEEP (Offline)")
      << "the pool stays in the mode it had";
  EXPECT_TRUE(h.State(ID_VIEW_HISTORY).Check() == 1);

  struct Case {
    unsigned command;
    CView* view;
    int chartType;
  };
  // The opened file left the history chart showing, so the first row switches away and the second
  // back. The third repeats the command for the view already shown, which must change nothing. No
  // row may mark the document as modified, though the chart type is part of the settings.
  const Case cases[] = {{ID_VIEW_BARGRAPH, BarView(), 0},
                        {ID_VIEW_HISTORY, HistoryView(), 1},
                        {ID_VIEW_HISTORY, HistoryView(), 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(h.Command(c.command));
    EXPECT_EQ(ActiveView(), c.view);
    EXPECT_EQ(Doc()->ChartType(), c.chartType);
    EXPECT_TRUE(c.view->IsWindowVisible());
    EXPECT_EQ(c.view->GetDlgCtrlID(), unsigned(AFX_IDW_PANE_FIRST));
    EXPECT_FALSE(Doc()->IsModified());
  }
  EXPECT_FALSE(BarView()->IsWindowVisible());
}

TEST_F(Document, OnlineWithoutCardsGoesBackOffline) {
  ASSERT_TRUE(Start());
  // Drops the message of the start, so that the next comparison sees only what the command
  // reports.
  TakeMessages();
  ASSERT_TRUE(h.Command(ID_ONLINE));
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"No cards found. Switching to back to Offline Mode"});
  EXPECT_TRUE(Doc()->IsOfflineMode());
  EXPECT_EQ(Doc()->GetTitle(), "Untitled - T4475A_DEEP (Offline)");

  // A card that appears after the start is found by the next Online command, which shows that the
  // command searches again.
  Place(VX_PORT_USB, 3, "SERIAL-B");
  ASSERT_TRUE(h.Command(ID_ONLINE));
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_FALSE(Doc()->IsOfflineMode());
  EXPECT_EQ(Doc()->GetTitle(), "Untitled - T4475A_DEEP on USB 3");
  EXPECT_EQ(h.State(ID_ONLINE).Check(), 1);
  EXPECT_EQ(h.State(ID_OFFLINE).Check(), 0);

  ASSERT_TRUE(h.Command(ID_OFFLINE));
  EXPECT_TRUE(Doc()->IsOfflineMode());
  EXPECT_EQ(h.State(ID_OFFLINE).Check(), 1);
}

TEST_F(Document, SavingWritesTheSettingsFileAndClearsTheMark) {
  ASSERT_TRUE(Start());
  Doc()->SetModifiedFlag(true);
  EXPECT_EQ(Doc()->GetTitle(), "Untitled * - T4475A_DEEP (Offline)");
  h.AnswerFile(folder.Path("data/saved.qsm"));
  ASSERT_TRUE(h.Command(ID_FILE_SAVE));
  EXPECT_FALSE(Doc()->IsModified());
  EXPECT_EQ(Doc()->GetTitle(), "saved.qsm - T4475A_DEEP (Offline)");
  const std::string text = folder.Read("data/saved.qsm");
  // Searching backwards from position 0 can only match at the very start, so this tests that the
  // file begins with the header line.
  EXPECT_EQ(text.rfind("# Marvole Ratemon GUI Settings File", 0), 0u) << text;
  EXPECT_NE(text.find("[Testcard"), std::string::npos) << text;
}

// Save As of an untitled document proposes the document's name, not its decorated title; the
// real file dialog, taken as it comes with Enter, writes that file.
TEST_F(Document, SaveAsProposesTheDocumentsNameAndTheTitleDecoratesItOnce) {
  h.SetScreen(1280, 1024);
  Place(VX_PORT_USB, 0, "SERIAL-A");
  ASSERT_TRUE(Start());
  Doc()->SetModifiedFlag(true);
  ASSERT_EQ(Doc()->GetTitle(), "Untitled * - T4475A_DEEP on USB 0");
  // Takes the scripted answer out so that the real dialog opens, and keeps it to be put back once
  // the command returns.
  const auto scripted = std::exchange(AfxTestHooks().file, nullptr);
  std::string proposed;
  // Queued before the command, because h.Command does not return until the modal dialog closes;
  // the timer then fires inside the dialog's own event loop. A failed ASSERT in the lambda leaves
  // only the lambda, not the test.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // Fifty rounds of 10 ms give the list at least half a second.
    for (int i = 0; i < 50; ++i) {  // the folder's list fills on a thread of its own
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    dialog->grab().save(QString::fromStdString(PngPath("save_as")));
    EXPECT_TRUE(SaveScreen("save_as_screen", {Frame()->GetSafeHwnd(), dialog}));
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    proposed = name->text().toStdString();
    // Posted rather than sent, so Enter is handled after the lambda has returned and not while it
    // is still using the dialog.
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
      QCoreApplication::postEvent(name, new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier));
  });
  h.Command(ID_FILE_SAVE_AS);
  AfxTestHooks().file = scripted;
  EXPECT_EQ(proposed, "Untitled.qsm");
  EXPECT_TRUE(fs::exists(folder.Path("data/Untitled.qsm")));
  EXPECT_EQ(Doc()->GetTitle(), "Untitled.qsm - T4475A_DEEP on USB 0");
  EXPECT_EQ(Frame()->GetSafeHwnd()->windowTitle().toStdString(),
            "Untitled.qsm - T4475A_DEEP on USB 0 - Marvole QSM Ratemon");
  Doc()->SetModifiedFlag(true);
  // Answering No lets File New go on without saving; the prompt must name the plain file, without
  // star or card.
  h.AnswerMessage("Save changes to", IDNO);
  h.Command(ID_FILE_NEW);
  ASSERT_FALSE(h.Messages().empty());
  EXPECT_EQ(h.Messages().back().text, "Save changes to Untitled.qsm?");
}

TEST_F(AppStart, TheSplashPictureShowsOverTheWindowForASecondAndAHalf) {
  struct Case {
    std::vector<std::string> args;
    bool shown;
  };
  const Case cases[] = {{{}, true}, {{"-nosplash"}, false}};
  for (const Case& c : cases) {
    app = std::make_unique<TestApp>();
    app->SetCommandLine(c.args);
    ASSERT_TRUE(app->InitInstance());
    h.Pump();
    EXPECT_EQ(CSplashWindow::Current() != nullptr, c.shown);
    if (c.shown) {
      h.SavePng(*CSplashWindow::Current(), PngPath("splash"));
      // The clock is moved to either side of 1500 ms: at 1400 the picture still stands, and at
      // 1400 + 200 = 1600 it is gone.
      h.Advance(1400);
      h.Pump();
      EXPECT_NE(CSplashWindow::Current(), nullptr);
      h.Advance(200);
      h.Pump();
      EXPECT_EQ(CSplashWindow::Current(), nullptr);
    }
    Stop();
  }
}

}  // namespace
