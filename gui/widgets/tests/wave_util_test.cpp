/*
 * Pins down the number helpers of the waveform display with tables of inputs and results: scale
 * labels, numbers typed into fields, and the conversion from double to 32-bit integer.
 */
#include "gui/widgets/wave_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(WaveUtil, PerDivisionLabels) {
  struct Case {
    double v;
    const char* text;
  };
  for (const Case& c : {Case{200, "200"}, Case{0.75, "0.75"}, Case{0.5, "0.5"}, Case{1, "1"},
                        Case{2000, "2000"}, Case{-49, "-49"}, Case{3.456, "3.46"}, Case{0, "0"}})
    EXPECT_EQ(d2str(c.v), c.text) << c.v;
}

// The two helpers answer separately: field_int still returns the leading number of a text that
// is_numeric rejects, so "1e3" is not numeric but yields 1. Numbers too large for 32 bits are
// clamped and still count as numeric.
TEST(WaveUtil, TypedPositions) {
  struct Case {
    const char* text;
    bool numeric;
    int32_t value;
  };
  // clang-format off
  const Case cases[] = {
      {"10", true, 10},        {" -12 ", true, -12},   {"3.5", true, 3},
      {".5", true, 0},         {"-7.", true, -7},      {"abc", false, 0},
      {"1e3", false, 1},       {"", false, 0},         {"  ", false, 0},
      {"-", false, 0},         {"1 2", false, 1},      {"--1", false, 0},
      {"1.2.3", false, 1},     {"+4", false, 0},
      {"99999999999", true, std::numeric_limits<int32_t>::max()},
      {"-99999999999", true, std::numeric_limits<int32_t>::min()},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(is_numeric(c.text), c.numeric) << '"' << c.text << '"';
    EXPECT_EQ(field_int(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(WaveUtil, RoundingIsHalfAwayFromZeroAndStaysIn32Bits) {
  EXPECT_EQ(wave_round(2.5), 3);
  EXPECT_EQ(wave_round(-2.5), -3);
  EXPECT_EQ(wave_round(2.49), 2);
  EXPECT_EQ(wave_trunc(-2.9), -2);
  EXPECT_EQ(wave_round(1e12), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(wave_trunc(-1e12), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(wave_round(std::nan("")), 0);
}

}  // namespace
