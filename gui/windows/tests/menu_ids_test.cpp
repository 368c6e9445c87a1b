// The shared windows' menu ids against the layouts of gui/windows: each id the code acts on is
// the entry the layout gives that id. (A program that shadows one of these layouts ties its own
// ids in its own tests.)
#include <gtest/gtest.h>

#include "gui/shell/testing/layout_menus.h"
#include "gui/windows/blister_win.h"
#include "gui/windows/dataedit_win.h"
#include "gui/windows/intgen_win.h"
#include "gui/windows/pattedit_win.h"
#include "gui/windows/pdispl_win.h"
#include "gui/windows/preport_win.h"
#include "gui/windows/protchek_win.h"
#include "gui/windows/testing/window_menu_rows.h"
#include "gui/windows/traceset_win.h"
#include "gui/windows/wavedisp_win.h"
#include "gui/windows/xlister_win.h"

namespace {

// The macro supplies the folders in which the layouts are looked up. Every check below is given
// this same list, so a layout that moves to another folder has to be reachable through it.
const std::vector<std::string> kFolders{VORN_WINDOWS_LAYOUTS};

// Each row ties a layout and an id from the window's code to the text of the menu entry, with the
// & that marks its access key. Changing a label or its & in a layout therefore means changing the
// row too. The table is written by hand: an id added to a window is not checked until it gets a
// row here. The ids come from the windows' own constants and menu tables, never as plain numbers,
// so a renumbering in the code alone shows up as a mismatch. The three heights count on from
// kSmall, so their entries must keep consecutive ids in the order small, medium, large.
TEST(SharedMenuIds, WindowsOfTheSharedLayouts) {
  using B = BlisterWinBLister;
  using W = WavedispWinWaveDisp;
  using X = XlisterWinXlister;
  using P = ProtchekWinProtChek;
  // clang-format off
  const MenuIdRow rows[] = {
      {"blister.WinBLister",    B::kLoad,                           "&Load from file..."},
      {"blister.WinBLister",    B::kSave,                           "&Save to file..."},
      {"blister.WinBLister",    B::kExport,                         "&Export..."},
      {"blister.WinBLister",    B::kPrint,                          "&Print"},
      {"blister.WinBLister",    B::kClose,                          "&Close"},
      {"blister.WinBLister",    B::kStart,                          "&Start"},
      {"blister.WinBLister",    B::kStop,                           "S&top"},
      {"blister.WinBLister",    B::kStopTrace,                      "Stop and &upload"},
      {"blister.WinBLister",    B::kSearch,                         "&Find..."},
      {"blister.WinBLister",    B::kColors,                         "&Colors..."},
      {"blister.WinBLister",    B::kHelp,                           "Help on this &window"},
      {"blister.WinBLister",    B::kAbout,                          "&About..."},
      {"wavedisp.WinWaveDisp",  W::kLoad,                           "&Load from file..."},
      {"wavedisp.WinWaveDisp",  W::kSave,                           "&Save to file..."},
      {"wavedisp.WinWaveDisp",  W::kPrint,                          "&Print"},
      {"wavedisp.WinWaveDisp",  W::kClose,                          "&Close"},
      {"wavedisp.WinWaveDisp",  W::kStart,                          "&Start"},
      {"wavedisp.WinWaveDisp",  W::kStop,                           "S&top"},
      {"wavedisp.WinWaveDisp",  W::kStopTrace,                      "Stop and &upload"},
      {"wavedisp.WinWaveDisp",  W::kZoomIn,                         "Zoom &in"},
      {"wavedisp.WinWaveDisp",  W::kZoomOut,                        "Zoom &out"},
      {"wavedisp.WinWaveDisp",  W::kRedraw,                         "&Redraw"},
      {"wavedisp.WinWaveDisp",  W::kSmall,                          "&Small Height"},
      {"wavedisp.WinWaveDisp",  W::kSmall + 1,                      "&Medium Height"},
      {"wavedisp.WinWaveDisp",  W::kSmall + 2,                      "&Large Height"},
      {"wavedisp.WinWaveDisp",  W::kArrange,                        "&Arrange signals..."},
      {"wavedisp.WinWaveDisp",  W::kTrigger,                        "Show &trigger"},
      {"wavedisp.WinWaveDisp",  W::kShowA,                          "Show marker &A"},
      {"wavedisp.WinWaveDisp",  W::kShowB,                          "Show marker &B"},
      {"wavedisp.WinWaveDisp",  W::kBNextToA,                       "B &next to A"},
      {"wavedisp.WinWaveDisp",  W::kCenterA,                        "&Centre marker A"},
      {"wavedisp.WinWaveDisp",  W::kCenterB,                        "C&entre marker B"},
      {"wavedisp.WinWaveDisp",  W::kXref,                           "C&ross-reference"},
      {"wavedisp.WinWaveDisp",  W::kHelp,                           "Help on this &window"},
      {"wavedisp.WinWaveDisp",  W::kAbout,                          "&About..."},
      {"arr_sig.ArrangeSigWin", W::kArrangeAbout,                   "&About..."},
      {"xlister.WinXlister",    X::kLoad,                           "&Load from file..."},
      {"xlister.WinXlister",    X::kSave,                           "&Save to file..."},
      {"xlister.WinXlister",    X::kExport,                         "&Export..."},
      {"xlister.WinXlister",    X::kPrint,                          "&Print"},
      {"xlister.WinXlister",    X::kClose,                          "&Close"},
      {"xlister.WinXlister",    X::kSearch,                         "&Find..."},
      {"xlister.WinXlister",    X::kColors,                         "&Colors..."},
      {"xlister.WinXlister",    X::kHelp,                           "Help on this &window"},
      {"xlister.WinXlister",    X::kAbout,                          "&About..."},
      {"intgen.WinIntGen",      IntgenWinIntGen::kMenuAbout,        "&About"},
      {"pattedit.WinPattEdit",  PatteditWinPattEdit::kMenuAbout,    "&About"},
      {"protchek.WinProtChek",  P::kMenu.close,                     "&Close"},
      {"protchek.WinProtChek",  P::kMenuEnableAll,                  "&Enable all rules"},
      {"protchek.WinProtChek",  P::kMenuDisableAll,                 "&Disable all rules"},
      {"protchek.WinProtChek",  P::kMenu.help,                      "Help on this &window"},
      {"protchek.WinProtChek",  P::kMenu.about,                     "&About..."},
      {"traceset.WinTraceSet",  kClassicPerfSetup.menu[0].id,       "&About performance..."},
      {"p_displ.WinPDisplay",   ClassicPDisplayHandle::kMenu[0].id, "&About performance..."},
      {"p_repor.WinPReport",    ClassicPReportHandle::kMenu[0].id,  "&About performance..."},
  };
  // clang-format on
  ExpectMenuIds(kFolders, rows);
  // These rows come from a shared helper instead of the table above, so other tests can check the
  // same windows against their own folders. A change to those rows belongs in the helper, not
  // here.
  ExpectMenuIds(kFolders, PerfWindowMenuRows());
  // The trace setup window has its own set of rows, apart from the row for its about entry in the
  // table above. Both have to agree with the layout.
  ExpectMenuIds(kFolders, TraceSetMenuRows());
}

// The table passed here is the one that the editor's own tests give to its constructor, so the ids
// checked are the ids the window acts on. Those tests choose the entries by plain number, such as
// 102 to load a file, 103 to save one and 104 to close. Renumbering the table and the layout
// together would satisfy this check but leave those numbers behind, so they have to be changed
// along with it.
TEST(SharedMenuIds, DataEditorTable) { ExpectDataEditMenuIds(kFolders, kDataEditCommands); }

}  // namespace
