#include "trace/lister_columns.h"

#include <gtest/gtest.h>

#include <string>

#include "trace/lister_rows.h"

namespace {

TEST(ListerColumns, LayoutRoundTrip) {
  int flags[3] = {3, 3, 3}, pos[3] = {}, widths[3] = {};
  str2column("x,10f,p2o.7,", flags, pos, widths, 3);
  EXPECT_EQ(flags[0], 2);
  EXPECT_EQ(flags[1], 11);
  EXPECT_EQ(widths[1], 10);
  EXPECT_EQ(flags[2], 5);
  EXPECT_EQ(pos[2], 2);
  EXPECT_EQ(widths[2], 7);
  EXPECT_EQ(column2str(flags, pos, widths, 3), "x,10f,p2o.7,");
  flags[1] = 16;
  EXPECT_EQ(column2str(flags, pos, widths, 3), "x,");
}

TEST(ListerColumns, TextsThatStoreNothingOrTooMuch) {
  int flags[2] = {3, 3}, pos[2] = {4, 4}, widths[2] = {9, 9};
  str2column("", flags, pos, widths, 2);
  str2column(nullptr, flags, pos, widths, 2);
  EXPECT_EQ(flags[1], 3);
  EXPECT_EQ(widths[0], 9);
  // Without a final comma the last entry counts too; entries beyond the
  // arrays are dropped, never written past them.
  int big[4] = {3, 3, 3, 3}, bpos[4] = {}, bw[4] = {-1, -1, -1, -1};
  str2column("5,6,7,8,9,10,11", big, bpos, bw, 3);
  EXPECT_EQ(bw[2], 7);
  EXPECT_EQ(bw[3], -1);
  // A width too large for int is held at its largest value.
  str2column("99999999999999", big, bpos, bw, 1);
  EXPECT_GT(bw[0], 0);
  // After the 40th comma the text runs into the last entry.
  std::string many;
  for (int i = 0; i < 45; ++i) many += std::to_string(i + 1) + ",";
  many += "f";
  int f[50], p[50], w[50];
  for (int i = 0; i < 50; ++i) f[i] = 3, p[i] = 0, w[i] = 0;
  str2column(many.c_str(), f, p, w, 50);
  EXPECT_EQ(w[39], 40);
  EXPECT_EQ(w[40], 45);
  EXPECT_EQ(f[40], kColumnShown | kColumnUnplaced | kColumnFixed);
  EXPECT_EQ(w[41], 0);
}

}  // namespace
