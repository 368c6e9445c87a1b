/*
 * Keeps the sequencer table as one flat array of texts and serves it to a grid. The grid counts
 * rows and columns from one, with index 0 for the titles, while Cell counts from zero. Edits land
 * in the array at once, and UsedLines later decides whether it can be programmed.
 */
#include "gui/pcix/trigseq_source.h"

namespace {

constexpr const char* kTitles[TrigSeqSource::kFields] = {
    "Cur State",      "Next State",    "XAct Cond.",     "Trig Cond.",    "SQ Cond.",
    "FBA Load Cond.", "FBA Dec Cond.", "FBB Load Cond.", "FBB Dec Cond.",
};
constexpr short kStateLength = 1;
constexpr short kConditionLength = 200;

}  // namespace

// Finds the first empty cell and derives the line count from it. With two full lines it is cell
// 18, and 18 / 9 gives 2. A full table skips the later checks.
std::optional<int> TrigSeqSource::UsedLines(std::string* message) const {
  size_t firstEmpty = cells_.size();
  for (size_t i = 0; i < cells_.size(); ++i)
    if (cells_[i].empty()) {
      firstEmpty = i;
      break;
    }
  if (firstEmpty == 0) {
    *message = "Error: First cell may not be empty !";
    return std::nullopt;
  }
  if (firstEmpty < cells_.size() && firstEmpty % kFields != 0) {
    *message =
        "Error: Make sure that each used row is completely filled,\ni.e. that the first empty cell "
        "is in the first column";
    return std::nullopt;
  }
  for (size_t i = firstEmpty; i < cells_.size(); ++i)
    if (!cells_[i].empty()) {
      *message = "Error: Make sure that there are only empty cells\nafter the first empty cell";
      return std::nullopt;
    }
  return int(firstEmpty / kFields);
}

void TrigSeqSource::GetSize(int& rows, int& columns) {
  rows = kLines;
  columns = kFields;
}

void TrigSeqSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  if (index == 0)
    text = "Line";
  else if (columnTitle)
    text = index <= kFields ? kTitles[index - 1] : "";
  else
    text = std::to_string(index);
}

void TrigSeqSource::GetCellType(int row, int column, int& kind) {
  if (row >= 1 && row <= kLines && column >= 1 && column <= kFields) kind = 1;
}

void TrigSeqSource::GetParams(int row, int column, GridParams& params) {
  // The first two columns are states of one character.
  params.maxLength = column <= 2 ? kStateLength : kConditionLength;
  params.text = Cell(row - 1, column - 1);
}

void TrigSeqSource::SetParams(int row, int column, GridTextChange& change) {
  Cell(row - 1, column - 1) = change.text;
}
