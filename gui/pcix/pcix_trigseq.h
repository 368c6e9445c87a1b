// vornx's trigger sequencer window: the card's sequencer table, the two counters' preload
// values, seven pattern terms and the trigger point, for the analyzer's Advanced trigger mode.
// Table, counters and patterns live on the card session; only the trigger point is a setting.
#pragma once

#include <optional>

#include "gui/windows/trigseq_win.h"
#include "hwlayer/task_codes.h"
#include "platform/cardapix/vx_analyzer.h"

// The table's fields: current state, next state and seven conditions.
class PcixTrigSeqSource : public TrigSeqSource {
 public:
  static constexpr int kFields = 9;
  // The card's condition of each field from the third on, in column order.
  static constexpr vx_trigcondtype kConditions[kFields - 2] = {
      VX_TRIGCOND_X,      VX_TRIGCOND_TRIG,    VX_TRIGCOND_SQ,     VX_TRIGCOND_FBALOAD,
      VX_TRIGCOND_FBADEC, VX_TRIGCOND_FBBLOAD, VX_TRIGCOND_FBBDEC,
  };

  PcixTrigSeqSource();
  // The lines in use: those before the first empty cell; nullopt, with the message to show,
  // when the table is not filled line by line from the top.
  std::optional<int> UsedLines(std::string* message) const;
};

class PcixTrigSeq : public TrigseqWinTrigSeq {
 public:
  explicit PcixTrigSeq(const TrigSeqContext* context);

 protected:
  void Load() override;
  bool Check() override;
  bool Write() override;
  void Clear() override;
  void Example() override;
  void Opened() override;

 private:
  // The window's source, of this program's kind.
  PcixTrigSeqSource& Table() { return static_cast<PcixTrigSeqSource&>(Source()); }
  bool LoadConditions();
  bool LoadPatterns();
};
