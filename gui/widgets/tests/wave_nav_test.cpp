/*
 * Drives the display's navigation: markers, trigger, zoom, scrolling, dragging and resizing, in
 * samples and in nanoseconds. Tests act either through the controls, as a user would, or through
 * the display's own calls, and then compare marker samples, field texts and the visible range.
 * Markers are held as absolute sample numbers from 1, while the fields show them relative to the
 * trigger, which is sample 50 unless a test changes it. Changes to the source after open() reach
 * the display through data_changed().
 */
#include <QWidget>
#include <algorithm>

#include "gui/widgets/tests/wave_fixture.h"
#include "platform/ndtk/ndimage.h"

namespace {

class Nav : public WaveTest {
 protected:
  void SetUp() override {
    src.lines = 200;
    src.trigger = 50;
    src.set_signals({{"FRAME", 0, 1, [](int32_t s) { return uint32_t(s % 3 == 0); }},
                     {"AD32", 1, 32, [](int32_t s) { return uint32_t(s / 4); }}});
  }
  // Marker 1 is A and marker 2 is B; 0 means not set.
  int32_t a() const { return wave->get_marker(1); }
  int32_t b() const { return wave->get_marker(2); }
  int32_t middle() const {
    // Halving the distance rounds down, towards the first visible sample.
    return wave->first_visible() + (wave->last_visible() - wave->first_visible()) / 2;
  }
  // Widget x in the signal area of a document x.
  int area_x(int doc_x) const { return wx(doc_x); }
  void resize_window(int w, int hgt) {
    win->QtWidget()->resize(w, hgt);
    h.Pump();
  }
};

TEST_F(Nav, MarkerFieldsCountFromTheTrigger) {
  open();
  EXPECT_EQ(wave->get_trigger(), 50);
  enter("STEdMarkerA", "10");
  EXPECT_EQ(a(), 60);
  EXPECT_EQ(text("STEdMarkerA"), "10");
  // The window opened centred on the trigger: samples before it show
  // negative positions.
  EXPECT_EQ(text("STEdLeftLimit"), std::to_string(wave->first_visible() - 50));
  EXPECT_LT(std::stoi(text("STEdLeftLimit")), 0);
  EXPECT_GT(std::stoi(text("STEdRightLimit")), 0);

  struct Case {
    const char* typed;
    int32_t sample;  // 0: refused, A stays
  };
  // A fraction is dropped, so "3.5" gives 50 + 3 = 53 and ".5" gives 50, while an exponent,
  // letters or an empty field are refused.
  for (const Case& c : {Case{" -12 ", 38}, Case{"abc", 0}, Case{"3.5", 53}, Case{"1e3", 0},
                        Case{".5", 50}, Case{"", 0}}) {
    const int32_t before = a();
    enter("STEdMarkerA", c.typed);
    EXPECT_EQ(a(), c.sample ? c.sample : before) << '"' << c.typed << '"';
  }
  enter("STEdMarkerB", "20");
  EXPECT_EQ(b(), 70);
  EXPECT_EQ(text("STEdAtoB"), "20");
  // This field places B relative to A, not to the trigger. A is still at 50 from the ".5" case, so
  // -5 puts B at 45.
  enter("STEdAtoB", "-5");
  EXPECT_EQ(b(), 45);
  EXPECT_EQ(text("STEdMarkerB"), "-5");
  EXPECT_TRUE(wgt("IAreaMarkerA")->IsVisible());
  EXPECT_TRUE(wgt("IAreaMarkerB")->IsVisible());
}

TEST_F(Nav, IndicatorsAppearWithTheirMarkers) {
  open();
  EXPECT_FALSE(wgt("IAreaMarkerA")->IsVisible());
  EXPECT_FALSE(wgt("IAreaMarkerB")->IsVisible());
  EXPECT_TRUE(wgt("IAreaMarkerT")->IsVisible());
  enter("STEdAtoB", "5");  // counts from A, which is not set
  // With no A to count from, the entry has no effect and B stays unset.
  EXPECT_EQ(b(), 0);
  wave->set_marker(2, 100);
  EXPECT_FALSE(wgt("IAreaMarkerA")->IsVisible());
  EXPECT_TRUE(wgt("IAreaMarkerB")->IsVisible());
}

TEST_F(Nav, MarkersAcceptOnePastTheLastSample) {
  open();
  // The trace has 200 samples, and 201 is the end of the last one. The field shows 201 - 50 = 151.
  wave->set_marker(1, 201);
  EXPECT_EQ(a(), 201);
  EXPECT_EQ(text("STEdMarkerA"), "151");
  for (int32_t refused : {202, 0, -3}) {
    wave->set_marker(1, refused);
    EXPECT_EQ(a(), 201) << refused;
    EXPECT_EQ(text("STEdMarkerA"), "151");
  }
  wave->set_trigger(202);
  EXPECT_EQ(wave->get_trigger(), 50);
  wave->set_trigger(100);
  // A stays at sample 201; only its text is counted anew, 201 - 100 = 101. The range changes
  // likewise to 1 - 100 and 200 - 100.
  EXPECT_EQ(text("STEdMarkerA"), "101");
  EXPECT_EQ(text("TAreaRange"), "Range -99 to 100 sa");
}

TEST_F(Nav, PlusAndMinusStepAMarkerInsideTheTrace) {
  open();
  wave->set_marker(1, 199);
  h.Press(win, "IButAPlus");
  EXPECT_EQ(a(), 200);
  h.Press(win, "IButAPlus");
  // The buttons stop at the last sample, although set_marker would accept one more. B stops at 1
  // in the same way below.
  EXPECT_EQ(a(), 200);
  wave->set_marker(2, 2);
  h.Press(win, "IButBMinus");
  EXPECT_EQ(b(), 1);
  h.Press(win, "IButBMinus");
  EXPECT_EQ(b(), 1);
  h.Press(win, "IButBPlus");
  h.Press(win, "IButAMinus");
  EXPECT_EQ(a(), 199);
  EXPECT_EQ(b(), 2);
}

TEST_F(Nav, ZoomStepsThroughTheTableAndStopsAtItsEnds) {
  open();
  EXPECT_EQ(wave->samples_per_div(), 1);
  EXPECT_EQ(text("CBoxPerDiv"), "1");
  // Passing 1 zooms in and 0 zooms out. The repeated 0.25 checks that a further step at the finest
  // entry changes nothing.
  const double in[] = {0.75, 0.5, 0.25, 0.25};
  for (double v : in) {
    wave->_zoom(1);
    EXPECT_EQ(wave->samples_per_div(), v);
  }
  EXPECT_EQ(text("CBoxPerDiv"), "0.25");
  // A division is 50 pixels wide, so 0.25 samples per division make 50 / 0.25 = 200 pixels per
  // sample, and 200 make 0.25.
  EXPECT_EQ(wave->pixels_per_sample(), 200);
  for (int i = 0; i < 12; ++i) wave->_zoom(0);
  EXPECT_EQ(wave->samples_per_div(), 200);
  EXPECT_EQ(text("CBoxPerDiv"), "200");
  EXPECT_EQ(wave->pixels_per_sample(), 0.25);
}

TEST_F(Nav, TypedPerDivisionValues) {
  open();
  auto type = [&](const std::string& v) {
    wgt("CBoxPerDiv")->SetText(v);
    h.Key(win, "CBoxPerDiv", Qt::Key_Return);
    h.Pump();
  };
  // A typed value need not be an entry of the zoom table; the next zoom step returns to the table.
  type("3");
  EXPECT_EQ(wave->samples_per_div(), 3);
  wave->_zoom(1);  // from 5, the smallest entry not below 3
  EXPECT_EQ(wave->samples_per_div(), 2);
  for (const char* refused : {"0", "-1", "x", ""}) {
    type(refused);
    EXPECT_EQ(wave->samples_per_div(), 2) << refused;
    // A refused entry also puts the value in force back into the field.
    EXPECT_EQ(text("CBoxPerDiv"), "2") << refused;
  }
  // So fine that a long trace would not fit the pixel range.
  src.lines = 1000000;
  wave->data_changed();
  // One sample would take 50 / 0.0001 = 500,000 pixels, and a million of them 5 * 10^11, far
  // beyond a 32-bit coordinate.
  type("0.0001");
  EXPECT_EQ(wave->samples_per_div(), 2);
}

TEST_F(Nav, ZoomKeepsTheMiddleOfTheView) {
  src.lines = 2000;
  src.trigger = 1000;
  open();
  wave->data_changed();
  const int32_t m = middle();
  for (int i = 0; i < 5; ++i) {
    wave->_zoom(0);
    // Allows one sample for rounding plus the samples that one pixel covers: at 100 samples per
    // division a pixel is 2 samples, so the middle may be off by 3.
    EXPECT_NEAR(middle(), m, 1 + wave->samples_per_div() / 50) << wave->samples_per_div();
  }
}

TEST_F(Nav, ShowSampleRangeZoomsInOnTheMarkers) {
  src.lines = 2000;
  src.trigger = 1000;
  open();
  for (int i = 0; i < 4; ++i) wave->_zoom(0);  // 10 samples a division
  wave->set_marker(1, 990);
  wave->set_marker(2, 1005);
  wave->show_marker_range();
  // Strict on both sides: a marker on the first or last visible sample does not count as inside.
  auto inside = [&](int32_t s) { return wave->first_visible() < s && s < wave->last_visible(); };
  EXPECT_TRUE(inside(990) && inside(1005));
  const double zoomed = wave->samples_per_div();
  EXPECT_LT(zoomed, 10);
  wave->_zoom(1);
  EXPECT_FALSE(inside(990) && inside(1005)) << "one step more and a marker leaves";
  // Stepping in and out again returns to the same scale, so the chosen scale is an entry of the
  // table.
  wave->_zoom(0);
  EXPECT_EQ(wave->samples_per_div(), zoomed);
}

TEST_F(Nav, ShowSampleRangeStopsAtTheFinestEntry) {
  open();
  resize_window(1604, 442);
  wave->set_marker(1, 50);
  wave->set_marker(2, 51);
  wave->show_marker(1);
  // Makes sure the case tests what it should. At 200 pixels per sample a view this wide holds six
  // samples, so the two neighbouring markers would allow a still finer scale, and only the end of
  // the table stops the zoom.
  ASSERT_GT(wave->view().w, 1200);
  wave->show_marker_range();
  EXPECT_EQ(wave->samples_per_div(), 0.25);
}

// A range that is not the markers' own: zoom out until it fits, centred.
TEST_F(Nav, ShowSampleRangeFitsARangeIntoTheView) {
  src.lines = 5000;
  open();
  wave->set_marker(1, 49);
  wave->set_marker(2, 52);
  wave->show_sample_range(1200, 2500);
  EXPECT_LE(wave->first_visible(), 1200);
  EXPECT_GE(wave->last_visible(), 2500);
  // At this scale a sample is a quarter of a pixel, so the 1301 samples of the range need about
  // 325 pixels.
  EXPECT_EQ(wave->samples_per_div(), 200);
  EXPECT_EQ(text("CBoxPerDiv"), "200");
  // Wider than the view at the coarsest scale: its start near the left edge.
  wave->show_sample_range(1000, 4000);
  EXPECT_LE(wave->first_visible(), 1000);
  EXPECT_GE(wave->first_visible(), 1000 - 200);
  wave->show_sample_range(3000, 3010);
  EXPECT_LE(wave->first_visible(), 3000);
  EXPECT_GE(wave->last_visible(), 3010);
  for (int32_t bad : {0, -1}) {
    const NDBox before = wave->view();
    // Samples count from 1, so a start of 0 or less is refused and the view must not move.
    wave->show_sample_range(bad, 10);
    EXPECT_EQ(wave->view(), before);
  }
}

TEST_F(Nav, MarkerBNextToA) {
  open();
  wave->data_changed();
  const int32_t f = wave->first_visible(), l = wave->last_visible();
  struct Case {
    int32_t a, b, next;
  };
  // B goes to the neighbour of A on the side where it already is, and stays if both are on the
  // same sample. The third case differs: A is on the first visible sample with B to its left, and
  // B goes to the right, where it can be seen.
  const Case cases[] = {
      {200, 30, 199},      {1, 30, 2},        {f, 30, f + 1},        {l, 30, l - 1},
      {f + 2, 199, f + 3}, {f + 2, 1, f + 1}, {f + 2, f + 2, f + 2},
  };
  for (const Case& c : cases) {
    wave->set_marker(1, c.a);
    wave->set_marker(2, c.b);
    wave->marker_b_next_to_a();
    EXPECT_EQ(b(), c.next) << "A " << c.a << " B " << c.b;
  }
}

TEST_F(Nav, CentreAndShowAMarker) {
  src.lines = 2000;
  open();
  wave->center_marker(1);
  // Centring brings the marker to the view, so A takes the middle sample. Showing, below, scrolls
  // the view to the marker instead.
  EXPECT_EQ(a(), middle());
  wave->set_marker(2, 1500);
  wave->show_marker(2);
  EXPECT_NEAR(middle(), 1500, 1);
  wave->show_trigger();
  EXPECT_TRUE(wave->first_visible() <= 50 && 50 <= wave->last_visible());
  // The view comes back from around sample 1500 and stops with the trigger in its left half, not
  // centred.
  EXPECT_LT(wave->sample_centre(50), wave->view().x + wave->view().w / 2) << "near the edge";
}

TEST_F(Nav, PagesAndLimitFieldsScroll) {
  src.lines = 2000;
  open();
  const int32_t first = wave->first_visible(), last = wave->last_visible();
  h.Click(win, "IAreaPageRight", 4, 4);
  // A page is three quarters of the visible distance, so part of the old view stays on screen.
  EXPECT_EQ(wave->first_visible(), first + (last - first) * 3 / 4);
  EXPECT_EQ(static_cast<NDIArea*>(wgt("IAreaPageRight"))->QueryIconName(), "IconPageRightMU");
  h.Click(win, "IAreaPageLeft", 4, 4);
  EXPECT_EQ(wave->first_visible(), first);

  enter("STEdLeftLimit", "700");
  // The field counts from the trigger, so 700 means sample 750. The right field works alike and
  // makes sample 350 the last visible one.
  EXPECT_EQ(wave->first_visible(), 750);
  EXPECT_EQ(text("STEdLeftLimit"), "700");
  enter("STEdRightLimit", "300");
  EXPECT_EQ(wave->last_visible(), 350);
  enter("STEdLeftLimit", "x");
  EXPECT_EQ(wave->last_visible(), 350);
}

TEST_F(Nav, TraceWithoutTrigger) {
  src.trigger = 0;
  open();
  // Positions are absolute; the window opens at the start of the trace.
  EXPECT_EQ(wave->get_trigger(), 0);
  EXPECT_EQ(text("TAreaRange"), "Range 1 to 200 sa");
  EXPECT_EQ(wave->first_visible(), 1);
  EXPECT_EQ(text("STEdLeftLimit"), "1");
  const NDBox before = wave->view();
  wave->show_trigger();
  // With no trigger there is nothing to scroll to, so the view stays as it is.
  EXPECT_EQ(wave->view(), before);
  enter("STEdMarkerA", "7");
  EXPECT_EQ(a(), 7);
  paint();
  EXPECT_TRUE(text_boxes("T").empty());
  // Scrolled to the left, T shows half a sample left of sample 1.
  enter("STEdLeftLimit", "-2");
  EXPECT_EQ(wave->first_visible(), -2);
  paint();
  const std::vector<NDBox> t = text_boxes("T");
  ASSERT_EQ(t.size(), 1u);
  // At one sample per division a sample is 50 pixels wide, so 25 more than its left edge is the
  // centre of position 0. The T box begins 9 pixels to the left of that.
  const int centre0 = wave->tickno_to_pixels(0) + 25;
  EXPECT_EQ(t[0].x, area_x(centre0) - 9);
}

// The flag of A dragged along the header row takes A to the sample under
// the pointer.
TEST_F(Nav, DraggingAMarkerFlag) {
  open();
  wave->data_changed();
  wave->set_marker(1, 50);
  // B stands between the start and the end of the drag. A must pass it without moving it, which
  // makes the distance 51 - 52 = -1.
  wave->set_marker(2, 51);
  paint();
  const NDBox header = wave->area()->QueryPartBox(NDSArea::Part::HeaderRow);
  const int from = area_x(wave->sample_centre(50));
  const int to = area_x(wave->sample_centre(52));
  // Ten pixels down is inside the header row, the only place where a flag can be taken hold of.
  const int y = header.y + 10;
  h.Drag(win, "SAreaWave", {{from, y}, {from + 20, y}, {to, y}, {to, y}});
  EXPECT_EQ(a(), 52);
  EXPECT_EQ(text("STEdMarkerA"), "2");
  EXPECT_EQ(text("STEdAtoB"), "-1");
  EXPECT_EQ(b(), 51);
  // Below the header nothing is dragged.
  const NDBox data = wave->area()->QueryPartBox(NDSArea::Part::Data);
  h.Drag(win, "SAreaWave", {{to, data.y + 40}, {from, data.y + 40}, {from, data.y + 40}});
  EXPECT_EQ(a(), 52);
}

TEST_F(Nav, DraggingAnIndicatorMovesItsMarker) {
  open();
  wave->set_marker(2, 20);
  NDWgt* ind = wgt("IAreaMarkerB");
  const NDBox box = ind->QueryBox();
  const NDBox overview = wgt("PanelOverview")->QueryBox();
  // The track is the overview panel less 3 pixels at each end, and the centre of an indicator is 6
  // pixels from its left edge. The formulas below depend on both.
  const int track_x = overview.x + 3, track_w = overview.w - 6;
  // Centre of the indicator to three quarters of the track.
  const int target = track_x + track_w * 3 / 4;
  const int dx = target - (box.x + 6);
  // The points are relative to the indicator, so the drag starts at its centre and goes on by dx.
  h.Drag(win, "IAreaMarkerB", {{6, 7}, {6 + dx, 7}, {6 + dx, 7}});
  // The track stands for the 200 samples, so three quarters of it is about sample 150; the
  // fraction is cut off.
  EXPECT_EQ(b(), int(200.0 / track_w * (target - track_x)));
  EXPECT_EQ(ind->QueryBox().x + 6, track_x + int(double(track_w) / 200 * b()));
  EXPECT_EQ(static_cast<NDIArea*>(ind)->QueryIconName(), "IconMarkerBMU");
}

// A new trace keeps the markers; their texts count from the new trigger.
TEST_F(Nav, NewTraceKeepsTheMarkers) {
  open();
  wave->set_marker(1, 60);
  wave->set_marker(2, 80);
  src.lines = 500;
  src.trigger = 300;
  wave->data_changed();
  EXPECT_EQ(a(), 60);
  // Sample 60 is now 60 - 300 = -240. The distance between the markers does not depend on the
  // trigger and stays 20.
  EXPECT_EQ(text("STEdMarkerA"), "-240");
  EXPECT_EQ(text("STEdAtoB"), "20");
  EXPECT_EQ(text("TAreaRange"), "Range -299 to 200 sa");
  const NDBox overview = wgt("PanelOverview")->QueryBox();
  // The indicator scales with the new length: 300 of 500 samples is three fifths of the track.
  EXPECT_EQ(wgt("IAreaMarkerT")->QueryBox().x + 6,
            overview.x + 3 + int((overview.w - 6) / 500.0 * 300));
}

TEST_F(Nav, ControlsFollowTheWindow) {
  open();
  const NDBox right = wgt("STEdRightLimit")->QueryBox();
  const NDBox left = wgt("STEdLeftLimit")->QueryBox();
  const int32_t view_w = wave->view().w;
  const int32_t last = wave->last_visible();
  // The window grows by 200 by 100 pixels from 604 by 442. Controls on the right and bottom move
  // by that much, and the extra width goes to the view.
  resize_window(804, 542);
  EXPECT_EQ(wgt("STEdRightLimit")->QueryBox().x, right.x + 200);
  EXPECT_EQ(wgt("STEdRightLimit")->QueryBox().y, right.y + 100);
  EXPECT_EQ(wgt("STEdLeftLimit")->QueryBox().x, left.x);
  EXPECT_EQ(wave->view().w, view_w + 200);
  EXPECT_GT(wave->last_visible(), last);
  EXPECT_EQ(text("STEdRightLimit"), std::to_string(wave->last_visible() - 50));
}

class NsNav : public Nav {
 protected:
  void SetUp() override {
    // Keeps the trace and trigger of the base fixture; only the clock changes, so sample numbers
    // mean the same as in the tests above.
    Nav::SetUp();
    src.clock = 7.5;
  }
};

TEST_F(NsNav, PositionsInNanoseconds) {
  open(1);
  EXPECT_EQ(text("TAreaPerDivUnit"), "nsec/div.");
  EXPECT_EQ(text("CBoxPerDiv"), "10");
  // Ten nanoseconds are 10 / 7.5 = 1.33 samples per division, and 50 pixels divided by that are
  // 37.5 pixels per sample.
  EXPECT_EQ(wave->pixels_per_sample(), 50 / (10 / 7.5));
  // Sample 1 is 49 clocks before the trigger, -367.5 ns, shown rounded as -368. Sample 200 is 150
  // clocks after it, 1125 ns.
  EXPECT_EQ(text("TAreaRange"), "Range -368 to 1125 ns");
  wave->set_marker(1, 53);
  EXPECT_EQ(text("STEdMarkerA"), "26") << "the centre of the sample: 22.5 + 3";
  enter("STEdMarkerA", "-20");
  // Sample 47 covers -22.5 to -15 ns, so negative times must round down: -20 / 7.5 = -2.67 becomes
  // -3.
  EXPECT_EQ(a(), 47) << "-20 ns lies in the sample 3 before the trigger";
  wave->set_marker(2, 57);
  // A distance is whole clocks with no half sample added: 57 - 47 = 10 clocks of 7.5 ns.
  EXPECT_EQ(text("STEdAtoB"), "75");
  enter("STEdAtoB", "-14");
  EXPECT_EQ(b(), 45);
  // Every shown time reads back as its own sample.
  for (int32_t s = 30; s <= 70; ++s) {
    wave->set_marker(1, s);
    enter("STEdMarkerA", text("STEdMarkerA"));
    EXPECT_EQ(a(), s);
    h.Press(win, "IButAPlus");
    EXPECT_EQ(a(), s + 1);
  }
}

}  // namespace
