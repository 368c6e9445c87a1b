// Menu-id rows of the shared windows whose entries every program's layout gives alike, for the
// tests that tie a program's menu ids to its layouts (ExpectMenuIds).
#pragma once

#include <string>
#include <vector>

#include "gui/shell/testing/layout_menus.h"

struct DataEditCommands;

// The entries both performance windows (p_displ.WinPDisplay, p_repor.WinPReport) have at the
// same ids in every layout: loading, saving, printing, closing, the set-up and the run control.
std::vector<MenuIdRow> PerfWindowMenuRows();

// The entries of the performance set-up window (traceset.WinTraceSet) at the same ids in every
// layout: printing, saving, closing and the run control.
std::vector<MenuIdRow> TraceSetMenuRows();

// Each entry of the data editor's menu table is the entry of its action's label.
void ExpectDataEditMenuIds(const std::vector<std::string>& folders,
                           const DataEditCommands& commands);
