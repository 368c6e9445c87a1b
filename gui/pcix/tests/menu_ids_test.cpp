// vornx's menu ids against the layouts vornx loads: each id the code acts on is the entry the
// layout gives that id.
#include <gtest/gtest.h>

#include "gui/pcix/exe_menu.h"
#include "gui/pcix/pcix_cardconf.h"
#include "gui/pcix/pcix_cfgspace.h"
#include "gui/pcix/pcix_dataedit.h"
#include "gui/pcix/pcix_help.h"
#include "gui/pcix/pcix_listers.h"
#include "gui/pcix/pcix_perfwin.h"
#include "gui/pcix/pcix_runopt.h"
#include "gui/pcix/pcix_tdecode.h"
#include "gui/pcix/pcix_traceset.h"
#include "gui/pcix/pcix_winmain.h"
#include "gui/shell/testing/layout_menus.h"
#include "gui/windows/testing/window_menu_rows.h"
#include "gui/windows/traceset_win.h"

namespace {

// Checks tables of window name, command id and entry text against the menus found in the layout
// folders. The ids come from the constants and menu tables that the window classes themselves
// export, while the texts are written out by hand or come from shared row helpers. A renumbering
// on one side only therefore shows as a wrong entry text. Both tests pass kFolders to the checkers
// and set up no card or running program of their own. The list starts with the pcix folder,
// followed by the two shared ones.
const std::vector<std::string> kFolders{VORN_PCIX_LAYOUTS, VORN_WINDOWS_LAYOUTS,
                                        VORN_SHELL_LAYOUTS};

// A row pairs one id with one window, so the same constant may stand for different texts:
// kHelpAboutMenu.about is expected as "&About" in capture.WinCapture but as "&About..." in
// pcibus.WinPciBus. The texts are spelled as in the layout, with the ampersand of the mnemonic and
// the trailing dots. Changing a shared constant such as kHelpAboutMenu or kExerciserMenu touches
// the rows of several windows at once, and their layouts have to follow together. The xlister rows
// draw on two classes, PcixWinXlister and XlisterWinXlister, because the load and close ids are
// taken from the latter.
TEST(PcixMenuIds, WindowsOfVornxLayouts) {
  using Cfg = PcixCfgSpace;
  using Dec = PcixTDecode;
  using X = PcixWinXlister;
  // Points into the menu table owned by kPcixPerfSetup and is indexed without a bounds check, so
  // that table needs at least two entries. Position matters as well as id: element 0 has to be
  // help and element 1 about, and swapping them would pair each id with the other's text. The rows
  // using kPcixPerfMenu depend on the same order.
  const PerfMenuItem* const setupMenu = kPcixPerfSetup.menu.data();
  // clang-format off
  const MenuIdRow rows[] = {
      {"arr_sig.ArrangeSigWin",  PcixWinWaveDisp::kArrangeAbout,     "&About..."},
      {"capture.WinCapture",     kHelpAboutMenu.help,                "&Help on this window"},
      {"capture.WinCapture",     kHelpAboutMenu.about,               "&About"},
      {"constart.WinConStart",   kHelpAboutMenu.help,                "&Help on this window"},
      {"constart.WinConStart",   kHelpAboutMenu.about,               "&About"},
      {"trigseq.WinTrigSeq",     kHelpAboutMenu.help,                "&Help on this window"},
      {"trigseq.WinTrigSeq",     kHelpAboutMenu.about,               "&About"},
      {"pcibus.WinPciBus",       kHelpAboutMenu.help,                "&Help on this window"},
      {"pcibus.WinPciBus",       kHelpAboutMenu.about,               "&About..."},
      {"runopt.WinRunOpt",       PcixRunOpt::kMenu.help,             "Help on this &Window"},
      {"runopt.WinRunOpt",       PcixRunOpt::kMenu.about,            "&About..."},
      {"cardconf.WinCardConfig", kPcixCardConfig.menu.help,          "Help on this &Window"},
      {"cardconf.WinCardConfig", kPcixCardConfig.menu.about,         "&About..."},
      {"cfgspace.WinCfgSpace",   Cfg::kMenuReread,                   "Re&read all registers"},
      {"cfgspace.WinCfgSpace",   Cfg::kMenuUpload,                   "&Read from card"},
      {"cfgspace.WinCfgSpace",   Cfg::kMenuDownload,                 "&Write to card"},
      {"cfgspace.WinCfgSpace",   Cfg::kMenu.close,                   "&Close"},
      {"cfgspace.WinCfgSpace",   Cfg::kMenu.help,                    "&Help on this window"},
      {"cfgspace.WinCfgSpace",   Cfg::kMenu.about,                   "&About"},
      {"tdecode.WinTDecode",     Dec::kMenuUpload,                   "&Read from card"},
      {"tdecode.WinTDecode",     Dec::kMenuDownload,                 "&Write to card"},
      {"tdecode.WinTDecode",     Dec::kMenuPowerUp,                  "Write to card as &Power-Up default"},
      {"tdecode.WinTDecode",     Dec::kMenu.close,                   "&Close"},
      {"tdecode.WinTDecode",     Dec::kMenu.help,                    "&Help on this window"},
      {"tdecode.WinTDecode",     Dec::kMenu.about,                   "&About"},
      {"edit.WinEdit",           kExerciserMenu.close,               "&Close"},
      {"edit.WinEdit",           kExerciserMenu.help,                "&Help on this window"},
      {"edit.WinEdit",           kExerciserMenu.about,               "&About..."},
      {"egen.WinEgen",           kExerciserMenu.close,               "&Close"},
      {"egen.WinEgen",           kExerciserMenu.help,                "&Help on this window"},
      {"egen.WinEgen",           kExerciserMenu.about,               "&About..."},
      {"xlister.WinXlister",     X::kSuppress,                       "Suppress &Data Transfers"},
      {"xlister.WinXlister",     X::kSearch,                         "&Find..."},
      {"xlister.WinXlister",     X::kColors,                         "&Colors..."},
      {"xlister.WinXlister",     X::kHelp,                           "Help on this &window"},
      {"xlister.WinXlister",     X::kAbout,                          "&About..."},
      {"xlister.WinXlister",     XlisterWinXlister::kLoad,           "&Load from file..."},
      {"xlister.WinXlister",     XlisterWinXlister::kClose,          "&Close"},
      {"traceset.WinTraceSet",   setupMenu[0].id,                    "Help on this &window"},
      {"traceset.WinTraceSet",   setupMenu[1].id,                    "&About..."},
      {"p_displ.WinPDisplay",    kPcixPerfMenu[0].id,                "Help on this &window"},
      {"p_displ.WinPDisplay",    kPcixPerfMenu[1].id,                "&About..."},
      {"p_repor.WinPReport",     kPcixPerfMenu[0].id,                "Help on this &window"},
      {"p_repor.WinPReport",     kPcixPerfMenu[1].id,                "&About..."},
      {"vorn2.WinMain",          PcixWinMain::kMenuTriggerSequencer, "Trigger &Sequencer"},
      {"vorn2.WinMain",          PcixWinMain::kMenuAutoPolling,      "&Auto Polling"},
      {"vorn2.WinMain",          PcixWinMain::kMenuToolTips,         "&Tooltips"},
      {"vorn2.WinMain",          PcixWinMain::kMenuDeveloper,        "&Developer"},
      {"vorn2.WinMain",          PcixWinMain::kMenuWindows,          "&Window"},
  };
  // clang-format on
  ExpectMenuIds(kFolders, rows);
  // These rows come from shared helpers instead of the table above, but they are held against the
  // same folders, so vornx's own layouts are covered too.
  ExpectMenuIds(kFolders, PerfWindowMenuRows());
  ExpectMenuIds(kFolders, TraceSetMenuRows());
}

// The data editor keeps its ids in a command table, not in named constants, so the table goes
// whole to a checker of its own.
TEST(PcixMenuIds, DataEditorTable) { ExpectDataEditMenuIds(kFolders, kPcixDataEditCommands); }

}  // namespace
