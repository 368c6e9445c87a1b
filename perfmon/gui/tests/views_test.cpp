// The two views over a measurement of an online card whose counters the test sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>

#include "perfmon/gui/perf_ids.h"
#include "perfmon/gui/tests/perf_fixture.h"
#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"
#include "perfmon/tests/counters.h"

namespace {

using namespace perfgui;

// The tests set counters, let ticks pass and read the result from both views. Counters keep their
// values from tick to tick, so a test sets them again only to change a result.
class Views : public PerfTest {
 protected:
  // An online card, measuring: sequencer A 320 bytes in 50 busy of 100 cycles, B 120 in 20,
  // so that each of the six values differs from every other.
  void StartMeasuring() {
    Place(VX_PORT_USB, 1, "SERIAL-A");
    ASSERT_TRUE(Start());
    ASSERT_FALSE(Doc()->IsOfflineMode());
    // The counters are set before the run starts, so the first tick already measures them.
    SetCounters(0, 320, 50, 100);
    SetCounters(1, 120, 20, 100);
    ASSERT_TRUE(h.Command(ID_RUN));
    ASSERT_TRUE(Doc()->IsRunning());
  }
  // Measure 0 is sequencer A and 1 is sequencer B. Counter A takes the bytes, B the busy cycles
  // and the reference counter all cycles.
  void SetCounters(uint32_t measure, uint32_t data, uint32_t busy, uint32_t total) {
    auto* card = dynamic_cast<perf::TVKPCIXCard*>(Doc()->SelectedCard());
    ASSERT_NE(card, nullptr);
    SetCounter(card->Handle(), measure, VX_PERFCTR_A, data);
    SetCounter(card->Handle(), measure, VX_PERFCTR_B, busy);
    SetCounter(card->Handle(), measure, VX_PERFCTR_REF, total);
  }
  void Tick(int n = 1) {
    // Each interval is advanced on its own and the messages are pumped once at the end, so n ticks
    // give n samples.
    for (int i = 0; i < n; ++i) h.Advance(Doc()->GetMeasureInterval());
    h.Pump();
  }
  // What a paint of the bar view into a client area of the size drew.
  std::vector<std::string> PaintBars(int width, int height) {
    // The view is resized first, because the layout follows its client area and not the bitmap.
    BarView()->MoveWindow({0, 0, width, height});
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    dc.SelectObject(&bitmap);
    // What was drawn earlier is thrown away, so that the result holds this one paint.
    TakeDrawing();
    BarView()->OnDraw(&dc);
    // The bitmap is destroyed before the dc, as locals go in reverse order, and GDI does not
    // delete a bitmap that is still selected.
    dc.SelectObject(static_cast<CBitmap*>(nullptr));
    return TakeDrawing();
  }
  std::vector<int> Bars() const {
    std::vector<int> bars;
    for (int i = 0; i < 6; ++i) bars.push_back(BarView()->Graph()->Group(0)->Value(i));
    return bars;
  }
  std::vector<std::string> LegendTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < BarView()->Graph()->SeriesCount(); ++i)
      texts.push_back(BarView()->Graph()->Legend().Text(i));
    return texts;
  }
  std::vector<std::string> SeriesNames() {
    std::vector<std::string> names;
    CHistoryChart& chart = HistoryView()->Chart();
    for (int i = 0; i < chart.SeriesCount(); ++i) names.push_back(chart.SeriesName(i));
    return names;
  }
  // The newest sample of series i in the history.
  double Newest(int series) {
    CHistoryChart& chart = HistoryView()->Chart();
    // The slots form a ring. Adding the capacity before taking one off keeps the result from going
    // negative: with 100 slots and next slot 0, the newest is 99.
    const int slot = (chart.NextSlot() + chart.Capacity() - 1) % chart.Capacity();
    // ASSERT needs a void function, so a missing sample is only reported and the value is still
    // returned.
    EXPECT_TRUE(chart.PresentAt(series, slot)) << series;
    return chart.ValueAt(series, slot);
  }
  // The properties alone do not reach the views; the update with its hint does, and a null sender
  // means that no view is left out.
  void SetTypes(uint32_t a, uint32_t b) {
    Card()->GetPropA(perf::pMeasureTypeSeqA1) = a;
    Card()->GetPropA(perf::pMeasureTypeSeqB1) = b;
    Doc()->UpdateAllViews(nullptr, kHintMeasurementSetup);
  }
};

// Position is the link between name, bar and history series, so this order is also the order of
// the expected values.
const std::vector<std::string> kSixNames = {"System Utilization", "System Efficiency",
                                            "System Throughput",  "Card Utilization",
                                            "Card Efficiency",    "Card Throughput"};

TEST_F(Views, BothShowTheValuesOfBothSequencersInPercent) {
  StartMeasuring();
  EXPECT_EQ(LegendTexts(), kSixNames);
  EXPECT_EQ(SeriesNames(), kSixNames);
  Tick();
  // Utilization busy/total, efficiency transfers/busy, throughput transfers/total; a
  // transfer is 8 bytes on the 64-bit bus. The whole bus (sequencer A) first, then the card.
  EXPECT_EQ(Bars(), (std::vector<int>{50, 80, 40, 20, 75, 15}));
  const double expected[] = {50, 80, 40, 20, 75, 15};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(Newest(i), expected[i]) << i;
  EXPECT_EQ(BarView()->Graph()->Colour(0), RGB(255, 0, 255)) << "the colour of the value's name";
  EXPECT_EQ(HistoryView()->Chart().SeriesColour(3), RGB(255, 0, 0));
}

TEST_F(Views, AValueIsRoundedToTheNearestPercent) {
  struct Case {
    uint32_t busy, total;
    int percent;
  };
  // The pairs lie on both sides of a half: 45.67 gives 46 and 45.49 gives 45, while 0.4 gives 0
  // and exactly 0.5 goes up to 1.
  const Case cases[] = {{4567, 10000, 46}, {4549, 10000, 45}, {4, 1000, 0},
                        {5, 1000, 1},      {0, 1000, 0},      {1000, 1000, 100}};
  StartMeasuring();
  for (const Case& c : cases) {
    SetCounters(0, 0, c.busy, c.total);
    Tick();
    EXPECT_EQ(Bars()[0], c.percent) << c.busy << "/" << c.total;
    // The history stores the rounded percent too, not the fraction.
    EXPECT_DOUBLE_EQ(Newest(0), c.percent) << c.busy << "/" << c.total;
  }
}

TEST_F(Views, TheMeasureTypesDecideHowManyValuesAreShown) {
  struct Case {
    uint32_t a, b;
    std::vector<std::string> names;
  };
  // The names of sequencer A's type come before those of B's: 7 and 2 give the three system values
  // and then the three card values.
  const Case cases[] = {
      {2, 3, {"Card Utilization", "Card Efficiency", "Card Throughput", "Card Retry Rate"}},
      {8, 9, {"System Retry Rate", "System Split Rate"}},
      {10, 4, {"Card Utilization", "System Utilization", "Card Split Rate"}},
      {7, 2, kSixNames},
  };
  StartMeasuring();
  for (const Case& c : cases) {
    SetTypes(c.a, c.b);
    EXPECT_EQ(LegendTexts(), c.names) << c.a << "," << c.b;
    EXPECT_EQ(SeriesNames(), c.names) << c.a << "," << c.b;
    Tick();
    const std::vector<int> bars = Bars();
    // Bars always returns six values. Those past the last name must be 0, so a value left over
    // from the case before would be found here.
    for (size_t i = c.names.size(); i < bars.size(); ++i)
      EXPECT_EQ(bars[i], 0) << "bar " << i << " of " << c.a << "," << c.b;
  }
}

TEST_F(Views, AnUnknownMeasureTypeShowsNoValueOfItsSequencer) {
  StartMeasuring();
  SetTypes(5, 2);
  EXPECT_EQ(LegendTexts(),
            (std::vector<std::string>{"Card Utilization", "Card Efficiency", "Card Throughput"}));
  Tick();
  // B's values move up to the first three bars; no gap is kept for A.
  EXPECT_EQ(Bars(), (std::vector<int>{20, 75, 15, 0, 0, 0})) << "only B's values";
}

TEST_F(Views, TheStatusBarShowsTheExtremesAndTheCardsStates) {
  StartMeasuring();
  CStatusBar& bar = Frame()->m_wndStatusBar;
  EXPECT_EQ(bar.GetPaneText(1), "") << "nothing measured yet";
  EXPECT_EQ(bar.GetPaneText(2), "");
  Tick();
  // 40 transfers in 20 busy cycles make an efficiency of 200 %, which the status bar shows
  // uncapped. Utilization falls from 50 to 20 and throughput stays at 40.
  SetCounters(0, 320, 20, 100);  // the same transfers in fewer busy cycles
  Tick();
  EXPECT_EQ(bar.GetPaneText(1), "max/min: u 50/20%, e 200/80%, t 40/40%");
  EXPECT_EQ(bar.GetPaneText(2), "max/min: cu 20/20%, ce 75/75%, ct 15/15%");
  EXPECT_EQ(bar.GetPaneText(3), static_cast<const char*>(Card()->TracememoryStatusText()));
  EXPECT_EQ(bar.GetPaneText(4), static_cast<const char*>(Card()->ProtocolStatusText()));
}

TEST_F(Views, ANewRunStartsTheHistoryAfresh) {
  StartMeasuring();
  h.Command(ID_VIEW_HISTORY);
  Tick(8);
  EXPECT_EQ(HistoryView()->Chart().Stored(), 8);
  // Eight ticks of 250 ms make 2000 ms.
  EXPECT_EQ(HistoryView()->ElapsedMs(), 2000u);
  ASSERT_TRUE(h.Command(ID_STOP));
  ASSERT_TRUE(h.Command(ID_RUN));
  // Read before any tick of the new run, so the zeros come from the restart itself.
  EXPECT_EQ(HistoryView()->Chart().Stored(), 0);
  EXPECT_EQ(HistoryView()->ElapsedMs(), 0u);
  EXPECT_EQ(SeriesNames(), kSixNames);
  Tick();
  EXPECT_EQ(HistoryView()->Chart().Stored(), 1);
}

struct Drawn {
  int x, y;
  std::string text;
};

// Picks the text calls out of the recorded drawing and skips other lines. A text is read up to its
// first quotation mark, and coordinates may be negative.
std::vector<Drawn> Texts(const std::vector<std::string>& drawing) {
  static const std::regex text("^Text (-?\\d+) (-?\\d+) \"([^\"]*)\"");
  std::vector<Drawn> texts;
  for (const std::string& line : drawing)
    if (std::smatch m; std::regex_search(line, m, text))
      texts.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3]});
  return texts;
}

TEST_F(Views, TheBarGraphFillsTheClientAreaOnOneScale) {
  struct Case {
    int width, height;
    int lines;          // of the longest legend name
    size_t tickLabels;  // of the 20 ticks and 0; a short axis labels fewer
  };
  // The values: 50 80 40 20 75 15.
  const Case cases[] = {{960, 700, 1, 21}, {700, 420, 2, 11}, {400, 300, 2, 11}};
  StartMeasuring();
  Tick();
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  // Extents are only comparable when measured in the font the graph draws with, so the test
  // selects the fitting font before each measurement.
  CFont tickFont;
  tickFont.CreateFont(-12, FW_BOLD, "Arial");
  measure.SelectObject(&tickFont);
  const int labelHeight = int(measure.GetTextExtent("0").cy);
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    const std::vector<std::string> drawing = PaintBars(c.width, c.height);
    const CBarGraph::Layout& l = BarView()->Graph()->LastLayout();
    const int a = c.height - 20;
    EXPECT_EQ(l.areaHeight, a) << what;
    EXPECT_EQ(l.originX, 68) << what;
    // At a width of 960 the axis is 882 wide and a slot (882 - 10) / 6 = 145; at 400 they are 322
    // and 52.
    EXPECT_EQ(l.axisWidth, c.width - 5 - 68 - 5) << what;
    EXPECT_EQ(l.slotWidth, (l.axisWidth - 10) / 6) << what;
    EXPECT_EQ(l.legendLines, c.lines) << what;
    CFont legendFont;
    legendFont.CreateFont(-l.legendFont, FW_BOLD, "Arial");
    measure.SelectObject(&legendFont);
    const int lineHeight = int(measure.GetTextExtent("0").cy);
    measure.SelectObject(&tickFont);
    // Each further legend line lifts the origin by one line height. At 960x700 with one line it is
    // 680 - 50 = 630, the axis is 590 high and its top lies at 40.
    EXPECT_EQ(l.originY, a - 50 - lineHeight * (c.lines - 1)) << what;
    EXPECT_EQ(l.axisHeight, l.originY - 40) << what;
    const int top = l.originY - l.axisHeight;

    // Ticks every 5 up to 100, each at its share of the axis; labels centred on them from 0 on,
    // the top one always, none running into the next.
    std::map<int, int> ticks;  // value, y
    // A tick is recognised by its ends, 4 pixels either side of the axis, which keeps other lines
    // out.
    const std::regex tick("^Line " + std::to_string(l.originX - 4) + " (-?\\d+) " +
                          std::to_string(l.originX + 4) + " ");
    // The drawing does not tell a tick's value, so it is counted: the first match is 5, the second
    // 10. This holds only while the ticks are drawn from the bottom up.
    for (const std::string& line : drawing)
      if (std::smatch m; std::regex_search(line, m, tick))
        ticks[5 * (int(ticks.size()) + 1)] = std::stoi(m[1]);
    ASSERT_EQ(ticks.size(), 20u) << what;
    // 0 has no tick line of its own; it is added after the count so that its label can be compared
    // as well.
    ticks[0] = l.originY;
    EXPECT_EQ(ticks[100], top) << what;
    EXPECT_NEAR(ticks[50], l.originY - l.axisHeight / 2, 1) << what;
    std::map<int, int> labels;  // value, y
    std::vector<Drawn> legend, values;
    for (const Drawn& t : Texts(drawing)) {
      // back() and the first character below need a text that is not empty.
      if (t.text.empty()) continue;
      // Texts are sorted by form: a percent sign at the end is a bar's value, a leading digit a
      // tick label, and the rest belongs to the legend only when below the axis.
      if (t.text.back() == '%' && t.text != "percent [%]")
        values.push_back(t);
      else if (std::isdigit(static_cast<unsigned char>(t.text[0])))
        labels[std::stoi(t.text)] = t.y;
      else if (t.y > l.originY)
        legend.push_back(t);
    }
    EXPECT_EQ(labels.size(), c.tickLabels) << what;
    EXPECT_EQ(labels.count(0), 1u) << what;
    EXPECT_EQ(labels.count(100), 1u) << what;
    for (auto it = labels.begin(); it != labels.end(); ++it) {
      // A label's y is its upper edge, 6 pixels above the tick.
      EXPECT_EQ(it->second + 6, ticks[it->first]) << it->first << " " << what;
      if (auto next = std::next(it); next != labels.end()) {
        // y grows downwards while the map goes up in value, so the next label has the smaller y
        // and the difference is the room between the two.
        EXPECT_GE(it->second - next->second, labelHeight) << it->first << " " << what;
      }
    }

    // Six bars, each in the middle of its slot, on the ticks' scale, its value above it.
    static const std::regex rect("^Rect (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+) pen");
    std::vector<std::array<int, 4>> bars;
    // Only rectangles standing on the axis are bars; others in the drawing end elsewhere.
    for (const std::string& line : drawing)
      if (std::smatch m; std::regex_search(line, m, rect) && std::stoi(m[4]) == l.originY)
        bars.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])});
    ASSERT_EQ(bars.size(), 6u) << what;
    const std::vector<std::string> shown = {"50%", "80%", "40%", "20%", "75%", "15%"};
    ASSERT_EQ(values.size(), 6u) << what;
    for (size_t k = 0; k < bars.size(); ++k) {
      // With slots of 145 the first bar is centred on 68 + 72 = 140 and the last on 68 + 725 + 72
      // = 865. Halves are cut, hence the tolerance of one pixel below.
      const int centre = l.originX + int(k) * l.slotWidth + l.slotWidth / 2;
      EXPECT_EQ(bars[k][2] - bars[k][0], l.slotWidth * 6 / 10) << what;
      EXPECT_NEAR((bars[k][0] + bars[k][2]) / 2.0, centre, 1) << k << " " << what;
      EXPECT_EQ(values[k].text, shown[k]) << what;
      const int width = int(measure.GetTextExtent(values[k].text).cx);
      EXPECT_NEAR(values[k].x + width / 2.0, centre, 1) << values[k].text << " " << what;
      EXPECT_LE(values[k].y + labelHeight, bars[k][1]) << values[k].text << " " << what;
      EXPECT_GE(values[k].y, 0) << values[k].text << " " << what;
    }
    EXPECT_EQ(bars[0][1], ticks[50]) << "50 % reaches the tick 50, " << what;
    EXPECT_EQ(bars[2][1], ticks[40]) << what;
    EXPECT_EQ(bars[5][1], ticks[15]) << what;

    // The legend: each name under its bar, on as many lines as it takes, inside the box below
    // the axes and clear of its neighbours.
    EXPECT_GT(l.legendTop, l.originY + 4) << what;
    measure.SelectObject(&legendFont);
    std::vector<std::string> names(6);
    // Each range starts inside out, so the first text of a name sets both ends.
    std::vector<std::pair<int, int>> extents(6, {c.width, 0});
    for (const Drawn& t : legend) {
      const int width = int(measure.GetTextExtent(t.text).cx);
      // The middle of a text tells its slot: with slots of 145, a middle at 300 gives (300 - 68) /
      // 145 = 1.
      const int k = (t.x + width / 2 - l.originX) / l.slotWidth;
      ASSERT_TRUE(k >= 0 && k < 6) << t.text << " " << what;
      EXPECT_NEAR(t.x + width / 2.0, l.originX + k * l.slotWidth + l.slotWidth / 2, 1) << what;
      EXPECT_GE(t.y, l.legendTop) << what;
      // The lines of a wrapped name are joined with a space in drawing order, so "System" has to
      // be drawn before "Utilization".
      names[size_t(k)] += (names[size_t(k)].empty() ? "" : " ") + t.text;
      extents[size_t(k)] = {std::min(extents[size_t(k)].first, t.x),
                            std::max(extents[size_t(k)].second, t.x + width)};
    }
    EXPECT_EQ(names, kSixNames) << what;
    for (size_t k = 0; k + 1 < extents.size(); ++k)
      EXPECT_LT(extents[k].second, extents[k + 1].first) << names[k] << " " << what;
    EXPECT_LE(extents.back().second, l.areaWidth - 15) << what;
    // legendFont is destroyed at the end of this pass, so it must not stay selected in the
    // measuring context.
    measure.SelectObject(&tickFont);
  }
}

TEST_F(Views, AValueAboveTheMaximumIsDrawnAtTheMaximumAndBelowZeroAtZero) {
  StartMeasuring();
  CBarGraphGroup& group = *BarView()->Graph()->Group(0);
  // The values are set past the measurement, and no tick follows that would overwrite them before
  // the paint.
  group.SetValue(0, 250);
  group.SetValue(1, -30);
  const std::vector<std::string> drawing = PaintBars(960, 700);
  const CBarGraph::Layout& l = BarView()->Graph()->LastLayout();
  const std::regex rect("^Rect (-?\\d+) (-?\\d+) (-?\\d+) " + std::to_string(l.originY) + " pen");
  std::vector<int> tops;
  for (const std::string& line : drawing)
    if (std::smatch m; std::regex_search(line, m, rect)) tops.push_back(std::stoi(m[2]));
  ASSERT_GE(tops.size(), 2u);
  EXPECT_EQ(tops[0], l.originY - l.axisHeight);
  // The bar of -30 has no height: its top is its bottom edge on the axis.
  EXPECT_EQ(tops[1], l.originY);
}

TEST_F(Views, BothViewsPrintToAPdf) {
  StartMeasuring();
  // Twelve ticks of 250 ms are the 3 seconds expected in the history's print.
  Tick(12);
  struct Case {
    unsigned view;
    const char* file;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {ID_VIEW_BARGRAPH,
       "bars.pdf",
       {"\"PCI-X Ratemon\"", "\"Legend\"", "\"value 1\"", "\"value 6\""}},
      {ID_VIEW_HISTORY,
       "history.pdf",
       {"\"Time\"", "\"System Utilization\"", "\"Elapsed time (00:00:03)\""}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(h.Command(ID_STOP));
    ASSERT_TRUE(h.Command(c.view));
    TakeDrawing();
    // The answer must be ready before the print command asks for it.
    h.AnswerPrint(folder.Path(c.file));
    ASSERT_TRUE(h.Command(ID_FILE_PRINT)) << c.file;
    h.Pump();
    EXPECT_GT(std::filesystem::file_size(folder.Path(c.file)), 1000u) << c.file;
    const std::vector<std::string> drawing = TakeDrawing();
    // The expected texts include their quotation marks, so a longer text that merely contains one
    // does not match.
    for (const std::string& text : c.texts) {
      bool found = false;
      for (const std::string& line : drawing) found = found || line.find(text) != std::string::npos;
      EXPECT_TRUE(found) << text << " in " << c.file;
    }
    // A new run starts the history at 0, so these twelve ticks give the next case its 3 seconds
    // again.
    ASSERT_TRUE(h.Command(ID_RUN));
    Tick(12);
  }
}

}  // namespace
