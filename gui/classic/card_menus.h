// The menu of vorn2's capture and trigger sequencer windows: the window's help page, the about
// window, and an entry which says that the mode window opens only after this window closed.
#pragma once

#include "gui/shell/standard_menu.h"

inline constexpr StandardMenu kCaptureMenu{.help = 111, .about = 112};
inline constexpr int kCaptureMenuMode = 101;

// What the mode entry says, for id kCaptureMenuMode.
void ShowCaptureMenuMode(int id);
