// Batch mode (-b repfile): one performance measurement over the simulated card online, its
// report written; every failure on the way ends the program with a non-zero exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gui/pcix/pcix_variant.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/program.h"
#include "gui/shell/testing/test_program.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndtest.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing report shows up as a failed
// content check.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Outcome of one run: exitCode is -1 when the shell did not exit normally, and err holds what was
// written to standard error.
struct BinaryRun {
  int exitCode;
  std::string err;
};

// The program binary in dir on a copy of the demo set-up, with its standard error; the
// simulated-cards file only with online.
BinaryRun RunDemo(const std::string& dir, const std::string& args, bool online) {
  for (const char* f : {"vornx.ini", "demo.vrn", "cards.sim"})
    fs::copy_file(fs::path(VORNX_DEMO) / f, fs::path(dir) / f,
                  fs::copy_options::overwrite_existing);
  // The order of the redirections matters: standard error is first sent to the pipe, and only then
  // is standard output thrown away. The other way round both would be lost. Offline runs remove
  // CARDAPIX_SIM, so a value inherited from the caller's environment cannot bring a card online.
  // The timeout ends a hanging program after 300 seconds with a non-zero code.
  const std::string command = "cd '" + dir + "' && " +
                              (online ? "CARDAPIX_SIM=cards.sim " : "env -u CARDAPIX_SIM ") +
                              "QT_QPA_PLATFORM=offscreen timeout 300 " + VORNX_BINARY +
                              " -p vornx.ini " + args + " 2>&1 >/dev/null";
  FILE* p = popen(command.c_str(), "r");
  std::string err;
  std::array<char, 256> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) err.append(buf.data(), n);
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

TEST(BatchBinaryTest, WritesThePerformanceReportOverTheOnlineCard) {
  const std::string dir = TestDir();
  const BinaryRun r = RunDemo(dir, "-b rep.txt demo.vrn", true);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string report = ReadFile(dir + "/rep.txt");
  // Searching backwards from position 0 can match at the very start only, so a result of 0 means
  // that the report begins with this line.
  EXPECT_EQ(report.rfind("PCI-X Performance Analysis of the captured trace\n", 0), 0u)
      << report.substr(0, 200);
  EXPECT_NE(report.find("Bus Speed .........................    133.00 MHz"), std::string::npos);
  EXPECT_EQ(r.err.find("Batch mode failed"), std::string::npos) << r.err;
}

TEST(BatchBinaryTest, FailuresExitNonZeroWithTheirText) {
  const std::string dir = TestDir();
  // clang-format off
  const struct {
    const char* args;
    bool online;
    const char* text;
  } cases[] = {
      {"-b rep.txt demo.vrn",             false, "Cannot run in Offline/Demo mode."},
      {"-b rep.txt missing.vrn",          true,  "The settings file missing.vrn could not be loaded."},
      {"-b nosuchdir/rep.txt demo.vrn",   true,  "Cannot open file for writing:\nnosuchdir/rep.txt"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // All cases share one directory, so a report left by an earlier case would spoil the check at
    // the end of the loop.
    fs::remove(dir + "/rep.txt");
    const BinaryRun r = RunDemo(dir, c.args, c.online);
    EXPECT_EQ(r.exitCode, 1) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.text), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find("Batch mode failed: "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir + "/rep.txt")) << c.args;
  }
}

// Settings the measurement changes (the storage qualifier is adapted): the question at the end
// is told on standard error and answered Exit; the settings file stays as it was.
TEST(BatchBinaryTest, ChangedSettingsAreToldAndNotSaved) {
  const std::string dir = TestDir();
  const std::string settings = "RunOptions.Performance.Enabled = TRUE\n";
  std::ofstream(dir + "/adapt.vrn") << settings;
  const BinaryRun r = RunDemo(dir, "-b rep.txt adapt.vrn", true);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find(std::string(kMessageTitle) + ": Adapt storage qualifier"), std::string::npos)
      << r.err;
  // The match includes the chosen answer and the line end, so a different answer to the question
  // would fail here.
  EXPECT_NE(r.err.find(std::string(kMessageTitle) +
                       ": Your vrn properties have changed. [Save+Exit] [Exit] [Cancel]: Exit\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(ReadFile(dir + "/adapt.vrn"), settings);
}

// In this process, on the virtual clock: a refused start and a measurement that never ends.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The simulated cards are shared by the whole process, so cards of an earlier test must go
    // first. The new card sits on USB port 0, the one that t.ini names below.
    cardsim_reset();
    cardsim_place_card(VX_PORT_USB, 0, cardsim_figures{});
    dir = TestDir();
    // The tests pass t.ini and rep.txt as relative names, so the process has to run in the test's
    // directory. The old directory is kept for TearDown, since the change affects later tests too.
    before = fs::current_path();
    fs::current_path(dir);
    std::ofstream(dir + "/t.ini") << "TestcardConfig.HostIF.Port = USB\n"
                                     "TestcardConfig.HostIF.USB = 0\n";
    variant.makeChannel = rec.Factory(true);
  }
  void TearDown() override { fs::current_path(before); }

  // Runs the program in this process and returns its exit code. A rejected command line gives -1,
  // which cannot be mistaken for the 0 or 1 the tests expect.
  int Start() {
    const char* args[] = {"vornx", "-p", "t.ini", "-b", "rep.txt"};
    ShellOptions options;
    if (!ParseCommandLine(int(std::size(args)), args, options)) return -1;
    options.programDir = dir + "/bin";
    return RunProgram(variant, options);
  }

  ndtest::Harness h{std::vector<std::string>{VORN_PCIX_LAYOUTS, VORN_SHELL_LAYOUTS}};
  ChannelRecorder rec;
  ShellVariant variant = PcixVariant();
  std::string dir;
  fs::path before;
};

TEST_F(BatchTest, RefusedStart) {
  // The start gets no answer, just an error text, as when the card refuses it.
  rec.Answer("performance_start()", std::nullopt, "ERROR: Performance unit busy");
  EXPECT_EQ(Start(), 1);
  EXPECT_FALSE(fs::exists(dir + "/rep.txt"));
  EXPECT_TRUE(h.Alerts().empty()) << "batch mode shows no alert";
}

// A report longer than the command answer's buffer is written whole.
TEST_F(BatchTest, LongReportIsWrittenWhole) {
  std::string report = "PCI-X Performance Analysis of the captured trace\n";
  while (report.size() < 70000) report += std::string(79, 'x') + "\n";
  rec.Answer("performance_report", report);
  // Start returns only when the program has ended, so the clock must be moved from inside its
  // event loop. Each step is one poll; the loop stops once the main window is gone, and after 20
  // steps at the latest.
  h.Post([&] {
    for (int i = 0; i < 20 && AppFrame::FindTopLevelWin("vorn2.WinMain"); ++i)
      h.Advance(PcixWinMain::kPollMs);
  });
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(ReadFile(dir + "/rep.txt"), report);
}

TEST_F(BatchTest, MeasurementThatNeverEndsTimesOut) {
  // Appending keeps the port settings that SetUp wrote.
  std::ofstream(dir + "/t.ini", std::ios::app)
      << "Main.BatchTimeout = 30\nMain.NoAutoPolling = TRUE\n";
  // The analyzer goes on answering 1, so the measurement never looks finished.
  rec.Answer("la_status()", "1", std::nullopt, true);
  bool stillOpenBefore = false;
  h.Post([&] {
    // The limit is 30 seconds: after 29 the window must still be there, and the last second brings
    // the timeout. The window is looked up in between and the result kept, because Start returns
    // only after it is gone.
    h.Advance(29 * 1000);
    stillOpenBefore = AppFrame::FindTopLevelWin("vorn2.WinMain") != nullptr;
    h.Advance(1000);
  });
  EXPECT_EQ(Start(), 1);
  EXPECT_TRUE(stillOpenBefore);
  const std::vector<std::string> sent = rec.Texts();
  // At least 14 polls in 30 simulated seconds means about one every two seconds.
  EXPECT_GE(std::count(sent.begin(), sent.end(), "la_status()"), 14)
      << "it polls, whatever Main.NoAutoPolling says";
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "stop_la()"), 0);
  EXPECT_FALSE(fs::exists(dir + "/rep.txt"));
}

}  // namespace

namespace {

// With the card's repeater the measurement runs the set number of times; the report of the
// last run is written.
TEST_F(BatchTest, RepeatedMeasurement) {
  rec.Answer("BHWTableInfo(quest=3,index=65535)", "4007", std::nullopt, true);
  // The repeater is on with a count of 2, so the checks below expect two starts and two requests
  // for the report.
  rec.Answer("GetVrnProp(property=\"PerfSetup.PairSelect.RepeaterEnable\")", "TRUE");
  rec.Answer("GetVrnProp(property=\"PerfSetup.PairSelect.RepeaterCount\")", "2");
  h.Post([&] {
    for (int i = 0; i < 20 && AppFrame::FindTopLevelWin("vorn2.WinMain"); ++i)
      h.Advance(PcixWinMain::kPollMs);
  });
  EXPECT_EQ(Start(), 0);
  const std::vector<std::string> sent = rec.Texts();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "performance_start()"), 2);
  // The two runs reset with different options, 1 and 51. Finding each exactly once shows that
  // neither run used the other's reset.
  EXPECT_EQ(std::count(sent.begin(), sent.end(),
                       "performance_reset(load_file=\"\",options=1,save_file=\"\")"),
            1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(),
                       "performance_reset(load_file=\"\",options=51,save_file=\"\")"),
            1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "performance_report"), 2);
  EXPECT_EQ(ReadFile(dir + "/rep.txt").rfind("PCI-X Performance Analysis", 0), 0u);
}

}  // namespace
