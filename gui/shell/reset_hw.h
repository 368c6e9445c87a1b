// The frame's answer to new hardware settings: after a window changed card-wide settings, the
// hardware state is reset and every window starts over.
#pragma once

// Forgets the loaded waveform file, closes all other windows, sends "reset_new_hw()" (an error
// is shown), reads the hardware facts again and refreshes the main window's menus.
void ResetNewHardware();
