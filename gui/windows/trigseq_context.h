// What the caller of the trigger sequencer window tells it, and the frame's handle of the
// sequencer of the Advanced trigger mode, which both programs' forms of the window share.
#pragma once

#include <cstdint>
#include <string>

#include "gui/shell/winhandle.h"

struct TrigSeqContext {
  std::string prefix;         // put in front of every sequencer setting's name
  uint32_t triggerPoint = 1;  // 0 hides the trigger point
  uint32_t counter = 0;       // 1: a performance measurement's counters
  uint16_t firstTerm = 0;     // number of the first pattern term in counter mode
};

// The trigger's sequencer settings, with the trigger point, not the performance counters: the
// program's window W runs modally on them.
template <class W>
class TrigSeqHandle : public WinHandle {
 public:
  using WinHandle::WinHandle;

 protected:
  NDWin* Open() override {
    static const TrigSeqContext kAdvancedTrigger{"TriggerSequencer.", 1, 0, 0};
    W::Run(&kAdvancedTrigger);
    return nullptr;
  }
};
