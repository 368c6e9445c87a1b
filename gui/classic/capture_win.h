// The classic capture window: the analyzer trigger (immediately, or on a pattern seen once or
// absent for some clock cycles), the trigger point and the storage qualification, all card
// settings. vornx has a form of its own (gui/pcix).
#pragma once

#include <string>

#include "gui/shell/winhandle.h"
#include "gui/windows/card_props.h"
#include "platform/ndtk/ndwin.h"

class NDButton;

namespace classic {

class CaptureWinCapture : public NDWin {
 public:
  static constexpr const char* kFullName = "capture.WinCapture";
  // Runs the dialog modally; null after OK and after Cancel.
  static void* Run();
  // The clock cycles field checked, and set to its rounded value on a 16-bit card.
  bool CheckCycles();

 private:
  CaptureWinCapture();
  NDButton* Button(const char* name) const;
  void OnInit(NDWgt*, NDEvent*);
  void ReadTrigger();
  void ReadStorage();
  void SetCaptureMode();
  void SelectTrigger(bool pattern);
  void SelectStorage(bool selected);
  void Edit(int which);
  void OnOk(NDWgt*, NDEvent*);
  void SetHelp();

  TriggerPoint triggerPoint_;
  std::string patterns_[2];  // trigger, storage
};

class WinCaptureHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;

 protected:
  NDWin* Open() override;
};

}  // namespace classic
