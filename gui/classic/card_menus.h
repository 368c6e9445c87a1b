// Menu entries the card windows share.
#pragma once

class NDWin;

namespace classic {

// The menu of the classic capture and trigger sequencer windows: 101 says that the mode window
// opens only after this window closed, 111 the window's help page, 112 the about window.
void CaptureMenu(NDWin* win, int id);

}  // namespace classic
