// The shell windows' menu ids against the shell's layouts: each id the code acts on is the entry
// the layout gives that id. (A program that shadows one of these layouts ties its own ids in its
// own tests.)
#include <gtest/gtest.h>

#include "gui/shell/cli_win.h"
#include "gui/shell/mode_win.h"
#include "gui/shell/pcibus_win.h"
#include "gui/shell/portsel_win.h"
#include "gui/shell/setup_win.h"
#include "gui/shell/testing/layout_menus.h"

namespace {

TEST(ShellMenuIds, WindowsOfTheShellLayouts) {
  using C = CliWinCli;
  using S = SetupWinSetup;
  // clang-format off
  const MenuIdRow rows[] = {
      {"cli.WinCli",         C::kMenuClear,                 "C&lear Output"},
      {"cli.WinCli",         C::kMenuSave,                  "&Save Output..."},
      {"cli.WinCli",         C::kMenuStartLog,              "Start &Log..."},
      {"cli.WinCli",         C::kMenuStopLog,               "Sto&p Log"},
      {"cli.WinCli",         C::kMenuScript,                "&Execute Script..."},
      {"cli.WinCli",         C::kMenuClose,                 "&Close"},
      {"cli.WinCli",         C::kMenuCopy,                  "&Copy"},
      {"cli.WinCli",         C::kMenuPaste,                 "&Paste"},
      {"cli.WinCli",         C::kMenuAbout,                 "&About..."},
      {"setup.WinSetup",     S::kMenuClose,                 "&Close"},
      {"setup.WinSetup",     S::kMenuCardConfig,            "&Testcard Configuration..."},
      {"setup.WinSetup",     S::kMenuMode,                  "&Mode..."},
      {"setup.WinSetup",     S::kMenuAbout,                 "&About..."},
      {"mode.WinMode",       ModeWinMode::kMenuAbout,       "&About..."},
      {"portsel.WinPortSel", PortselWinPortSel::kMenuAbout, "&About..."},
      {"pcibus.WinPciBus",   PcibusWinPciBus::kMenuAbout,   "&About..."},
  };
  // clang-format on
  ExpectMenuIds({VORN_SHELL_LAYOUTS}, rows);
}

}  // namespace
