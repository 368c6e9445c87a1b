/*
 * Serves a table of texts to a grid that counts rows and columns from 1, while the cells are
 * stored from 0, so each access shifts both by one.
 */
#include "gui/windows/trigseq_source.h"

namespace {

constexpr short kStateLength = 1;
constexpr short kConditionLength = 200;

}  // namespace

TrigSeqSource::TrigSeqSource(std::span<const char* const> titles)
    : titles_(titles), cells_(size_t(kLines) * titles.size()) {}

void TrigSeqSource::GetSize(int& rows, int& columns) {
  rows = kLines;
  columns = Fields();
}

// Index 0 gives "Line" for either header; a column past the last title gets an empty text.
void TrigSeqSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  if (index == 0)
    text = "Line";
  else if (columnTitle)
    text = index <= Fields() ? titles_[size_t(index - 1)] : "";
  else
    text = std::to_string(index);
}

void TrigSeqSource::GetCellType(int row, int column, int& kind) {
  if (row >= 1 && row <= kLines && column >= 1 && column <= Fields()) kind = 1;
}

void TrigSeqSource::GetParams(int row, int column, GridParams& params) {
  // The first two columns take one character.
  params.maxLength = column <= 2 ? kStateLength : kConditionLength;
  params.text = Cell(row - 1, column - 1);
}

void TrigSeqSource::SetParams(int row, int column, GridTextChange& change) {
  Cell(row - 1, column - 1) = change.text;
}
