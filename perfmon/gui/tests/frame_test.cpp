/*
 * Drives the main window through the harness and checks what it shows, stores and lets the user
 * do. A test starts the program, sends menu commands, moves the virtual clock on and reads the
 * frame's timer, the document's run state, the message boxes and the profile. Window placement
 * comes first, then the run between Run and Stop with failures of card and timer, and last the
 * closing of a window that is still measuring. Profile values must be written before Start, and
 * those stored on exit are read after Stop.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "perfmon/gui/perf_ids.h"
#include "perfmon/gui/tests/perf_fixture.h"
#include "perfmon/perfkeys.h"

namespace {

using namespace perfgui;
using MainFrame = PerfTest;

TEST_F(MainFrame, ThePlacementComesFromTheRegistryAndStaysOnTheScreen) {
  struct Case {
    const char* size;
    const char* pos;
    int maximized;
    CRect expected;  // left, top, right, bottom
    bool zoomed;
  };
  // A size too large for the 1280x1024 screen becomes 80 % of it, 1024 by 819, and an empty or
  // unreadable one 75 %, 960 by 768. A position off the screen is replaced by the centred one for
  // that axis alone: with 800,600 at 2000,50 the left edge is (1280 - 800) / 2 = 240 while the
  // stored top of 50 stays.
  const Case cases[] = {
      {"4000,3000", "", -1, {128, 102, 128 + 1024, 102 + 819}, false},
      {"", "", -1, {160, 128, 160 + 960, 128 + 768}, false},
      {"800,600", "2000,50", 0, {240, 50, 240 + 800, 50 + 600}, false},
      {"800,600", "10,2000", 0, {10, 212, 10 + 800, 212 + 600}, false},
      {"garbage", "", -1, {160, 128, 160 + 960, 128 + 768}, false},
  };
  h.SetScreen(1280, 1024);
  for (const Case& c : cases) {
    // Start keeps an app that already exists, so the values written here are the ones its
    // InitInstance finds. All three are written in each round because the profile folder outlives
    // Stop.
    app = std::make_unique<TestApp>();
    app->SetRegistryKey(kRegistryKey);
    app->WriteProfileString(kSettings, kWindowSize, c.size);
    app->WriteProfileString(kSettings, kWindowPos, c.pos);
    app->WriteProfileInt(kSettings, kWindowMaximized, c.maximized);
    ASSERT_TRUE(Start());
    CRect r;
    Frame()->GetWindowRect(&r);
    EXPECT_EQ(r, c.expected) << c.size << " at " << c.pos;
    EXPECT_EQ(Frame()->IsZoomed(), c.zoomed);
    Stop();
  }
}

TEST_F(MainFrame, AStoredMaximizedStateWinsOverTheStoredSize) {
  h.SetScreen(1280, 1024);
  app = std::make_unique<TestApp>();
  app->SetRegistryKey(kRegistryKey);
  app->WriteProfileString(kSettings, kWindowSize, "300,200");
  app->WriteProfileInt(kSettings, kWindowMaximized, 1);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Frame()->IsZoomed());
  Stop();
  EXPECT_EQ(Profile(kWindowMaximized), "1");
}

TEST_F(MainFrame, RunTicksOnTheTimerUntilStop) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(h.State(ID_STOP).Check(), 1);
  EXPECT_EQ(h.State(ID_RUN).Check(), 0);
  ASSERT_TRUE(h.Command(ID_RUN));
  EXPECT_TRUE(Doc()->IsRunning());
  EXPECT_EQ(Frame()->TimerId(), CMainFrame::kTimerId);
  EXPECT_EQ(h.State(ID_RUN).Check(), 1);
  EXPECT_EQ(h.State(ID_STOP).Check(), 0);

  h.Advance(2500);  // ten ticks at the default 250 ms
  EXPECT_EQ(HistoryView()->ElapsedMs(), 2500u);
  EXPECT_EQ(HistoryView()->Chart().Stored(), 10);
  const unsigned timer = Frame()->TimerId();
  ASSERT_TRUE(h.Command(ID_RUN));  // running: nothing
  EXPECT_EQ(Frame()->TimerId(), timer);
  h.Advance(250);
  EXPECT_EQ(HistoryView()->Chart().Stored(), 11) << "the history was not restarted";

  ASSERT_TRUE(h.Command(ID_STOP));
  EXPECT_FALSE(Doc()->IsRunning());
  EXPECT_EQ(Frame()->TimerId(), 0u);
  h.Advance(2500);
  EXPECT_EQ(HistoryView()->Chart().Stored(), 11) << "no ticks after Stop";
  ASSERT_TRUE(h.Command(ID_STOP));  // stopped: nothing
  // No messages were taken before this, so the count covers the whole test: the second Run and the
  // second Stop added none.
  EXPECT_TRUE(TakeMessages().size() == 1) << "only the start-up message";
}

TEST_F(MainFrame, WhileMeasuringTheSetupCommandsWait) {
  ASSERT_TRUE(Start());
  const unsigned waiting[] = {
      ID_FILE_NEW,       ID_FILE_OPEN,          ID_FILE_SAVE,        ID_FILE_SAVE_AS,
      ID_FILE_PRINT,     ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_SELECT_TESTCARD,
      ID_SETUP_TESTCARD, ID_SETUP_MEASUREMENT,  ID_OPTIONS,          ID_ONLINE,
      ID_OFFLINE};
  // A recent file would open another document under the run.
  app->AddToRecentFileList((std::filesystem::current_path() / "mon1.qsm").string());
  // Checked before the run too; otherwise a command disabled for some other reason would pass the
  // check made while measuring.
  for (unsigned id : waiting) EXPECT_TRUE(h.State(id).IsEnabled()) << id;
  EXPECT_TRUE(h.State(ID_FILE_MRU_FILE1).IsEnabled());
  ASSERT_TRUE(h.Command(ID_RUN));
  for (unsigned id : waiting) EXPECT_FALSE(h.State(id).IsEnabled()) << id;
  EXPECT_FALSE(h.State(ID_FILE_MRU_FILE1).IsEnabled());
  EXPECT_FALSE(h.Command(ID_FILE_MRU_FILE1));
  for (unsigned id : {ID_RUN, ID_STOP, ID_VIEW_BARGRAPH, ID_VIEW_HISTORY, ID_APP_ABOUT})
    EXPECT_TRUE(h.State(id).IsEnabled()) << id;
  EXPECT_FALSE(h.Command(ID_OPTIONS)) << "a disabled command does not run";
  ASSERT_TRUE(h.Command(ID_STOP));
  EXPECT_TRUE(h.State(ID_FILE_MRU_FILE1).IsEnabled());
  EXPECT_FALSE(h.State(ID_FILE_MRU_FILE1 + 1).IsEnabled()) << "one file only";
}

TEST_F(MainFrame, ARunThatWritesAReportShowsTheFilesFullPath) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(h.Command(ID_RUN));
  EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "Ready") << "no report file";
  ASSERT_TRUE(h.Command(ID_STOP));
  // Set between two runs, so that the next Run picks it up.
  Doc()->Pool().GetPropA(perf::pOptionsReportCreate) = true;
  ASSERT_TRUE(h.Command(ID_RUN));
  const std::string path = (std::filesystem::current_path() / "Report.qsl").string();
  EXPECT_EQ(Frame()->m_wndStatusBar.GetPaneText(0), "Report file: " + path);
  EXPECT_TRUE(std::filesystem::exists(path));
  ASSERT_TRUE(h.Command(ID_STOP));
}

TEST_F(MainFrame, AFailedRunStartsNoTimer) {
  ASSERT_TRUE(Start());
  TakeMessages();
  Card()->GetPropA(pUsePerformance) = false;
  // Command answers whether the command was let through, not whether the run succeeded, so it is
  // true here although no run begins.
  ASSERT_TRUE(h.Command(ID_RUN));
  const std::vector<std::string> texts = TakeMessages();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Card does not have Performance Capability!"), std::string::npos)
      << texts[0];
  EXPECT_FALSE(Doc()->IsRunning());
  EXPECT_EQ(Frame()->TimerId(), 0u);
}

TEST_F(MainFrame, ATimerThatCannotStartIsReportedAndTheRunGoesOn) {
  ASSERT_TRUE(Start());
  TakeMessages();
  h.FailTimers(true);
  ASSERT_TRUE(h.Command(ID_RUN));
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Fatal Error: Cannot start Timer"});
  // The document counts as running while the frame holds timer id 0, so neither state can be
  // derived from the other.
  EXPECT_TRUE(Doc()->IsRunning());
  EXPECT_EQ(Frame()->TimerId(), 0u);
}

TEST_F(MainFrame, AFailedStopIsShownAndStillEndsTheRun) {
  Place(VX_PORT_USB, 1, "SERIAL-A");
  ASSERT_TRUE(Start());
  ASSERT_TRUE(h.Command(ID_RUN));
  ASSERT_TRUE(Doc()->IsRunning());
  // Set only once the run is going, so that the fault meets the Stop command and not the start.
  cardsim_fault("VornXPerfStop", VX_ERR_BAD_ARGUMENT, true);
  ASSERT_TRUE(h.Command(ID_STOP));
  const std::vector<std::string> texts = TakeMessages();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("VornXPerfStop"), std::string::npos) << texts[0];
  EXPECT_FALSE(Doc()->IsRunning());
  EXPECT_EQ(Frame()->TimerId(), 0u);
  cardsim_fault_clear();
}

TEST_F(MainFrame, ClosingWhileMeasuringKillsTheTimerAndStoresThePlacement) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(h.Command(ID_RUN));
  Frame()->MoveWindow({30, 40, 30 + 700, 40 + 500});
  h.Pump();
  Stop();
  // Four default intervals of 250 ms pass with the app destroyed; a timer still alive would have
  // come due by now.
  h.Advance(1000);  // no timer left to fire
  EXPECT_EQ(Profile(kWindowSize), "700,500") << "the status bar does not hold it wider";
  EXPECT_EQ(Profile(kWindowPos), "30,40");
  EXPECT_EQ(Profile(kWindowMaximized), "0");
}

}  // namespace
