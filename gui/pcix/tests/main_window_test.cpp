// vornx's main window over the simulated card, online on USB port 0 unless a test says
// otherwise: the status poll on the virtual clock, the runs, the settings files.
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "gui/pcix/pcix_variant.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/program.h"
#include "gui/shell/testing/test_program.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndlook.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndtest.h"
#include "session/vornclass.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// Compared as a whole text, capitals included. Entry 130 refuses with the same sentences but
// writes offline/demo in small letters, so this constant cannot stand for both refusals.
constexpr const char* kOfflineRefusal =
    "ERROR:\nCannot run in Offline/Demo mode.\nPlease select a connection in the Testcard "
    "configuration window.";

// Compares whole texts, so a command must be given with its brackets, arguments and quotes exactly
// as it was sent.
bool Has(const Texts& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

long Count(const Texts& texts, const std::string& text) {
  return std::count(texts.begin(), texts.end(), text);
}

// Joins three parts: the simulated card, a settings file in the test's own folder, and a recorder
// in place of the program's channel. A test scripts answers in rec and boxes in h, acts on the
// window inside the body given to Run, and checks what it copied out after the window has closed.
class MainWindowTest : public ::testing::Test {
 protected:
  // The order matters: the simulation is reset before the card is placed, and the old working
  // folder is noted before it is changed, so that TearDown can go back to it.
  void SetUp() override {
    cardsim_reset();
    cardsim_figures card;
    card.reset_code = 9;
    // The bus speed comes back in the window's texts: 133000000 Hz is what the poll test expects
    // to read as "133 MHz".
    card.bus_speed_hz = 133000000;
    // Port and number must agree with the Port and USB lines of the settings written below, or the
    // window would look for its card in another place.
    cardsim_place_card(VX_PORT_USB, 0, card);
    dir = TestDir();
    before = fs::current_path();
    // Tests pass settings files by bare names such as a.vrn, which are found because the test's
    // folder is the working folder.
    fs::current_path(dir);
    Ini("TestcardConfig.HostIF.Port = USB\nTestcardConfig.HostIF.USB = 0\n");
    // From here on the commands of the window go through the recorder, which both lists them in
    // Texts() and gives the scripted answers.
    variant.makeChannel = rec.Factory(true);
    // The close never asks about changed settings.
    rec.Answer("VrnPropModified()", "0", std::nullopt, true);
  }
  // The working folder belongs to the whole process, so without this the next test would start in
  // this test's folder.
  void TearDown() override { fs::current_path(before); }

  // Replaces the whole file, so a test that adds one setting has to repeat the port lines too. The
  // temporary stream is closed at the end of the statement, so the text is on disk before Run
  // starts the program.
  void Ini(const std::string& text) { std::ofstream(dir + "/t.ini") << text; }

  // Starts vornx, runs body once the main window is up (and its first poll has run), then
  // closes the window by its Exit menu. The program's exit code.
  int Run(std::function<void(PcixWinMain&)> body, std::vector<const char*> args = {}) {
    // The program name takes the first place, as in argv; the test's own arguments follow it. args
    // is a copy, so the caller's list stays as it was.
    args.insert(args.begin(), "vornx");
    return RunMainWindow(h, variant, dir, args, 105,
                         [body](MainWin& main) { body(dynamic_cast<PcixWinMain&>(main)); });
  }

  // The name has to be that of a widget in the main window. Call it inside Run's body, while the
  // window still exists.
  static std::string Text(PcixWinMain& main, const char* widget) {
    return main.GetNamedWgt(widget)->QueryText();
  }

  // Members are destroyed in reverse order, so variant, which holds the factory made from rec,
  // goes before rec itself. The alerts gathered in h outlast the window and can be read after Run.
  ndtest::Harness h{std::vector<std::string>{VORN_PCIX_LAYOUTS, VORN_SHELL_LAYOUTS}};
  ChannelRecorder rec;
  ShellVariant variant = PcixVariant();
  std::string dir;
  fs::path before;
};

// The first poll has run before the body starts, so the next one is due a full 2000 ms later:
// nothing at 1999 ms, one poll with the last millisecond.
TEST_F(MainWindowTest, PollEveryTwoSecondsShowsStatusAndMode) {
  Texts first, second, third;
  std::string status, run, analyzer, exerciser;
  Run([&](PcixWinMain& main) {
    rec.Clear();
    h.Advance(1999);
    first = rec.Texts();
    h.Advance(1);
    second = rec.Texts();
    status = Text(main, "STEdStatusLine");
    run = Text(main, "STEdRun");
    analyzer = Text(main, "STEdAnalyzer");
    exerciser = Text(main, "STEdExerciser");
    rec.Clear();
    h.Advance(2000);
    third = rec.Texts();
    h.SavePng(&main, PngPath("vorn2.WinMain"));
  });
  // The streamed part of a gtest check is evaluated only when the check fails, so front() is not
  // called on an empty list here.
  EXPECT_TRUE(first.empty()) << first.front();
  // One poll is two status queries followed by two settings queries; the port and its number are
  // what the status line shows as "Connection: USB 0". The comparison is exact, so an added query
  // or another order fails here.
  EXPECT_EQ(second, (Texts{"la_status()", "vorn_status_get()",
                           "GetIniProp(property=\"TestcardConfig.HostIF.Port\")",
                           "GetIniProp(property=\"TestcardConfig.HostIF.USB\")"}));
  EXPECT_EQ(third, second);
  EXPECT_EQ(status,
            "Hardware: T4475A (64 Bit, 133 MHz),  Connection: USB 0,  Mode: PCI-X  SDR  "
            "(100-133MHz)");
  EXPECT_EQ(run, "133 MHz");
  EXPECT_EQ(analyzer, "Stopped");
  EXPECT_EQ(exerciser, "Stopped");
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// Each row feeds one poll with an analyzer word and a board word and reads the two texts. The
// board word is hexadecimal without a prefix: 80000001 is the 1 of the first row, which means a
// stopped exerciser, with the top bit added, which puts PE behind the analyzer's text.
TEST_F(MainWindowTest, StatusWordsBecomeStatusTexts) {
  // clang-format off
  const struct {
    const char* la;
    const char* board;
    const char* analyzer;
    const char* exerciser;
  } cases[] = {
      {"0", "1",        "Stopped",          "Stopped"},
      {"1", "2",        "Running...",       "Waiting..."},
      {"3", "C0000084", "Triggered..., PE", "Running..., AB, CE"},
      {"2", "0",        "Stopped",          "Unknown"},
      {"1", "80000001", "Running..., PE",   "Stopped"},
  };
  // clang-format on
  Run([&](PcixWinMain& main) {
    for (const auto& c : cases) {
      rec.Answer("la_status()", c.la);
      rec.Answer("vorn_status_get()", c.board);
      // Exactly one period, so the two answers of this row are used by one poll before the texts
      // are read.
      h.Advance(PcixWinMain::kPollMs);
      EXPECT_EQ(Text(main, "STEdAnalyzer"), c.analyzer) << c.la << " " << c.board;
      EXPECT_EQ(Text(main, "STEdExerciser"), c.exerciser) << c.la << " " << c.board;
      // The performance text stays empty even in the rows where the analyzer runs, because it
      // speaks for a measurement that was started and not for the analyzer.
      EXPECT_EQ(Text(main, "STEdPerformance"), "") << "no measurement runs";
    }
  });
}

// ModeText needs no window. It returns a C string, hence the STREQ checks, which compare
// characters and not pointers. The codes run up to 15; 16 is the first one outside and must still
// give a text.
TEST_F(MainWindowTest, ModeTexts) {
  EXPECT_STREQ(PcixWinMain::ModeText(0), "PCI-X  QDR  (100-133MHz)  ECC");
  // 2 | 8 is code 10.
  EXPECT_STREQ(PcixWinMain::ModeText(2 | 8), "PCI-X  SDR  (50-66MHz)  ECC");
  EXPECT_STREQ(PcixWinMain::ModeText(14), "PCI-X  SDR  (reserved)");
  EXPECT_STREQ(PcixWinMain::ModeText(15), "PCI  (0-33/33-66MHz)");
  EXPECT_STREQ(PcixWinMain::ModeText(16), "--invalid--");
}

// A card that stops answering: each failed poll asks the connection again, the sixth turns
// polling off and empties the status texts; a good answer in between starts the count anew.
TEST_F(MainWindowTest, PollingStopsAfterTheSixthFailure) {
  Texts sent;
  // The starting values are the opposite of what is expected, so the checks also fail if the body
  // never ran or stopped early. Other tests here start their flags the same way.
  bool onAfterFive = false, onAfterSix = true, onAfterRecovery = false;
  std::string analyzerAfterSix = "?";
  Run([&](PcixWinMain& main) {
    // The last argument keeps this answer standing, so one entry makes all the following polls
    // fail until the script is cleared.
    rec.Answer("la_status()", std::nullopt, "ERROR: no card", true);
    h.Advance(4 * PcixWinMain::kPollMs);
    // Clearing the script also drops the answer that SetUp gave for changed settings, so it has to
    // be given again or closing the window could ask its question.
    rec.ClearScript();
    rec.Answer("VrnPropModified()", "0", std::nullopt, true);
    h.Advance(PcixWinMain::kPollMs);  // good again: the count starts anew
    rec.Answer("la_status()", std::nullopt, "ERROR: no card", true);
    rec.Clear();
    // Together with the four before the good poll this makes nine failures. Polling is still on
    // only because the good answer set the count back to zero.
    h.Advance(5 * PcixWinMain::kPollMs);
    onAfterFive = main.IsAutoPolling();
    h.Advance(PcixWinMain::kPollMs);
    onAfterSix = main.IsAutoPolling();
    sent = rec.Texts();
    analyzerAfterSix = Text(main, "STEdAnalyzer");
    h.Advance(3 * PcixWinMain::kPollMs);
    rec.ClearScript();
    rec.Answer("VrnPropModified()", "0", std::nullopt, true);
    h.ChooseMenu(&main, PcixWinMain::kMenuAutoPolling);
    // The clock does not move, so polling has to be on at once after the menu choice and not after
    // another period.
    h.Advance(0);
    onAfterRecovery = main.IsAutoPolling();
  });
  EXPECT_TRUE(onAfterFive);
  EXPECT_FALSE(onAfterSix);
  EXPECT_EQ(Count(sent, "la_status()"), 6);
  // Six failures but five checks: the sixth failure ends polling and does not ask the connection
  // again.
  EXPECT_EQ(Count(sent, "hw_connection_check()"), 5);
  EXPECT_EQ(analyzerAfterSix, "");
  EXPECT_TRUE(onAfterRecovery) << "the menu switches polling on again";
}

// The poll goes on while a message box waits, and a poll that waits in its own box holds the
// next one back.
TEST_F(MainWindowTest, PollRunsInsideAnOpenMessageBox) {
  Texts whileOpen;
  std::string analyzer;
  Run([&](PcixWinMain& main) {
    // The answer is laid ready before the menu entry that opens the box, because the box holds up
    // that call until it is answered. The function given here runs while the box is open, and that
    // is when the clock is moved.
    h.AnswerAlert("Connection OK", 2, [&] {
      rec.Clear();
      rec.Answer("la_status()", "1");
      h.Advance(PcixWinMain::kPollMs);
      whileOpen = rec.Texts();
      analyzer = Text(main, "STEdAnalyzer");
    });
    h.ChooseMenu(&main, 113);
  });
  EXPECT_TRUE(Has(whileOpen, "la_status()"));
  EXPECT_EQ(analyzer, "Running...");
  EXPECT_EQ(h.Alerts(), Texts{"Connection OK"});
}

TEST_F(MainWindowTest, CardResetWarningWhilePollsGoOn) {
  Texts inBox;
  Run([&](PcixWinMain& main) {
    // hw_handle() and rel_handle() belong together: the handle is given back as soon as the status
    // is set, before the clock moves on.
    Vornclass* session = TheFrame->Session();
    cardsim_status_set(session->hw_handle(), VX_STAT_LASTRESET, 1);
    session->rel_handle();
    h.AnswerAlert("System has reset the card", 2, [&] {
      rec.Clear();
      // Three periods pass while the box is open. Unlike the box in the test above, this one was
      // opened by the poll itself, so none of the three may send anything.
      h.Advance(3 * PcixWinMain::kPollMs);
      inBox = rec.Texts();
    });
    h.Advance(PcixWinMain::kPollMs);
    // The poll before this one showed the warning; this one must find the flag cleared. A flag
    // left set would add a second alert to the list checked below.
    h.Advance(PcixWinMain::kPollMs);
    EXPECT_TRUE(main.IsAutoPolling());
  });
  EXPECT_TRUE(inBox.empty()) << "no poll while the poll's own box waits: " << inBox.front();
  EXPECT_EQ(h.Alerts(), Texts{"Warning: System has reset the card.\nIt is strongly recommended "
                              "to close\nand reopen the connection."})
      << "the flag is cleared after the warning";
}

TEST_F(MainWindowTest, AnalyzerRunStopsByItself) {
  std::vector<std::string> sent;
  std::string analyzer;
  Run([&](PcixWinMain& main) {
    rec.Clear();
    // Switches the analyzer on in the run options, whatever the settings say, so that the Run
    // button has an analyzer run to start.
    rec.Answer("GetVrnProp(property=\"RunOptions.Analyzer.Enabled\")", "TRUE", std::nullopt, true);
    h.AnswerAlert("master enable bit", 2);
    h.Press(&main, "IButRun");
    // Polls until the window itself reports the end of the run. The limit of ten periods turns a
    // run that never ends into a failed check instead of an endless loop.
    for (int i = 0; i < 10 && Text(main, "STEdAnalyzer") != "Stopped"; ++i)
      h.Advance(PcixWinMain::kPollMs);
    sent = rec.Texts();
  });
  ASSERT_TRUE(Has(sent, "start_la()"));
  EXPECT_FALSE(Has(sent, "performance_start()")) << "the analyzer wins";
  const auto stop = std::find(sent.begin(), sent.end(), "stop_la()");
  ASSERT_NE(stop, sent.end());
  // The result must be fetched straight after the stop, with no command in between. perfbit is 0
  // for an analyzer run; the demo test, which measures performance, expects 1.
  EXPECT_EQ(*(stop + 1), "la_result(load_file=\"\",perfbit=0,save_file=\"\")");
  EXPECT_EQ(Count(sent, "stop_la()"), 1) << "the trace is fetched once";
  EXPECT_TRUE(h.Unanswered().empty()) << h.Unanswered().front();
}

// The options start out false, so setting one names that one alone. The parts are listed in the
// fixed order Analyzer, Performance, Exerciser. Clearing errors appears in the start text on a
// line of its own and leaves the stop text empty, since there is nothing to stop.
TEST_F(MainWindowTest, RunOptionsMakeTheRunButtonsTips) {
  using O = PcixWinMain::RunOptions;
  O all;
  all.analyzer = all.performance = all.exerciser = all.clear = true;
  O exerciser;
  exerciser.exerciser = true;
  O clearOnly;
  clearOnly.clear = true;
  EXPECT_EQ(PcixWinMain::StopText(all), "Stops: Analyzer, Performance, Exerciser");
  EXPECT_EQ(PcixWinMain::StartText(all),
            "Clears protocol errors\nStarts: Analyzer, Performance, Exerciser");
  EXPECT_EQ(PcixWinMain::StartText(exerciser), "Starts: Exerciser");
  EXPECT_EQ(PcixWinMain::StopText(clearOnly), "");
  EXPECT_EQ(PcixWinMain::StartText(clearOnly), "Clears protocol errors");
  EXPECT_EQ(PcixWinMain::StopText(O{}), "");
}

TEST_F(MainWindowTest, OfflineRefusesRunsAndPollsNot) {
  // Without a port to poll the window must switch polling off by itself; the body does not touch
  // the polling entry.
  Ini("TestcardConfig.HostIF.Port = OFFLINE\nTestcardConfig.TestCard.Analyzer.Enabled = TRUE\n"
      "TestcardConfig.TestCard.Exerciser.Enabled = TRUE\n");
  Texts sent;
  bool polling = true;
  std::string status;
  Run([&](PcixWinMain& main) {
    rec.Clear();
    h.Advance(PcixWinMain::kPollMs);
    polling = main.IsAutoPolling();
    // The alerts are expected in the order of these two choices: 162 gives kOfflineRefusal, then
    // 130, which starts the exerciser, gives the text in small letters.
    h.ChooseMenu(&main, 162);
    h.ChooseMenu(&main, 130);
    sent = rec.Texts();
    status = Text(main, "STEdStatusLine");
  });
  EXPECT_FALSE(polling);
  EXPECT_FALSE(Has(sent, "la_status()"));
  EXPECT_EQ(h.Alerts(), (Texts{kOfflineRefusal,
                               "ERROR:\nCannot run in offline/demo mode.\nPlease select a "
                               "connection in the Testcard configuration window."}));
  // Offline the line still names the card but ends after the connection; the mode part of the
  // online line is left out.
  EXPECT_EQ(status, "Hardware: T4475A (64 Bit, 133 MHz),  Connection: Offline/Demo");
}

// A settings file that does not load shows its error and keeps the current file and title.
TEST_F(MainWindowTest, SettingsFileThatDoesNotLoadKeepsTheCurrentOne) {
  std::ofstream(dir + "/a.vrn") << "Main.Title=Demo Setup\n";
  std::ofstream(dir + "/bad.vrn") << "Main.Title=Bad\n";
  // The file exists, so the failure comes from this scripted answer. The command has to match
  // letter for letter, including the full path that the file dialog returns.
  rec.Answer("vrn_file_saveload(filename=\"" + dir + "/bad.vrn\",action=1)", std::nullopt,
             "Cannot open " + dir + "/bad.vrn");
  std::string title, file;
  Run(
      [&](PcixWinMain& main) {
        // Opening first asks about the current settings and then for the file, so both answers
        // must be ready before the menu entry is chosen.
        h.AnswerAlert("Do you want to save current settings ?", 1);  // No
        h.AnswerFile(dir + "/bad.vrn");
        h.ChooseMenu(&main, 102);
        title = main.QueryText();
        file = main.SettingsFileName();
      },
      {"a.vrn"});
  EXPECT_EQ(title, "Demo Setup [a.vrn]");
  EXPECT_EQ(file, "a.vrn");
  // The first alert is the question about saving, the second the error. The size is asserted first
  // because the next line reads the second one.
  ASSERT_EQ(h.Alerts().size(), 2u);
  EXPECT_NE(h.Alerts()[1].find("bad.vrn"), std::string::npos) << h.Alerts()[1];
}

TEST_F(MainWindowTest, SaveAsAndNew) {
  Texts sent;
  std::string titleSaved, titleNew;
  Run([&](PcixWinMain& main) {
    // The name is given without an extension; the file and the title below must carry .vrn.
    h.AnswerFile(dir + "/saved");
    h.ChooseMenu(&main, 103);
    titleSaved = main.QueryText();
    rec.Clear();
    h.AnswerAlert("Do you want to save current settings ?", 1);  // No
    h.Press(&main, "IButNew");
    sent = rec.Texts();
    titleNew = main.QueryText();
  });
  EXPECT_TRUE(fs::exists(dir + "/saved.vrn"));
  EXPECT_NE(titleSaved.find("[saved.vrn]"), std::string::npos) << titleSaved;
  EXPECT_TRUE(Has(sent, "vrn_reset()"));
  // The brackets hold the file name, as in "[saved.vrn]", so a title without them shows that the
  // new settings belong to no file.
  EXPECT_EQ(titleNew.find('['), std::string::npos) << titleNew;
}

}  // namespace

namespace {

// Kept outside the fixture because the handles are made by a plain factory function that knows
// nothing of the test. It therefore outlives each test and has to be emptied in SetUp.
std::map<WinKind, int> opened;

// Counts the openings of its kind of window.
class CountingHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;

 protected:
  // Counts the request and shows no window. Nothing is open afterwards, so the next request
  // reaches this method again and is counted too.
  NDWin* Open() override {
    ++opened[Kind()];
    return nullptr;
  }
};

// The program's handles with counting ones for the hidden settings and the status windows.
class CountingTest : public MainWindowTest {
 protected:
  // Copies the program's table row by row and swaps the factory for four kinds of window, keeping
  // their kind, name and place. The variant gets the table once it is complete, before Run uses
  // it.
  void SetUp() override {
    MainWindowTest::SetUp();
    opened.clear();
    for (const HandleRow& row : PcixVariant().handles) {
      const bool counted = row.kind == WinKind::MySec || row.kind == WinKind::CardStatus ||
                           row.kind == WinKind::AnalyzerStatus ||
                           row.kind == WinKind::ExerciserStatus;
      handles.push_back(counted ? HandleRow{row.kind, row.fullName, MakeHandle<CountingHandle>}
                                : row);
    }
    variant.handles = handles;
  }
  // A member, so that the table exists through all the runs of a test and not just during SetUp.
  std::vector<HandleRow> handles;
};
using AccessWordTest = CountingTest;

TEST_F(CountingTest, StatusTextsOpenTheirStatusWindows) {
  Run([&](PcixWinMain& main) {
    // The exerciser text is clicked twice and must count twice.
    for (const char* text : {"STEdStatusLine", "STEdExerciser", "STEdExerciser"})
      h.Click(&main, text, 5, 5);
    h.Click(&main, "STEdRun", 5, 5);
  });
  // Comparing the whole map also shows that the click on STEdRun opened none of the counted
  // windows, since an entry appears only when a window is asked for.
  EXPECT_EQ(opened,
            (std::map<WinKind, int>{{WinKind::CardStatus, 1}, {WinKind::ExerciserStatus, 2}}));
}

// Letters must come in unbroken order and in the right case. In the row with the doubled first
// letter, the second one breaks the match and is not taken as a new beginning, so the next letter
// meets an empty match and the rest is lost. The last row shows that stray text before the word
// does no harm and that the word works again after a hit.
TEST_F(AccessWordTest, TypedWordOpensTheHiddenSettings) {
  // clang-format off
  const struct {
    const char* typed;
    int openings;
  } cases[] = {
      {"KLORBATMENIX",  1},
      {"KKLORBATMENIX", 0},  // the repeated first letter is not a new start
      {"klorbatmenix",  0},
      {"xKLORBATMENIXKLORBATMENIX", 2},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The counts outlast a run, so each row starts from an empty map. Each row also gets a new
    // window, so half a word from one row cannot carry over into the next.
    opened.clear();
    Run([&](PcixWinMain& main) { h.Type(&main, "", c.typed); });
    // Indexing a kind that was never opened adds it with zero, which is what the rows without
    // openings expect.
    EXPECT_EQ(opened[WinKind::MySec], c.openings) << c.typed;
  }
}

TEST_F(AccessWordTest, WordFromTheHostSettings) {
  Ini("TestcardConfig.HostIF.Port = USB\nTestcardConfig.HostIF.USB = 0\nMain.AccessWord = OPEN\n");
  // Types the built-in word and then the one from the settings. If both were accepted, the count
  // would be 2.
  Run([&](PcixWinMain& main) { h.Type(&main, "", "KLORBATMENIXOPEN"); });
  EXPECT_EQ(opened[WinKind::MySec], 1);
}

}  // namespace

namespace {

// Texts from the first with that text on, in order; empty when it was not sent.
Texts From(const Texts& sent, const std::string& first) {
  // Has(From(sent, a), b) is the way these tests check order: b was sent after a. The search stops
  // at the first a, so later repeats of it stay in the result.
  return Texts(std::find(sent.begin(), sent.end(), first), sent.end());
}

TEST_F(MainWindowTest, OfflineAndOnlineAgain) {
  Texts offline, online;
  bool pollingOffline = true, pollingOnline = false;
  std::string statusOffline;
  Run([&](PcixWinMain& main) {
    rec.Clear();
    h.AnswerAlert("Do you want to save current settings ?", 1);  // No
    h.Press(&main, "IButOffline");
    // Lets a full period pass, so that a poll which was still running would show up in the record.
    h.Advance(PcixWinMain::kPollMs);
    offline = rec.Texts();
    pollingOffline = main.IsAutoPolling();
    statusOffline = Text(main, "STEdStatusLine");
    // Splits the record, so that the second half holds just what going online sends. That half
    // depends on the first: the online button has a port to return to because the window was
    // online before.
    rec.Clear();
    h.AnswerAlert("Do you want to save current settings ?", 1);
    h.Press(&main, "IButOnline");
    h.Advance(PcixWinMain::kPollMs);
    online = rec.Texts();
    pollingOnline = main.IsAutoPolling();
  });
  const Texts fromReset = From(offline, "vrn_reset()");
  ASSERT_GE(fromReset.size(), 4u);
  EXPECT_EQ(fromReset[1], "GetVrnProp(property=\"Main.Title\")");
  EXPECT_TRUE(
      Has(fromReset, "SetIniProp(property=\"TestcardConfig.HostIF.Port\",value=\"OFFLINE\")"));
  // The port must be stored as OFFLINE before the hardware is set up anew, since the new set-up is
  // to find the changed port.
  EXPECT_TRUE(
      Has(From(fromReset, "SetIniProp(property=\"TestcardConfig.HostIF.Port\",value=\"OFFLINE\")"),
          "reset_new_hw()"));
  EXPECT_FALSE(pollingOffline);
  EXPECT_FALSE(Has(From(offline, "reset_new_hw()"), "la_status()"));
  EXPECT_EQ(statusOffline, "Hardware: T4475A (64 Bit, 133 MHz),  Connection: Offline/Demo");
  // The online button does not choose a port itself: it reads the last one used and writes it
  // back, here USB.
  EXPECT_TRUE(Has(online, "GetIniProp(property=\"TestcardConfig.HostIF.LastOnlinePort\")"));
  EXPECT_TRUE(Has(online, "SetIniProp(property=\"TestcardConfig.HostIF.Port\",value=\"USB\")"));
  EXPECT_TRUE(pollingOnline);
  EXPECT_TRUE(Has(From(online, "reset_new_hw()"), "la_status()"));
}

TEST_F(MainWindowTest, PerformanceStartAdaptsTheStorageQualifier) {
  Texts sent;
  std::string performance;
  Run([&](PcixWinMain& main) {
    rec.Clear();
    h.AnswerAlert("Adapt storage qualifier", 2);
    EXPECT_EQ(main.StartPerformance(), 1);
    // Taken before the clock moves. A poll would add its own queries behind performance_start(),
    // and the exact comparison of the tail below would fail.
    sent = rec.Texts();
    h.Advance(PcixWinMain::kPollMs);
    performance = Text(main, "STEdPerformance");
  });
  EXPECT_EQ(From(sent, "SetVrnProp(property=\"Capture.Storage\",value=\"Selected\")"),
            (Texts{"SetVrnProp(property=\"Capture.Storage\",value=\"Selected\")",
                   "SetVrnProp(property=\"Capture.Storage.SuppressWait.Enabled\",value=\"FALSE\")",
                   "SetVrnProp(property=\"Capture.Storage.SuppressIdle.Enabled\",value=\"TRUE\")",
                   "SetVrnProp(property=\"Capture.Storage.Patterns\",value=\"1\")",
                   "performance_start()"}));
  EXPECT_EQ(performance, "Running...");
  EXPECT_EQ(h.Alerts(), Texts{"Adapt storage qualifier for performance measures ?"});
}

TEST_F(MainWindowTest, FirmwareUpdateAndHardwareCheckRestorePolling) {
  Texts update;
  bool pollingAfter = false;
  Run([&](PcixWinMain& main) {
    rec.Answer("HwUpdate(Port=\"USB\",Portnum=0)", "");
    rec.Answer("HwCheck()", std::nullopt, "ERROR: check failed");
    h.AnswerAlert("Info for firmware update", 2);
    // Empties the list of sent texts but not the script: the two answers given above are still
    // used by the update and the hardware check.
    rec.Clear();
    main.FirmwareUpdate("USB", 0);
    update = rec.Texts();
    h.ChooseMenu(&main, 114);
    pollingAfter = main.IsAutoPolling();
  });
  const Texts fromDebug = From(update, "DebugMode(debug=1)");
  ASSERT_GE(fromDebug.size(), 5u);
  // The update is enclosed by the debug mode: command and setting are switched on before it and
  // taken back in reverse order after it.
  EXPECT_EQ(Texts(fromDebug.begin(), fromDebug.begin() + 5),
            (Texts{"DebugMode(debug=1)",
                   "SetIniProp(property=\"Frame.DebugMode.Enabled\",value=\"TRUE\")",
                   "HwUpdate(Port=\"USB\",Portnum=0)",
                   "SetIniProp(property=\"Frame.DebugMode.Enabled\",value=\"FALSE\")",
                   "DebugMode(debug=0)"}));
  // Polling must be on again even though the hardware check ended in an error.
  EXPECT_TRUE(pollingAfter);
  EXPECT_EQ(h.Alerts(), (Texts{"Info for firmware update:\nThe status line may not be updated for "
                               "a while. THIS IS OK, DO NOT INTERRUPT !!",
                               "ERROR: check failed"}));
}

TEST_F(MainWindowTest, TriggerSequencerEntry) {
  Texts sent;
  bool checked = false;
  Run([&](PcixWinMain& main) {
    rec.Clear();
    // Both choices open the same box, and each answer is laid ready just before its choice. The
    // cancelled one must send nothing, so the single command in sent comes from the second.
    h.AnswerAlert("This will reset some", 1);  // Cancel
    h.ChooseMenu(&main, 1001);
    h.AnswerAlert("This will reset some", 2);
    h.ChooseMenu(&main, 1001);
    sent = rec.Texts();
    checked = main.QueryMBar()->FindById(1001)->IsChecked();
  });
  EXPECT_EQ(sent, Texts{"SetVrnProp(property=\"Mode.Analyzer.TriggerMode\",value=\"Sequencer\")"});
  EXPECT_TRUE(checked);
}

}  // namespace

namespace {

TEST_F(MainWindowTest, TclShellInTheHomeFolder) {
  Run([&](PcixWinMain& main) {
    h.ChooseMenu(&main, 172);
    // The first start succeeds; this makes the next one fail. Both are listed as starts, but only
    // the failed one gives an alert.
    h.AnswerStart(false);
    h.ChooseMenu(&main, 172);
  });
  EXPECT_EQ(h.Starts(), Texts(2, "tclsh in " + dir + "/bin"));
  EXPECT_EQ(h.Alerts(), Texts{"ERROR: Could not start tclsh\nMake sure that it is installed and "
                              "in your search-path"});
}

}  // namespace

namespace {

TEST_F(MainWindowTest, NoAutoPollingHoldsBackOnlyTheProgram) {
  Ini("TestcardConfig.HostIF.Port = USB\nTestcardConfig.HostIF.USB = 0\n"
      "Main.NoAutoPolling = TRUE\n");
  bool atStart = true, byUser = false;
  Texts sent;
  Run([&](PcixWinMain& main) {
    // The setting keeps polling off at the start, but it does not lock the entry: the user's own
    // choice below still switches polling on.
    atStart = main.IsAutoPolling();
    h.ChooseMenu(&main, PcixWinMain::kMenuAutoPolling);
    byUser = main.IsAutoPolling();
    rec.Clear();
    h.Advance(PcixWinMain::kPollMs);
    sent = rec.Texts();
  });
  EXPECT_FALSE(atStart);
  EXPECT_TRUE(byUser);
  EXPECT_TRUE(Has(sent, "la_status()"));
}

}  // namespace

namespace {

// The demo set-up: Run starts the performance measurement, which ends by itself and is
// evaluated; no question is asked on the way.
TEST_F(MainWindowTest, RunOnTheDemoSettings) {
  fs::copy_file(fs::path(VORNX_DEMO) / "demo.vrn", dir + "/demo.vrn");
  Texts sent;
  std::string performance;
  Run(
      [&](PcixWinMain& main) {
        rec.Clear();
        h.Press(&main, "IButRun");
        // Read before the clock moves, so the text comes from the start itself and not from a
        // poll.
        performance = Text(main, "STEdPerformance");
        // Waits for the measurement to end by itself, ten periods at most.
        for (int i = 0; i < 10 && !Has(rec.Texts(), "stop_la()"); ++i)
          h.Advance(PcixWinMain::kPollMs);
        sent = rec.Texts();
      },
      {"demo.vrn"});
  EXPECT_TRUE(Has(sent, "performance_start()"));
  EXPECT_FALSE(Has(sent, "start_la()"));
  // From() ties the evaluation to the stop: the trace must be fetched, with perfbit 1 for a
  // measurement, after stop_la() was sent.
  EXPECT_TRUE(Has(From(sent, "stop_la()"), "la_result(load_file=\"\",perfbit=1,save_file=\"\")"));
  EXPECT_TRUE(
      Has(From(sent, "stop_la()"), "performance_reset(load_file=\"\",options=1,save_file=\"\")"));
  EXPECT_FALSE(Has(sent, "performance_report")) << "only batch mode asks for the report";
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

}  // namespace

namespace {

// The card's library calls of the exerciser runs, in order.
std::vector<std::string> ExerciserCalls() {
  // Keeps the log lines that begin with the exerciser prefix and cuts each at its opening bracket,
  // so the tests compare names and order but not arguments. The log has to be switched on first.
  std::vector<std::string> calls;
  for (const std::string& line : cardsim_log())
    if (line.rfind("VornXExerciser", 0) == 0) calls.push_back(line.substr(0, line.find('(')));
  return calls;
}

TEST_F(MainWindowTest, ExerciserRunsThroughTheSession) {
  std::vector<std::string> started, stopped, operations;
  std::string exerciser;
  Run([&](PcixWinMain& main) {
    h.AnswerAlert("master enable bit", 1);  // No
    cardsim_log_enable(true);
    cardsim_log_clear();
    h.ChooseMenu(&main, 130);
    started = ExerciserCalls();
    // The log is cleared between the steps, so each list holds the calls of one step alone.
    cardsim_log_clear();
    h.ChooseMenu(&main, 131);
    stopped = ExerciserCalls();
    cardsim_log_clear();
    for (int id : {132, 133, 134}) h.ChooseMenu(&main, id);
    operations = ExerciserCalls();
    // Makes the same stop fail that worked above. The error it brings up is the second of the two
    // alerts; the first is the question from the start.
    cardsim_fault("VornXExerciserStop", VX_ERR_RESOURCE_LOCKED);
    h.ChooseMenu(&main, 131);
    // The log belongs to the simulation and not to the window, so it does not end when the window
    // closes.
    cardsim_log_enable(false);
  });
  EXPECT_EQ(started, (Texts{"VornXExerciserProg", "VornXExerciserClear", "VornXExerciserRun"}));
  EXPECT_EQ(stopped, Texts{"VornXExerciserStop"});
  EXPECT_EQ(operations,
            (Texts{"VornXExerciserBreak", "VornXExerciserContinue", "VornXExerciserReset"}));
  ASSERT_EQ(h.Alerts().size(), 2u);
  EXPECT_EQ(h.Alerts()[0], "Shall I always set the master enable bit for you, if necessary ?");
}

}  // namespace

namespace {

// Outside the fixture for the same reason as opened: the handle's factory cannot reach the test.
int listersClosed = 0;

// A transaction lister that counts as open (it shows the main window as its window) until
// closed.
class OpenListerHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  NDWin* Window() const override {
    return open_ ? AppFrame::FindTopLevelWin("vorn2.WinMain") : nullptr;
  }
  // Counts calls, so closing the same lister twice would show as 2.
  void Close() override {
    open_ = false;
    ++listersClosed;
  }

 private:
  bool open_ = true;
};

class PciModeTest : public MainWindowTest {
 protected:
  // Sets the counter back, since it outlives the tests, and swaps the factory of the transaction
  // lister before the window is started.
  void SetUp() override {
    MainWindowTest::SetUp();
    listersClosed = 0;
    for (const HandleRow& row : PcixVariant().handles)
      handles.push_back(row.kind == WinKind::Xlister
                            ? HandleRow{row.kind, row.fullName, MakeHandle<OpenListerHandle>}
                            : row);
    variant.handles = handles;
  }
  std::vector<HandleRow> handles;
};

TEST_F(PciModeTest, AnalyzerStartAsksToCloseTheListers) {
  // -1 is neither of the expected results, 0 for refused and 1 for started.
  int cancelled = -1, started = -1;
  Texts sent;
  Run([&](PcixWinMain& main) {
    Vornclass* session = TheFrame->Session();
    cardsim_status_set(session->hw_handle(), VX_STAT_PCIXMODE, 0);
    session->rel_handle();
    rec.Clear();
    h.AnswerAlert("Card is running in PCI mode", 1);  // Cancel
    // Cancel must leave the lister open. That is why the second start has to ask again, and why
    // one close and one start_la() are expected for two calls.
    cancelled = main.StartAnalyzer();
    h.AnswerAlert("Card is running in PCI mode", 2);  // Yes
    started = main.StartAnalyzer();
    sent = rec.Texts();
  });
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(listersClosed, 1);
  EXPECT_EQ(Count(sent, "start_la()"), 1);
  EXPECT_EQ(h.Alerts().size(), 2u) << "asked twice";
}

}  // namespace

namespace {

std::string Tip(PcixWinMain& main, const char* widget) {
  return main.GetNamedWgt(widget)->QtWidget()->toolTip().toStdString();
}

TEST_F(MainWindowTest, ToolTipsFollowTheRunOptions) {
  // The demo settings have just the performance measurement switched on, so the tips of Run and
  // Stop name that alone.
  fs::copy_file(fs::path(VORNX_DEMO) / "demo.vrn", dir + "/demo.vrn");
  std::string online, run, stop;
  bool enabledBefore = false, enabledAfter = true;
  Texts sent;
  Run(
      [&](PcixWinMain& main) {
        online = Tip(main, "IButOnline");
        run = Tip(main, "IButRun");
        stop = Tip(main, "IButStop");
        enabledBefore = main.ToolTipsEnabled();
        // Cleared just before the menu choice, so the exact comparison below shows that switching
        // the tips off sends a single setting and nothing else.
        rec.Clear();
        h.ChooseMenu(&main, 1003);
        enabledAfter = main.ToolTipsEnabled();
        sent = rec.Texts();
      },
      {"demo.vrn"});
  EXPECT_EQ(online,
            "Connects to card (online mode)\nand starts auto polling.\nYou can change the used "
            "port in the\ntestcard configuration window");
  EXPECT_EQ(run, "Starts: Performance");
  EXPECT_EQ(stop, "Stops: Performance");
  EXPECT_TRUE(enabledBefore);
  EXPECT_FALSE(enabledAfter);
  EXPECT_EQ(sent, Texts{"SetIniProp(property=\"Frame.ToolTipsEnabled\",value=\"FALSE\")"});
}

}  // namespace

namespace {

TEST_F(MainWindowTest, AnalyzerMenuAndPanelByMetaFlagTwo) {
  for (const bool deep : {false, true}) {
    // The recorder is shared by both passes, so each one begins with a fresh script, including the
    // answer that keeps closing quiet.
    rec.ClearScript();
    rec.Answer("VrnPropModified()", "0", std::nullopt, true);
    if (deep) rec.Answer("BHWMetaInfoBool(metainfo=2)", "1", std::nullopt, true);
    std::vector<bool> shown;
    bool panel = !deep;
    Run([&](PcixWinMain& main) {
      // Entry 141 is visible either way; the other three and the panel appear only when flag 2 is
      // reported.
      for (int id : {141, 142, 145, 147})
        shown.push_back(main.QueryMBar()->FindById(id)->IsVisible());
      panel = main.GetNamedWgt("PanelAnalyzer")->IsVisible();
      if (deep) h.SavePng(&main, PngPath("vorn2.WinMain.analyzer"));
    });
    EXPECT_EQ(shown, (std::vector<bool>{true, deep, deep, deep})) << deep;
    EXPECT_EQ(panel, deep);
  }
}

// The rows show that true counts in small and capital letters and that no does not.
// Main.HiddenFeaturesKey names another setting to look at; the usual one is then ignored, so in
// the last row, where Mine is not set, the result is 0.
TEST_F(MainWindowTest, HiddenFeaturesByTheirHostSetting) {
  // clang-format off
  const struct {
    const char* ini;
    int hidden;
  } cases[] = {
      {"PelrikQuvaTos = true\n",                                  1},
      {"PelrikQuvaTos = no\n",                                    0},
      {"Main.HiddenFeaturesKey = Mine\nMine = TRUE\n",            1},
      {"Main.HiddenFeaturesKey = Mine\nPelrikQuvaTos = TRUE\n",   0},
  };
  // clang-format on
  for (const auto& c : cases) {
    Ini(std::string("TestcardConfig.HostIF.Port = USB\nTestcardConfig.HostIF.USB = 0\n") + c.ini);
    int hidden = -1;
    Run([&](PcixWinMain&) { hidden = TheFrame->hiddenFeatures; });
    EXPECT_EQ(hidden, c.hidden) << c.ini;
  }
}

}  // namespace

namespace {

TEST_F(MainWindowTest, LookEntries) {
  int look = -1;
  std::vector<bool> checks;
  Run([&](PcixWinMain& main) {
    h.ChooseMenu(&main, 1032);
    look = NDLookW::QueryLook();
    // The three entries exclude each other, so exactly the chosen one may carry a check mark.
    for (int id : {1031, 1032, 1033}) checks.push_back(main.QueryMBar()->FindById(id)->IsChecked());
    // The look is kept for the whole program and not per window, so it is put back here or later
    // tests would run in the Classic look.
    h.ChooseMenu(&main, 1031);
  });
  EXPECT_EQ(look, NDLookW::Classic);
  EXPECT_EQ(checks, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(NDLookW::QueryLook(), NDLookW::Standard);
}

}  // namespace

namespace {

// The set-up entries open their modal windows; Cancel there changes nothing. The firmware
// update after the port window's Update asks first.
TEST_F(MainWindowTest, SetupEntriesOpenTheirWindows) {
  Texts seen;
  Texts updates;
  // Posts the key press before the window is opened, because a modal window holds up the call that
  // opens it. Name and button are copied into the job, which runs after this function has
  // returned. A window that is not there is noted as "none", so it shows in the comparison below.
  const auto cancelIn = [&](const char* name, const char* button) {
    h.Post([&, name, button] {
      NDWin* w = AppFrame::FindTopLevelWin(name);
      seen.push_back(w ? name : "none");
      if (w) h.Press(w, button);
    });
  };
  Run([&](PcixWinMain& main) {
    cancelIn("pcibus.WinPciBus", "PButCancel");
    h.ChooseMenu(&main, 112);
    h.AnswerAlert("Do you want to save current settings ?", 1);  // No
    cancelIn("cardconf.WinCardConfig", "PButCancel");
    h.Press(&main, "IButConfiguration");
    cancelIn("upgrade.WinUpdate", "PButCancel");
    h.ChooseMenu(&main, 115);
    // From here on the record covers the second visit to the update window alone, the one that
    // presses Update.
    rec.Clear();
    rec.Answer("HwUpdate(Port=\"USB\",Portnum=0)", "");
    h.AnswerAlert("Info for firmware update", 2);
    cancelIn("upgrade.WinUpdate", "PButUpdate");
    h.ChooseMenu(&main, 115);
    // Picks the update commands by their beginning, so one sent for another port or number would
    // appear in the list and fail the comparison.
    for (const std::string& t : rec.Texts())
      if (t.rfind("HwUpdate(", 0) == 0) updates.push_back(t);
  });
  EXPECT_EQ(seen, (Texts{"pcibus.WinPciBus", "cardconf.WinCardConfig", "upgrade.WinUpdate",
                         "upgrade.WinUpdate"}));
  EXPECT_EQ(updates, Texts{"HwUpdate(Port=\"USB\",Portnum=0)"});
}

}  // namespace

namespace {

// Uses the program's own handles, where the counting tests replace them, and so shows that the
// word leads to a real window.
TEST_F(MainWindowTest, AccessWordOpensTheHiddenSettingsWindow) {
  bool open = false;
  Run([&](PcixWinMain& main) {
    h.Type(&main, "", "KLORBATMENIX");
    open = AppFrame::FindTopLevelWin("mysec.WinMySec") != nullptr;
  });
  EXPECT_TRUE(open);
}

}  // namespace

namespace {

// The capture button opens the capture window in the Standard trigger mode and runs the
// trigger sequencer in the Advanced one.
TEST_F(MainWindowTest, TriggerSetupByTriggerMode) {
  Texts seen;
  const auto cancelIn = [&](const char* name) {
    h.Post([&, name] {
      NDWin* w = AppFrame::FindTopLevelWin(name);
      seen.push_back(w ? name : "none");
      if (w) h.Press(w, "PButCancel");
    });
  };
  Run([&](PcixWinMain& main) {
    rec.Answer("GetTriggerMode()", "Standard");
    cancelIn("capture.WinCapture");
    h.Press(&main, "IButCapture");
    // Lets the posted job run and close its window before the next answer changes the trigger
    // mode.
    h.Pump();
    rec.Answer("GetTriggerMode()", "Advanced");
    cancelIn("trigseq.WinTrigSeq");
    h.Press(&main, "IButCapture");
    h.Pump();
  });
  EXPECT_EQ(seen, (Texts{"capture.WinCapture", "trigseq.WinTrigSeq"}));
}

}  // namespace

namespace {

// The poll fires while the progress window evaluates a measurement that the user stopped: the
// interpreter is inside the evaluation, so the poll sends nothing, and polling goes on after.
TEST_F(MainWindowTest, PollInsideTheProgressWindow) {
  fs::copy_file(fs::path(VORNX_DEMO) / "demo.vrn", dir + "/demo.vrn");
  bool sawProgress = false;
  Texts inProgress;
  bool pollingAfter = false;
  // A std::function, since the job has to name itself in order to be posted again. It is defined
  // outside Run because the queue may call it at any time during the body.
  std::function<void()> watch = [&] {
    // Tries again on the next round of the event loop until the progress window is there.
    if (!AppFrame::FindTopLevelWin("process.WinProcess")) return h.Post(watch);
    sawProgress = true;
    // Clear, one period, copy: whatever is then in the list was sent by the poll and not by the
    // evaluation around it.
    rec.Clear();
    h.Advance(PcixWinMain::kPollMs);
    inProgress = rec.Texts();
  };
  Run(
      [&](PcixWinMain& main) {
        h.Press(&main, "IButRun");
        // Must be posted before entry 155 is chosen, since that call stops the measurement and
        // evaluates it before it returns.
        h.Post(watch);
        h.ChooseMenu(&main, 155);
        rec.Clear();
        h.Advance(PcixWinMain::kPollMs);
        // Needs both: the entry is still switched on, and a period after the evaluation really
        // brings a status query.
        pollingAfter = main.IsAutoPolling() && Has(rec.Texts(), "la_status()");
      },
      {"demo.vrn"});
  EXPECT_TRUE(sawProgress);
  EXPECT_TRUE(inProgress.empty()) << inProgress.front();
  EXPECT_TRUE(pollingAfter);
}

}  // namespace
