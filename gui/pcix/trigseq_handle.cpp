#include "gui/pcix/trigseq_handle.h"

#include "gui/pcix/trigseq_win.h"

NDWin* TrigSeqHandle::Open() {
  // The trigger's sequencer settings, with the trigger point, not the performance counters.
  static const TrigSeqContext kAdvancedTrigger{"TriggerSequencer.", 1, 0, 0};
  TrigseqWinTrigSeq::Run(&kAdvancedTrigger);
  return nullptr;
}
