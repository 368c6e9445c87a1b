// vornx's capture window: the analyzer's Standard trigger (immediately, or a join of up to six
// trigger terms), the trigger point and the storage qualification. The bus and observer
// trigger patterns and the storage pattern are set on the card session; everything else is a
// card setting.
#pragma once

#include <string>

#include "gui/shell/winhandle.h"
#include "gui/windows/card_props.h"
#include "platform/ndtk/ndwin.h"

class NDButton;
class NDCBox;
class NDSTEd;

class CaptureWinCapture : public NDWin {
 public:
  static constexpr const char* kFullName = "capture.WinCapture";
  // Runs the dialog modally; null after OK and after Cancel.
  static void* Run();

 private:
  CaptureWinCapture();
  NDButton* Button(const char* name) const;
  void OnInit(NDWgt*, NDEvent*);
  void ReadTrigger();
  void ReadStorage();
  void ShowTerms();
  void SelectTrigger(bool pattern);
  void SelectStorage(bool selected);
  void ShowNegation(NDWgt* box);
  void Edit(int which);
  void OnOk(NDWgt*, NDEvent*);
  bool WriteTrigger();
  bool WriteStorage();
  void SetHelp();

  TriggerPoint triggerPoint_;
  std::string patterns_[3];  // bus, observer, storage
  NDSTEd* patternFields_[3];
};

class WinCaptureHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;

 protected:
  NDWin* Open() override;
};
