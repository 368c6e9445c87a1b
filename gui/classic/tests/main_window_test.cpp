// vorn2's main window over a recording channel whose answers the tests script: the status
// poll with the classic card's bits on the virtual clock, the access word, the runs and their
// offline refusals, the menus.
#include <QWidget>
#include <cstdio>
#include <iterator>

#include "gui/classic/tests/classic_fixture.h"
#include "platform/cardapia/cardasim.h"
#include "platform/ndtk/ndmenu.h"

namespace {

using namespace classic_test;

// A poll is due exactly kPollMs after the last one: one millisecond short sends nothing, and the
// next millisecond sends the whole group of commands. Each row then scripts the two status answers
// and lets one more period pass. Read as hex, the board answers 80 and A0 share the bit 0x80 and
// both show Master Abort, while 31 and A0 share 0x20 and both show CE.
TEST_F(ClassicMainTest, PollEveryTwoSecondsReadsTheClassicBits) {
  // clang-format off
  const struct {
    const char* la;
    const char* board;
    const char* analyzer;
    const char* exerciser;
  } cases[] = {
      {"1", "0",  "Stopped",          "Stopped"},
      {"0", "1",  "Running...",       "Running..."},
      {"2", "31", "Triggered..., PE", "Running..., CE"},
      {"3", "80", "Stopped",          "Master Abort"},
      {"1", "A0", "Stopped",          "Master Abort, CE"},
  };
  // clang-format on
  Texts polled;
  Run([&](ClassicWinMain& main) {
    // What the start-up sent is dropped, so that the recording holds the poll's commands alone.
    rec.Clear();
    EXPECT_TRUE(main.IsAutoPolling());
    h.Advance(ClassicWinMain::kPollMs - 1);
    EXPECT_TRUE(rec.Texts().empty());
    h.Advance(1);
    polled = rec.Texts();
    for (const auto& c : cases) {
      rec.Answer("la_status()", c.la);
      rec.Answer("vorn_status_get()", c.board);
      h.Advance(ClassicWinMain::kPollMs);
      EXPECT_EQ(Text(main, "STEdAnalyzer"), c.analyzer) << c.la << " " << c.board;
      EXPECT_EQ(Text(main, "STEdExerciser"), c.exerciser) << c.la << " " << c.board;
      EXPECT_EQ(Text(main, "STEdPerformance"), "") << "no measurement runs";
      EXPECT_EQ(Text(main, "STEdRun"), " 33 MHz") << "the bus speed";
    }
    h.SavePng(&main, PngPath("vorn2.WinMain"));
  });
  // The order counts as well: the card's serial number is checked before any status is read.
  EXPECT_EQ(polled, (Texts{"hw_serialnumber_check()", "la_status()", "vorn_status_get()",
                           "GetVrnProp(property=\"PCIBus.BusSpeed\")"}));
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// Two failures, one good poll and then six failures show that the count needs failures in a row.
// If the good poll did not reset it, the first two would still count and polling would end before
// the sixth. From R:4 the text falls by one per failed poll to R:0, and the sixth failure empties
// it and switches polling off.
TEST_F(ClassicMainTest, FailingPollsCountDownAndTheSixthSwitchesPollingOff) {
  Texts setupTexts, sent;
  bool onAfterFive = false, onAfterSix = true;
  std::string analyzerAfterSix = "?";
  Run([&](ClassicWinMain& main) {
    // The last argument keeps the answer in force for more than one request; the second such call
    // below has to serve six polls.
    rec.Answer("la_status()", std::nullopt, "ERROR: no card", true);
    h.Advance(2 * ClassicWinMain::kPollMs);
    Script();
    h.Advance(ClassicWinMain::kPollMs);  // good again: the count starts anew
    rec.Answer("la_status()", std::nullopt, "ERROR: no card", true);
    rec.Clear();
    for (int poll = 0; poll < 5; ++poll) {
      h.Advance(ClassicWinMain::kPollMs);
      setupTexts.push_back(Text(main, "STEdSetup"));
    }
    onAfterFive = main.IsAutoPolling();
    h.Advance(ClassicWinMain::kPollMs);
    onAfterSix = main.IsAutoPolling();
    sent = rec.Texts();
    analyzerAfterSix = Text(main, "STEdAnalyzer");
    setupTexts.push_back(Text(main, "STEdSetup"));
    rec.Clear();
    // Three more periods without a command show that polling has really ended, not merely that the
    // flag reads off.
    h.Advance(3 * ClassicWinMain::kPollMs);
    EXPECT_TRUE(rec.Texts().empty()) << rec.Texts().front();
  });
  EXPECT_EQ(setupTexts, (Texts{"R:4", "R:3", "R:2", "R:1", "R:0", ""}));
  EXPECT_TRUE(onAfterFive);
  EXPECT_FALSE(onAfterSix);
  EXPECT_EQ(Count(sent, "la_status()"), 6);
  EXPECT_EQ(Count(sent, "hw_connection_check()"), 5);
  EXPECT_EQ(analyzerAfterSix, "");
}

// A failed serial number check gives one warning and one reset_new_hw(), and the same poll then
// carries on with its usual status commands. Comparing the tail from la_status() onwards leaves
// the commands of the reset itself out of the check.
TEST_F(ClassicMainTest, ExchangedCardIsReportedByThePoll) {
  Texts sent;
  Run([&](ClassicWinMain&) {
    rec.Answer("hw_serialnumber_check()", std::nullopt, "ERROR: another card");
    rec.Clear();
    h.Advance(ClassicWinMain::kPollMs);
    sent = rec.Texts();
  });
  EXPECT_EQ(h.Alerts(), Texts{"Warning:\nHardware has changed"});
  EXPECT_EQ(Count(sent, "reset_new_hw()"), 1);
  EXPECT_EQ(From(sent, "la_status()"),
            (Texts{"la_status()", "vorn_status_get()", "GetVrnProp(property=\"PCIBus.BusSpeed\")"}))
      << "the poll goes on";
}

// The upload hangs on the change from running to stopped. The first poll sees la_status() at 0
// after the start, and the next two both see 1. Only the first of those two may send stop_la() and
// la_result(), hence the counts of exactly 1 over two periods.
TEST_F(ClassicMainTest, AnalyzerThatStopsIsUploadedOnce) {
  Texts sent;
  Run([&](ClassicWinMain& main) {
    rec.Answer("la_status()", "0", std::nullopt, true);
    EXPECT_EQ(main.StartAnalyzer(), 1);
    h.Advance(ClassicWinMain::kPollMs);
    Script();
    rec.Answer("la_status()", "1", std::nullopt, true);
    rec.Clear();
    h.Advance(2 * ClassicWinMain::kPollMs);
    sent = rec.Texts();
  });
  EXPECT_EQ(Count(sent, "stop_la()"), 1);
  EXPECT_EQ(Count(sent, "la_result(load_file=\"\",perfbit=0,save_file=\"\")"), 1);
}

// Everything that runs the card refuses offline with its own text; the poll does not run.
TEST_F(ClassicMainTest, OfflineRefusals) {
  // clang-format off
  const struct {
    int menu;
    const char* refusal;
  } cases[] = {
      {182,  kOfflineRefusal},
      {150,  kOfflineRefusal},
      {1012, "ERROR:\nCannot run in offline/demo mode.\nPlease select a connection in the "
             "Testcard configuration window."},
      {1013, "ERROR:\nCannot initialize target in Offline/Demo mode.\nPlease select a connection "
             "in the Testcard configuration window."},
  };
  // clang-format on
  port = "OFFLINE";
  Texts sent;
  bool polling = true;
  Run([&](ClassicWinMain& main) {
    polling = main.IsAutoPolling();
    rec.Clear();
    for (const auto& c : cases) {
      // The answer is laid down before the menu entry is chosen, because the alert comes up while
      // ChooseMenu() is at work.
      h.AnswerAlert("ERROR", 2);
      h.ChooseMenu(&main, c.menu);
    }
    // This entry has no row in the table: it must raise no alert, which the count of alerts below
    // checks, and must send no stop_exe().
    h.ChooseMenu(&main, 183);
    sent = rec.Texts();
  });
  // This is an ASSERT because the loop after it indexes the alerts by row and needs one for each.
  ASSERT_EQ(h.Alerts().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(h.Alerts()[i], cases[i].refusal);
  EXPECT_FALSE(polling);
  for (const char* command : {"start_la()", "performance_start()", "start_exe(task = INIT_TARGET)",
                              "stop_exe()", "la_status()"})
    EXPECT_EQ(Count(sent, command), 0) << command;
}

// The target is initialized first, then the error registers are cleared, then the analyzer starts
// and the master comes last. When the target fails in the second run, neither analyzer nor master
// may start. Performance is among the run options, yet it is missing from both the commands and
// the tooltips.
TEST_F(ClassicMainTest, RunStartsInOrderAndAFailedTargetStopsIt) {
  runOptions = {"Target", "ClearProtErrors", "Analyzer", "Performance", "Master"};
  Texts run, failed;
  std::string runTip, stopTip;
  Run([&](ClassicWinMain& main) {
    rec.Answer("GetVrnProp(property=\"Mode.Target.RunDownloadsFixedBits.Enabled\")", "TRUE",
               std::nullopt, true);
    runTip = main.GetNamedWgt("IButRun")->QtWidget()->toolTip().toStdString();
    stopTip = main.GetNamedWgt("IButStop")->QtWidget()->toolTip().toStdString();
    rec.Clear();
    h.ChooseMenu(&main, 182);
    run = rec.Texts();
    rec.Answer("start_exe(task = INIT_TARGET)", std::nullopt, "ERROR: no target");
    // The empty compiler error leaves the failed start with only its own message, which the alert
    // answer below matches by "no target".
    rec.Answer("get_compiler_err()", "");
    rec.Clear();
    h.AnswerAlert("no target", 2);
    h.Press(&main, "IButRun");
    failed = rec.Texts();
  });
  const Texts starts = {"start_exe(task = INIT_TARGET)", "obs_clear_err()", "clear_tc_err()",
                        "start_la()", "start_exe(task = START_MASTER)"};
  // A run sends other commands too, so only those listed in starts are kept, in the order sent. A
  // start sent twice would appear twice here and fail the comparison.
  Texts order;
  for (const std::string& t : run)
    if (std::find(starts.begin(), starts.end(), t) != starts.end()) order.push_back(t);
  EXPECT_EQ(order, starts) << "the Standard trigger mode leaves the performance measurement out";
  EXPECT_EQ(Count(run, "performance_start()"), 0);
  EXPECT_EQ(Count(failed, "start_la()") + Count(failed, "start_exe(task = START_MASTER)"), 0);
  EXPECT_EQ(runTip,
            "Clears protocol and timing errors\nInitializes target\nStarts: Analyzer, Master");
  EXPECT_EQ(stopTip, "Stops: Analyzer, Master");
}

// Answering with button 1 writes FALSE to the warning's property, once. That does not rescue the
// current start: StartMaster() still returns 0 and the status reads Failed.
TEST_F(ClassicMainTest, MasterWarningCanBeSuppressed) {
  Texts sent;
  Run([&](ClassicWinMain& main) {
    rec.Answer("start_exe(task = START_MASTER)", std::nullopt,
               "ERROR: B_EFW_MASTER_WARN64BIT in line 3");
    rec.Answer("get_compiler_err()", "Xaction");
    rec.Clear();
    h.AnswerAlert("WARN64BIT", 1);
    EXPECT_EQ(main.StartMaster(), 0);
    sent = rec.Texts();
    EXPECT_EQ(Text(main, "STEdExerciser"), "Failed");
  });
  EXPECT_EQ(Count(sent,
                  "SetVrnProp(property=\"RunOptions.Warn64BitMessage.Enabled\",value="
                  "\"FALSE\")"),
            1);
}

// Compile() reports through an alert and leaves the exerciser status empty, whereas Reinit()
// reports in the status field. The single entry in the alert list proves that Reinit() raises
// none.
TEST_F(ClassicMainTest, CompileAndReinitTellTheirOutcome) {
  std::string afterReinit;
  Run([&](ClassicWinMain& main) {
    h.AnswerAlert("No errors", 2);
    EXPECT_EQ(main.Compile(), 1);
    EXPECT_EQ(Text(main, "STEdExerciser"), "");
    EXPECT_EQ(main.Reinit(), 1);
    afterReinit = Text(main, "STEdExerciser");
  });
  EXPECT_EQ(h.Alerts(), Texts{"Compiling finished:\nNo errors"});
  EXPECT_EQ(afterReinit, "Reinitialized...OK");
}

TEST_F(ClassicMainTest, PerformanceStartsOnlyInPerformanceMode) {
  Run([&](ClassicWinMain& main) {
    h.AnswerAlert("performance mode", 2);
    EXPECT_EQ(main.StartPerformance(), 0);
  });
  EXPECT_EQ(h.Alerts(), Texts{"ERROR:\nYou can only start the performance option in performance "
                              "mode.\nPlease adjust your setting in the mode window on the "
                              "analyzer page"});
}

// The fixed-bits property is read first, set to TRUE around the three power-up commands and then
// put back to the value read, here FALSE. With ConfRestore switched off, the store command goes
// out with value=1.
TEST_F(ClassicMainTest, PowerUpChoicesSendTheirBits) {
  Texts sent;
  Run([&](ClassicWinMain& main) {
    rec.Answer("GetVrnProp (property=\"Mode.Target.RunDownloadsFixedBits.Enabled\")", "FALSE");
    // The presses are queued before menu 105 is chosen, so that they run while the window is up. A
    // failed ASSERT_NE leaves only this lambda, not the test.
    h.Post([&] {
      NDWin* w = AppFrame::FindTopLevelWin("powerup.PUChoices");
      ASSERT_NE(w, nullptr);
      h.Press(w, "ConfRestore");  // off: the configuration is stored
      h.Press(w, "TraceRun");
      h.Press(w, "PButOk");
    });
    rec.Clear();
    h.ChooseMenu(&main, 105);
    sent = rec.Texts();
  });
  EXPECT_EQ(sent, (Texts{
                      "GetVrnProp (property=\"Mode.Target.RunDownloadsFixedBits.Enabled\")",
                      "SetVrnProp (property=\"Mode.Target.RunDownloadsFixedBits.Enabled\","
                      "value=\"TRUE\")",
                      "power_up_properties task=DLL_POWERUP_LA value=1",
                      "power_up_properties task=DLL_POWERUP_OBS value=0",
                      "power_up_properties task=DLL_POWERUP_STORE value=1",
                      "SetVrnProp (property=\"Mode.Target.RunDownloadsFixedBits.Enabled\","
                      "value=\"FALSE\")",
                  }));
}

// Matching is by exact case and goes letter by letter. With the first letter doubled, the second
// copy fails against the word's second position and clears the match without counting as a new
// beginning, so the rest no longer fits. Each row runs a main window of its own, so no half-typed
// word carries over to the next.
TEST_F(ClassicMainTest, AccessWordOpensTheHiddenSettingsWindow) {
  // clang-format off
  const struct {
    const char* typed;
    bool opens;
  } cases[] = {
      {"KLORBATMENIX",  true},
      {"KKLORBATMENIX", false},  // the repeated first letter is not a new start
      {"klorbatmenix",  false},
  };
  // clang-format on
  for (const auto& c : cases) {
    bool open = false;
    Run([&](ClassicWinMain& main) {
      h.Type(&main, "", c.typed);
      NDWin* w = AppFrame::FindTopLevelWin("mysec.WinMySec");
      open = w != nullptr;
      if (w && c.opens) h.SavePng(w, PngPath("mysec.WinMySec"));
    });
    EXPECT_EQ(open, c.opens) << c.typed;
  }
}

// A word from the setting replaces the built-in one rather than adding to it: the built-in word
// opens nothing here. Typing it first also shows that a wrong word does not spoil the right one
// after it.
TEST_F(ClassicMainTest, AccessWordFromItsSetting) {
  bool open = false;
  Run([&](ClassicWinMain& main) {
    rec.Answer("GetIniProp(property=\"Main.AccessWord\")", "OPEN");
    h.Type(&main, "", "KLORBATMENIX");
    EXPECT_EQ(AppFrame::FindTopLevelWin("mysec.WinMySec"), nullptr);
    h.Type(&main, "", "OPEN");
    open = AppFrame::FindTopLevelWin("mysec.WinMySec") != nullptr;
  });
  EXPECT_TRUE(open);
}

TEST_F(ClassicMainTest, MenusOpenTheCardWindows) {
  // clang-format off
  const struct {
    int menu;
    const char* window;
  } cases[] = {
      {121, "exercise.WinExercise"}, {124, "edit.WinEdit"},         {129, "dataedit.WinDataEdit"},
      {141, "analyzer.WinAnalyzer"}, {143, "protchek.WinProtChek"}, {191, "cli.WinCli"},
  };
  // clang-format on
  Run([&](ClassicWinMain& main) {
    // The target setting must read TRUE before RefreshMenus(), so that the menus are up to date
    // with it when the entries are chosen.
    rec.Answer("GetVrnProp(property=\"Mode.Target.Enabled\")", "TRUE", std::nullopt, true);
    main.RefreshMenus();
    for (const auto& c : cases) {
      h.ChooseMenu(&main, c.menu);
      EXPECT_NE(AppFrame::FindTopLevelWin(c.window), nullptr) << c.menu;
    }
    // Entry 192 closes all the windows opened above, so each row is looked up a second time and
    // must be gone.
    h.ChooseMenu(&main, 192);
    for (const auto& c : cases) EXPECT_EQ(AppFrame::FindTopLevelWin(c.window), nullptr);
  });
}

// The output and exit code of the program binary with those arguments, after the prefix
// (a folder change, the environment).
std::pair<std::string, int> RunBinary(const std::string& args, const std::string& prefix = "") {
  // The line goes through the shell, so callers may put quotes and redirections in args. The
  // prefix stands ahead of the Qt variable: "cd dir && X=y " changes the folder and then sets X
  // for the program alone. The pipe carries standard output only. A caller after the errors passes
  // "2>&1 >/dev/null", in that order, which points standard error at the pipe before standard
  // output is thrown away.
  FILE* out =
      popen((prefix + "QT_QPA_PLATFORM=offscreen " + VORN2_BINARY + " " + args).c_str(), "r");
  std::string text;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
  // pclose() returns a wait status, from which the macro takes the exit code.
  const int status = pclose(out);
  return {text, WEXITSTATUS(status)};
}

TEST(Vorn2Program, WrongOptionPrintsTheUsageLine) {
  EXPECT_EQ(RunBinary("-x"),
            std::pair(std::string("vorn [-p inifile] [-d debugflag] [-b repfile] [vrnfile]\n"), 1));
}

// Online over the demo's simulated card, which the card library places from CARDAPIA_SIM.
TEST(Vorn2Program, BatchModeOnTheDemoCardWritesTheClassicReport) {
  // The demo files are copied, so that the report is written to the test's folder and the relative
  // file names on the command line resolve there.
  const std::string dir = TestDir();
  for (const char* f : {"vorn2.ini", "demo.vrn", "cards.sim"})
    fs::copy_file(fs::path(VORN2_DEMO) / f, fs::path(dir) / f,
                  fs::copy_options::overwrite_existing);
  const auto [err, code] = RunBinary("-p vorn2.ini -b rep.txt demo.vrn 2>&1 >/dev/null",
                                     "cd '" + dir + "' && CARDAPIA_SIM=cards.sim ");
  EXPECT_EQ(code, 0) << err;
  std::ifstream in(dir + "/rep.txt");
  const std::string report((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(report.rfind("Marvole T4488A PCI Performance Analyzer SW (R6.02.03)\n", 0), 0u)
      << report.substr(0, 200);
  EXPECT_EQ(err.find("CARDAPIA_SIM"), std::string::npos) << "every line of the file reads";
}

// The demo's Run runs: no question about the decoders, the master's block on the card, no
// error.
TEST_F(ClassicProgramTest, RunOnTheDemoRunsTheMaster) {
  // The simulated card lives in this process and is shared by its tests, so it is reset before the
  // demo's cards are loaded.
  cardasim_reset();
  ASSERT_EQ(cardasim_load_file(fs::path(VORN2_DEMO) / "cards.sim"), "");
  StartIn("", true);
  fs::copy_file(fs::path(VORN2_DEMO) / "vorn2.ini", dir + "/t.ini",
                fs::copy_options::overwrite_existing);
  fs::copy_file(fs::path(VORN2_DEMO) / "demo.vrn", dir + "/demo.vrn");
  size_t blocks = 0;
  std::string exerciser;
  RunVorn2(
      [&](ClassicWinMain& main) {
        h.Press(&main, "IButRun");
        exerciser = Text(main, "STEdExerciser");
        // The block page is read straight after the press, before the polls. The five periods that
        // follow give a late error the chance to raise an alert, which the check on the alert list
        // would catch.
        blocks = cardasim_block_page(1, 1).size();
        for (int i = 0; i < 5; ++i) h.Advance(ClassicWinMain::kPollMs);
      },
      {"demo.vrn"});
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
  EXPECT_EQ(blocks, 1u);
  EXPECT_NE(exerciser, "Failed");
}

// One line of settings is enough to put the program offline. The refusal then goes to standard
// error, the exit code is 1 and no report file is left behind, not even an empty one.
TEST(Vorn2Program, BatchModeOfflineEndsWithTheRefusal) {
  const std::string dir = TestDir();
  std::ofstream(dir + "/off.ini") << "TestcardConfig.HostIF.Port = OFFLINE\n";
  const auto [err, code] =
      RunBinary("-p '" + dir + "/off.ini' -b '" + dir + "/rep.txt' 2>&1 >/dev/null");
  EXPECT_EQ(code, 1) << err;
  EXPECT_NE(err.find("Cannot run in Offline/Demo mode."), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir + "/rep.txt"));
}

}  // namespace
