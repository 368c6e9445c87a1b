/*
 * Builds a small program around the shell for tests: a variant with its window tables, a main
 * window, a frame and a fresh folder for files. FrameScope gives a test a frame without running a
 * program, while RunMainWindow goes through the command line and RunProgram. It posts the test
 * body first, since RunProgram returns only after the session has ended.
 */
#include "gui/shell/testing/test_program.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gui/shell/card_stack.h"
#include "gui/shell/program.h"
#include "gui/shell/report_win.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndnotify.h"

namespace fs = std::filesystem;

namespace {

// clang-format off
constexpr HandleRow kHandles[] = {
    {WinKind::Main,        "vorn2.WinMain",    MakeHandle<MainWinHandle>},
    {WinKind::Cli,         "cli.WinCli"},
    {WinKind::DebugOutput, "report.WinReport", MakeHandle<DebugOutputHandle>},
    {WinKind::MessageLog,  "report.WinReport", MakeHandle<MessageLogHandle>},
};
constexpr WinKind kRefresh[] = {WinKind::Main, WinKind::Cli};
constexpr PortTitle kPorts[] = {
    {"OFFLINE", " - Offline"},
    {"USB",     " on USB", "TestcardConfig.HostIF.USB"},
};
// clang-format on

}  // namespace

TestWinMain::TestWinMain() { SetWgtNfyHandler(this, NDNfy::MenuChoice, &TestWinMain::OnMenu); }

void TestWinMain::OnMenu(NDWgt*, NDEvent*) {
  if (QueryMBar()->ChosenGetId() == 105) RequestTerminate();
}

ShellVariant TestVariant(ChannelRecorder& recorder, bool interpreter) {
  ShellVariant v;
  // A null text lets the start-up go on; any other text is shown and ends the program before the
  // main window opens.
  v.versionCheck = [] { return static_cast<const char*>(nullptr); };
  v.makeChannel = recorder.Factory(interpreter);
  v.cardSession = FrameCardSession;
  v.handles = kHandles;
  v.refreshOrder = kRefresh;
  v.portTitles = kPorts;
  v.openMainWin = [] {
    auto* w = new TestWinMain;
    w->Show();
    return static_cast<NDWin*>(w);
  };
  return v;
}

FrameScope::FrameScope(const ShellVariant& variant, ShellOptions options) {
  // Scopes must not overlap: a second one would replace the global pointer, and the first frame
  // would never be deleted.
  TheFrame = new AppFrame(variant, std::move(options));
}

FrameScope::~FrameScope() {
  delete TheFrame;
  TheFrame = nullptr;
}

std::string TestDir() {
  // GoogleTest gives null here outside a running test, so call this only from a test or its
  // fixture's set-up.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(VORN_TEST_OUTPUT) / "files" /
                       (std::string(test->test_suite_name()) + "." + test->name());
  // Removes what an earlier run left. A second call in the same test empties the folder again.
  fs::remove_all(dir);
  fs::create_directories(dir / "bin");
  return dir.string();
}

ShellOptions TestOptions(const std::string& dir) {
  ShellOptions o;
  o.programDir = (fs::path(dir) / "bin").string();
  o.iniFile = (fs::path(dir) / "vorn.ini").string();
  return o;
}

std::string PngPath(const std::string& name) {
  const fs::path dir = fs::path(VORN_TEST_OUTPUT) / "png";
  fs::create_directories(dir);
  return (dir / (name + ".png")).string();
}

std::vector<std::string> ShellLayouts() { return {VORN_SHELL_TEST_LAYOUTS, VORN_SHELL_LAYOUTS}; }

int RunMainWindow(ndtest::Harness& h, const ShellVariant& variant, const std::string& dir,
                  std::vector<const char*> args, int exitMenu, std::function<void(MainWin&)> body) {
  h.Post([&h, exitMenu, body] {
    auto* main = dynamic_cast<MainWin*>(AppFrame::FindTopLevelWin("vorn2.WinMain"));
    ASSERT_NE(main, nullptr);
    h.Advance(0);
    body(*main);
    if (!main->IsTerminated()) h.ChooseMenu(main, exitMenu);
  });
  // Goes in behind the program name, so args must not be empty: {"prog", "-x"} becomes {"prog",
  // "-p", "t.ini", "-x"}.
  args.insert(args.begin() + 1, {"-p", "t.ini"});
  ShellOptions options;
  if (!ParseCommandLine(int(args.size()), args.data(), options, variant.setDebug)) return -1;
  // Set after the parse, so the arguments cannot change the folder.
  options.programDir = dir + "/bin";
  return RunProgram(variant, options);
}
