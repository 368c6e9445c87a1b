/*
 * Checks arrow drawings by comparing the recorded draw calls as text. SetUp opens the window that
 * holds the arrows; DrawingOf empties the harness's record, renders one named widget and keeps its
 * line and polygon entries. The expected strings therefore fix coordinates, pen and mode as well
 * as the order of the calls.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>
#include <algorithm>

#include "gui/widgets/arrow.h"
#include "gui/widgets/tests/gridtestsource.h"

namespace {

class ArrowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterArrowClass();
    win = new NDWin("gridtest", "Arrows", nullptr);
    win->Show();
    h.Pump();
  }
  // The drawing of one arrow, in its own coordinates.
  std::vector<std::string> DrawingOf(const std::string& name) {
    // Drops what earlier painting recorded, so that only the grab below is compared.
    h.Drawing().clear();
    win->GetNamedWgt(name)->QtWidget()->grab();
    std::vector<std::string> out;
    for (const std::string& r : h.Drawing())
      if (r.starts_with("Line") || r.starts_with("Polygon")) out.push_back(r);
    return out;
  }
  ndtest::Harness h{TestLayouts()};
  NDWin* win = nullptr;
};

// The tips lie in the corners 100,0 and 0,50, while the line stops short of both, at 91,9 and
// 9,41.
TEST_F(ArrowTest, DoubleNorthEastInAHundredByFifty) {
  EXPECT_EQ(DrawingOf("ArrowNE"), (std::vector<std::string>{
                                      "Line 9 41 91 9 pen 0",
                                      "Polygon 87,6 100,0 94,13 mode 3",
                                      "Polygon 13,44 0,50 6,37 mode 3",
                                  }));
}

TEST_F(ArrowTest, WithoutAttributesFourThinLines) {
  EXPECT_EQ(DrawingOf("ArrowAll"), (std::vector<std::string>{
                                       "Line 0 25 100 25 pen 0",
                                       "Line 50 0 50 50 pen 0",
                                       "Line 0 50 100 0 pen 0",
                                       "Line 0 0 100 50 pen 0",
                                   }));
}

TEST_F(ArrowTest, HeadsSitAtThePointedEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> drawing;
  };
  // Only a diagonal line is shortened, and only at an end with a head: ArrowSW starts at 100,0 but
  // stops at 9,91, while ArrowE runs the full 0 to 100 under its head.
  const Case cases[] = {
      {"ArrowE", {"Line 0 25 100 25 pen 1", "Polygon 87,20 100,25 87,30 mode 3"}},
      {"ArrowW",
       {"Line 0 25 100 25 pen 0", "Polygon 87,20 100,25 87,30 mode 3",
        "Polygon 13,20 0,25 13,30 mode 3"}},
      {"ArrowS", {"Line 25 0 25 100 pen 0", "Polygon 20,87 25,100 30,87 mode 3"}},
      {"ArrowN",
       {"Line 25 0 25 100 pen 0", "Polygon 20,87 25,100 30,87 mode 3",
        "Polygon 20,13 25,0 30,13 mode 3"}},
      {"ArrowSW", {"Line 100 0 9 91 pen 0", "Polygon 13,94 0,100 6,87 mode 3"}},
      {"ArrowNW",
       {"Line 9 9 91 91 pen 1", "Polygon 13,6 0,0 6,13 mode 3",
        "Polygon 87,94 100,100 94,87 mode 3"}},
      {"ArrowSE", {"Line 0 0 100 100 pen 0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawingOf(c.name), c.drawing) << c.name;
}

TEST_F(ArrowTest, PictureOfEveryDirection) {
  // The directory has to exist before the picture is written into it.
  QDir().mkpath(QString::fromStdString(PngPath("")));
  EXPECT_TRUE(h.SavePng(win, PngPath("arrows.png")));
}

}  // namespace
