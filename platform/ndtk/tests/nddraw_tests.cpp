/*
 * Drives widgets, a list box and charts through the test harness and checks what they draw in two
 * ways: by the harness's text log of drawing calls and by the pixels of a grabbed image. The
 * fixture owns the harness, and the tests build their windows from its sample layouts. Grabbing or
 * saving a widget makes it paint, and that paint is what runs a Redraw handler. The chart test
 * mostly compares the computed shape instead of pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/ndtk/ndchart.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/tests/sample.h"

namespace {

// The harness is a member, so it is built before SetUp runs and lives until the test body has
// ended.
class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestArrow(); }
  ndtest::Harness h{SampleLayouts()};
};

// Bounding box of the dark pixels of an image.
QRect Ink(const QImage& img) {
  // Uniting a null rectangle with a pixel gives just that pixel's box, so the first dark pixel
  // needs no special case. An image without dark pixels returns the null rectangle, for which
  // isEmpty() is true.
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 100) r |= QRect(x, y, 1, 1);
  return r;
}

TEST_F(DrawTest, RedrawHandlerIsRecordedWhenTheWindowPaints) {
  auto* w = new SampleWin;
  auto* box = static_cast<NDLBox*>(w->GetNamedWgt("LBoxCells"));
  box->SetCounts(4, 3);
  box->SetTitleExt(20, 30);
  // Row 0 holds the column titles; the cells below them in row 1 get 11, 22 and 33.
  for (int c = 1; c <= 3; ++c) {
    box->GoCell(0, c);
    box->SetCellText("Col " + std::to_string(c));
    box->GoCell(1, c);
    box->SetCellText(std::to_string(c * 11));
  }
  w->GetNamedWgt("STEdName")->SetText("typed text");
  w->Show();
  w->GetNamedWgt("PanelIndicator")->DrawFillRect({0, 0, 40, 20}, NDColor::Id(4));
  // Drops whatever was logged up to here, so that a match can only come from the painting done by
  // the save.
  h.Drawing().clear();
  const std::string png = testing::TempDir() + "/sample.Win.png";
  ASSERT_TRUE(h.SavePng(w, png));
  EXPECT_TRUE(std::filesystem::exists(png));
  const std::vector<std::string> arrow = {"Line 9 41 91 9 pen 1", "Polygon 87,6 100,0 94,13 mode 3",
                                          "Polygon 13,44 0,50 6,37 mode 3"};
  // The three entries must form one unbroken run in this order; other entries may stand before and
  // after it. The arrow heads have their tips at 100,0 and 0,50, opposite corners of the 100 x 50
  // widget.
  auto at = std::search(h.Drawing().begin(), h.Drawing().end(), arrow.begin(), arrow.end());
  EXPECT_NE(at, h.Drawing().end());
}

TEST_F(DrawTest, DrawingOutsideARedrawStaysOnTheCanvas) {
  auto* w = new SampleWin;
  w->Show();
  NDWgt* panel = w->GetNamedWgt("PanelIndicator");
  // No Redraw handler is running here. The grab paints the panel again and the fill must still be
  // there: pixel 20,10 lies inside the 40 x 20 box, 60,10 to the right of it.
  panel->DrawFillRect({0, 0, 40, 20}, NDColor::Id(4));
  const QImage img = panel->QtWidget()->grab().toImage();
  EXPECT_EQ(QColor(img.pixel(20, 10)), QColor(Qt::blue));
  EXPECT_NE(QColor(img.pixel(60, 10)), QColor(Qt::blue));
}

TEST_F(DrawTest, TextPlacementCodesPutTheTextWhereTheyName) {
  auto* w = new SampleWin;
  w->Show();
  NDWgt* arrow = w->GetNamedWgt("ArrowA");  // 100 x 50
  struct Case {
    int placement;
    bool left, right, top, bottom;  // which edge the ink must touch (within 12 pixels)
  };
  const Case cases[] = {
      {17, true, false, true, false},   {18, false, true, true, false},
      {20, false, false, true, false},  {64, true, false, false, false},
      {68, false, false, false, false}, {1, true, false, false, false},
  };
  for (const Case& c : cases) {
    QImage img(100, 50, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      // Each round sets a handler with its own placement code; the grab below paints the widget
      // and so runs it.
      w->SetWgtNfyHandler(arrow, NDNfy::Redraw, [&](NDWgt* a, NDEvent*) {
        a->SetFgColor(NDColor::Id(0));
        a->DrawText({0, 0, 100, 50}, "Wg", c.placement);
      });
      img = arrow->QtWidget()->grab().toImage();
    }
    const QRect ink = Ink(img);
    ASSERT_FALSE(ink.isEmpty()) << c.placement;
    // Each edge is tested both ways, so an expected false means that the ink must keep away from
    // it. Code 18 wants ink beyond x 88 and above y 12 but none near the left or bottom edge; code
    // 68 wants all four edges clear.
    EXPECT_EQ(ink.left() < 12, c.left) << c.placement;
    EXPECT_EQ(ink.right() > 88, c.right) << c.placement;
    EXPECT_EQ(ink.top() < 12, c.top) << c.placement;
    EXPECT_EQ(ink.bottom() > 38, c.bottom) << c.placement;
  }
}

TEST_F(DrawTest, ClipLimitsDrawingAndReportsAnEmptyResult) {
  auto* w = new SampleWin;
  w->Show();
  NDWgt* panel = w->GetNamedWgt("PanelIndicator");  // 80 x 20
  EXPECT_FALSE(panel->DrawClipRect({100, 0, 10, 10}));
  // The clip is cut to the panel: from x 70 only 10 of the 30 columns remain, and 20 of the 30
  // rows, hence the logged 70 0 10 20.
  EXPECT_TRUE(panel->DrawClipRect({70, 0, 30, 30}));
  EXPECT_EQ(h.Drawing().back(), "Clip 70 0 10 20");
  // Asks for the whole panel, but only the clipped strip from x 70 to 79 may turn red.
  panel->DrawFillRect({0, 0, 80, 20}, NDColor::Id(2));
  panel->DrawClipReset();
  const QImage img = panel->QtWidget()->grab().toImage();
  EXPECT_EQ(QColor(img.pixel(75, 10)), QColor(Qt::red));
  EXPECT_NE(QColor(img.pixel(40, 10)), QColor(Qt::red));
}

TEST_F(DrawTest, TextMeasureGrowsWithTheText) {
  auto* w = new SampleWin;
  NDWgt* panel = w->GetNamedWgt("PanelIndicator");
  const NDExt one = panel->QueryTextExt("0");
  const NDExt four = panel->QueryTextExt("0000");
  const NDFontGeom g = panel->QueryFontGeom();
  // The bound of three widths instead of an exact four leaves room for rounding and spacing
  // between the digits.
  EXPECT_GT(four.w, 3 * one.w);
  EXPECT_EQ(four.h, one.h);
  EXPECT_GE(one.h, g.ascent + g.descent);
  // Measuring must follow the font set last: in a fixed-pitch one, narrow and wide letters come
  // out equally wide.
  panel->SetFont(NDFont::Res("sample", "Fixed"));
  EXPECT_EQ(panel->QueryTextExt("iiii").w, panel->QueryTextExt("MMMM").w);
}

// Heights of the filled bars of one colour, in drawing order.
// A chart the calls set up: its values, series, bounds and caption as a person reads them.
TEST_F(DrawTest, ChartsShowAxesLabelsLegendAndValues) {
  NDWin win("sample", "Charts", NULL);
  auto* chart = static_cast<NDChart*>(win.GetNamedWgt("ChartA"));
  ASSERT_EQ(chart->Kind(), NDWgtKind::Chart);
  const double values[] = {1, 2, 4, 8};  // column 1: 1, 2; column 2: 4, 8
  chart->SetCols(2);
  chart->SetRows(2);
  chart->SetDataAccess(values, NDChart::Float64, 8);
  chart->SetRowLabel(1, "Counter A");
  chart->SetRowLabel(2, "Counter B");
  chart->SetYLabel("C\nl\no\nc\nk\ns");
  chart->SetText("Efficiency");
  // The arguments are column, then row, and the array is read column by column: column 2, row 1 is
  // index (2 - 1) * 2 + 0 = 2, which holds 4.
  EXPECT_EQ(chart->QueryValue(2, 1), 4);
  NDChartShape s = chart->QueryShape();
  // The shape has one inner list per row, which is a series, so the first reads 1 and 4 across the
  // columns. It is a copy and must be queried again after each change to the chart.
  EXPECT_EQ(s.values, (std::vector<std::vector<double>>{{1, 4}, {2, 8}}));
  EXPECT_EQ(s.series, (std::vector<std::string>{"Counter A", "Counter B"}));
  EXPECT_EQ(s.xLabels, (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(s.legend);
  EXPECT_EQ(s.yTitle, "Clocks");
  EXPECT_EQ(s.yMin, 0);
  EXPECT_GE(s.yMax, 8);
  EXPECT_EQ(s.title, "") << "the label is the caption only with its option";
  chart->SetOptions(NDChart::ShowLabel | NDChart::FixedBounds);
  chart->SetBounds(1, 0, 16);
  s = chart->QueryShape();
  EXPECT_EQ(s.title, "Efficiency");
  EXPECT_EQ(s.yMax, 16);
  // One series has no legend; a value stands above each bar where there is room.
  chart->SetRows(1);
  chart->SetCols(4);
  s = chart->QueryShape();
  EXPECT_FALSE(s.legend);
  EXPECT_TRUE(s.valueLabels);
  const std::vector<double> many(40, 1.0);
  chart->SetDataAccess(many.data(), NDChart::Float64, 8);
  chart->SetCols(40);
  EXPECT_FALSE(chart->QueryShape().valueLabels);
  // Forty numbered columns do not all fit under a chart this wide: every so many is labelled.
  const std::vector<std::string> labels = chart->QueryShape().xLabels;
  EXPECT_GT(labels.size(), 1u);
  EXPECT_LT(labels.size(), 20u);
  EXPECT_NE(labels.front(), "1");
  chart->SetDataAccess(values, 3, 4);  // not 8-byte floating point
  EXPECT_EQ(chart->QueryValue(1, 1), 0);
  // Returns to four columns along with the four-value array, because the chart is painted when the
  // window is saved at the end.
  chart->SetCols(4);
  chart->SetDataAccess(values, NDChart::Float64, 8);

  // The layout's chart: its caption, kind, table, names, axis titles and scale.
  auto* layout = static_cast<NDChart*>(win.GetNamedWgt("ChartB"));
  EXPECT_EQ(layout->QueryRows(), 2);
  EXPECT_EQ(layout->QueryCols(), 3);
  EXPECT_EQ(layout->FitCols(18), 3);  // at most the named columns
  // With two rows, 5 values fill two whole columns and leave one over. The 18 above would fill
  // nine, but only three are named.
  EXPECT_EQ(layout->FitCols(5), 2);   // whole columns only
  const double shares[] = {0.1, 0.2, 0.05, 0.15, 0.3, 0.2};
  layout->SetDataAccess(shares, NDChart::Float64, 8);
  s = layout->QueryShape();
  EXPECT_EQ(s.title, "Command Usage");
  EXPECT_EQ(s.xTitle, "Command");
  EXPECT_EQ(s.yTitle, "Percent");
  EXPECT_EQ(s.xLabels, (std::vector<std::string>{"IO Read", "IO Write", "Mem Read"}));
  EXPECT_EQ(s.series, (std::vector<std::string>{"Overhead", "Data"}));
  // Second series, third column is index 2 * 2 + 1 = 5, a share of 0.2 that the layout's scale
  // turns into 20. On top of the 30 below it, that makes the sum of 50.
  EXPECT_DOUBLE_EQ(s.values[1][2], 20);
  EXPECT_GE(s.yMax, 50) << "stacked: the tallest column's sum";
  EXPECT_FALSE(s.valueLabels);
  win.Show();
  ASSERT_TRUE(h.SavePng(&win, testing::TempDir() + "/sample.Charts.png"));
}

}  // namespace
