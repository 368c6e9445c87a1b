// vornx's conditional start window: the two conditional start pattern terms Cond0 and Cond1 of
// the card session, edited with the pattern editor and set on OK.
#pragma once

#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

class ConstartWinConStart : public NDWin {
 public:
  static constexpr const char* kFullName = "constart.WinConStart";
  // Runs the dialog modally; null after OK and after Cancel.
  static void* Run();
  // Cond0 and Cond1 from the card session; a failed read is shown and ends the reading.
  void ReadPatterns();

 private:
  ConstartWinConStart();
  void OnInit(NDWgt*, NDEvent*);
  void Edit(int term);
  void WritePatterns();
};

// Re-reads the terms into an open window after the settings changed.
class WinConStartHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  void Refresh() override;

 protected:
  NDWin* Open() override;
};
