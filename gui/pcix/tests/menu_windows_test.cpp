// The windows of the shell reached from vornx's main window over an online simulated card.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_variant.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/program.h"
#include "gui/shell/splash_win.h"
#include "gui/shell/testing/test_program.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndalrtw.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndtest.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole program against a simulated card and drives it through its menus from inside the
// event loop. SetUp prepares the card, the working folder and the recording channel; Run queues
// the test body, starts the program and returns after it has ended. WhenOpen queues a step for a
// modal window and has to be called before the menu choice that opens it, since that choice
// returns only once the window is closed. Results travel out through locals captured by reference.
class MenuWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    cardsim_place_card(VX_PORT_USB, 0, cardsim_figures{});
    dir = TestDir();
    // Saved before the folder changes, because TearDown restores it; Run later names t.ini
    // relative to the new folder.
    before = fs::current_path();
    fs::current_path(dir);
    std::ofstream(dir + "/t.ini") << "TestcardConfig.HostIF.Port = USB\n"
                                     "TestcardConfig.HostIF.USB = 0\n";
    fs::copy(VORN_HELP_PAGES, dir + "/help", fs::copy_options::recursive);
    variant.makeChannel = rec.Factory(true);
    rec.Answer("VrnPropModified()", "0", std::nullopt, true);
  }
  void TearDown() override { fs::current_path(before); }

  // Starts vornx, runs body with its main window, then ends it by the Exit menu.
  void Run(std::function<void(PcixWinMain&)> body) {
    // Queued before RunProgram, which does not return until the program ends, so the body can only
    // run from within its event loop.
    h.Post([this, body] {
      auto* main = dynamic_cast<PcixWinMain*>(AppFrame::FindTopLevelWin("vorn2.WinMain"));
      ASSERT_NE(main, nullptr);
      body(*main);
      // A body may already have ended the main window; Exit is chosen only if it is still alive.
      if (!main->IsTerminated()) h.ChooseMenu(main, 105);
    });
    const char* args[] = {"vornx", "-p", "t.ini"};
    ShellOptions options;
    ASSERT_TRUE(ParseCommandLine(3, args, options));
    // Only the parent of this path matters for the help pages: ../help from here is the folder
    // SetUp filled.
    options.programDir = dir + "/bin";
    RunProgram(variant, options);
  }
  // Runs step once the modal window of that name is open.
  void WhenOpen(const char* name, std::function<void(NDWin*)> step) {
    // Captures the name as a bare pointer, so the string must live until the step runs; the
    // callers pass literals.
    h.Post([name, step] {
      NDWin* w = AppFrame::FindTopLevelWin(name);
      ASSERT_NE(w, nullptr) << name;
      step(w);
    });
  }

  ndtest::Harness h{std::vector<std::string>{VORN_PCIX_LAYOUTS, VORN_SHELL_LAYOUTS}};
  ChannelRecorder rec;
  ShellVariant variant = PcixVariant();
  PcixHelp help;  // as the program's main has it
  std::string dir;
  fs::path before;
};

TEST_F(MenuWindowsTest, EachWindowOpensFromTheMenu) {
  Run([&](PcixWinMain& main) {
    EXPECT_NE(AppFrame::FindTopLevelWin("status.WinStatus"), nullptr) << "the splash";
    // Moves the harness clock on by the splash's display time; Pump then lets the due work close
    // it.
    h.Advance(StatusWinStatus::kShowMs);
    h.Pump();
    EXPECT_EQ(AppFrame::FindTopLevelWin("status.WinStatus"), nullptr);

    h.ChooseMenu(&main, 171);
    EXPECT_NE(AppFrame::FindTopLevelWin("cli.WinCli"), nullptr);
    h.ChooseMenu(&main, 161);
    NDWin* runopt = AppFrame::FindTopLevelWin("runopt.WinRunOpt");
    ASSERT_NE(runopt, nullptr);
    EXPECT_TRUE(runopt->GetNamedWgt("PButRun")->IsEnabled()) << "the main window's run";
    h.ChooseMenu(runopt, 101);
    EXPECT_NE(AppFrame::FindTopLevelWin("help.WinHelp"), nullptr) << "help on the window";

    std::string about;
    WhenOpen("abou.WinAbout", [&](NDWin* w) {
      about = w->GetNamedWgt("MTEdAbout")->QueryText();
      h.Press(w, "PButOK");
    });
    h.ChooseMenu(&main, 185);
    EXPECT_NE(about.find("\nProduct: T4475A"), std::string::npos) << about;

    // The answer is registered ahead of menu 111, which raises the question before the
    // configuration window opens.
    h.AnswerAlert("Do you want to save current settings ?", NDAlrtW::IdOfButton(1));
    bool configured = false;
    WhenOpen("cardconf.WinCardConfig", [&](NDWin* w) {
      configured =
          w->GetNamedWgt("PanelHwDetails")->QueryText() == " Currently Connected Testcard ";
      h.Press(w, "PButCancel");
    });
    h.ChooseMenu(&main, 111);
    EXPECT_TRUE(configured);
  });
}

// In the Performance trigger mode Capture opens no window and says why.
TEST_F(MenuWindowsTest, CaptureInThePerformanceTriggerModeSaysWhy) {
  // Removes the card SetUp placed, so that the deep model takes port 0 before the program starts.
  cardsim_reset();
  cardsim_figures deep;
  deep.hw = VX_HW_T4475A_DEEP;
  cardsim_place_card(VX_PORT_USB, 0, deep);
  std::ofstream(dir + "/perf.vrn") << "Mode.Analyzer.TriggerMode = Performance\n";
  h.AnswerAlert("Do you want to save current settings ?", NDAlrtW::IdOfButton(1));
  Run([&](PcixWinMain& main) {
    h.Advance(StatusWinStatus::kShowMs);
    TheFrame->Send(0, "vrn_file_saveload(filename=\"%s\",action=1)", dir + "/perf.vrn");
    ASSERT_TRUE(TheFrame->CheckCmdError());
    // Makes sure the entry is there to choose; otherwise a missing capture window would prove
    // nothing about the trigger mode.
    ASSERT_TRUE(main.QueryMBar()->FindById(142)->IsVisible());
    h.ChooseMenu(&main, 142);
    EXPECT_EQ(AppFrame::FindTopLevelWin("capture.WinCapture"), nullptr);
  });
  // Stops here on any other count, since the next line reads element 0.
  ASSERT_EQ(h.Alerts().size(), 1u);
  EXPECT_NE(h.Alerts()[0].find("Performance trigger mode"), std::string::npos) << h.Alerts()[0];
}

}  // namespace
