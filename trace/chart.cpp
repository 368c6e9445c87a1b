#include "trace/chart.h"

#include <bit>
#include <cmath>

namespace {

// Bucket count of a range. Parameter sets the analysis never uses (a step
// or range below 1) give a chart without cells instead of a fault.
int BucketCount(int min, int max, int step, int scale) {
  const long long range = static_cast<long long>(max) - min;
  if (scale == ChartClass::kLinear) {
    return step > 0 && range >= 0 ? static_cast<int>(range / step + 2) : 0;
  }
  if (scale == ChartClass::kPowerOfTwo) {
    // floor(log2(range)) + 2, from the bit length so that exact powers of
    // two are not moved by rounding.
    return range >= 1 ? std::bit_width(static_cast<unsigned long long>(range)) + 1 : 0;
  }
  return 0;
}

}  // namespace

ChartClass::ChartClass(int min, int max, int step, int scale, int rows, int cell_type)
    : min_(min), step_(step), scale_(scale) {
  const bool has_cells =
      cell_type == kLongZCells || cell_type == kIntCells || cell_type == kDoubleCells;
  if (!has_cells || rows <= 0) return;
  rows_ = rows;
  buckets_ = BucketCount(min, max, step, scale);
  const auto cells = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(buckets_);
  if (cell_type == kLongZCells) longz_cells_.resize(cells);
  if (cell_type == kIntCells) int_cells_.resize(cells);
  if (cell_type == kDoubleCells) double_cells_.resize(cells);
}

int ChartClass::GetIndex(double value) const {
  if (buckets_ == 0) return 0;
  const double offset = value - min_;
  double bucket = 0;
  if (scale_ == kLinear) {
    // The negated tests also send NaN to bucket 0.
    if (!(offset >= 0)) return 0;
    bucket = std::floor((std::trunc(value) - min_) / step_);
  } else if (scale_ == kPowerOfTwo) {
    if (!(offset >= 1)) return 0;
    if (offset >= 0x1p62) return buckets_ - 1;  // beyond any range, and the cast
    // Bucket k holds min + 2^(k-1) <= value < min + 2^k.
    bucket = std::bit_width(static_cast<unsigned long long>(offset));
  }
  return bucket >= buckets_ - 1 ? buckets_ - 1 : static_cast<int>(bucket);
}

int ChartClass::Cell(int row, int bucket) const {
  if (row < 0 || row >= rows_ || bucket < 0 || bucket >= buckets_) return -1;
  return row * buckets_ + bucket;
}

int ChartClass::index_of(uint64_t value) const {
  // Below 2^53 the double of the value and of the offset are exact.
  if (buckets_ == 0 || value >= (uint64_t{1} << 53) || (scale_ == kLinear && step_ != 1))
    return GetIndex(static_cast<double>(value));
  const int64_t offset = static_cast<int64_t>(value) - min_;
  int64_t bucket = 0;
  if (scale_ == kLinear) {
    if (offset < 0) return 0;
    bucket = offset;
  } else if (scale_ == kPowerOfTwo) {
    if (offset < 1) return 0;
    bucket = std::bit_width(static_cast<uint64_t>(offset));
  }
  return bucket >= buckets_ - 1 ? buckets_ - 1 : static_cast<int>(bucket);
}

int ChartClass::Add(int row, const LongZ& value, const LongZ& amount) {
  if (longz_cells_.empty()) return 0;
  const int cell = Cell(row, index_of((uint64_t{value.msw()} << 32) | value.lsw()));
  if (cell < 0) return 0;
  longz_cells_[cell] += amount;
  total_ += amount;
  return 0;
}

int ChartClass::Count(int row, uint32_t value) {
  if (int_cells_.empty()) return 0;
  const int cell = Cell(row, index_of(value));
  if (cell < 0) return 0;
  ++int_cells_[cell];
  ++total_;
  return 0;
}

int ChartClass::CountValue(int row, double value) {
  const int cell = Cell(row, GetIndex(value));
  if (cell < 0) return 0;
  if (!longz_cells_.empty()) ++longz_cells_[cell];
  if (!int_cells_.empty()) ++int_cells_[cell];
  if (!double_cells_.empty()) double_cells_[cell] += 1.0;
  ++total_;
  return 0;
}

LongZ ChartClass::GetLongZ(int row, int bucket) const {
  const int cell = Cell(row, bucket);
  return cell < 0 || longz_cells_.empty() ? LongZ() : longz_cells_[cell];
}

double ChartClass::GetDouble(int row, int bucket) const {
  const int cell = Cell(row, bucket);
  return cell < 0 || double_cells_.empty() ? 0.0 : double_cells_[cell];
}

int ChartClass::GetInt(int row, int bucket) const {
  const int cell = Cell(row, bucket);
  return cell < 0 || int_cells_.empty() ? 0 : int_cells_[cell];
}
