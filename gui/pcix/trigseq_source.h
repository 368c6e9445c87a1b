// The condition table of vornx's trigger sequencer window: 64 lines of 9 fields (current state,
// next state and seven conditions), one text per cell, as a grid source.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "gui/widgets/gridsource.h"
#include "hwlayer/task_codes.h"
#include "platform/cardapix/vx_analyzer.h"

class TrigSeqSource : public GridSource {
 public:
  static constexpr int kLines = 64;
  static constexpr int kFields = 9;
  // The card's condition of each field from the third on, in column order.
  static constexpr vx_trigcondtype kConditions[kFields - 2] = {
      VX_TRIGCOND_X,      VX_TRIGCOND_TRIG,    VX_TRIGCOND_SQ,     VX_TRIGCOND_FBALOAD,
      VX_TRIGCOND_FBADEC, VX_TRIGCOND_FBBLOAD, VX_TRIGCOND_FBBDEC,
  };
  using Cells = std::array<std::string, kLines * kFields>;

  std::string& Cell(int line, int field) { return cells_[size_t(line * kFields + field)]; }
  // The lines in use: those before the first empty cell; nullopt, with the message to show,
  // when the table is not filled line by line from the top.
  std::optional<int> UsedLines(std::string* message) const;

  // GridSource
  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 2; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  void GetCellType(int row, int column, int& kind) override;
  void GetParams(int row, int column, GridParams& params) override;
  void SetParams(int row, int column, GridTextChange& change) override;

 private:
  Cells cells_;
};
