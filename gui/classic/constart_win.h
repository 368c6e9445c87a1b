// The classic conditional start window: the exerciser's master starts immediately or after a
// pattern, optionally followed by a delay in clock cycles; card settings. vornx has a form of
// its own (gui/pcix).
#pragma once

#include <string>

#include "gui/shell/winhandle.h"
#include "platform/ndtk/ndwin.h"

namespace classic {

class ConstartWinConStart : public NDWin {
 public:
  static constexpr const char* kFullName = "constart.WinConStart";
  // Runs the dialog modally; null after OK and after Cancel.
  static void* Run();
  // The settings into the widgets and the held pattern text.
  void ReadProps();
  bool CheckCycles();

 private:
  ConstartWinConStart();
  void OnInit(NDWgt*, NDEvent*);
  void SelectStart(bool pattern);
  void Edit();
  void OnOk(NDWgt*, NDEvent*);
  void SetHelp();

  std::string pattern_;
};

// Re-reads the settings into an open window after they changed.
class WinConStartHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;
  void Refresh() override;

 protected:
  NDWin* Open() override;
};

}  // namespace classic
