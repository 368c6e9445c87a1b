// The menu bar of the exerciser settings notebook and of the table editors: close, help on the
// window, about.
#pragma once

class NDWin;

void ExerciserWindowMenu(NDWin* win, int id);
