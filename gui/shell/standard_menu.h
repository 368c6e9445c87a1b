// The menu entries that many windows' menu bars share, by the ids each window's layout gives
// them; a window names its own ids (0: it has no such entry).
#pragma once

class NDWin;

struct StandardMenu {
  int close = 0;  // closes the window
  int help = 0;   // the window's help page
  int about = 0;  // the about window
  int mode = 0;   // the mode notebook on its analyzer page
};

// Runs the entry of that id; false when id is none of them.
bool ChooseStandardMenu(NDWin& win, const StandardMenu& menu, int id);
