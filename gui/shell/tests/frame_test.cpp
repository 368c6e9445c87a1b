/*
 * Drives the shell's frame, its callbacks and its window handles through a recorded channel and a
 * test harness that answers the message boxes. Most tests make the frame without the interpreter,
 * so an unscripted command succeeds with no answer; the few that need real settings run the
 * interpreter. Command results arrive in the globals CmdAnswer and CmdError, which the next
 * command replaces, so they are checked right after each send. The tests of a whole run call
 * RunProgram instead, which makes and removes its own frame.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gui/shell/callbacks.h"
#include "gui/shell/program.h"
#include "gui/shell/report_win.h"
#include "gui/shell/tests/shell_fixture.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

namespace fs = std::filesystem;

using FrameTest = ShellTest;

TEST_F(FrameTest, ChannelSendsExactTextsAndRefusesQuotes) {
  AppFrame& f = Frame(false);
  rec.Answer("GetIniProp(property=\"Main.Box\")", "1;2;3;4");
  f.Send(0, "GetIniProp(property=\"%s\")", "Main.Box");
  EXPECT_STREQ(CmdAnswer, "1;2;3;4");
  EXPECT_EQ(CmdError, nullptr);
  // The quote makes the formatting refuse the command, so the error comes from the frame and the
  // channel never sees the text.
  f.Send(0, "vrn_file_saveload(filename=\"%s\",action=1)", "a\".vrn");
  EXPECT_EQ(CmdAnswer, nullptr);
  ASSERT_NE(CmdError, nullptr);
  EXPECT_EQ(rec.Texts(), Texts{"GetIniProp(property=\"Main.Box\")"})
      << "the refused one is not sent";
  // Returns 0 after showing the error in a box, and 1 when the last command had none.
  EXPECT_EQ(f.CheckCmdError(), 0);
  ASSERT_EQ(h.Alerts().size(), 1u);
  EXPECT_EQ(h.Alerts()[0],
            "ERROR: A name or value holds a double quote (\"); the command was not sent.");
  EXPECT_EQ(h.AlertTitles()[0], "Marvole T4463 Message");
  // Neither scripted nor interpreted, this command returns a null answer and a null error, which
  // counts as success and clears the earlier error.
  f.SendCommand("vrn_reset()");
  EXPECT_EQ(f.CheckCmdError(), 1);
}

// The data slot carries the value of the last parameter in, or the answer out.
TEST_F(FrameTest, DataSlot) {
  AppFrame& f = Frame();
  // Quotes are allowed here because the value travels beside the command text; formatted into it,
  // they would have the command refused.
  char value[] = "a \"quoted\" title";
  void* in = value;
  f.SendWithData("SetVrnProp(property=\"Main.Title\")", &in);
  // A null slot asks for the answer to be put there; a filled one, as above, hands a value in.
  void* out = nullptr;
  f.SendWithData("GetVrnProp(property=\"Main.Title\")", &out);
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(static_cast<const char*>(out), value);
  EXPECT_TRUE(rec.Log()[0].withData);
}

TEST_F(FrameTest, WithoutInterpreterEveryCommandFails) {
  AppFrame& f = Frame(false);
  // Without this step the same command would succeed with a null error, as the recorder's channel
  // accepts what it has no script for.
  f.DeleteInterpreter();
  f.SendCommand("GetOS()");
  EXPECT_NE(CmdError, nullptr);
  EXPECT_EQ(CmdAnswer, nullptr);
}

// Buttons count from 0 in the shell and from 1 for the card stack; closing the box is -1 / 0.
TEST_F(FrameTest, MessageBoxButtons) {
  Frame(false);
  struct Case {
    int pressed;  // toolkit id: 2 first, 1 second, 3 third, 0 closed
    int shell;
  } cases[] = {{2, 0}, {1, 1}, {3, 2}, {0, -1}};
  // For example, toolkit id 2 is the first button: ShowMessage gives 0 and QuestionCallback 1. A
  // closed box, id 0, gives -1 and 0.
  for (const Case& c : cases) {
    h.AnswerAlert("Continue?", c.pressed);
    EXPECT_EQ(ShowMessage("Continue?", "Continue", "Abort", "Later"), c.shell);
    h.AnswerAlert("Continue?", c.pressed);
    char text[] = "Continue?";
    EXPECT_EQ(QuestionCallback(text, "Continue", "Abort", "Later"), c.shell + 1);
  }
  // With only two buttons, toolkit id 1 is still the second one.
  h.AnswerAlert("Abort?", 1);
  EXPECT_EQ(ShowMessage("Abort?", "Continue", "Abort"), 1);
}

TEST_F(FrameTest, BatchModeShowsNoBox) {
  // Naming a report file turns on batch mode: the message goes to stderr and the first button, 0,
  // is taken as the answer.
  options.reportFile = dir + "/rep.txt";
  Frame(false);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ShowMessage("Adapt storage qualifier for performance measures ?", "OK", "Cancel"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Marvole T4463 Message: Adapt storage qualifier for performance measures ?\n");
  EXPECT_TRUE(h.Alerts().empty());
}

TEST_F(FrameTest, UnsavedCardSettings) {
  AppFrame& f = Frame(false);
  // Only a plain "0" counts as unmodified. An empty, missing or failed answer gives 1, so in doubt
  // the settings are treated as unsaved.
  struct Case {
    std::optional<std::string> answer, error;
    int modified;
  } cases[] = {{"0", {}, 0}, {"1", {}, 1}, {"", {}, 1}, {{}, {}, 1}, {{}, "card gone", 1}};
  for (const Case& c : cases) {
    rec.Answer("VrnPropModified()", c.answer, c.error);
    EXPECT_EQ(f.IsVrnPropModified(), c.modified) << c.answer.value_or("<none>");
  }
  // Just the failed command raises a box; the empty and missing answers pass silently.
  EXPECT_EQ(h.Alerts(), Texts{"card gone"});
}

TEST_F(FrameTest, InterpreterStartsInTheProgramFolder) {
  AppFrame& f = Frame(false);
  // Drops the commands sent so far, so that the list below holds those of the second start alone.
  rec.Clear();
  f.DeleteInterpreter();
  f.CreateInterpreter();
  EXPECT_EQ(rec.IniPath(), dir + "/vorn.ini");
  EXPECT_EQ(rec.Texts(), Texts{"SetIniProp(property=\"HomeDirectory\",value=\"" + dir + "/bin\")"});
  // The data folder lies beside the program's bin folder, not inside it.
  EXPECT_EQ(f.folders.dataDefault, dir + "/data");
  EXPECT_EQ(f.folders.waveform, dir + "/data");
  EXPECT_TRUE(h.Alerts().empty());
}

// A host settings file named on the command line that cannot be read is said so, and the
// session goes on with the default settings.
TEST_F(FrameTest, NamedHostSettingsThatCannotBeRead) {
  options.iniFile = dir + "/missing.ini";
  options.iniNamed = true;
  AppFrame& f = Frame();
  ASSERT_EQ(h.Alerts().size(), 1u);
  EXPECT_EQ(h.Alerts()[0], "ERROR: Cannot open file for reading:\n" + dir +
                               "/missing.ini\nThe default host settings are used.");
  // The real interpreter answers this one, which shows that the session works and holds the
  // default port.
  f.SendCommand("GetIniProp(property=\"TestcardConfig.HostIF.Port\")");
  EXPECT_STREQ(CmdAnswer, "OFFLINE");
}

// A window of the test that logs its close and whether the frame was closing all windows.
class LoggedWin : public NDWin {
 public:
  LoggedWin(const char* module, std::vector<std::string>& log)
      : NDWin(module, "WinReport", nullptr), log_(log) {
    // This handler takes the place of the default one, so it has to call DefNfy itself for the
    // window to close. It logs first, while the window can still be asked for its name.
    SetWgtNfyHandler(this, 171, [this](NDWgt* w, NDEvent* ev) {
      log_.push_back(QueryFullName() + (TheFrame->Closing() ? " closing" : ""));
      DefNfy(w, 171, ev);
    });
    Show();
  }

 private:
  std::vector<std::string>& log_;
};

TEST_F(FrameTest, ClosingAllWindowsSparesTheMainWindowAndTheKeepList) {
  AppFrame& f = Frame(false);
  auto* main = new TestWinMain;
  main->Show();
  std::vector<std::string> closed;
  auto* report = new LoggedWin("report", closed);
  new LoggedWin("report", closed);
  EXPECT_EQ(AppFrame::FindTopLevelWin("report.WinReport"), report) << "the first of two";
  const std::vector<std::string> keep{"report.WinReport"};
  // The list goes by full name, so a single entry spares both report windows.
  f.CloseTopLevelWins(&keep);
  EXPECT_TRUE(closed.empty());
  f.CloseTopLevelWins();
  EXPECT_EQ(closed, Texts({"report.WinReport closing", "report.WinReport closing"}));
  // The flag is set only during the sweep: both log entries saw it, and it is off again
  // afterwards.
  EXPECT_FALSE(f.Closing());
  EXPECT_EQ(NDWin::GetNthTopLevelWin(0), main);
  // The reports have already left the window list when the call returns, without the event loop
  // being pumped.
  EXPECT_EQ(NDWin::GetNthTopLevelWin(1), nullptr);
}

class CountingHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  // Static because MakeHandle creates the handles and leaves no way to pass a log in. All handles
  // share it, which makes the order across windows visible. A test must set it before the first
  // refresh.
  static inline std::vector<std::string>* log = nullptr;
  void Refresh() override { log->push_back(FullName()); }
  int ShowCrossRef(int first, int last) override {
    log->push_back(std::to_string(first) + ".." + std::to_string(last));
    return 1;
  }
};

TEST_F(FrameTest, RefreshAllAsksTheWindowsInTheProgramsOrder) {
  std::vector<std::string> log;
  CountingHandle::log = &log;
  const HandleRow rows[] = {{WinKind::Main, "vorn2.WinMain", MakeHandle<MainWinHandle>},
                            {WinKind::Xlister, "xlister.WinXlister", MakeHandle<CountingHandle>},
                            {WinKind::Capture, "capture.WinCapture", MakeHandle<CountingHandle>}};
  // Differs from the order of the rows to show which of the two counts, and names a window without
  // a row, which must be skipped.
  const WinKind order[] = {WinKind::Capture, WinKind::Main, WinKind::TChecker, WinKind::Xlister};
  variant.handles = rows;
  variant.refreshOrder = order;
  AppFrame& f = Frame(false);
  auto* main = new TestWinMain;
  main->Show();
  // Opening the window may already have refreshed its menus, so only the difference is checked.
  const int before = main->refreshes;
  f.RefreshAll();
  EXPECT_EQ(log, Texts({"capture.WinCapture", "xlister.WinXlister"}));
  EXPECT_EQ(main->refreshes, before + 1);
  EXPECT_EQ(f.Handle(WinKind::TChecker), nullptr) << "a window the program does not have";
  EXPECT_EQ(f.CrossRefXlister(3, 9), 1);
  // No row exists for this window, so the answer is 0, yet the frame still stores the range 4 to
  // 5. The log keeps "3..9" as its last entry.
  EXPECT_EQ(f.CrossRefBLister(4, 5), 0);
  EXPECT_EQ(f.crossRefFirst, 4);
  EXPECT_EQ(f.crossRefLast, 5);
  EXPECT_EQ(log.back(), "3..9");
}

// "#45" shows "45 %", '.' keeps the detail, '$' names it, one character empties it; with the
// counter set to 1 by the firmware update, each 37th count shows the banner in a new colour.
TEST_F(FrameTest, FirmwareUpdateBanner) {
  AppFrame& f = Frame(false);
  auto* main = new TestWinMain;
  main->Show();
  NDWgt* line = main->GetNamedWgt("STEdStatusLine");
  // The status line now follows the value of source 1. It is unregistered at the end, so that the
  // source keeps no pointer to a widget whose window goes away.
  f.Main().Source(1).RegisterView(line);
  auto* debug = f.HandleAs<DebugOutputHandle>(WinKind::DebugOutput);
  debug->PopUp();
  auto banner = [](const std::string& detail) {
    return "***************** HARDWARE-UPDATE *****************PLEASE WAIT "
           "***************** DO NOT INTERRUPT !! ***************** (" +
           detail + ") *****************";
  };
  f.bannerCounter = 1;
  const std::pair<const char*, std::string> texts[] = {
      {"#45", "45 %"}, {"..", "45 %"}, {"$Erasing", "Erasing"}, {".", ""}, {"#7", "7 %"}};
  // Kept in step with the frame's counter, which starts at 1: after 36 calls it stands at 37,
  // after 73 at 74, both multiples of 37.
  int calls = 0;
  // The colour is the program's since its first banner: each banner flips it.
  std::vector<NDColor> colours;
  for (const auto& [text, detail] : texts) {
    // A marker: if one of the filler calls showed a banner too early, the check after the loop
    // would no longer find "old".
    f.Main().SetStatusLine("old");
    // Up to the 36th, 73rd, 110th ... call, each of which shows the banner.
    for (; (calls + 1) % 37 != 36; ++calls) BannerCallback("..");
    EXPECT_EQ(f.Main().Source(1).QueryValue(), "old");
    BannerCallback(text);
    ++calls;
    EXPECT_EQ(f.Main().Source(1).QueryValue(), banner(detail)) << text;
    colours.push_back(line->QueryBgColor());
    EXPECT_TRUE(colours.back() == NDColor::Id(2) || colours.back() == NDColor::Id(3)) << text;
    // The first colour depends on banners shown earlier in the same process, so only a change from
    // one banner to the next can be checked.
    if (colours.size() > 1) {
      EXPECT_NE(colours.back(), colours[colours.size() - 2]) << text;
    }
  }
  EXPECT_EQ(line->QueryText(), banner("7 %"));
  f.bannerCounter = 0;
  char format[] = "%s %d%%";
  PrintfCallback(format, "written", 5);
  auto* text = static_cast<NDMTEd*>(debug->Window()->GetNamedWgt("MTEdReport"));
  // The last filler, the last banner text and the printed text follow each other with no
  // separator.
  EXPECT_TRUE(text->QueryText().ends_with("..#7written 5%")) << "every text is copied there";
  EXPECT_EQ(f.Main().Source(1).QueryValue(), banner("7 %")) << "the counter is off";
  f.Main().Source(1).UnregisterView(line);
}

TEST_F(FrameTest, NotesOpenTheMessageLog) {
  Frame(false);
  MessageLogCallback("first note");
  MessageLogCallback("second");
  NDWin* log = AppFrame::FindTopLevelWin("report.WinReport");
  ASSERT_NE(log, nullptr);
  // The debug output uses the same window name, so the title tells which of the two report windows
  // was opened.
  EXPECT_EQ(log->QueryText(), "Message Logging");
  EXPECT_EQ(log->GetNamedWgt("MTEdReport")->QueryText(), "first note\nsecond\n");
  char percent[] = "copying";
  EXPECT_EQ(ProgressCallback(50, percent), 0) << "no progress window";
  EXPECT_EQ(StopQueryCallback(), 0);
  TheFrame->breakRequested = true;
  EXPECT_EQ(StopQueryCallback(), 1);
}

// The whole run: the start-up check, the main window's init, its close by the Exit menu.
TEST_F(FrameTest, ProgramRunsUntilTheMainWindowCloses) {
  // Posted before the run, because RunProgram returns only once the main window has closed.
  h.Post([this] {
    NDWin* main = AppFrame::FindTopLevelWin("vorn2.WinMain");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(TheFrame->HasInterpreter());
    h.ChooseMenu(main, 105);
  });
  EXPECT_EQ(RunProgram(variant, options), 0);
  EXPECT_EQ(TheFrame, nullptr);
  const Texts sent = rec.Texts();
  ASSERT_GE(sent.size(), 2u);
  // Only the first and the last command are fixed: the home folder is set before anything else,
  // and the data folder is stored at the end.
  EXPECT_EQ(sent.front(), "SetIniProp(property=\"HomeDirectory\",value=\"" + dir + "/bin\")");
  EXPECT_EQ(sent.back(), "SetIniProp(property=\"BCYDirectory\",value=\"" + dir + "/data\")");
  std::ifstream ini(dir + "/vorn.ini");
  const std::string written((std::istreambuf_iterator<char>(ini)), {});
  EXPECT_NE(written.find("HomeDirectory"), std::string::npos) << "the session wrote its settings";
}

// A mismatch is shown once; the main window never opens and the program ends normally
// (in batch mode with a failure).
TEST_F(FrameTest, VersionMismatchEndsBeforeTheMainWindow) {
  bool opened = false;
  variant.versionCheck = [] { return "The version of the executable (03000007) does not match."; };
  variant.openMainWin = [&opened] {
    opened = true;
    return static_cast<NDWin*>(nullptr);
  };
  EXPECT_EQ(RunProgram(variant, options), 0);
  EXPECT_FALSE(opened);
  EXPECT_EQ(h.Alerts(), Texts{"The version of the executable (03000007) does not match."});
  EXPECT_TRUE(rec.Log().empty()) << "no interpreter was made";
  // The second run is in batch mode, so the same mismatch goes to stderr and the exit code becomes
  // 1.
  options.reportFile = dir + "/rep.txt";
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(variant, options), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("does not match"), std::string::npos);
}

}  // namespace

namespace {

class MissingWin : public NDWin {
 public:
  MissingWin() : NDWin("nosuch", "WinNone", nullptr) {}
};

// A handle opens its window once and raises it after; a window whose layout is missing is said
// so and does not open; a plain handle (a window a later part brings) opens nothing.
TEST_F(FrameTest, HandlesOpenRaiseAndFail) {
  Frame(false);
  WinClassHandle<TestWinMain> main(WinKind::Main, "vorn2.WinMain");
  NDWin* w = main.PopUp();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(main.PopUp(), w);
  EXPECT_EQ(main.Window(), w);
  // Closing the main window asks for unsaved card settings. "0" says there are none; with no
  // answer they would count as modified.
  rec.Answer("VrnPropModified()", "0");
  main.Close();
  EXPECT_EQ(main.Window(), nullptr);
  WinClassHandle<MissingWin> missing(WinKind::Capture, "nosuch.WinNone");
  EXPECT_EQ(missing.PopUp(), nullptr);
  EXPECT_EQ(h.Alerts(), Texts{"ERROR: layout not found: nosuch.WinNone.ui"});
  // The row of this window in the test variant has a name but no factory, which makes it a plain
  // handle.
  EXPECT_EQ(TheFrame->Handle(WinKind::Cli)->PopUp(), nullptr);
}

}  // namespace
