// vornx's capture window: the analyzer's Standard trigger (immediately, or a join of up to six
// trigger terms), the trigger point and the storage qualification. The bus and observer
// trigger patterns and the storage pattern are set on the card session; everything else is a
// card setting.
#pragma once

#include "gui/windows/capture_win.h"

class PcixCapture : public CaptureWinCapture {
 public:
  PcixCapture();

 protected:
  void Read() override;
  bool Write() override;
  void Opened() override;
  void EnableTrigger(bool pattern) override;

 private:
  void ReadTrigger();
  void ReadStorage();
  void ShowTerms();
  void ShowNegation(NDWgt* box);
  bool WriteTrigger();
  bool WriteStorage();
};
