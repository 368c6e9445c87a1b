// The menu bar of the exerciser settings notebook and of the table editors: close, help on the
// window, about.
#pragma once

#include "gui/shell/standard_menu.h"

class NDWin;

// The ids of those entries in the layouts.
inline constexpr StandardMenu kExerciserMenu{.close = 101, .help = 111, .about = 112};

void ExerciserWindowMenu(NDWin* win, int id);
