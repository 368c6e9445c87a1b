// vorn2's capture window: the analyzer trigger (immediately, or on a pattern seen once or absent
// for some clock cycles), the trigger point and the storage qualification, all card settings.
#pragma once

#include "gui/windows/capture_win.h"

// The capability bit of a card whose analyzer has trigger modes (standard, performance,
// advanced).
inline constexpr int kCapabilityTriggerModes = 8;

class ClassicCapture : public CaptureWinCapture {
 public:
  ClassicCapture();
  // The clock cycles field checked, and set to its rounded value on a 16-bit card.
  bool CheckCycles();

 protected:
  void Read() override;
  bool Write() override;
  void Opened() override;
  void OtherMenu(int id) override;
  void EnableTrigger(bool pattern) override;

 private:
  void ReadTrigger();
  void ReadStorage();
  void SetCaptureMode();
};
