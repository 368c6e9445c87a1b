// The classic trigger sequencer window: a state machine of up to 64 condition lines, four
// pattern terms (pt0 standard or transitional), a counter preload value and the trigger point,
// all card settings under the caller's prefix. In counter mode it programs what the counters
// of one performance measurement count. vornx has a form of its own (gui/pcix).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "gui/widgets/gridsource.h"
#include "gui/windows/card_props.h"
#include "gui/windows/trigseq_context.h"
#include "platform/ndtk/ndwin.h"

class Grid;

namespace classic {

// The condition table: 64 lines of 7 fields, one text per cell.
class TrigSeqSource : public GridSource {
 public:
  static constexpr int kLines = 64;
  static constexpr int kFields = 7;
  using Cells = std::array<std::string, kLines * kFields>;

  explicit TrigSeqSource(bool counter) : counter_(counter) {}

  std::string& Cell(int line, int field) { return cells_[size_t(line * kFields + field)]; }
  // The cells from text split at ';', line by line; fields beyond the table are dropped, the
  // rest emptied.
  void Split(const std::string& text);
  // The cells up to the last one that is not empty, joined with ';'.
  std::string Joined() const;

  // GridSource
  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 2; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  void GetCellType(int row, int column, int& kind) override;
  void GetParams(int row, int column, GridParams& params) override;
  void SetParams(int row, int column, GridTextChange& change) override;

 private:
  bool counter_;
  Cells cells_;
};

class TrigseqWinTrigSeq : public NDWin {
 public:
  static constexpr const char* kFullName = "trigseq.WinTrigSeq";
  static constexpr int kTerms = 4;

  // 1 after OK, 0 after Cancel.
  static int Run(const TrigSeqContext* context);
  ~TrigseqWinTrigSeq() override;

  TrigSeqSource& Source() { return source_; }
  bool CheckPreload();

 private:
  enum class From { Settings, Example, Cleared };
  explicit TrigseqWinTrigSeq(const TrigSeqContext* context);
  std::string Key(const char* name) const { return context_->prefix + name; }
  void OnInit(NDWgt*, NDEvent*);
  void Load(From from);
  void LoadConditions(From from);
  void LoadPatterns(From from);
  void ShowPatterns();
  void SelectMode(bool differential);
  void Edit(int term);
  void Write();
  void SetHelp();

  const TrigSeqContext* context_;
  TrigSeqSource source_;
  std::unique_ptr<Grid> grid_;
  TriggerPoint triggerPoint_;
  std::string patterns_[kTerms];
};

}  // namespace classic
