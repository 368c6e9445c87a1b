#include <QWidget>

#include "gui/shell/appframe.h"
#include "gui/windows/pdispl_win.h"
#include "gui/windows/preport_win.h"
#include "gui/windows/testing/card_window_test.h"
#include "platform/ndtk/ndchart.h"

namespace {

// What a small slice gains is taken from a large one, on a copy.
TEST(MinimumSlicesTest, EverySliceStaysVisible) {
  struct Case {
    int kind;
    std::vector<double> in, out;
  } cases[] = {
      {0, {1.0, 0, 0, 0}, {0.997, 0.001, 0.001, 0.001}},
      {0, {0.5, 0.2, 0.3, 0}, {0.499, 0.2, 0.3, 0.001}},
      {0, {0.25, 0.25, 0.25, 0.25}, {0.25, 0.25, 0.25, 0.25}},
      {2, {0.001, 0.001, 0.998}, {0.002, 0.002, 0.994}},
      {2, {0.95, 0.0, 0.05}, {0.948, 0.002, 0.05}},
      {2, {0.0, 0.5, 0.5}, {0.002, 0.498, 0.5}},
      {5, {0, 0, 0}, {0, 0, 0}},
      {0, {1.0, 0}, {1.0, 0}},  // too short: left as it is
  };
  for (Case& c : cases) {
    MinimumSlices(c.kind, c.in);
    ASSERT_EQ(c.in.size(), c.out.size());
    for (size_t i = 0; i < c.out.size(); ++i) EXPECT_NEAR(c.in[i], c.out[i], 1e-12) << c.kind << i;
  }
}

// The figures: the session's values times 100, unraised, in each chart's order.
TEST(ChartFiguresTest, KnownArraysGiveTheirTexts) {
  const PerfChart& util = kClassicCharts.charts[0];
  EXPECT_EQ(ChartFigures(util, std::vector<double>{0.5, 0.2, 0.3, 0}),
            "Idle\t\t\t\t:  50.00 %\nData\t\t\t:  30.00 %\nOverhead\t\t:  20.00 %\n"
            "Retry Overhead\t:   0.00 %");
  EXPECT_EQ(
      ChartFigures(kClassicCharts.charts[1], std::vector<double>{0.25, 0.5, 0.25}),
      "64 Bit Transfer\t:  25.00 %\n64 Bit to 32 Bit\t\t:  50.00 %\n32 Bit Transfer\t:  25.00 %");
  EXPECT_EQ(ChartFigures(kClassicCharts.charts[2], std::vector<double>{0.8125, 0.1875}),
            " 81.25 % PCI Efficiency\n(section 8.4)");
  // Fewer values than the text names give 0 for the missing ones.
  EXPECT_EQ(ChartFigures(util, std::vector<double>{1.0}),
            "Idle\t\t\t\t: 100.00 %\nData\t\t\t:   0.00 %\nOverhead\t\t:   0.00 %\n"
            "Retry Overhead\t:   0.00 %");
}

// clang-format off
constexpr HandleRow kPerfChartsHandles[] = {
    {WinKind::Main,     "vorn2.WinMain",       MakeHandle<MainWinHandle>},
    {WinKind::PDisplay, "p_displ.WinPDisplay", MakeHandle<ClassicPDisplayHandle>},
};
// clang-format on

class ClassicChartsTest : public CardWindowTest {
 protected:
  ClassicChartsTest() : CardWindowTest({}, true) {}
  void SetUp() override {
    CardWindowTest::SetUp();
    variant.handles = kPerfChartsHandles;
    Frame();
  }
  static std::string Tip(NDWin* w, const char* name) {
    return w->GetNamedWgt(name)->QtWidget()->toolTip().toStdString();
  }
};

// Before any evaluation the proportion charts hold the no-data values, raised to their minimum
// slices, and are hidden without figures; the pair labels name the sums.
TEST_F(ClassicChartsTest, WithoutDataTheProportionChartsHide) {
  TheFrame->SendCommand("SetVrnProp(property=\"PerfSetup.PairSelect.Pair\",value=\"\")");
  auto* w = static_cast<P_displWinPDisplay*>(TheFrame->Handle(WinKind::PDisplay)->PopUp());
  EXPECT_EQ(w->Values(0), (std::vector<double>{0.997, 0.001, 0.001, 0.001}));
  ASSERT_EQ(w->Values(1).size(), 3u);
  EXPECT_NEAR(w->Values(1)[2], 0.994, 1e-12);
  for (const char* name : {"ChartUtil", "Chart64Bit", "ChartEfficiency"})
    EXPECT_FALSE(w->GetNamedWgt(name)->IsVisible()) << name;
  EXPECT_EQ(Tip(w, "ChartUtil"), "");
  EXPECT_TRUE(static_cast<NDChart*>(w->GetNamedWgt("ChartEfficiency"))->QueryOptions() &
              NDChart::ShowLabel);
  EXPECT_EQ(w->GetNamedWgt("TAreaMTPair1")->QueryText(), "Sum <-> Sum\n(Read Write)");
  EXPECT_EQ(w->GetNamedWgt("TAreaMTPair5")->QueryText(), "Sum <-> Sum   (Read Write)");
  TheFrame->SendCommand(
      "SetVrnProp(property=\"PerfSetup.PairSelect.Pair\",value=\"All Masters,Target_3,Read\")");
  w->ShowPairLabels();
  EXPECT_EQ(w->GetNamedWgt("TAreaMTPair1")->QueryText(), "All Masters <-> Target_3\n(Read)");
  EXPECT_EQ(w->GetNamedWgt("TAreaMTPair2")->QueryText(), "All Masters <-> Target_3   (Read)");
  h.SavePng(w, PngPath("p_displ.WinPDisplay.classic"));
}

}  // namespace
