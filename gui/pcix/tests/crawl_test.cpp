// The crawl over vornx's demo set-up: a capture run first, so that the trace windows have a
// trace, then every menu entry and main-window button in turn.
#include "gui/shell/testing/crawl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_variant.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/splash_win.h"
#include "gui/shell/testing/test_program.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndtest.h"

namespace {

namespace fs = std::filesystem;

// The alerts the demo shows on the way, with the answer given (the index of the button): the
// question before a new set-up is cancelled, so that the demo's settings stay; before the other
// entries that ask it, it is answered No, so that their windows open.
constexpr CrawlAlert kExpected[] = {
    {"File > New", "Do you want to save current settings ?", 2},
    {"button New", "Do you want to save current settings ?", 2},
    {"", "Do you want to save current settings ?", 1},
    {"Setup > Connection Check", "Connection OK"},
    {"Setup > Hardware Check", "Board checked:\nAn update is necessary"},
    {"Setup > Options > Trigger Sequencer",
     "This will reset some of your Analyzer/Capture settings", 1},
    {"", "Shall I always set the master enable bit for you, if necessary ?", 1},
    {"Performance > Start", "Adapt storage qualifier for performance measures ?", 0},
};
// Windows with nothing to show on the demo.
constexpr const char* kMayBeEmpty[] = {
    "abou.WinAbout",
};
constexpr int kSkipped[] = {105};  // Exit

TEST(VornxCrawl, EveryMenuEntryAndButtonOfTheDemo) {
  cardsim_reset();
  ASSERT_EQ(cardsim_load_file(fs::path(VORNX_DEMO) / "cards.sim"), "");
  const CrawlFolder folder(VORNX_DEMO, "vornx.ini", VORN_HELP_PAGES);
  const std::string& dir = folder.dir;
  fs::copy(VORN_FIRMWARE_IMAGES, dir + "/hw", fs::copy_options::recursive);
  // A terminal and a Tcl shell on the search path, for Window > Tcl Shell.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  fs::create_directories(dir + "/tools");
  for (const char* tool : {"xterm", "tclsh"}) {
    std::ofstream(dir + "/tools/" + tool) << "#!/bin/sh\n";
    fs::permissions(dir + "/tools/" + tool, fs::perms::owner_all);
  }
  setenv("PATH", (dir + "/tools").c_str(), 1);
  // The layout sets of the program, in its order.
  ndtest::Harness h{
      std::vector<std::string>{VORN_PCIX_LAYOUTS, VORN_WINDOWS_LAYOUTS, VORN_SHELL_LAYOUTS}};
  PcixHelp help;  // as the program's main has it
  const CrawlSetup setup{.program = "vornx",
                         .expected = kExpected,
                         .mayBeEmpty = kMayBeEmpty,
                         .skippedMenus = kSkipped};
  std::vector<std::string> opened;
  RunMainWindow(h, PcixVariant(), dir, {"vornx", "demo.vrn"}, 105, [&](MainWin& main) {
    h.Advance(StatusWinStatus::kShowMs);
    Crawler crawl(h, main, setup);
    crawl.StepAndPoll(
        "button Run (first)", [&] { h.Press(&main, "IButRun"); }, PcixWinMain::kPollMs);
    crawl.StepAndPoll(
        "Performance > Start (first)", [&] { h.ChooseMenu(&main, 154); }, PcixWinMain::kPollMs);
    h.SavePng(&main, PngPath("crawl.vornx.vorn2.WinMain"));
    crawl.Menus();
    crawl.Buttons();
    crawl.Report();
    opened = crawl.Opened();
  });
  setenv("PATH", path.c_str(), 1);
  EXPECT_GT(opened.size(), 50u);
}

}  // namespace
