// The windows of vornx's Hardware and Help menus, over a simulated card on USB port 0 with the
// card's images in the program's ../hw folder and the help pages in its ../help folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_variant.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/help_win.h"
#include "gui/shell/program.h"
#include "gui/shell/testing/modal.h"
#include "gui/shell/testing/test_program.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndtest.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

class VornxMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    cardsim_place_card(VX_PORT_USB, 0, cardsim_figures{});
    dir = TestDir();
    fs::create_directories(dir + "/hw");
    fs::copy(VORN_HELP_PAGES, dir + "/help", fs::copy_options::recursive);
    QrmHelp::ResetFailed();
    for (const char* name : {"core_hex.mot", "bios_hex.mot", "xilinx75.mot", "deep_hex.mot"})
      std::ofstream(dir + "/hw/" + name) << "image " << name;
    before = fs::current_path();
    fs::current_path(dir);
    std::ofstream("t.ini") << "TestcardConfig.HostIF.Port = USB\nTestcardConfig.HostIF.USB = 0\n";
    variant.makeChannel = rec.Factory(true);
    rec.Answer("VrnPropModified()", "0", std::nullopt, true);
  }
  void TearDown() override { fs::current_path(before); }

  // Starts vornx, runs body once the main window is up, then closes it by its Exit menu.
  int Run(std::function<void(PcixWinMain&)> body) {
    h.Post([this, body] {
      auto* main = dynamic_cast<PcixWinMain*>(AppFrame::FindTopLevelWin("vorn2.WinMain"));
      ASSERT_NE(main, nullptr);
      body(*main);
      h.ChooseMenu(main, 105);
    });
    const char* args[] = {"vornx", "-p", "t.ini"};
    ShellOptions options;
    if (!ParseCommandLine(3, args, options)) return -1;
    options.programDir = dir + "/bin";
    return RunProgram(variant, options);
  }

  ndtest::Harness h{std::vector<std::string>{VORN_PCIX_LAYOUTS, VORN_SHELL_LAYOUTS}};
  ChannelRecorder rec;
  ShellVariant variant = PcixVariant();
  std::string dir;
  fs::path before;
};

// The port window's USB 0, the warning, the update with its progress texts in the Debug Output
// window; afterwards the card's images are current and the status line is back.
TEST_F(VornxMenuTest, FromTheMenuToCurrentImages) {
  std::string debug, status;
  Texts sent;
  Run([&](PcixWinMain& main) {
    TheFrame->Handle(WinKind::DebugOutput)->PopUp();
    LookWhenShown(h, "upgrade.WinUpdate", [&](NDWin* w) { h.Press(w, "PButUpdate"); });
    h.AnswerAlert("Info for firmware update", 2);
    rec.Clear();
    h.ChooseMenu(&main, 115);
    sent = rec.Texts();
    debug = AppFrame::FindTopLevelWin("report.WinReport")->GetNamedWgt("MTEdReport")->QueryText();
    status = main.GetNamedWgt("STEdStatusLine")->QueryText();
    h.ChooseMenu(&main, 114);
  });
  EXPECT_NE(std::find(sent.begin(), sent.end(), "HwUpdate(Port=\"USB\",Portnum=0)"), sent.end());
  EXPECT_NE(debug.find("Writing"), std::string::npos) << debug;
  EXPECT_NE(debug.find("Update done"), std::string::npos) << debug;
  EXPECT_TRUE(status.starts_with("Hardware: ")) << status;
  EXPECT_EQ(h.Alerts(),
            (Texts{"Info for firmware update:\nThe status line may not be updated for "
                   "a while. THIS IS OK, DO NOT INTERRUPT !!",
                   "Board successfully updated", "Board checked:\nNo update necessary"}));
}

// The PCI-X bus window from the Hardware menu; the Help menu's pages.
TEST_F(VornxMenuTest, BusWindowAndHelpPages) {
  PcixHelp help;
  bool bus = false;
  Texts pages;
  Run([&](PcixWinMain& main) {
    LookWhenShown(h, "pcibus.WinPciBus", [&](NDWin* w) {
      bus = w->GetNamedWgt("STEdMHZ")->QueryText() == "66.000";
      h.Press(w, "PButCancel");
    });
    h.ChooseMenu(&main, 112);
    for (int id : {181, 182, 183, 184}) {
      h.ChooseMenu(&main, id);
      auto* w = static_cast<HelpWinHelp*>(AppFrame::FindTopLevelWin("help.WinHelp"));
      pages.push_back(w ? fs::path(w->Source()).filename().string() + "#" + w->Anchor() : "");
    }
  });
  EXPECT_TRUE(bus) << "online: the card's speed";
  EXPECT_EQ(pages, (Texts{"contents.html#", "index.html#", "mainwin.html#1", "helponhelp.html#1"}));
}

}  // namespace
