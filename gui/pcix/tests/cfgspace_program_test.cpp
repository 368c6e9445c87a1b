// vornx's configuration space window reached from the main window over an online simulated
// card, through the interpreter and the card session.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gui/pcix/pcix_cfgspace.h"
#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_variant.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/program.h"
#include "gui/shell/testing/test_program.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndtest.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole program with a settings file and a simulated USB card, where the other window
// tests open a window over a frame.
class CfgSpaceProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cardsim_reset();
    // The card has to be in place before the program starts, as the settings written below name
    // its port, USB number 0.
    cardsim_place_card(VX_PORT_USB, 0, cardsim_figures{});
    dir = TestDir();
    before = fs::current_path();
    // The settings file is passed as the relative name "t.ini", so the test directory becomes the
    // current one. That holds for the whole process, and TearDown therefore goes back to the old
    // directory.
    fs::current_path(dir);
    std::ofstream(dir + "/t.ini") << "TestcardConfig.HostIF.Port = USB\n"
                                     "TestcardConfig.HostIF.USB = 0\n";
    variant.makeChannel = rec.Factory(true);
    rec.Answer("VrnPropModified()", "0", std::nullopt, true);
  }
  void TearDown() override { fs::current_path(before); }

  void Run(std::function<void(PcixWinMain&)> body) {
    // Posted ahead of RunProgram, which runs the event loop. After the body, menu entry 105 is
    // chosen unless the body has already ended the main window.
    h.Post([this, body] {
      auto* main = dynamic_cast<PcixWinMain*>(AppFrame::FindTopLevelWin("vorn2.WinMain"));
      ASSERT_NE(main, nullptr);
      body(*main);
      if (!main->IsTerminated()) h.ChooseMenu(main, 105);
    });
    const char* args[] = {"vornx", "-p", "t.ini"};
    ShellOptions options;
    ASSERT_TRUE(ParseCommandLine(3, args, options));
    options.programDir = dir + "/bin";
    RunProgram(variant, options);
  }

  ndtest::Harness h{
      std::vector<std::string>{VORN_PCIX_LAYOUTS, VORN_WINDOWS_LAYOUTS, VORN_SHELL_LAYOUTS}};
  // Declared before variant, which receives a channel factory made from it; members are destroyed
  // in reverse order, so the recorder outlives that factory.
  ChannelRecorder rec;
  ShellVariant variant = PcixVariant();
  PcixHelp help;
  std::string dir;
  fs::path before;
};

TEST_F(CfgSpaceProgramTest, AnEditedAndDownloadedRegisterIsOnTheCard) {
  Run([&](PcixWinMain& main) {
    h.ChooseMenu(&main, 124);
    auto* w =
        dynamic_cast<PcixCfgSpace*>(AppFrame::FindTopLevelWin(CfgspaceWinCfgSpace::kFullName));
    ASSERT_NE(w, nullptr);
    // The card's meta flag 0 chooses the layout: without ECC registers the power management
    // capability moves up to 0x68.
    EXPECT_STREQ(w->Layout()[TheFrame->hw.meta[0] ? 21 : 20].name,
                 TheFrame->hw.meta[0] ? "PMC | Next Capa | Capa ID" : "ECC Control | Status");
    // Twenty changeable bits, 31 to 12, above twelve fixed zeros: a range of 2^12 = 4096 bytes.
    EXPECT_EQ(w->CellText(5, CfgspaceWinCfgSpace::kCapabilityColumn),
              std::string(20, 'x') + "000000000000\\b");
    ASSERT_TRUE(w->EditCell(5, CfgspaceWinCfgSpace::kValueColumn, "ffff0000\\h"));
    h.Press(w, "PButDownload");
    // Offset 16 is 0x10, the register edited in row 5. It is read past the window, so the answer
    // shows what the download left behind and not what the grid displays.
    TheFrame->SendCommand("ConfigRegControl task=CONF_REGREAD offs=16");
    EXPECT_EQ(std::string(CmdAnswer ? CmdAnswer : ""), "ffff0000");
    // The questions of a close after a download: Close, and no reboot hint without
    // respect-BIOS.
    h.Press(w, "CButRespectBIOS");
    h.AnswerAlert("If you want to make them persistent", 1);
    w->RequestTerminate();
    h.Pump();
    EXPECT_EQ(AppFrame::FindTopLevelWin(CfgspaceWinCfgSpace::kFullName), nullptr);
    EXPECT_EQ(h.Alerts().size(), 1u);
  });
}

}  // namespace
