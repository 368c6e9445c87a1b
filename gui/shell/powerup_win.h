// The power-up choice dialog: which units run after the card powers up.
#pragma once

#include "platform/ndtk/ndwin.h"

class PowerupPUChoices : public NDWin {
 public:
  // Result bits: 1 always after OK, 2 observer, 4 trace memory, 8 configuration restore.
  static constexpr int kOk = 1, kObsRun = 2, kTraceRun = 4, kConfRestore = 8;
  // 0 when cancelled.
  static int Run();

 private:
  PowerupPUChoices();
};
