// Histogram of the performance analysis: rows (one per series) by buckets of
// a value range, linear or power-of-two, with a running total of everything
// added. A switched-off chart has no cells, ignores additions and reads 0.
#pragma once

#include <cstdint>
#include <vector>

#include "trace/longz.h"

class ChartClass {
 public:
  static constexpr int kLongZCells = 0;
  static constexpr int kIntCells = 1;
  static constexpr int kDoubleCells = 2;
  static constexpr int kSwitchedOff = 3;

  static constexpr int kLinear = 0;
  static constexpr int kPowerOfTwo = 2;

  ChartClass(int min, int max, int step, int scale, int rows, int cell_type);
  ChartClass(const ChartClass&) = delete;
  ChartClass& operator=(const ChartClass&) = delete;

  // Values above the range land in the last bucket.
  int GetIndex(double value) const;
  // Add fills only LongZ cells and Count only int cells; CountValue counts
  // 1 in a cell of any type. A row outside the chart is ignored. All return 0.
  int Add(int row, const LongZ& value, const LongZ& amount);
  int Count(int row, uint32_t value);
  int CountValue(int row, double value);
  // Cells outside the chart, or of another type, read as 0.
  LongZ GetLongZ(int row, int bucket) const;
  double GetDouble(int row, int bucket) const;
  int GetInt(int row, int bucket) const;
  int GetStep() const { return step_; }
  LongZ GetTotal() const { return total_; }

 private:
  // Cell number of a row and bucket, or -1 when outside the chart.
  int Cell(int row, int bucket) const;
  // GetIndex of a whole number, without floating point where it is exact.
  int index_of(uint64_t value) const;

  int rows_ = 0;
  int buckets_ = 0;
  int min_;
  int step_;
  int scale_;
  std::vector<LongZ> longz_cells_;
  std::vector<int> int_cells_;
  std::vector<double> double_cells_;
  LongZ total_;
};
