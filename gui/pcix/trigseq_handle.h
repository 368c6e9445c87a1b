// The frame's handle of the trigger sequencer in the analyzer's Advanced trigger mode: the
// window runs modally on the sequencer settings of the trigger.
#pragma once

#include "gui/shell/winhandle.h"

class TrigSeqHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;

 protected:
  NDWin* Open() override;
};
