// How the list windows choose a row: one selected data row, or a double click on one.
#pragma once

#include <cstdint>
#include <vector>

class NDLBox;

// The data rows (1-based) with a selected cell; the current cell stays.
std::vector<int> SelectedDataRows(NDLBox* list);

// A second click on the same data row soon after the first.
class ListDoubleClick {
 public:
  // True when this click on row is the second of a double click.
  bool Click(int row);

 private:
  static constexpr int64_t kIntervalMs = 400;
  int row_ = -1;
  int64_t at_ = 0;
};
