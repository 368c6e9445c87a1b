// Every window of the program as a picture (into the build's perfmon/gui/png folder), after
// the use a person would make of it; what the pictures show is checked where a fault would
// show in them.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <set>

#include "perfmon/gui/perf_ids.h"
#include "perfmon/gui/tests/perf_fixture.h"
#include "perfmon/perfkeys.h"

namespace {

using namespace perfgui;
using Screens = PerfTest;

// The share of pixels that are not the background colour of the top left corner.
double Ink(const std::string& png) {
  // QImage gives a null image when the file is missing or unreadable; that counts as no ink, so
  // the threshold in Save fails as well.
  const QImage image(QString::fromStdString(png));
  if (image.isNull()) return 0;
  const QRgb background = image.pixel(0, 0);
  long ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != background;
  // Both factors become double, so the share is not cut to 0 by integer division and a large
  // picture cannot overflow the product.
  return double(ink) / (double(image.width()) * image.height());
}

// At 1280 by 1024 the threshold of 0.01 asks for more than 13107 pixels that differ from the
// corner. A failed ASSERT here returns from Save only; the calling test goes on.
void Save(afxtest::Harness& h, CWnd& wnd, const std::string& path) {
  ASSERT_TRUE(h.SavePng(wnd, path)) << path;
  EXPECT_GT(Ink(path), 0.01) << path;
}

// No card is placed before Start, so the run is offline. The clock reaches 60 s, 90 s and 135 s at
// the first three pictures.
TEST_F(Screens, TheMainWindowAfterAMinuteOfMeasuringOffline) {
  h.SetScreen(1280, 1024);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(h.Command(ID_RUN));
  h.Advance(60000);
  h.Pump();
  Save(h, *Frame(), PngPath("main_bargraph"));
  ASSERT_TRUE(h.Command(ID_VIEW_HISTORY));
  h.Advance(30000);
  h.Pump();
  Save(h, *Frame(), PngPath("main_history_30s"));
  // After 135 s in all the run no longer fits the time axis, so its left end has to leave 0; after
  // one minute it is still 0, as the next test checks.
  h.Advance(45000);
  h.Pump();
  EXPECT_GT(HistoryView()->Chart().XMin(), 0) << "the time axis has moved on";
  Save(h, *Frame(), PngPath("main_history"));
  ASSERT_TRUE(h.Command(ID_STOP));
  Frame()->MoveWindow({0, 0, 900, 560});
  h.Pump();
  Save(h, *Frame(), PngPath("main_history_small"));
  ASSERT_TRUE(h.Command(ID_VIEW_BARGRAPH));
  Save(h, *Frame(), PngPath("main_bargraph_small"));
}

// The simulated card's bus load rises and falls: a minute of measuring it moves both charts.
TEST_F(Screens, TheMainWindowAfterAMinuteOfMeasuringTheSimulatedCard) {
  h.SetScreen(1280, 1024);
  // The card has to be in place before Start, or the document would come up offline.
  Place(VX_PORT_USB, 1, "SERIAL-A");
  ASSERT_TRUE(Start());
  ASSERT_FALSE(Doc()->IsOfflineMode());
  ASSERT_TRUE(h.Command(ID_RUN));
  std::set<int> utilization;
  // The minute passes in steps of one second, so that the bars can be read 60 times on the way.
  for (int second = 0; second < 60; ++second) {
    h.Advance(1000);
    h.Pump();
    for (int i = 0; i < 6; ++i) {
      const int value = BarView()->Graph()->Group(0)->Value(i);
      EXPECT_TRUE(value >= 0 && value <= 100) << "bar " << i << " at " << second << " s";
    }
    // The set drops repeated values, so its size tells how many different heights the first bar
    // took.
    utilization.insert(BarView()->Graph()->Group(0)->Value(0));
  }
  EXPECT_TRUE(TakeMessages().empty());
  ASSERT_TRUE(Doc()->IsRunning());
  EXPECT_GE(utilization.size(), 20u) << "the bars follow the load";
  // The set is sorted and holds at least one value here: rbegin is the highest reading and begin
  // the lowest, so 65 and 30 would pass with 35.
  EXPECT_GE(*utilization.rbegin() - *utilization.begin(), 30);
  Frame()->MoveWindow({0, 0, 1280, 1024});
  h.Pump();
  Save(h, *Frame(), PngPath("online_bargraph"));

  // The history holds every tick of the minute, and none of its lines is flat.
  const CHistoryChart& chart = HistoryView()->Chart();
  // One sample per tick: at an interval of 250 ms the minute leaves 240, although the bar graph
  // was the view in use.
  EXPECT_EQ(chart.Stored(), int(60000 / Doc()->GetMeasureInterval()));
  EXPECT_EQ(chart.XMin(), 0);
  for (int series = 0; series < chart.SeriesCount(); ++series) {
    // Slots without a sample are left out. A flat line leaves one value and an empty series none,
    // and both fail.
    std::set<double> values;
    for (int slot = 0; slot < chart.Stored(); ++slot)
      if (chart.PresentAt(series, slot)) values.insert(chart.ValueAt(series, slot));
    EXPECT_GE(values.size(), 2u) << chart.SeriesName(series);
  }
  const std::string extremes = Frame()->m_wndStatusBar.GetPaneText(1);
  int highest = 0, lowest = 0;
  // Only the first pair is read: "max/min: u 50/20%" gives 50 and 20, and sscanf returns the 2
  // numbers converted.
  ASSERT_EQ(std::sscanf(extremes.c_str(), "max/min: u %d/%d%%", &highest, &lowest), 2) << extremes;
  EXPECT_GT(highest, lowest) << extremes;
  ASSERT_TRUE(h.Command(ID_VIEW_HISTORY));
  h.Pump();
  Save(h, *Frame(), PngPath("online_history"));
  const struct {
    int width, height;
    const char* name;
  } smaller[] = {{360, 300, "small"}, {640, 250, "short"}, {480, 420, "narrow"}};
  for (const auto& size : smaller) {
    Frame()->MoveWindow({0, 0, size.width, size.height});
    h.Pump();
    Save(h, *Frame(), PngPath(std::string("online_history_") + size.name));
  }
  // The window still has the 480 by 420 of the last loop entry, hence "narrow" in the file name.
  ASSERT_TRUE(h.Command(ID_VIEW_BARGRAPH));
  Save(h, *Frame(), PngPath("online_bargraph_narrow"));
}

// A modal dialog returns only once it is ended, so each handler is registered before the command
// that opens its dialog and closes it itself.
TEST_F(Screens, TheDialogs) {
  struct Case {
    unsigned command;
    unsigned dialog;
    const char* name;
  };
  const Case cases[] = {
      {ID_APP_ABOUT, IDD_ABOUTBOX, "about"},
      {ID_OPTIONS, IDD_OPTIONS, "options"},
      {ID_SETUP_MEASUREMENT, IDD_MEASUREMENT_SETUP, "measurement_setup"},
      {ID_SETUP_TESTCARD, IDD_TESTCARD_SETUP, "testcard_setup_online"},
      {ID_SELECT_TESTCARD, IDD_SELECT_TESTCARD, "select_testcard_online"},
  };
  Place(VX_PORT_USB, 1, "SERIAL-A");
  Place(VX_PORT_USB, 2, "SERIAL-B");
  Place(VX_PORT_RS232, 1, "SERIAL-C", VX_HW_T4481A);
  ASSERT_TRUE(Start());
  for (const Case& c : cases) {
    h.OnModal(c.dialog, [&](CWnd& dlg) {
      // Even when the picture cannot be written, Save returns here and EndDialog is still reached.
      Save(h, dlg, PngPath(c.name));
      dynamic_cast<CDialog&>(dlg).EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(h.Command(c.command)) << c.name;
  }
  Card()->GetPropA(pUseObserver) = true;
  h.OnModal(IDD_TESTCARD_SETUP, [&](CWnd& dlg) {
    h.Click(dlg, IDC_RULE_MASKING);
    dynamic_cast<CDialog&>(dlg).EndDialog(IDCANCEL);
  });
  // The click in the handler above opens this dialog inside the first one, so both handlers must
  // be registered before the command. This one ends first, then the outer one closes.
  h.OnModal(IDD_RULE_MASKING, [&](CWnd& dlg) {
    h.Pump();
    Save(h, dlg, PngPath("rule_masking"));
    dynamic_cast<CDialog&>(dlg).EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(h.Command(ID_SETUP_TESTCARD));
  // Offline: the connection can be edited and cards added.
  ASSERT_TRUE(h.Command(ID_OFFLINE));
  h.OnModal(IDD_TESTCARD_SETUP, [&](CWnd& dlg) {
    Save(h, dlg, PngPath("testcard_setup_offline"));
    dynamic_cast<CDialog&>(dlg).EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(h.Command(ID_SETUP_TESTCARD));
  h.OnModal(IDD_SELECT_TESTCARD, [&](CWnd& dlg) {
    // The click comes before the picture, so that the picture shows the dialog after its effect.
    h.Click(dlg, IDC_ADD_CARD);
    Save(h, dlg, PngPath("select_testcard_offline"));
    dynamic_cast<CDialog&>(dlg).EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(h.Command(ID_SELECT_TESTCARD));
  h.OnModal(IDD_OPTIONS, [&](CWnd& dlg) {
    h.Click(dlg, IDC_REPORT_CREATE);
    Save(h, dlg, PngPath("options_report"));
    dynamic_cast<CDialog&>(dlg).EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(h.Command(ID_OPTIONS));
  EXPECT_TRUE(h.LeftOpen().empty());
}

}  // namespace
