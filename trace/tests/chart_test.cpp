/*
 * Checks how a chart turns a value into a bucket and what its cells and total hold after
 * additions. A layout goes through Make into a fresh chart, so no counts carry over from one test
 * to the next. GetIndex is tested against fixed buckets first; later tests add through Add, Count
 * or CountValue and read back by row and bucket. Additions a chart cannot place, because the row
 * does not exist or the layout gives no cells, must leave the total at 0.
 */
#include "trace/chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "trace/tests/perf_fixture.h"

namespace {

struct Layout {
  int min, max, step, scale;
};

// Seven buckets: one for each of 0 to 5, and a last one for everything above max.
constexpr Layout kPending = {0, 5, 1, ChartClass::kLinear};
// Bucket 0 takes values below 1, bucket k takes 2^(k-1) up to just under 2^k, and bucket 13 takes
// 4096 and more. So 100, between 64 and 127, goes to bucket 7.
constexpr Layout kLog4096 = {0, 4096, 1, ChartClass::kPowerOfTwo};
// The bucket is the value divided by 128, rounded down. Max itself still gets a full bucket, 32,
// for 4096 to 4223; 4224 and above share the last one, 33.
constexpr Layout kLinear128 = {0, 4096, 128, ChartClass::kLinear};

ChartClass Make(const Layout& l, int rows = 1, int cells = ChartClass::kLongZCells) {
  return ChartClass(l.min, l.max, l.step, l.scale, rows, cells);
}

struct BucketCase {
  Layout layout;
  double value;
  int bucket;
};

// Buckets are measured from min, and values below min join bucket 0. With min 100 on the
// power-of-two scale, 104 has offset 4, which lies in 4 to 7, so it goes to bucket 3.
TEST(ChartClass, BucketsOfTheAnalysisLayouts) {
  const BucketCase cases[] = {
      // Pending requests: 0 to 5, then 6 and more.
      {kPending, -1, 0},
      {kPending, 0, 0},
      {kPending, 1, 1},
      {kPending, 5, 5},
      {kPending, 6, 6},
      {kPending, 1000, 6},
      // Power of two over 0..4096.
      {kLog4096, -5, 0},
      {kLog4096, 0, 0},
      {kLog4096, 0.5, 0},
      {kLog4096, 1, 1},
      {kLog4096, 1.5, 1},
      {kLog4096, 2, 2},
      {kLog4096, 3, 2},
      {kLog4096, 4, 3},
      {kLog4096, 7, 3},
      {kLog4096, 8, 4},
      {kLog4096, 63, 6},
      {kLog4096, 64, 7},
      {kLog4096, 1023, 10},
      {kLog4096, 1024, 11},
      {kLog4096, 2047, 11},
      {kLog4096, 2048, 12},
      {kLog4096, 4095, 12},
      {kLog4096, 4096, 13},
      {kLog4096, 100000, 13},
      {kLog4096, 1e30, 13},
      // Linear, 128 wide.
      {kLinear128, 0, 0},
      {kLinear128, 127, 0},
      {kLinear128, 127.9, 0},
      {kLinear128, 128, 1},
      {kLinear128, 4095, 31},
      {kLinear128, 4096, 32},
      {kLinear128, 4223, 32},
      {kLinear128, 4224, 33},
      {kLinear128, 1e12, 33},
      // A range that does not start at 0.
      {{10, 20, 1, ChartClass::kLinear}, 9, 0},
      {{10, 20, 1, ChartClass::kLinear}, 9.5, 0},
      {{10, 20, 1, ChartClass::kLinear}, 10, 0},
      {{10, 20, 1, ChartClass::kLinear}, 15, 5},
      {{100, 164, 1, ChartClass::kPowerOfTwo}, 100, 0},
      {{100, 164, 1, ChartClass::kPowerOfTwo}, 101, 1},
      {{100, 164, 1, ChartClass::kPowerOfTwo}, 104, 3},
      {{100, 164, 1, ChartClass::kPowerOfTwo}, 163, 6},
      {{100, 164, 1, ChartClass::kPowerOfTwo}, 164, 7},
  };
  for (const BucketCase& c : cases) {
    const ChartClass chart = Make(c.layout);
    EXPECT_EQ(chart.GetIndex(c.value), c.bucket)
        << "min " << c.layout.min << " max " << c.layout.max << " step " << c.layout.step
        << " scale " << c.layout.scale << " value " << c.value;
  }
}

// Rounding of a logarithm must not move an exact power of two up or down.
TEST(ChartClass, EveryPowerOfTwoOpensItsBucket) {
  const ChartClass chart = Make(kLog4096);
  // The last round, k = 13, reaches 4096, where the open-ended bucket begins.
  for (int k = 1; k <= 13; ++k) {
    const double power = std::ldexp(1.0, k - 1);
    EXPECT_EQ(chart.GetIndex(power), k) << power;
    EXPECT_EQ(chart.GetIndex(power - 1), k == 1 ? 0 : k - 1) << power - 1;
    // The closest double below the power is the hardest case: for k = 4 it is just under 8, whose
    // logarithm can round to exactly 3 and so push the value from bucket 3 into bucket 4.
    const double just_below = std::nextafter(power, 0.0);
    EXPECT_EQ(chart.GetIndex(just_below), k == 1 ? 0 : k - 1) << just_below;
  }
}

// Add and Count place a whole number where GetIndex places its double.
TEST(ChartClass, WholeNumbersLandInTheBucketOfTheirDouble) {
  const Layout layouts[] = {kPending,
                            kLog4096,
                            kLinear128,
                            {10, 20, 1, ChartClass::kLinear},
                            {100, 164, 1, ChartClass::kPowerOfTwo},
                            {-7, 9, 1, ChartClass::kLinear}};
  // Both sides of bucket edges, then the numbers around 2^53, beyond which a double cannot hold
  // every whole number, and the largest 64-bit value.
  const uint64_t values[] = {0,
                             1,
                             5,
                             6,
                             9,
                             10,
                             99,
                             100,
                             101,
                             127,
                             128,
                             163,
                             164,
                             4095,
                             4096,
                             (uint64_t{1} << 53) - 1,
                             uint64_t{1} << 53,
                             (uint64_t{1} << 53) + 1,
                             ~uint64_t{0}};
  for (const Layout& l : layouts) {
    for (const uint64_t v : values) {
      // New charts for each value, so a 1 in the expected cell can only come from this value.
      ChartClass added = Make(l), counted = Make(l, 1, ChartClass::kIntCells);
      const LongZ value(static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v));
      added.Add(0, value, Z(1));
      const int bucket = added.GetIndex(static_cast<double>(value));
      EXPECT_EQ(U(added.GetLongZ(0, bucket)), 1u)
          << "min " << l.min << " scale " << l.scale << " step " << l.step << " value " << v;
      // Count is given 32 bits; the cast would turn 2^53 into 0 and test a different number.
      if (v <= 0xFFFFFFFFu) {
        counted.Count(0, static_cast<uint32_t>(v));
        EXPECT_EQ(counted.GetInt(0, bucket), 1) << "min " << l.min << " value " << v;
      }
    }
  }
}

// NaN compares false with everything, so range checks alone would not catch it before a conversion
// to an integer index.
TEST(ChartClass, NotANumberGoesToTheFirstBucket) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Make(kLog4096).GetIndex(nan), 0);
  EXPECT_EQ(Make(kLinear128).GetIndex(nan), 0);
}

TEST(ChartClass, BucketCountsAndReadsPastTheLastBucket) {
  const struct {
    Layout layout;
    int buckets;
  } cases[] = {{kPending, 7}, {kLog4096, 14}, {kLinear128, 34}, {{0, 1, 1, 2}, 2}};
  for (const auto& c : cases) {
    ChartClass chart = Make(c.layout, 2);
    // 2^30 is above max in each layout, so it lands in the last bucket and shows where the buckets
    // end.
    chart.Add(1, Z(1u << 30), Z(9));
    EXPECT_EQ(U(chart.GetLongZ(1, c.buckets - 1)), 9u) << c.buckets;
    for (const int outside : {c.buckets, c.buckets + 1, 4097, -1}) {
      EXPECT_EQ(U(chart.GetLongZ(1, outside)), 0u) << c.buckets << " bucket " << outside;
    }
    // The chart has rows 0 and 1, so 2 and -1 are the nearest rows outside it.
    EXPECT_EQ(U(chart.GetLongZ(2, 0)), 0u);
    EXPECT_EQ(U(chart.GetLongZ(-1, 0)), 0u);
  }
}

// 100 and 127 both lie in 64 to 127, so row 2 holds 5 + 1 = 6 in bucket 7, while the total sums
// over the rows: 5 + 3 + 1 = 9.
TEST(ChartClass, AddRaisesTheCellAndTheTotal) {
  ChartClass chart = Make(kLog4096, 3);
  EXPECT_EQ(chart.Add(2, Z(100), Z(5)), 0);
  EXPECT_EQ(U(chart.GetLongZ(2, 7)), 5u);
  EXPECT_EQ(U(chart.GetTotal()), 5u);
  chart.Add(0, Z(0), Z(3));
  chart.Add(2, Z(127), Z(1));
  EXPECT_EQ(U(chart.GetLongZ(0, 0)), 3u);
  EXPECT_EQ(U(chart.GetLongZ(2, 7)), 6u);
  EXPECT_EQ(U(chart.GetLongZ(1, 7)), 0u);
  EXPECT_EQ(U(chart.GetTotal()), 9u);
}

// 0xFFFFFFFF + 2 carries into the high word, which a 32-bit cell or total would lose.
TEST(ChartClass, CellsAndTotalAreSixtyFourBit) {
  ChartClass chart = Make(kPending);
  chart.Add(0, Z(2), Z(0xFFFFFFFFu));
  chart.Add(0, Z(2), Z(2));
  EXPECT_EQ(U(chart.GetLongZ(0, 2)), 0x100000001ull);
  EXPECT_EQ(U(chart.GetTotal()), 0x100000001ull);
}

TEST(ChartClass, AdditionsOutsideTheRowsChangeNothing) {
  ChartClass chart = Make(kPending, 2);
  chart.Add(2, Z(1), Z(4));
  chart.Add(-1, Z(1), Z(4));
  chart.CountValue(5, 1);
  EXPECT_EQ(U(chart.GetTotal()), 0u);
  EXPECT_EQ(U(chart.GetLongZ(1, 1)), 0u);
}

// Even GetIndex answers 0 here, although 4096 falls into bucket 13 when the same layout is
// switched on.
TEST(ChartClass, ASwitchedOffChartTakesNothingAndReadsZero) {
  ChartClass chart = Make(kLog4096, 4, ChartClass::kSwitchedOff);
  EXPECT_EQ(chart.Add(0, Z(8), Z(5)), 0);
  EXPECT_EQ(chart.Count(0, 8), 0);
  EXPECT_EQ(chart.CountValue(0, 8), 0);
  EXPECT_EQ(U(chart.GetLongZ(0, 4)), 0u);
  EXPECT_EQ(chart.GetDouble(0, 4), 0.0);
  EXPECT_EQ(U(chart.GetTotal()), 0u);
  EXPECT_EQ(chart.GetIndex(4096), 0);
}

// An addition of the wrong kind is dropped whole: it must not raise the total either, or the total
// would no longer match the cells.
TEST(ChartClass, EachAdderTouchesOnlyCellsOfItsType) {
  ChartClass ints = Make(kPending, 1, ChartClass::kIntCells);
  ints.Count(0, 3);
  ints.Add(0, Z(3), Z(7));  // not an int cell operation
  EXPECT_EQ(U(ints.GetTotal()), 1u);
  EXPECT_EQ(U(ints.GetLongZ(0, 3)), 0u);

  // 4.0 and 4.7 share bucket 4, giving 2.0; the Count between integer cells and this chart does
  // not fit and adds nothing.
  ChartClass doubles = Make(kPending, 1, ChartClass::kDoubleCells);
  doubles.CountValue(0, 4.0);
  doubles.CountValue(0, 4.7);
  doubles.Count(0, 4);
  EXPECT_EQ(doubles.GetDouble(0, 4), 2.0);
  EXPECT_EQ(U(doubles.GetTotal()), 2u);

  // CountValue also works on LongZ cells, where it adds 1: 1 + 2 = 3.
  ChartClass longz = Make(kPending);
  longz.CountValue(0, 1);
  longz.Add(0, Z(1), Z(2));
  EXPECT_EQ(U(longz.GetLongZ(0, 1)), 3u);
  EXPECT_EQ(longz.GetDouble(0, 1), 0.0);
  EXPECT_EQ(U(longz.GetTotal()), 3u);
}

// A step of zero or less, max below min, an empty power-of-two range and the scale value 1 each
// leave the chart without cells. GetStep still returns the step it was given.
TEST(ChartClass, ParametersWithoutARangeGiveNoCells) {
  for (const Layout l :
       {Layout{0, 10, 0, ChartClass::kLinear}, Layout{0, 10, -2, ChartClass::kLinear},
        Layout{10, 0, 1, ChartClass::kLinear}, Layout{5, 5, 1, ChartClass::kPowerOfTwo},
        Layout{0, 10, 1, 1}}) {
    ChartClass chart = Make(l);
    chart.Add(0, Z(3), Z(1));
    EXPECT_EQ(U(chart.GetTotal()), 0u);
    EXPECT_EQ(chart.GetIndex(3), 0);
    EXPECT_EQ(chart.GetStep(), l.step);
  }
}

}  // namespace
