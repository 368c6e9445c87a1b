// The classic card session's own calls, which the shared windows reach through their seams:
// the timing checker's and the CompactPCI hot swap control.
#pragma once

// The timing checker window's session while vorn2's main window is open (on), and none after.
void UseClassicTcSession(bool on);
// ShellVariant::compactControl over the classic session.
const char* ClassicCompactControl(unsigned long task, unsigned long* value);
