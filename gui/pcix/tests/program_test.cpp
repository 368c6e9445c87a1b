#include "gui/shell/program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cmdlang/version_check.h"
#include "gui/pcix/pcix_variant.h"
#include "gui/shell/testing/test_program.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndtest.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

struct ProgramBinaryRun {
  int exitCode;
  std::string out;
};

// The program binary itself, with its standard output.
ProgramBinaryRun RunBinary(const std::string& args) {
  const std::string command = std::string(VORNX_BINARY) + " " + args + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 256> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(VornxBinaryTest, WrongOptionsPrintTheUsageLine) {
  for (const char* args : {"-x", "-?", "-p", "-b rep.txt -q a.vrn"}) {
    const ProgramBinaryRun r = RunBinary(args);
    EXPECT_EQ(r.exitCode, 1) << args;
    EXPECT_EQ(r.out, "vorn [-p inifile] [-d debugflag] [-b repfile] [vrnfile]\n") << args;
  }
}

// The build puts the layouts where the program looks for them: ../layouts beside its folder.
TEST(VornxBinaryTest, LayoutsLieBesideTheProgram) {
  const fs::path layouts = fs::path(VORNX_BINARY).parent_path() / ".." / "layouts";
  EXPECT_TRUE(fs::exists(layouts / "vornx" / "vorn2.WinMain.ui"));
  EXPECT_TRUE(fs::exists(layouts / "shell" / "process.WinProcess.ui"));
  EXPECT_TRUE(fs::exists(layouts / "shell" / "report.WinReport.ui"));
}

std::string ProgramReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// vornx in this process over the offline simulated card, started from the test's folder with
// a command line; the channel records what the program sends.
class VornxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    dir = TestDir();
    before = fs::current_path();
    fs::current_path(dir);
    variant.makeChannel = rec.Factory(true);
  }
  void TearDown() override { fs::current_path(before); }

  int Start(std::vector<const char*> args) {
    args.insert(args.begin(), "vornx");
    ShellOptions options;
    if (!ParseCommandLine(int(args.size()), args.data(), options)) return -1;
    options.programDir = dir + "/bin";
    return RunProgram(variant, options);
  }
  // Runs inside the event loop once the main window is up, then closes it by its Exit menu.
  void WhenOpen(std::function<void(NDWin*)> look) {
    h.Post([this, look] {
      NDWin* main = AppFrame::FindTopLevelWin("vorn2.WinMain");
      ASSERT_NE(main, nullptr);
      look(main);
      h.ChooseMenu(main, 105);
    });
  }

  ndtest::Harness h{std::vector<std::string>{VORN_PCIX_LAYOUTS, VORN_SHELL_LAYOUTS}};
  ChannelRecorder rec;
  ShellVariant variant = PcixVariant();
  std::string dir;
  fs::path before;
};

TEST_F(VornxTest, StartsWithTheSettingsFileOfItsCommandLine) {
  std::ofstream(dir + "/a.vrn") << "Main.Title=Demo Setup\n";
  std::ofstream(dir + "/t.ini") << "TestcardConfig.HostIF.Port=OFFLINE\n";
  std::string title, status;
  WhenOpen([&](NDWin* main) {
    title = main->QueryText();
    status = main->GetNamedWgt("STEdStatusLine")->QueryText();
    h.SavePng(main, PngPath("vorn2.WinMain.offline"));
  });
  EXPECT_EQ(Start({"-p", "t.ini", "a.vrn"}), 0);
  EXPECT_EQ(title, "Demo Setup [a.vrn]");
  EXPECT_EQ(status, "Hardware: T4475A (64 Bit, 133 MHz),  Connection: Offline/Demo");
  const Texts sent = rec.Texts();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "vrn_file_saveload(filename=\"a.vrn\",action=1)"),
            sent.end());
  EXPECT_EQ(rec.IniPath(), dir + "/t.ini");
  EXPECT_NE(
      ProgramReadFile(dir + "/t.ini").find("HomeDirectory = " + fs::current_path().string() + "\n"),
      std::string::npos)
      << "the host settings are written back at the end, the user's folder in them";
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
}

// The card is lost on a connection change (a port where none answers): the program goes
// offline, and the status line says so instead of keeping the lost card's connection.
TEST_F(VornxTest, LostCardShowsOfflineInTheStatusLine) {
  cardsim_place_card(VX_PORT_USB, 0, cardsim_figures{});
  std::ofstream(dir + "/t.ini") << "TestcardConfig.HostIF.Port=USB\n";
  std::string online, lost;
  WhenOpen([&](NDWin* main) {
    online = main->GetNamedWgt("STEdStatusLine")->QueryText();
    h.AnswerAlert("Do you want to save current settings ?", 1);  // No
    h.AnswerAlert("Switching to Demo/Offline mode", 0);
    h.Post([&] {
      NDWin* w = AppFrame::FindTopLevelWin("cardconf.WinCardConfig");
      ASSERT_NE(w, nullptr);
      h.Press(w, "RButRS232");
      h.Press(w, "PButOK");
    });
    h.Press(main, "IButConfiguration");
    h.Advance(2000);
    lost = main->GetNamedWgt("STEdStatusLine")->QueryText();
    h.SavePng(main, PngPath("vorn2.WinMain.lost-card"));
  });
  EXPECT_EQ(Start({"-p", "t.ini"}), 0);
  EXPECT_NE(online.find("Connection: USB"), std::string::npos) << online;
  EXPECT_NE(lost.find("Connection: Offline/Demo"), std::string::npos) << lost;
  EXPECT_EQ(ProgramReadFile(dir + "/t.ini").find("LastOnlinePort"), std::string::npos)
      << "the port where no card answered is not where Online goes back to";
}

// A settings file that cannot be read is said so; the program goes on with the defaults.
TEST_F(VornxTest, SettingsFileThatCannotBeRead) {
  std::string title;
  WhenOpen([&](NDWin* main) { title = main->QueryText(); });
  EXPECT_EQ(Start({"missing.vrn"}), 0);
  EXPECT_EQ(h.Alerts(), Texts{"Cannot open missing.vrn"});
  EXPECT_EQ(title, "Marvole T4463 Main Window");
}

// The program's own version does not fit the interpreter's: one alert, and the main window
// never opens.
TEST_F(VornxTest, VersionMismatch) {
  variant.versionCheck = [] {
    static constexpr vx_vertype kOlder = {3, 0, 0, 7}, kCard = {3, 0, 0, 6};
    return sw_version(&kOlder, &kCard, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr);
  };
  EXPECT_EQ(Start({}), 0);
  EXPECT_EQ(h.Alerts(), Texts{"The version of the executable (03000007) and the cmdexec.dll "
                              "(03000006) do not match. Make sure you installed the proper DLLs."});
  EXPECT_EQ(h.AlertTitles(), Texts{"Marvole T4463 Message"});
  EXPECT_TRUE(rec.Log().empty()) << "no interpreter, no main window";
}

}  // namespace
