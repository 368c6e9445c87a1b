// One exerciser table (kinds 0 to 4) as a grid source: the grid asks the card session for
// every cell it shows and writes every edit at once; the columns are what the session
// describes. Lines and columns count from 1, as the session's table calls take them.
#pragma once

#include <cstdint>
#include <functional>

#include "gui/widgets/gridsource.h"

class ExerciserTableSource : public GridSource {
 public:
  static constexpr int kNone = -1;

  explicit ExerciserTableSource(int kind) : kind_(kind) {}
  // What the source tells its window: the selected line was set anew; a cell was edited.
  std::function<void()> selectionChanged, edited;
  int Kind() const { return kind_; }
  // The selected line, or kNone.
  int Selected() const { return selected_; }
  // A selection of the grid's lines first..last; a single line within the table becomes the
  // selected line, anything else none; the window's buttons follow.
  void LinesSelected(int first, int last);

  // GridSource
  void GetSize(int& rows, int& columns) override;
  void GetSelectionMode(int& mode) override { mode = 0; }
  void GetLabels(int index, std::optional<std::string>& text, int columnTitle) override;
  void GetCellType(int row, int column, int& kind) override;
  void GetListChoices(int row, int column, GridChoices& choices) override;
  void GetRange(int row, int column, GridRange& range) override;
  void GetListValue(int row, int column, GridChoiceValue& value) override;
  void GetRangeValue(int row, int column, uint32_t& value) override;
  void SetListValue(int row, int column, const GridChoiceValue& value) override;
  void SetRangeValue(int row, int column, uint32_t value) override;
  void CellChanged(int row, int column) override;
  void SelectionChanged(int firstRow, int lastRow) override { LinesSelected(firstRow, lastRow); }

 private:
  // A session error goes to the grid's message, which blanks the cells until shown; true when
  // there was none.
  bool Checked(const char* error);

  int kind_;
  int16_t selected_ = kNone;
};
