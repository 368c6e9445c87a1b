// The condition table of the trigger sequencer window: 64 lines of the program's fields, one
// text per cell, as a grid source. The program's source names the fields.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gui/widgets/gridsource.h"

class TrigSeqSource : public GridSource {
 public:
  static constexpr int kLines = 64;

  int Fields() const { return int(titles_.size()); }
  std::string& Cell(int line, int field) { return cells_[size_t(line * Fields() + field)]; }
  // Every cell, line by line.
  std::span<std::string> Cells() { return cells_; }
  std::span<const std::string> Cells() const { return cells_; }

  // GridSource
  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 2; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  void GetCellType(int row, int column, int& kind) override;
  void GetParams(int row, int column, GridParams& params) override;
  void SetParams(int row, int column, GridTextChange& change) override;

 protected:
  // The column titles, one a field; the first two fields are the states.
  explicit TrigSeqSource(std::span<const char* const> titles);

 private:
  std::span<const char* const> titles_;
  std::vector<std::string> cells_;
};
