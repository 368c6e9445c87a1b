// vornx's data memory editor: the shared editor with vornx's menu and toolbar items (four more
// fill patterns, help on the window) and a cache window that starts on 8-byte blocks.
#pragma once

#include "gui/windows/dataedit_win.h"

extern const DataEditCommands kPcixDataEditCommands;

class PcixDataEditHandle : public WinDataEditHandle {
 public:
  PcixDataEditHandle(WinKind kind, const char* fullName)
      : WinDataEditHandle(kind, fullName, kPcixDataEditCommands) {}
};
