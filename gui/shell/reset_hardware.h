// After the connection settings changed: the frame forgets the card it knew and reconnects
// with the new settings at the next command.
#pragma once

// Forgets the loaded waveform file, closes every window but the main window, tells the session
// to forget the card, reads the hardware facts again and refreshes the main window's menus.
void ResetNewHardware();
