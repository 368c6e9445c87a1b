/*
 * Answers a grid's questions about one exerciser table by asking the card session each time. The
 * source holds no cell values, only the table's kind and the selected line, so a cell always shows
 * what the session reports. A cell is either a choice, handled by its text, or a number, handled
 * through its range. Session errors from all these calls pass through one check that posts the
 * message.
 */
#include "gui/pcix/exe_table_source.h"

#include "gui/pcix/exe_session.h"
#include "gui/shell/appframe.h"

namespace {

constexpr int kHexadecimal = 16;
constexpr int kChoiceCell = 6, kNumberCell = 2;

}  // namespace

// The result lets callers skip writing their output after an error, so the grid keeps the value it
// passed in.
bool ExerciserTableSource::Checked(const char* error) {
  if (!error) return true;
  DeferMessage(error, "OK", true);
  return false;
}

void ExerciserTableSource::LinesSelected(int first, int last) {
  int32_t lines = 0;
  Checked(TheExerciserSession().GetTableRowCols(kind_, &lines, nullptr));
  selected_ = static_cast<int16_t>(first == last && first != 0 && first <= lines ? first : kNone);
  if (selectionChanged) selectionChanged();
}

void ExerciserTableSource::GetSize(int& rows, int& columns) {
  int32_t lines = 0, cols = 0;
  if (!Checked(TheExerciserSession().GetTableRowCols(kind_, &lines, &cols))) return;
  rows = lines;
  columns = cols;
}

void ExerciserTableSource::GetLabels(int index, std::optional<std::string>& text, int columnTitle) {
  if (index < 1) return;  // the corner
  if (!columnTitle) {
    text = std::to_string(static_cast<uint32_t>(index - 1));
    return;
  }
  ExerciserSession::Column column;
  if (Checked(TheExerciserSession().GetTableParam(kind_, index, &column))) text = column.name;
}

// A value that has no name in its column's list shows as a number, not as the list's first
// name.
void ExerciserTableSource::GetCellType(int row, int column, int& kind) {
  ExerciserSession::Column c;
  if (!Checked(TheExerciserSession().GetTableParam(kind_, column, &c))) return;
  // Set before the cell is read, so a failed read of its name also leaves a number cell.
  kind = kNumberCell;
  if (c.kind != kChoiceCell) return;
  std::string text;
  if (Checked(TheExerciserSession().GetTableData(kind_, row, column, nullptr, &text)) &&
      !text.empty())
    kind = kChoiceCell;
}

void ExerciserTableSource::GetListChoices(int, int column, GridChoices& choices) {
  ExerciserSession::Column c;
  if (Checked(TheExerciserSession().GetTableParam(kind_, column, &c))) choices.list = c.values;
}

void ExerciserTableSource::GetRange(int, int column, GridRange& range) {
  ExerciserSession::Column c;
  const char* error = TheExerciserSession().GetTableParam(kind_, column, &c);
  if (error) {
    TheFrame->DebugOut(error);
    Checked(error);
    return;
  }
  // The session's signed numbers are taken as unsigned bit patterns: a maximum of -1 becomes
  // 0xFFFFFFFF.
  range.minimum = static_cast<uint32_t>(c.minimum);
  range.maximum = static_cast<uint32_t>(c.maximum);
  range.step = 0;
  range.base = kHexadecimal;
}

// The grid finds the choice by its text.
void ExerciserTableSource::GetListValue(int row, int column, GridChoiceValue& value) {
  std::string text;
  if (Checked(TheExerciserSession().GetTableData(kind_, row, column, nullptr, &text)))
    value.text = text;
}

void ExerciserTableSource::GetRangeValue(int row, int column, uint32_t& value) {
  int32_t number = 0;
  if (Checked(TheExerciserSession().GetTableData(kind_, row, column, &number, nullptr)))
    value = static_cast<uint32_t>(number);
}

// The text passed is never null, so it wins over the 0 given as value; SetRangeValue passes null
// to make its number count.
void ExerciserTableSource::SetListValue(int row, int column, const GridChoiceValue& value) {
  const std::string text = value.text.value_or("");
  Checked(TheExerciserSession().SetTableData(kind_, row, column, 0, text.c_str()));
}

void ExerciserTableSource::SetRangeValue(int row, int column, uint32_t value) {
  Checked(
      TheExerciserSession().SetTableData(kind_, row, column, static_cast<int32_t>(value), nullptr));
}

void ExerciserTableSource::CellChanged(int, int) {
  if (edited) edited();
}
