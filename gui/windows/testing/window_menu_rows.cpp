/*
 * Builds the lists of layout, menu id and label that tests compare with the layout files. The ids
 * come from the window classes and the shared performance menu constants, the labels are written
 * out here, so a change on one side alone makes the comparison fail. The data editor differs: its
 * ids come from the command table passed in, and its rows are checked at once.
 */
#include "gui/windows/testing/window_menu_rows.h"

#include <gtest/gtest.h>

#include <map>

#include "gui/windows/dataedit_win.h"
#include "gui/windows/pdispl_win.h"
#include "gui/windows/perf_menu.h"
#include "gui/windows/preport_win.h"
#include "gui/windows/traceset_win.h"

std::vector<MenuIdRow> PerfWindowMenuRows() {
  using D = P_displWinPDisplay;
  using R = P_reporWinPReport;
  constexpr const char* kDisplay = "p_displ.WinPDisplay";
  constexpr const char* kReport = "p_repor.WinPReport";
  std::vector<MenuIdRow> rows;
  // The layout stays null here and is filled in below for each window.
  const MenuIdRow shared[] = {
      {nullptr, kPerfMenuLoad, "&Load waveform file..."},
      {nullptr, kPerfMenuSaveWaveform, "&Save to file..."},
      {nullptr, kPerfMenuSetup, "&Performance setup..."},
      {nullptr, kPerfMenuStart, "&Start"},
      {nullptr, kPerfMenuStop, "S&top"},
      {nullptr, kPerfMenuResults, "&Load results"},
  };
  // Each row is taken by value, so the shared table stays unchanged for the second layout. Two
  // layouts with six entries give 12 rows, and the five below bring the total to 17.
  for (const char* layout : {kDisplay, kReport})
    for (MenuIdRow row : shared) {
      row.layout = layout;
      rows.push_back(row);
    }
  // These ids belong to the single window classes, so even the entries both have, such as
  // "&Print...", need one row per window.
  const MenuIdRow own[] = {
      {kDisplay, D::kMenuPrint, "&Print..."},  {kDisplay, D::kMenuClose, "&Close"},
      {kReport, R::kMenuExport, "&Export..."}, {kReport, R::kMenuPrint, "&Print..."},
      {kReport, R::kMenuClose, "&Close"},
  };
  rows.insert(rows.end(), std::begin(own), std::end(own));
  return rows;
}

// The labels have to be written with their "&", as in "S&top".
std::vector<MenuIdRow> TraceSetMenuRows() {
  using T = TracesetWinTraceSet;
  constexpr const char* kSetup = "traceset.WinTraceSet";
  return {
      {kSetup, T::kMenuPrint, "&Print..."}, {kSetup, T::kMenuSaveWaveform, "&Save to file..."},
      {kSetup, T::kMenuClose, "&Close"},    {kSetup, T::kMenuStart, "&Start"},
      {kSetup, T::kMenuStop, "S&top"},      {kSetup, T::kMenuLoad, "&Load results"},
  };
}

void ExpectDataEditMenuIds(const std::vector<std::string>& folders,
                           const DataEditCommands& commands) {
  using A = DataEditAction;
  const std::map<A, const char*> labels = {{A::Load, "&Load File..."},
                                           {A::Save, "Save &As..."},
                                           {A::Print, "&Print"},
                                           {A::Close, "&Close"},
                                           {A::Refresh, "&Refresh"},
                                           {A::ViewParams, "View &Parameters..."},
                                           {A::Help, "Help on this &Window"},
                                           {A::About, "&About"}};
  std::vector<MenuIdRow> rows;
  // An action without a label makes at() throw, so a new DataEditAction used in a menu needs its
  // entry above.
  for (const DataEditItem& item : commands.menu)
    rows.push_back({"dataedit.WinDataEdit", item.id, labels.at(item.action)});
  ExpectMenuIds(folders, rows);
}
