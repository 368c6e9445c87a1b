// The grid's parts that need no window: size runs, the selection rectangle, text functions.
#include <gtest/gtest.h>

#include "gui/widgets/gridselection.h"
#include "gui/widgets/gridsizemap.h"
#include "gui/widgets/gridtext.h"

namespace {

using SizeRun = GridSizeMap::Run;

// Runs are inclusive first and last indexes with a size, and together they cover 0 to count - 1
// without gaps. Neighbouring runs never keep the same size, so each step compares the whole list
// and not just the changed part.
TEST(GridSizeMap, SetSizeSplitsTrimsAndMergesRuns) {
  GridSizeMap m(1000001, 25, 14, 12);  // a million rows cost one run
  EXPECT_EQ(m.Runs(), (std::vector<SizeRun>{{0, 1000000, 25}}));
  m.SetSize(10, 5, 40);  // inside one run: split in three
  EXPECT_EQ(m.Runs(), (std::vector<SizeRun>{{0, 9, 25}, {10, 14, 40}, {15, 1000000, 25}}));
  // Indexes 12 to 17 get the new size, so the 40 run shrinks to 10..11 and the last run now begins
  // at 18.
  m.SetSize(12, 6, 30);  // overlaps the end of one run and the start of the next
  EXPECT_EQ(m.Runs(),
            (std::vector<SizeRun>{{0, 9, 25}, {10, 11, 40}, {12, 17, 30}, {18, 1000000, 25}}));
  // Indexes 8 to 19 return to 25. What is left on both sides, 0..7 and 20..1000000, has that size
  // too, so one run remains.
  m.SetSize(8, 12, 25);  // covers the middle runs: all merge back
  EXPECT_EQ(m.Runs(), (std::vector<SizeRun>{{0, 1000000, 25}}));
  // Five lines from here would reach 1000004, but only the last index exists, so a run of one line
  // results.
  m.SetSize(1000000, 5, 50);  // clipped at the last index
  EXPECT_EQ(m.Runs().back(), (SizeRun{1000000, 1000000, 50}));
  EXPECT_EQ(m.SizeAt(999999), 25);
  EXPECT_EQ(m.SizeAt(1000000), 50);
}

TEST(GridSizeMap, RunExtentStopsAtTheRunEndTheCountAndTheCap) {
  GridSizeMap m(2001, 25, 14, 12);
  m.SetSize(5, 3, 60);
  // The run of 25 ends at index 4, so three of the 100 requested lines count: 3 * 25 = 75.
  const GridSizeMap::Part a = m.RunExtent(2, 100);
  EXPECT_EQ(a.first, 2);
  EXPECT_EQ(a.count, 3) << "up to the end of the run";
  EXPECT_EQ(a.extent, 75);
  const GridSizeMap::Part b = m.RunExtent(6, 1);
  EXPECT_EQ(b.count, 1);
  EXPECT_EQ(b.size, 60);
  EXPECT_EQ(m.RunExtent(8, 2000).extent, 32767) << "extents are capped";
}

TEST(GridSizeMap, LineSizesStartFromTheBaseHeight) {
  const GridSizeMap m(10, 25, 14, 12);
  // The line formula would give 12 + 14 = 26 here; a single line takes the base height instead.
  EXPECT_EQ(m.SizeForLines(1), 25);
  EXPECT_EQ(m.SizeForLines(3), 12 + 3 * 14);
}

TEST(GridSelection, TitleCellsSwitchToWholeLinesAndTheCornerSelectsAll) {
  GridSelection s(2, 20, 6);  // cell rectangles
  EXPECT_FALSE(s.StartAt(3, 3)) << "an ordinary cell is not a title";
  ASSERT_TRUE(s.StartAt(5, 0));
  // In whole rows the column passed here has no effect: the selection still spans columns 0 to 6.
  s.ExtendTo(9, 2);
  EXPECT_TRUE(s.WholeRows());
  EXPECT_EQ(s.FirstRow(), 5);
  EXPECT_EQ(s.LastRow(), 9);
  EXPECT_EQ(s.FirstColumn(), 0);
  EXPECT_EQ(s.LastColumn(), 6);
  ASSERT_TRUE(s.StartAt(0, 4));
  s.ExtendTo(7, 2);
  EXPECT_TRUE(s.WholeColumns());
  EXPECT_EQ(s.FirstRow(), 0);
  EXPECT_EQ(s.LastRow(), 20);
  EXPECT_EQ(s.FirstColumn(), 2);
  EXPECT_EQ(s.LastColumn(), 4);
  ASSERT_TRUE(s.StartAt(0, 0));
  // The last row and column given to the constructor are inclusive and the titles count, so this
  // is 147 cells.
  EXPECT_EQ(s.CellCount(), 21 * 7);
  s.Start(3, 3, true);
  EXPECT_FALSE(s.WholeRows() || s.WholeColumns()) << "a reset restores the creation mode";
}

TEST(GridSelection, DraggingBackOverTheAnchorKeepsIt) {
  GridSelection s(2, 20, 6);
  s.Start(5, 2, true);
  // The rectangle spans anchor and target in either direction: rows 2 to 5, columns 2 to 4.
  s.ExtendTo(2, 4);
  EXPECT_TRUE(s.Contains(5, 2));
  EXPECT_TRUE(s.Contains(2, 4));
  EXPECT_EQ(s.FirstRow(), 2);
  EXPECT_EQ(s.LastRow(), 5);
  s.ExtendTo(-1, 3);  // ignored
  EXPECT_EQ(s.FirstRow(), 2);
  EXPECT_FALSE(s.Contains(6, 2));
}

// Traced by rows: 5..7 grows to 5..8, three steps up shrink it to 5..5, the next gives 4..5, and
// one step down returns to 5..5. The anchor row 5 stays selected throughout.
TEST(GridSelection, AutoScrollGrowsAwayFromTheAnchorAndShrinksTowardsIt) {
  GridSelection s(0, 20, 6);  // whole rows
  s.Start(5, 3, true);
  s.ExtendTo(7, 3);
  s.ScrolledRows(true);  // below: grows
  EXPECT_EQ(s.LastRow(), 8);
  s.ScrolledRows(false);  // above: loses its last row
  s.ScrolledRows(false);
  s.ScrolledRows(false);
  EXPECT_EQ(s.FirstRow(), 5);
  EXPECT_EQ(s.LastRow(), 5);
  s.ScrolledRows(false);  // one row at the anchor: grows upwards
  EXPECT_EQ(s.FirstRow(), 4);
  s.ScrolledRows(true);  // starts above the anchor: loses its first row
  EXPECT_EQ(s.FirstRow(), 5);
  const int cols = s.LastColumn();
  s.ScrolledColumns(true);
  EXPECT_EQ(s.LastColumn(), cols) << "whole rows fix the columns";
}

// The result is the index of the first bad character, or -1. A known suffix is cut off even when a
// digit fails, as in 1G\h; an unknown suffix or one without digits leaves the text whole and the
// base at 10. Only a mask accepts x and X as digits.
TEST(GridText, DigitsAndSuffixes) {
  struct Case {
    const char* text;
    bool mask;
    int bad;
    int base;
    const char* left;
  };
  // clang-format off
  const Case cases[] = {
      {"1F\\h",   false, -1, 16, "1F"},
      {"1G\\h",   false,  1, 16, "1G"},
      {"101\\B",  false, -1,  2, "101"},
      {"19\\d",   false, -1, 10, "19"},
      {"123",     false, -1, 10, "123"},
      {"12\\q",   false,  3, 10, "12\\q"},
      {"\\h",     false,  0, 10, "\\h"},
      {"1\\h",    false, -1, 16, "1"},
      {"",        false,  0, 10, ""},
      {"1x0X\\b", true,  -1,  2, "1x0X"},
      {"1x0x\\b", false,  1,  2, "1x0x"},
      {"1x",      true,   1, 10, "1x"},
      {"fx\\h",   true,  -1, 16, "fx"},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string text = c.text;
    // No case expects base 0, so this start value shows that the parser sets the base even for
    // empty text.
    int base = 0;
    EXPECT_EQ(ParseBaseSuffix(text, base, c.mask), c.bad) << c.text;
    EXPECT_EQ(base, c.base) << c.text;
    EXPECT_EQ(text, c.left) << c.text;
  }
  // With base 0 letters and digits pass, and the underscore at index 2 is the first to fail.
  EXPECT_EQ(FirstInvalidDigit("a1_", 0, false), 2);
  EXPECT_EQ(FirstInvalidDigit("xX10", 2, true), -1);
}

TEST(GridText, ChoiceListsAndMatches) {
  EXPECT_EQ(SplitList(std::string("a;;b;"), ";"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitList(std::string("a\nb;c"), "\n"), (std::vector<std::string>{"a", "b;c"}));
  EXPECT_TRUE(SplitList(std::nullopt, ";").empty());
  // The 1021 letters and the separator fill 1022 characters, so only the b still fits.
  const std::string longList = std::string(1021, 'a') + ";bc";
  EXPECT_EQ(SplitList(longList, ";").back(), "b") << "cut at 1023 characters";

  const std::vector<std::string> items = {"False", "True", "Tristate"};
  EXPECT_EQ(LongestPrefixMatch(items, "t"), 1) << "the first of equals";
  EXPECT_EQ(LongestPrefixMatch(items, "TRI"), 2);
  // A partial match is enough: f agrees with False, and the z after it does not rule the item out.
  EXPECT_EQ(LongestPrefixMatch(items, "fz"), 0);
  EXPECT_EQ(LongestPrefixMatch(items, "z"), -1);

  const std::vector<std::string> abc = {"A", "B", "C"};
  // An index outside the list falls back to looking up the text, and an unknown or absent text
  // gives 0.
  EXPECT_EQ(ResolveIndex(abc, -1, std::string("B")), 1);
  EXPECT_EQ(ResolveIndex(abc, -1, std::string("D")), 0);
  EXPECT_EQ(ResolveIndex(abc, 7, std::nullopt), 0);
  EXPECT_EQ(ResolveIndex(abc, 2, std::string("A")), 2) << "a valid index wins";
}

}  // namespace
