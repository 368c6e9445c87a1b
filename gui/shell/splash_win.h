// The splash window shown for five seconds when the main window opens.
#pragma once

#include "platform/ndtk/ndwin.h"

class StatusWinStatus : public NDWin {
 public:
  static constexpr int kShowMs = 5000;
  // Creates, centres and shows it; it ends itself after kShowMs.
  static StatusWinStatus* Open();

 private:
  StatusWinStatus();
};
