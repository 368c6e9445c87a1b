// vornx's trigger sequencer window: the card's sequencer table, the two counters' preload
// values, seven pattern terms and the trigger point, for the analyzer's Advanced trigger mode.
// Table, counters and patterns live on the card session; only the trigger point is a setting.
#pragma once

#include <memory>
#include <string>

#include "gui/pcix/trigseq_source.h"
#include "gui/windows/card_props.h"
#include "gui/windows/trigseq_context.h"
#include "platform/ndtk/ndwin.h"

class Grid;

class TrigseqWinTrigSeq : public NDWin {
 public:
  static constexpr const char* kFullName = "trigseq.WinTrigSeq";
  static constexpr int kTerms = 7;

  // 1 after OK, 0 after Cancel.
  static int Run(const TrigSeqContext* context);
  ~TrigseqWinTrigSeq() override;

  TrigSeqSource& Source() { return source_; }

 private:
  explicit TrigseqWinTrigSeq(const TrigSeqContext* context);
  void OnInit(NDWgt*, NDEvent*);
  bool Load();
  bool LoadConditions();
  bool LoadPatterns();
  void ShowPatterns();
  void Edit(int term);
  bool CheckCounters();
  bool Write();
  void ClearTable();
  void LoadDefaults();
  void SetHelp();

  const TrigSeqContext* context_;  // kept, not used
  TrigSeqSource source_;
  std::unique_ptr<Grid> grid_;
  TriggerPoint triggerPoint_;
  std::string patterns_[kTerms];
};
