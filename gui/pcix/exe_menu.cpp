/*
 * Hands the chosen menu entry to the shell's standard menu handling.
 */
#include "gui/pcix/exe_menu.h"

void ExerciserWindowMenu(NDWin* win, int id) { ChooseStandardMenu(*win, kExerciserMenu, id); }
