// vorn2's menu ids against the layouts vorn2 loads: each id the code acts on is the entry the
// layout gives that id.
#include <gtest/gtest.h>

#include "gui/classic/addmap_win.h"
#include "gui/classic/analyzer_win.h"
#include "gui/classic/busact_win.h"
#include "gui/classic/card_menus.h"
#include "gui/classic/classic_cardconf.h"
#include "gui/classic/classic_cfgspace.h"
#include "gui/classic/classic_constart.h"
#include "gui/classic/classic_runopt.h"
#include "gui/classic/classic_tdecode.h"
#include "gui/classic/classic_winmain.h"
#include "gui/classic/compci_win.h"
#include "gui/classic/countdis_win.h"
#include "gui/classic/exercise_win.h"
#include "gui/classic/tchecker_win.h"
#include "gui/classic/textedit_win.h"
#include "gui/shell/testing/layout_menus.h"

namespace {

// The rows are looked up in the layouts of these three folders, the classic one listed first; the
// crawl over the demo hands its harness the same list in the same order.
const std::vector<std::string> kFolders{VORN_CLASSIC_LAYOUTS, VORN_WINDOWS_LAYOUTS,
                                        VORN_SHELL_LAYOUTS};

// Each row ties a window's full name and an id constant of the code to the label the layout must
// give that id. The label is compared as the layout spells it, with its & and its dots, so
// "&About" and "&About..." are different entries. Constants shared by two windows, such as
// kCaptureMenu for the capture and trigger sequence windows, have a row for each, because each
// layout could move its ids alone. No window is opened here. An id constant added to the code is
// checked only once it has a row, and a relabelled entry needs its row changed too.
TEST(ClassicMenuIds, WindowsOfVorn2Layouts) {
  using Map = AddmapWinAddMap;
  using An = AnalyzerWinAnalyzer;
  using Bus = P_busactWinBusAct;
  using Cfg = classic::ClassicCfgSpace;
  using Dec = ClassicTDecode;
  using Pci = CompciWinCPci;
  using Cnt = CountdisWinCountDis;
  using Ex = ExerciseWinExercise;
  using Tc = TcheckerWinTChecker;
  using Ed = classic::EditWinEdit;
  // clang-format off
  const MenuIdRow rows[] = {
      {"addmap.WinAddMap",       Map::kMenuUpload,                 "&Read from card"},
      {"addmap.WinAddMap",       Map::kMenuDownload,               "&Write to card"},
      {"addmap.WinAddMap",       Map::kMenu.close,                 "&Close"},
      {"addmap.WinAddMap",       Map::kMenu.mode,                  "&Mode..."},
      {"addmap.WinAddMap",       Map::kMenu.about,                 "&About"},
      {"analyzer.WinAnalyzer",   An::kMenu.close,                  "&Close"},
      {"analyzer.WinAnalyzer",   An::kMenu.mode,                   "&Mode..."},
      {"analyzer.WinAnalyzer",   An::kMenu.help,                   "&Help on this window"},
      {"analyzer.WinAnalyzer",   An::kMenu.about,                  "&About"},
      {"p_busact.WinBusAct",     Bus::kMenuLoad,                   "&Load waveform file..."},
      {"p_busact.WinBusAct",     Bus::kMenuSaveWaveform,           "&Save to file..."},
      {"p_busact.WinBusAct",     Bus::kMenuExport,                 "&Export..."},
      {"p_busact.WinBusAct",     Bus::kMenuPrint,                  "&Print..."},
      {"p_busact.WinBusAct",     Bus::kMenuClose,                  "&Close"},
      {"p_busact.WinBusAct",     Bus::kMenuSetup,                  "&Performance setup..."},
      {"p_busact.WinBusAct",     Bus::kMenuStart,                  "&Start"},
      {"p_busact.WinBusAct",     Bus::kMenuStop,                   "S&top"},
      {"p_busact.WinBusAct",     Bus::kMenuStopToo,                "Stop and &evaluate"},
      {"p_busact.WinBusAct",     Bus::kMenuAbout,                  "&About..."},
      {"capture.WinCapture",     kCaptureMenuMode,                 "&Mode..."},
      {"capture.WinCapture",     kCaptureMenu.help,                "&Help on this window"},
      {"capture.WinCapture",     kCaptureMenu.about,               "&About"},
      {"trigseq.WinTrigSeq",     kCaptureMenuMode,                 "&Mode..."},
      {"trigseq.WinTrigSeq",     kCaptureMenu.help,                "&Help on this window"},
      {"trigseq.WinTrigSeq",     kCaptureMenu.about,               "&About"},
      {"constart.WinConStart",   ClassicConStart::kMenu.about,     "&About"},
      {"runopt.WinRunOpt",       ClassicRunOpt::kMenu.about,       "&About..."},
      {"cardconf.WinCardConfig", kClassicCardConfig.menu.about,    "&About..."},
      {"cfgspace.WinCfgSpace",   Cfg::kMenuReset,                  "R&eset"},
      {"cfgspace.WinCfgSpace",   Cfg::kMenuUpload,                 "&Read from card"},
      {"cfgspace.WinCfgSpace",   Cfg::kMenuDownload,               "&Write to card"},
      {"cfgspace.WinCfgSpace",   Cfg::kMenu.close,                 "&Close"},
      {"cfgspace.WinCfgSpace",   Cfg::kMenu.mode,                  "&Mode..."},
      {"cfgspace.WinCfgSpace",   Cfg::kMenu.about,                 "&About"},
      {"tdecode.WinTDecode",     Dec::kMenuUpload,                 "&Read from card"},
      {"tdecode.WinTDecode",     Dec::kMenuDownload,               "&Write to card"},
      {"tdecode.WinTDecode",     Dec::kMenuPowerUp,                "Write to card as &Power-Up default"},
      {"tdecode.WinTDecode",     Dec::kMenu.close,                 "&Close"},
      {"tdecode.WinTDecode",     Dec::kMenu.mode,                  "&Mode..."},
      {"tdecode.WinTDecode",     Dec::kMenu.about,                 "&About"},
      {"compci.WinCPci",         Pci::kMenu.close,                 "&Close"},
      {"compci.WinCPci",         Pci::kMenuMode,                   "&Mode..."},
      {"compci.WinCPci",         Pci::kMenu.about,                 "&About"},
      {"countdis.WinCountDis",   Cnt::kMenuClose,                  "&Close"},
      {"countdis.WinCountDis",   Cnt::kMenuPrint,                  "&Print..."},
      {"countdis.WinCountDis",   Cnt::kMenuSetup,                  "&Counter setup..."},
      {"exercise.WinExercise",   Ex::kMenu.close,                  "&Close"},
      {"exercise.WinExercise",   Ex::kMenu.mode,                   "&Mode..."},
      {"exercise.WinExercise",   Ex::kMenu.about,                  "&About"},
      {"tchecker.WinTChecker",   Tc::kMenu.close,                  "&Close"},
      {"tchecker.WinTChecker",   Tc::kMenuEnableAll,               "&Enable all signals"},
      {"tchecker.WinTChecker",   Tc::kMenuDisableAll,              "&Disable all signals"},
      {"tchecker.WinTChecker",   Tc::kMenu.help,                   "Help on this &window"},
      {"tchecker.WinTChecker",   Tc::kMenu.about,                  "&About..."},
      {"edit.WinEdit",           Ed::kNew,                         "&New"},
      {"edit.WinEdit",           Ed::kOpen,                        "&Open..."},
      {"edit.WinEdit",           Ed::kSave,                        "&Save"},
      {"edit.WinEdit",           Ed::kSaveAs,                      "Save &As..."},
      {"edit.WinEdit",           Ed::kClose,                       "&Close"},
      {"edit.WinEdit",           Ed::kCut,                         "Cu&t"},
      {"edit.WinEdit",           Ed::kCopy,                        "&Copy"},
      {"edit.WinEdit",           Ed::kPaste,                       "&Paste"},
      {"edit.WinEdit",           Ed::kFind,                        "&Find..."},
      {"edit.WinEdit",           Ed::kFindNext,                    "Find &Next"},
      {"edit.WinEdit",           Ed::kAbout,                       "&About"},
      {"vorn2.WinMain",          ClassicWinMain::kMenuHidden,      "&Developer"},
      {"vorn2.WinMain",          ClassicWinMain::kMenuAutoPolling, "&Auto Polling"},
      {"vorn2.WinMain",          ClassicWinMain::kMenuToolTips,    "&Tooltips"},
  };
  // clang-format on
  ExpectMenuIds(kFolders, rows);
}

}  // namespace
