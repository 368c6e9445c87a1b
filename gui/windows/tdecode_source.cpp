/*
 * Translates the grid's calls into the few text-based operations a concrete source implements.
 * Reads of any cell kind end in Get, edits end in Set as text, and value lists come from Choices.
 * No cell values are kept here, so what the grid sees is whatever the derived source answers at
 * that moment.
 */
#include "gui/windows/tdecode_source.h"

#include <algorithm>

#include "gui/shell/appframe.h"

// Inner empty parts are kept, so positions stay true: "a;;b" gives "a", "" and "b", "a;b;" gives
// two parts, and an empty text none.
std::vector<std::string> TDecodeTableSource::Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

void TDecodeTableSource::GetSize(int& rows, int& columns) {
  rows = Rows();
  columns = kColumns;
}

void TDecodeTableSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  text = Title(index, columnTitle != 0);
}

void TDecodeTableSource::GetListChoices(int row, int column, GridChoices& choices) {
  choices.list = Choices(row, column);
}

void TDecodeTableSource::GetBoolChoices(int row, int column, GridChoices& choices) {
  choices.list = Choices(row, column);
}

void TDecodeTableSource::GetParams(int row, int column, GridParams& params) {
  params.text = Get(row, column);
}

void TDecodeTableSource::GetListValue(int row, int column, GridChoiceValue& value) {
  value.text = Get(row, column);
}

void TDecodeTableSource::GetRangeValue(int row, int column, uint32_t& value) {
  // A cell that shows no text reads as 0.
  value = uint32_t(StrToULong(Get(row, column).value_or("0").c_str(), nullptr, 0));
}

void TDecodeTableSource::SetListValue(int row, int column, const GridChoiceValue& value) {
  // The text wins over the index when the grid gives both. An index outside the list leaves the
  // cell unchanged.
  if (value.text) {
    Set(row, column, *value.text);
    return;
  }
  const std::vector<std::string> entries = Split(Choices(row, column), ';');
  if (value.index >= 0 && size_t(value.index) < entries.size())
    Set(row, column, entries[value.index]);
}

void TDecodeTableSource::SetBoolValue(int row, int column, const GridChoiceValue& value) {
  // The cell stores the index itself, not a list entry; a negative index is stored as "0".
  Set(row, column, std::to_string(std::max(value.index, 0)));
}

void TDecodeTableSource::SetRangeValue(int row, int column, uint32_t value) {
  Set(row, column, std::to_string(value));
}
