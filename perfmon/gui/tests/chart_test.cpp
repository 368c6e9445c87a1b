/*
 * Checks the history chart by its numbers and by what it draws. Strip sets up a chart and feeds it
 * samples on a steady clock, Paint runs one complete paint into a bitmap and returns the harness's
 * drawing log as text, and Labels, TimeLabels and Lines pick texts or shapes out of that log by
 * its line format. The tests compare those positions with the chart's own Plot, Frame and
 * TickRect, so they hold for layout rules instead of a stored picture. A change to the log format
 * or to the order of calls in Paint reaches the drawing tests.
 */
#include <gtest/gtest.h>

#include <regex>

#include "perfmon/gui/history_chart.h"
#include "perfmon/gui/tests/perf_fixture.h"

namespace {

using HistoryChart = PerfTest;

constexpr int kWidth = 800, kHeight = 480;

// A chart of the history view's settings with one series, samples every 250 ms.
struct Strip {
  CHistoryChart chart;
  // The default of 4 per second matches the 250 ms step in Sample. Another rate resizes the ring
  // but leaves the stamps 250 ms apart. SetRange supplies the value range 0 to 100; the time
  // window of 60 s comes from InitialSetting.
  explicit Strip(double samplesPerSecond = 4) {
    chart.SetRange(0, 0, 100, 100);
    chart.InitialSetting(samplesPerSecond, 0, 60, 60, 6);
    chart.Layout({0, 0, kWidth, kHeight});
    chart.AddSeries(RGB(255, 0, 0), "Utilization");
  }
  // Samples n more, value v, every 250 ms from the last stamp on.
  void Sample(int n, double v = 50) {
    for (int i = 0; i < n; ++i) {
      // The value goes in before its stamp, and both must land in the same slot; the ring test
      // checks this after a wrap.
      chart.StoreValue(0, v);
      chart.AddTimeStamp(next);
      next += 250;
    }
  }
  // The stamp in ms that the next sample will get, so the last one stored is next - 250.
  uint32_t next = 0;
};

// What a paint of the chart drew, line by line.
std::vector<std::string> Paint(CHistoryChart& chart, afxtest::Harness& h, int width = kWidth,
                               int height = kHeight) {
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, width, height);
  dc.SelectObject(&bitmap);
  // Clearing comes after the setup, so the log holds this paint alone.
  h.Drawing().clear();
  chart.BeginPaint(&dc);
  chart.DrawStatic("Time", "percent [%]");
  chart.DrawData();
  chart.EndPaint(&dc);
  // The bitmap is declared after the context and so is destroyed first; it is deselected here
  // while both still exist. The cast picks the CBitmap overload.
  dc.SelectObject(static_cast<CBitmap*>(nullptr));
  std::vector<std::string> lines;
  lines.swap(h.Drawing());
  return lines;
}

// The texts drawn that match pattern (a regular expression), in order, with the boxes they
// cover in their fonts.
struct Label {
  std::string text;
  int left, right, top, bottom;
};
std::vector<Label> Labels(const std::vector<std::string>& drawing,
                          const std::string& pattern = "\\d\\d:\\d\\d:\\d\\d") {
  // Groups 1 and 2 are the position, 3 the text, 4 to 6 the font's face, height and weight. The
  // pattern sits inside group 3, so an alternation such as "Utilization|Series \d" works, but a
  // capturing group in it would shift the font groups; literal parentheses must be escaped.
  const std::regex label("^Text (-?\\d+) (-?\\d+) \"(" + pattern +
                         ")\" font (.*) (-?\\d+) (\\d+) 0 #");
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  std::vector<Label> labels;
  for (const std::string& line : drawing) {
    std::smatch m;
    if (!std::regex_search(line, m, label)) continue;
    LOGFONT lf;
    lf.lfFaceName = m[4];
    lf.lfHeight = std::stoi(m[5]);
    lf.lfWeight = std::stoi(m[6]);
    CFont font;
    font.CreateFontIndirect(&lf);
    measure.SelectObject(&font);
    const CSize extent = measure.GetTextExtent(m[3]);
    const int left = std::stoi(m[1]), top = std::stoi(m[2]);
    labels.push_back({m[3], left, left + int(extent.cx), top, top + int(extent.cy)});
    // The font goes out of scope at the end of this pass while the context lives on, so it is
    // deselected first.
    measure.SelectObject(static_cast<CFont*>(nullptr));
  }
  return labels;
}

std::vector<std::string> TimeLabels(const std::vector<std::string>& drawing) {
  std::vector<std::string> texts;
  for (const Label& l : Labels(drawing)) texts.push_back(l.text);
  return texts;
}

// Searching backwards from position 0 can match only there, which makes this a test for a prefix:
// "Polyline" picks the lines that begin with it.
std::vector<std::string> Lines(const std::vector<std::string>& drawing, const char* kind) {
  std::vector<std::string> lines;
  for (const std::string& line : drawing)
    if (line.rfind(kind, 0) == 0) lines.push_back(line);
  return lines;
}

// The expected capacities equal 61 s of samples plus one, rounded down: 61000 / 250 + 1 = 245 and
// 61000 / 3000 + 1 = 21. A span of 60 s at 250 ms has 240 steps and so 241 visible points. At the
// longest interval no step fits into the span, yet one slot remains.
TEST_F(HistoryChart, TheTimeBaseSizesTheRingForALittleMoreThanOneSpan) {
  struct Case {
    unsigned intervalMs;
    int capacity, visible, perSpan;
  };
  const Case cases[] = {{250, 245, 241, 240},
                        {100, 611, 601, 600},
                        {1000, 62, 61, 60},
                        {3000, 21, 21, 20},
                        {2147483646u, 1, 1, 0}};
  for (const Case& c : cases) {
    CHistoryChart chart;
    // The chart takes a rate, not an interval. The division must be in floating point: 1000 / 3000
    // in integers would give 0, a rate the chart refuses.
    ASSERT_TRUE(chart.InitialSetting(1000.0 / c.intervalMs, 0, 60, 60, 6)) << c.intervalMs;
    EXPECT_EQ(chart.Capacity(), c.capacity) << c.intervalMs;
    EXPECT_EQ(chart.VisiblePoints(), c.visible) << c.intervalMs;
    EXPECT_EQ(chart.SamplesPerSpan(), c.perSpan) << c.intervalMs;
    EXPECT_DOUBLE_EQ(chart.XMax() - chart.XMin(), 60000);
  }
  CHistoryChart chart;
  EXPECT_FALSE(chart.InitialSetting(0, 0, 60, 60, 6));
  EXPECT_FALSE(chart.SetRange(0, 100, 100, 100)) << "y maximum must lie above y minimum";
}

TEST_F(HistoryChart, TheTimeAxisIsLabelledEveryTenSecondsAndScrollsAfterAMinute) {
  Strip s;
  // 241 samples carry the stamps 0 to 240 * 250 = 60000, which fills the window exactly without
  // moving it.
  s.Sample(241);  // 0 .. 60 s
  std::vector<std::string> drawing = Paint(s.chart, h);
  EXPECT_EQ(TimeLabels(drawing),
            (std::vector<std::string>{"00:00:00", "00:00:10", "00:00:20", "00:00:30", "00:00:40",
                                      "00:00:50", "00:01:00"}));
  bool elapsed = false;
  for (const std::string& line : drawing)
    elapsed = elapsed || line.find("\"Elapsed time (00:00:00)\"") != std::string::npos;
  EXPECT_TRUE(elapsed) << "the elapsed time is the view's to set";
  // The first label is centred on the plot's left edge (there is room for it in the frame).
  const CRect& plot = s.chart.Plot();
  // The centre is compared within one pixel because the text's extent is in whole pixels, and an
  // odd width has no exact middle.
  const Label first = Labels(drawing).front();
  EXPECT_NEAR((first.left + first.right) / 2.0, plot.left, 1);
  EXPECT_DOUBLE_EQ(s.chart.XMin(), 0);

  s.Sample(1);  // 60.25 s: the window follows the newest sample
  EXPECT_DOUBLE_EQ(s.chart.XMin(), 250);
  EXPECT_DOUBLE_EQ(s.chart.XMax(), 60250);
  // 60250 + 39 * 250 = 70000, so the window starts at 70000 - 60000 = 10000 and the seven labels
  // run from 10 s to 70 s.
  s.Sample(39);  // 70 s
  EXPECT_DOUBLE_EQ(s.chart.XMin(), 10000);
  drawing = Paint(s.chart, h);
  const std::vector<std::string> labels = TimeLabels(drawing);
  EXPECT_EQ(labels, (std::vector<std::string>{"00:00:10", "00:00:20", "00:00:30", "00:00:40",
                                              "00:00:50", "00:01:00", "00:01:10"}));
}

TEST_F(HistoryChart, TheTextsBelowThePlotStayApartAndInsideTheFrame) {
  struct Case {
    int width, height;
    size_t labels;                     // at 60 s; a narrow plot writes only every other one
    bool title = true, legend = true;  // a short frame leaves them out
  };
  const Case cases[] = {{800, 480, 7},
                        {1600, 300, 7},
                        {520, 480, 7},
                        {400, 300, 4},
                        {300, 420, 4},
                        {240, 600, 4},
                        {480, 330, 7},
                        {960, 360, 7},
                        {360, 234, 4},
                        {600, 200, 7, false},
                        {300, 200, 4, false},
                        {400, 160, 4, false, false},
                        {240, 180, 4, false, false}};
  // Groups 2 and 4 are the top and bottom edges, the two that the search for the legend's box
  // reads.
  static const std::regex box("^Rect (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+) ");
  for (const Case& c : cases) {
    Strip s;
    // With the series from Strip this makes six, the number of names expected wherever the legend
    // is drawn.
    for (int i = 2; i <= 6; ++i) s.chart.AddSeries(RGB(0, 0, 255), "Series " + std::to_string(i));
    s.chart.Layout({0, 0, c.width, c.height});
    const CRect& frame = s.chart.Frame();
    // However small the frame, the plot keeps at least half of it.
    EXPECT_GE(s.chart.Plot().Height(), frame.Height() / 2) << c.width << "x" << c.height;
    // Just filled (the first label on the plot's left edge), then scrolled by 10 s with the
    // newest label on the right edge.
    for (int more : {241, 40}) {
      s.Sample(more);
      const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                               std::to_string(s.next - 250) + " ms";
      const std::vector<std::string> drawing = Paint(s.chart, h, c.width, c.height);
      const std::vector<Label> labels = Labels(drawing);
      if (more == 241) {
        EXPECT_EQ(labels.size(), c.labels) << what;
      }
      // A fatal check, since front() and back() below need a label to exist.
      ASSERT_GE(labels.size(), 3u) << what;
      EXPECT_GE(labels.front().left, frame.left) << what;
      EXPECT_LE(labels.back().right, frame.right) << what;
      for (size_t i = 1; i < labels.size(); ++i)
        EXPECT_GT(labels[i].left, labels[i - 1].right) << labels[i].text << " " << what;

      // The elapsed time under the legend's box, inside the frame.
      const std::vector<Label> elapsed = Labels(drawing, "Elapsed time \\([0-9:]+\\)");
      ASSERT_EQ(elapsed.size(), 1u) << what;
      EXPECT_LE(elapsed[0].bottom, frame.bottom) << what;
      // Zero stands for no box found. A rectangle counts as the legend's when its top lies below
      // the plot's bottom edge.
      int legendTop = 0, legendBottom = 0;
      for (const std::string& line : drawing)
        if (std::smatch m;
            std::regex_search(line, m, box) && std::stoi(m[2]) > s.chart.Plot().bottom) {
          legendTop = std::stoi(m[2]);
          legendBottom = std::stoi(m[4]);
        }
      int lowest = 0;
      for (const Label& l : labels) lowest = std::max(lowest, l.bottom);
      const std::vector<Label> title = Labels(drawing, "Time");
      const std::vector<Label> names = Labels(drawing, "Utilization|Series \\d");
      EXPECT_EQ(legendBottom > 0, c.legend) << what;
      EXPECT_EQ(names.size(), c.legend ? 6u : 0u) << what;
      EXPECT_GT(elapsed[0].top, lowest) << what;
      // Without a legend an empty box one pixel above the elapsed time takes its place, so the
      // next check still compares real positions: with the elapsed time at 90 it demands that the
      // time labels end above 89.
      if (!c.legend) legendTop = legendBottom = elapsed[0].top - 1;
      EXPECT_GT(legendTop, lowest) << what;
      EXPECT_GT(elapsed[0].top, legendBottom) << what;
      // The axis title between the time labels and the box, the names inside the box.
      ASSERT_EQ(title.size(), c.title ? 1u : 0u) << what;
      if (c.title) {
        EXPECT_GT(title[0].top, lowest) << what;
        EXPECT_LT(title[0].bottom, legendTop) << what;
      }
      for (const Label& name : names) {
        EXPECT_GT(name.top, legendTop) << name.text << " " << what;
        EXPECT_LT(name.bottom, legendBottom) << name.text << " " << what;
      }
      // A tick paints all of them again.
      const CRect again = s.chart.TickRect();
      std::vector<Label> below = labels;
      for (const auto* more : {&elapsed, &title, &names})
        below.insert(below.end(), more->begin(), more->end());
      for (const Label& l : below) {
        EXPECT_TRUE(l.left >= again.left && l.right <= again.right && l.top >= again.top &&
                    l.bottom <= again.bottom)
            << l.text << " " << what;
      }
    }
  }
}

// Samples 1 to 245 carry the stamps 0 to 61000, so the next one, 61250, overwrites slot 0 and
// leaves 250 in slot 1 as the oldest. Each batch has its own value, which shows whether slot 0
// holds the first, second or third round.
TEST_F(HistoryChart, TheRingWrapsAfterItsCapacity) {
  Strip s;
  s.Sample(245, 10);
  EXPECT_EQ(s.chart.Stored(), 245);
  EXPECT_EQ(s.chart.NextSlot(), 0) << "the oldest slot is next";
  s.Sample(1, 90);  // 61.25 s
  EXPECT_EQ(s.chart.Stored(), 245);
  EXPECT_EQ(s.chart.StampAt(0), 61250u);
  EXPECT_DOUBLE_EQ(s.chart.ValueAt(0, 0), 90) << "its value sits in the same slot";
  EXPECT_EQ(s.chart.StampAt(1), 250u) << "the next oldest is still there";
  EXPECT_EQ(s.chart.NextSlot(), 1);
  s.Sample(244, 20);  // round once more
  EXPECT_EQ(s.chart.NextSlot(), 0);
  s.Sample(1, 30);
  EXPECT_EQ(s.chart.NextSlot(), 1);
  EXPECT_DOUBLE_EQ(s.chart.ValueAt(0, 0), 30);
}

TEST_F(HistoryChart, ASeriesLineNeedsTwoSamplesAndSpansTheValueRange) {
  Strip s;
  s.Sample(1, 100);
  EXPECT_TRUE(Lines(Paint(s.chart, h), "Polyline").empty()) << "one sample draws no line";
  s.Sample(1, 0);
  const std::vector<std::string> lines = Lines(Paint(s.chart, h), "Polyline");
  ASSERT_EQ(lines.size(), 1u);
  const CRect& p = s.chart.Plot();
  // The second stamp, 250 of 60000 ms, is scaled to the plot's width and rounded to the nearest
  // pixel: a width of 600 gives 2.5 + 0.5, so 3 pixels.
  const int x1 = p.left + int(250 * p.Width() / 60000.0 + 0.5);
  EXPECT_EQ(lines[0], "Polyline 2 " + std::to_string(p.left) + "," + std::to_string(p.top) + " " +
                          std::to_string(x1) + "," + std::to_string(p.bottom) + " pen 0 2 #ff0000")
      << "100 on the top edge, 0 on the bottom edge";
}

// Setting index 3 with one series present fills the list up to six, and each placeholder is named
// after its index plus one. With no series at all, or at index 6, the call is refused. Removing
// from index 4 keeps 0 to 3, so a second removal finds nothing at 4.
TEST_F(HistoryChart, SeriesArePaddedWithPlaceholdersAndRemovedFromAnIndex) {
  CHistoryChart chart;
  EXPECT_FALSE(chart.SetSeries(0, "Utilization", RGB(1, 2, 3))) << "no series yet";
  chart.AddSeries(RGB(255, 0, 0), "Name 1");
  ASSERT_TRUE(chart.SetSeries(3, "Retry Rate", RGB(0, 0, 255)));
  ASSERT_EQ(chart.SeriesCount(), 6);
  EXPECT_EQ(chart.SeriesName(1), "Name 2");
  EXPECT_EQ(chart.SeriesName(3), "Retry Rate");
  EXPECT_EQ(chart.SeriesColour(3), RGB(0, 0, 255));
  EXPECT_EQ(chart.SeriesName(5), "Name 6");
  EXPECT_FALSE(chart.SetSeries(6, "Seventh", 0));
  EXPECT_TRUE(chart.RemoveSeriesFrom(4));
  EXPECT_EQ(chart.SeriesCount(), 4);
  EXPECT_FALSE(chart.RemoveSeriesFrom(4)) << "not below the count";
}

TEST_F(HistoryChart, TheNumberFormatDropsWhatCarriesNoInformation) {
  struct Case {
    int decimals;
    double value;
    const char* text;
  };
  // Rounding comes first, then trailing zeros after the point go: 0.001 at two decimals becomes
  // 0.00 and then 0. Zeros before the point stay, as in 100. A request for nine decimals still
  // gives 0.12346.
  const Case cases[] = {{2, 0.5, "0.5"},          {2, 0.00000000001, "0"}, {2, 1.25, "1.25"},
                        {0, 42.6, "43"},          {3, 0.1239, "0.124"},    {2, 0.001, "0"},
                        {9, 0.123456, "0.12346"}, {2, 100, "100"}};
  for (const Case& c : cases)
    EXPECT_EQ(CChart::FormatNumber(c.decimals, c.value), c.text) << c.decimals << " " << c.value;
}

TEST_F(HistoryChart, TheLegendNamesEverySeriesBelowThePlot) {
  Strip s;
  for (int i = 1; i < 5; ++i) s.chart.AddSeries(RGB(0, 0, 255), "Series " + std::to_string(i));
  s.Sample(2);
  const std::vector<std::string> drawing = Paint(s.chart, h);
  for (const char* name : {"Utilization", "Series 1", "Series 4"}) {
    bool found = false;
    for (const std::string& line : drawing)
      found = found || line.find(std::string("\"") + name + "\"") != std::string::npos;
    EXPECT_TRUE(found) << name;
  }
  // Four to six series: a box of four columns' width, centred, two rows high.
  const CRect& p = s.chart.Plot();
  // These repeat the chart's integer arithmetic, so the order of operations matters: 2 / 9 taken
  // first would be 0. With 100 pixels below the plot b is 6, and the box runs from 48 to 84 below
  // it; a plot 720 wide gives w = 160 and a box from 80 to 720.
  const int b = (s.chart.Frame().bottom - p.bottom) / 20 + 1;
  const int c = kWidth / 2, w = p.Width() * 2 / 9;
  const std::string box = "Rect " + std::to_string(c - 2 * w) + " " +
                          std::to_string(p.bottom + 8 * b) + " " + std::to_string(c + 2 * w) + " " +
                          std::to_string(p.bottom + 14 * b);
  // Only the start of the line is compared, as the log goes on after the coordinates. The count of
  // one also rules out a box drawn twice.
  EXPECT_EQ(std::count_if(drawing.begin(), drawing.end(),
                          [&](const std::string& l) { return l.rfind(box, 0) == 0; }),
            1)
      << box;
}

}  // namespace
