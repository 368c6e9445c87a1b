// The menu bar of the exerciser settings notebook and of the table editors: close, help on the
// window, about.
#pragma once

class NDWin;

// The ids of those entries in the layouts.
enum ExerciserMenu : int { kMenuClose = 101, kMenuHelpOnWin = 111, kMenuAbout = 112 };

void ExerciserWindowMenu(NDWin* win, int id);
