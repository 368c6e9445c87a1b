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

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestArrow(); }
  ndtest::Harness h{SampleLayouts()};
};

// Bounding box of the dark pixels of an image.
QRect Ink(const QImage& img) {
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
  for (int c = 1; c <= 3; ++c) {
    box->GoCell(0, c);
    box->SetCellText("Col " + std::to_string(c));
    box->GoCell(1, c);
    box->SetCellText(std::to_string(c * 11));
  }
  w->GetNamedWgt("STEdName")->SetText("typed text");
  w->Show();
  w->GetNamedWgt("PanelIndicator")->DrawFillRect({0, 0, 40, 20}, NDColor::Id(4));
  h.Drawing().clear();
  const std::string png = testing::TempDir() + "/sample.Win.png";
  ASSERT_TRUE(h.SavePng(w, png));
  EXPECT_TRUE(std::filesystem::exists(png));
  const std::vector<std::string> arrow = {"Line 9 41 91 9 pen 1", "Polygon 87,6 100,0 94,13 mode 3",
                                          "Polygon 13,44 0,50 6,37 mode 3"};
  auto at = std::search(h.Drawing().begin(), h.Drawing().end(), arrow.begin(), arrow.end());
  EXPECT_NE(at, h.Drawing().end());
}

TEST_F(DrawTest, DrawingOutsideARedrawStaysOnTheCanvas) {
  auto* w = new SampleWin;
  w->Show();
  NDWgt* panel = w->GetNamedWgt("PanelIndicator");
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
      w->SetWgtNfyHandler(arrow, NDNfy::Redraw, [&](NDWgt* a, NDEvent*) {
        a->SetFgColor(NDColor::Id(0));
        a->DrawText({0, 0, 100, 50}, "Wg", c.placement);
      });
      img = arrow->QtWidget()->grab().toImage();
    }
    const QRect ink = Ink(img);
    ASSERT_FALSE(ink.isEmpty()) << c.placement;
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
  EXPECT_TRUE(panel->DrawClipRect({70, 0, 30, 30}));
  EXPECT_EQ(h.Drawing().back(), "Clip 70 0 10 20");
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
  EXPECT_GT(four.w, 3 * one.w);
  EXPECT_EQ(four.h, one.h);
  EXPECT_GE(one.h, g.ascent + g.descent);
  panel->SetFont(NDFont::Res("sample", "Fixed"));
  EXPECT_EQ(panel->QueryTextExt("iiii").w, panel->QueryTextExt("MMMM").w);
}

// Heights of the filled bars of one colour, in drawing order.
std::vector<int> BarHeights(const std::vector<std::string>& drawing, const std::string& color) {
  std::vector<int> heights;
  for (const std::string& rec : drawing) {
    int x, y, w, bh;
    char c[8];
    if (std::sscanf(rec.c_str(), "Fill %d %d %d %d #%6s", &x, &y, &w, &bh, c) == 5 && color == c)
      heights.push_back(bh);
  }
  return heights;
}

TEST_F(DrawTest, ChartBarsFollowValuesBoundsAndOptions) {
  NDWin win("sample", "Charts", NULL);
  auto* chart = static_cast<NDChart*>(win.GetNamedWgt("ChartA"));
  ASSERT_EQ(chart->Kind(), NDWgtKind::Chart);
  const double values[] = {1, 2, 4, 8};  // column 1: 1, 2; column 2: 4, 8
  chart->SetCols(2);
  chart->SetRows(2);
  chart->SetDataAccess(values, NDChart::Float64, 8);
  chart->SetText("Efficiency");
  EXPECT_EQ(chart->QueryValue(2, 1), 4);
  auto draw = [&] {
    h.Drawing().clear();
    chart->QtWidget()->grab();
    return h.Drawing();
  };
  auto rows1 = BarHeights(draw(), "ff0000"), rows2 = BarHeights(h.Drawing(), "00ff00");
  ASSERT_EQ(rows1.size(), 2u);
  ASSERT_EQ(rows2.size(), 2u);
  EXPECT_NEAR(rows2[1], 8 * rows1[0], 8) << "heights proportional to the values";
  EXPECT_EQ(std::count_if(h.Drawing().begin(), h.Drawing().end(),
                          [](const std::string& r) { return r.find("Efficiency") != r.npos; }),
            0)
      << "the label shows only with its option";
  chart->SetOptions(NDChart::ShowLabel | NDChart::FixedBounds);
  chart->SetBounds(1, 0, 16);
  const int fullScale = rows2[1];
  rows2 = BarHeights(draw(), "00ff00");
  EXPECT_LT(rows2[1], fullScale * 2 / 3) << "8 of 16 fills about half the plot";
  EXPECT_GT(std::count_if(h.Drawing().begin(), h.Drawing().end(),
                          [](const std::string& r) { return r.find("Efficiency") != r.npos; }),
            0);
  chart->SetDataAccess(values, 3, 4);  // not 8-byte floating point
  EXPECT_EQ(chart->QueryValue(1, 1), 0);
}

}  // namespace
