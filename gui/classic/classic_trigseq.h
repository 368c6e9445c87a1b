// vorn2's trigger sequencer window: a state machine of up to 64 condition lines, four pattern
// terms (pt0 standard or transitional), a counter preload value and the trigger point, all card
// settings under the caller's prefix. In counter mode it programs what the counters of one
// performance measurement count.
#pragma once

#include "gui/windows/trigseq_win.h"

// The table's seven fields: the states and five conditions, named for the analyzer or the
// counters.
class ClassicTrigSeqSource : public TrigSeqSource {
 public:
  explicit ClassicTrigSeqSource(bool counter);
  // The cells from text split at ';', line by line; fields beyond the table are dropped, the
  // rest emptied.
  void Split(const std::string& text);
  // The cells up to the last one that is not empty, joined with ';'.
  std::string Joined() const;
};

class ClassicTrigSeq : public TrigseqWinTrigSeq {
 public:
  explicit ClassicTrigSeq(const TrigSeqContext* context);
  bool CheckPreload();

 protected:
  void ShowPatterns() override;
  void Load() override { Load(From::Settings); }
  bool Check() override { return CheckPreload(); }
  bool Write() override;
  void Clear() override { LoadConditions(From::Cleared); }
  void Example() override;
  std::string EditTitle(int term) override;
  void Opened() override;
  void Shown() override;
  void OtherMenu(int id) override;

 private:
  // The window's source, of this program's kind.
  ClassicTrigSeqSource& Table() { return static_cast<ClassicTrigSeqSource&>(Source()); }
  enum class From { Settings, Example, Cleared };
  std::string Key(const char* name) const { return context_->prefix + name; }
  void Load(From from);
  void LoadConditions(From from);
  void LoadPatterns(From from);
  void SelectMode(bool differential);
};
