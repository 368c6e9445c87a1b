// The crawl over vorn2's demo set-up: a run first, so that the trace windows have a trace, then
// every menu entry and main-window button in turn.
#include "gui/shell/testing/crawl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gui/classic/classic_variant.h"
#include "gui/classic/classic_winmain.h"
#include "gui/shell/qrmhelp.h"
#include "gui/shell/splash_win.h"
#include "gui/shell/testing/test_program.h"
#include "platform/cardapia/cardasim.h"
#include "platform/ndtk/ndtest.h"

namespace {

namespace fs = std::filesystem;

// The alerts the demo shows on the way, with the answer given (the index of the button).
constexpr CrawlAlert kExpected[] = {
    {"", "Your Setup is not saved", 1},
    {"Setup > Connection Check", "Connection OK"},
    // The classic card library has no firmware check.
    {"Setup > Hardware Check", "Not supported by the classic card library."},
    {"Performance > Enable...", "In order to enable the performance mode"},
    {"Run > Compile", "Compiling finished"},
    // File > New has left the default set-up, which holds no transaction.
    {"", "they hold no transaction to run"},
};
// Windows with nothing to show on the demo, and overviews whose figures are their buttons'
// labels.
constexpr const char* kMayBeEmpty[] = {
    "abou.WinAbout",
    "setup.WinSetup",
    "exercise.WinExercise",
    "analyzer.WinAnalyzer",
};
constexpr int kSkipped[] = {106};  // Exit

TEST(Vorn2Crawl, EveryMenuEntryAndButtonOfTheDemo) {
  cardasim_reset();
  ASSERT_EQ(cardasim_load_file(fs::path(VORN2_DEMO) / "cards.sim"), "");
  const CrawlFolder folder(VORN2_DEMO, "vorn2.ini", VORN_HELP_PAGES);
  ndtest::Harness h{
      std::vector<std::string>{VORN_CLASSIC_LAYOUTS, VORN_WINDOWS_LAYOUTS, VORN_SHELL_LAYOUTS}};
  QrmHelp help;  // as the program's main has it
  const CrawlSetup setup{.program = "vorn2",
                         .expected = kExpected,
                         .mayBeEmpty = kMayBeEmpty,
                         .skippedMenus = kSkipped};
  std::vector<std::string> opened;
  RunMainWindow(h, ClassicVariant(), folder.dir, {"vorn2", "demo.vrn"}, 106, [&](MainWin& main) {
    h.Advance(StatusWinStatus::kShowMs);
    Crawler crawl(h, main, setup);
    crawl.StepAndPoll(
        "button Run (first)", [&] { h.Press(&main, "IButRun"); }, ClassicWinMain::kPollMs);
    h.SavePng(&main, PngPath("crawl.vorn2.vorn2.WinMain"));
    crawl.Menus();
    crawl.Buttons();
    crawl.Report();
    opened = crawl.Opened();
  });
  EXPECT_GT(opened.size(), 50u);
  for (const char* entry : {"Help > Contents: help.WinHelp", "Help > This Window: help.WinHelp"})
    EXPECT_NE(std::find_if(opened.begin(), opened.end(),
                           [&](const std::string& o) { return o.starts_with(entry); }),
              opened.end())
        << entry;
}

}  // namespace
