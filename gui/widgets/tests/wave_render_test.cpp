#include "gui/widgets/wave_render.h"

#include <algorithm>
#include <cstdio>

#include "gui/widgets/tests/wave_fixture.h"

namespace {

class Render : public WaveTest {
 protected:
  void SetUp() override {
    src.lines = 1000;
    src.trigger = 500;
  }
  // Document rows of the k-th visible signal.
  int top(int k) const { return wave->top_margin() + k * (wave->row_height() + wave->row_gap()); }
  int bottom(int k) const { return top(k) + wave->row_height(); }
  int x(int s) const { return wx(wave->tickno_to_pixels(s)); }
  // The row lines of row k.
  std::vector<Line> lines_of(int k) {
    std::vector<Line> out;
    for (const Line& l : row_lines())
      if (std::min(l.y1, l.y2) >= wy(top(k)) && std::max(l.y1, l.y2) <= wy(bottom(k)))
        out.push_back(l);
    return out;
  }
  bool has(const std::vector<Line>& lines, Line l) {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  }
  // Drawn range of the view: one sample more on each side.
  int32_t first_drawn() { return wave->pixels_to_tickno(wave->view().x) - 1; }
  int32_t last_drawn() { return wave->pixels_to_tickno(wave->view().x + wave->view().w - 1) + 1; }
};

TEST_F(Render, BusValuesInTheRowsAndAtMarkerA) {
  src.set_signals({{"B6", 1, 6, [](int32_t) { return 5u; }},
                   {"B8", 1, 8, [](int32_t) { return 5u; }},
                   {"B9", 1, 9, [](int32_t) { return 5u; }},
                   {"B32", 1, 32, [](int32_t) { return 5u; }}});
  open();
  wave->set_marker(1, 510);
  paint();
  const std::vector<std::string> hex = {"5\\h", "05\\h", "005\\h", "00000005\\h"};
  for (const std::string& t : hex) EXPECT_EQ(text_boxes(t).size(), 1u) << t;
  // A run over the whole view: one label as wide as the view, no suffix.
  const NDBox data = wave->area()->QueryPartBox(NDSArea::Part::Data);
  ASSERT_EQ(text_boxes("05").size(), 1u);
  EXPECT_EQ(text_boxes("05")[0].x, data.x);
  EXPECT_EQ(text_boxes("05")[0].w, wave->view().w);
  EXPECT_EQ(text_boxes("05")[0].y, wy(top(1)));

  wave->set_sig_format(2, wave_fmt_dec);
  paint();
  EXPECT_EQ(text_boxes("5\\d").size(), 1u);
  EXPECT_EQ(text_boxes("5").size(), 2u) << "the 6-bit bus in hexadecimal and the 8-bit one";
  wave->set_sig_format(2, wave_fmt_none);
  paint();
  EXPECT_TRUE(text_boxes("5\\d").empty());
}

// A run of equal values is two lines along the row's edges; a change is a
// crossing of two diagonals centred on the sample boundary.
TEST_F(Render, BusRunsAreTwoLinesAndChangesCross) {
  src.set_signals({{"FLAT", 1, 8, [](int32_t) { return 7u; }},
                   {"STEP", 1, 8, [](int32_t s) { return s <= 503 ? 1u : 2u; }}});
  open();
  paint();
  const int a = first_drawn(), b = last_drawn();
  const std::vector<Line> flat = lines_of(0);
  EXPECT_EQ(flat, (std::vector<Line>{{x(a), wy(top(0)), x(b + 1), wy(top(0)), 0},
                                     {x(a), wy(bottom(0)), x(b + 1), wy(bottom(0)), 0}}));
  // 50 pixels a sample: the crossing is 25 wide and starts 12 before the
  // boundary.
  const std::vector<Line> step = lines_of(1);
  const int cross = x(504) - 12;
  EXPECT_TRUE(has(step, {x(a), wy(top(1)), cross, wy(top(1)), 0}));
  EXPECT_TRUE(has(step, {cross, wy(top(1)), cross + 25, wy(bottom(1)), 0}));
  EXPECT_TRUE(has(step, {cross, wy(bottom(1)), cross + 25, wy(top(1)), 0}));
  EXPECT_TRUE(has(step, {cross + 25, wy(bottom(1)), x(b + 1), wy(bottom(1)), 0}));
  EXPECT_EQ(step.size(), 6u);
  EXPECT_EQ(text_boxes("01").size(), 1u);
  EXPECT_EQ(text_boxes("02").size(), 1u);
}

TEST_F(Render, ChangeAtTheFirstDrawnSampleStartsWithAHalfCrossing) {
  int first = 0;
  src.set_signals({{"BUS", 1, 8, [&first](int32_t s) { return s < first ? 3u : 4u; }}});
  open();
  wave->data_changed();  // the view settles on the middle sample's edge
  first = first_drawn();
  wave->data_changed();
  ASSERT_EQ(first_drawn(), first);
  paint();
  const int mid = top(0) + (bottom(0) - top(0) + 1) / 2;
  const std::vector<Line> bus = lines_of(0);
  EXPECT_TRUE(has(bus, {x(first), wy(mid), x(first) + 12, wy(bottom(0)), 0}));
  EXPECT_TRUE(has(bus, {x(first), wy(mid), x(first) + 12, wy(top(0)), 0}))
      << testing::PrintToString(bus);
}

TEST_F(Render, LabelsNarrowerThanTheirTextAreLeftOut) {
  src.set_signals({{"FAST", 1, 8, [](int32_t s) { return uint32_t(s & 0xFF); }}});
  open();
  paint();
  EXPECT_FALSE(text_boxes("F4").empty()) << "50 pixels a sample";
  for (int i = 0; i < 4; ++i) wave->_zoom(0);  // 10 samples a division: 5 pixels a sample
  paint();
  const std::vector<std::string> texts = drawn_texts();
  EXPECT_EQ(
      std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.size() == 2; }),
      0);
}

// Zoomed out to four samples a pixel, a signal that changes at every
// sample costs a line a pixel column, not a line a change.
TEST_F(Render, ZoomedOutChangesDrawAtMostALineAPixel) {
  src.set_signals({{"BUS", 1, 8, [](int32_t s) { return uint32_t(s & 0xFF); }},
                   {"BIT", 0, 1, [](int32_t s) { return uint32_t(s & 1); }}});
  open();
  for (int i = 0; i < 7; ++i) wave->_zoom(0);
  ASSERT_EQ(wave->pixels_per_sample(), 0.25);
  paint();
  const int columns = wave->view().w;
  for (int k = 0; k < 2; ++k) {
    const std::vector<Line> lines = lines_of(k);
    const auto upright = std::count_if(lines.begin(), lines.end(),
                                       [](const Line& l) { return l.x1 == l.x2 && l.y1 != l.y2; });
    EXPECT_GT(upright, columns / 2) << k;
    EXPECT_LE(upright, columns + 2) << k;
    EXPECT_LE(lines.size(), size_t(3 * columns + 4)) << k;
  }
}

TEST_F(Render, BitLevelsAndPens) {
  // High up to f + 2, low on f + 3 .. f + 5, high again from f + 6.
  int f = 0;
  src.set_signals({{"FRAME", 0, 1, [&f](int32_t s) { return uint32_t(s < f + 3 || s > f + 5); }}});
  open();
  wave->data_changed();
  f = first_drawn();
  wave->data_changed();
  ASSERT_EQ(first_drawn(), f);
  const int l = last_drawn();
  ASSERT_GT(l, f + 7);
  paint();
  const int t = wy(top(0)), b = wy(bottom(0));
  EXPECT_EQ(lines_of(0), (std::vector<Line>{{x(f), t, x(f + 3), t, NDPen::Solid},
                                            {x(f + 3), t, x(f + 3), b, NDPen::Solid},
                                            {x(f + 3), b, x(f + 6), b, NDPen::Low},
                                            {x(f + 6), b, x(f + 6), t, NDPen::Solid},
                                            {x(f + 6), t, x(l + 1), t, NDPen::Solid}}));
}

TEST_F(Render, TriStateHasAMiddleLevel) {
  src.set_signals({{"TRI", 2, 1, [](int32_t s) {
                      return uint32_t(s < 502 ? 0 : s < 504 ? 1 : 2);
                    }}});
  open();
  paint();
  const int t = wy(top(0)), m = wy(top(0) + (bottom(0) - top(0)) / 2), b = wy(bottom(0));
  const std::vector<Line> tri = lines_of(0);
  EXPECT_TRUE(has(tri, {x(502), t, x(502), m, NDPen::Solid}));
  EXPECT_TRUE(has(tri, {x(502), m, x(504), m, NDPen::Solid}));
  EXPECT_TRUE(has(tri, {x(504), b, x(last_drawn() + 1), b, NDPen::Low}));
}

TEST_F(Render, GapsAsLinesOrBars) {
  src.set_signals({{"FRAME", 0, 1}});
  src.gaps = {503};
  open();
  const NDBox data = wave->area()->QueryPartBox(NDSArea::Part::Data);
  paint();
  const std::string line = "Line " + std::to_string(x(503) - 1) + " " + std::to_string(data.y) +
                           " " + std::to_string(x(503) - 1) + " " +
                           std::to_string(data.y + data.h) + " pen 0";
  EXPECT_EQ(std::count(h.Drawing().begin(), h.Drawing().end(), line), 1);

  src.mode = gap_clocks;
  wave->data_changed();
  paint();
  const std::string bar = "Fill " + std::to_string(x(503)) + " " + std::to_string(data.y) + " 51 " +
                          std::to_string(data.h) + " #c0c0c0";
  EXPECT_EQ(std::count(h.Drawing().begin(), h.Drawing().end(), bar), 1);
}

// Zoomed out a sample is less than a pixel; each gap still sits at its own
// sample.
TEST_F(Render, GapsOfAZoomedOutViewStayAtTheirSamples) {
  src.set_signals({{"FRAME", 0, 1}});
  src.gaps = {300, 700};
  open();
  for (int i = 0; i < 7; ++i) wave->_zoom(0);  // 200 samples a division
  ASSERT_EQ(wave->samples_per_div(), 200);
  paint();
  const NDBox data = wave->area()->QueryPartBox(NDSArea::Part::Data);
  std::vector<int> xs;
  for (const std::string& r : h.Drawing()) {
    int x1, y1, x2, y2, pen;
    if (std::sscanf(r.c_str(), "Line %d %d %d %d pen %d", &x1, &y1, &x2, &y2, &pen) == 5 &&
        x1 == x2 && y1 == data.y && y2 == data.y + data.h)
      xs.push_back(x1);
  }
  // Both gaps and the trigger line.
  EXPECT_EQ(xs.size(), 3u);
  EXPECT_TRUE(std::count(xs.begin(), xs.end(), x(300) - 1));
  EXPECT_TRUE(std::count(xs.begin(), xs.end(), x(700) - 1));
}

TEST_F(Render, SignalOffsetShiftsItsRow) {
  auto level = [](int32_t s) { return uint32_t(s >= 503); };
  src.set_signals({{"PLAIN", 0, 1, level}, {"LATE", 0, 1, level, 25.0}});
  open();
  paint();
  // 25 ns at 10 ns a sample and 50 pixels a sample.
  EXPECT_TRUE(has(lines_of(0), {x(503), wy(bottom(0)), x(503), wy(top(0)), NDPen::Solid}));
  EXPECT_TRUE(has(lines_of(1), {x(503) + 125, wy(bottom(1)), x(503) + 125, wy(top(1)), 0}));
}

// A redraw reads the samples of the view, fetched once in a window four
// views wide: the trace length plays no part, and scrolling inside the
// window reads nothing.
TEST_F(Render, DrawingReadsOnlyTheSamplesOfTheView) {
  for (int32_t length : {1000, 1000000}) {
    SCOPED_TRACE(length);
    src.lines = length;
    src.trigger = length / 2;
    src.delivered = 0;
    src.set_signals({{"FRAME", 0, 1}, {"AD32", 1, 32}});
    open();
    paint();
    const int64_t span = last_drawn() - first_drawn() + 1;
    // Two signals; the bus holds one more sample on each side.
    EXPECT_LE(src.delivered, 2 * 4 * span + 2);
    EXPECT_GE(src.delivered, 2 * 2 * span);
    const int64_t once = src.delivered;
    wave->area()->SetViewOrigin({wave->area()->QueryViewOrigin().x + 100, 0});
    paint();
    EXPECT_EQ(src.delivered, once);
    wave->area()->SetViewOrigin({wave->area()->QueryViewOrigin().x + 4 * wave->view().w, 0});
    paint();
    EXPECT_GT(src.delivered, once);
    EXPECT_LE(src.delivered - once, 2 * 4 * (last_drawn() - first_drawn() + 1) + 2);
    wave.reset();
    win->Terminate();
    h.Pump();
  }
}

// Rows scrolled out of the view are not read; scrolled back in, they are.
TEST_F(Render, RowsOutOfViewAreNotRead) {
  std::vector<FakeSource::Signal> list;
  for (int i = 0; i < 40; ++i) list.push_back({"S" + std::to_string(i), 0, 1});
  src.set_signals(list);
  open();
  src.overloads.clear();
  paint();
  const size_t shown = src.overloads.size();
  EXPECT_LT(shown, 12u);
  src.overloads.clear();
  wave->area()->SetViewOrigin({wave->area()->QueryViewOrigin().x, 100000});
  paint();
  EXPECT_GT(src.overloads.size(), 0u);
  EXPECT_FALSE(text_boxes("S39").empty());
  EXPECT_TRUE(text_boxes("S0").empty());
}

TEST_F(Render, ShortDeliveryEndsTheDrawingAndEmptiesTheValueAtA) {
  src.readable = 503;
  src.set_signals(
      {{"BUS", 1, 8, [](int32_t) { return 9u; }}, {"FRAME", 0, 1, [](int32_t) { return 1u; }}});
  open();
  wave->set_marker(1, 501);
  paint();
  EXPECT_EQ(text_boxes("09\\h").size(), 1u);
  for (const Line& l : row_lines()) EXPECT_LE(std::max(l.x1, l.x2), x(504)) << l.x1;
  wave->set_marker(1, 505);
  paint();
  EXPECT_TRUE(text_boxes("09\\h").empty());
}

// A one-bit signal shows its level at marker A too, held or fetched for the marker alone.
TEST_F(Render, BitSignalsShowTheirValueAtA) {
  src.set_signals({{"FRAME", 0, 1, [](int32_t s) { return uint32_t(s == 501); }},
                   {"IRDY", 0, 1, [](int32_t) { return 0u; }}});
  open();
  for (const auto& [sample, frame] : {std::pair{501, "1"}, {502, "0"}, {990, "0"}}) {
    wave->set_marker(1, sample);
    paint();
    const int32_t valueX = wave->area()->QueryPartBox(NDSArea::Part::LeftHeader).x;
    std::vector<std::string> values;
    for (const char* text : {"0", "1"})
      for (const NDBox& b : text_boxes(text))
        if (b.x >= valueX + wave->value_column_x() - 1 && b.x < valueX + wave->side_panel_width())
          values.push_back(text);
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, frame == std::string("1") ? (std::vector<std::string>{"0", "1"})
                                                : (std::vector<std::string>{"0", "0"}))
        << sample;
  }
}

// Representations no trace of this system produces: read through their own
// overloads, texts freed, rows left blank.
TEST_F(Render, StatusAndTextRowsAreReadButLeftBlank) {
  src.set_signals({{"BITST", 3, 1},
                   {"BUSST", 4, 40, [](int32_t s) { return uint32_t(s); }},
                   {"TRIST", 5, 1},
                   {"TEXT", 6, 1, [](int32_t s) { return uint32_t(s); }},
                   {"ODD", 9, 1}});
  open();
  wave->set_marker(1, 510);
  paint();
  std::vector<int> codes = src.overloads;
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  EXPECT_EQ(codes, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_TRUE(row_lines().empty());
  for (const char* name : {"BITST", "BUSST", "TRIST", "TEXT", "ODD"})
    EXPECT_EQ(text_boxes(name).size(), 1u) << name;
  wave->area()->SetViewOrigin({wave->area()->QueryViewOrigin().x + 5 * wave->view().w, 0});
  paint();
  wave->data_changed();
  paint();
}

}  // namespace
