/*
 * Checks which signals the waveform display lists, in what order, and how its side panel and rows
 * are sized. Each test fills the fake source, opens the display and then reads its state, the
 * commands it sent or the texts it painted. The visible signals arrive as a setting while the
 * display opens and are written back when it is destroyed, so a test sets visible_setting before
 * open() and looks for the saved list after wave.reset(). Signals are numbered from 1 in the
 * display's calls.
 */
#include <algorithm>

#include "gui/widgets/tests/wave_fixture.h"
#include "gui/widgets/wave_render.h"

namespace {

// The fixture records commands as plain strings, so this must match what the display sends
// character for character.
const std::string kGetVisible = "GetIniProp(property=\"WaveLister.VisibleSignals\")";

std::string set_visible(const std::string& names) {
  return "SetIniProp(property=\"WaveLister.VisibleSignals\",value=\"" + names + "\")";
}

class Display : public WaveTest {
 protected:
  void SetUp() override {
    src.lines = 200;
    src.trigger = 50;
    src.set_signals({{"FRAME", 0, 1, [](int32_t s) { return uint32_t(s % 7 < 3); }},
                     {"AD32", 1, 32, [](int32_t s) { return uint32_t(s / 4); }},
                     {"IRDY", 0, 1, [](int32_t s) { return uint32_t(s % 5 < 2); }}});
  }
  // Signal names drawn in the side panel, top to bottom.
  std::vector<std::string> rows() {
    // Other texts, such as column titles, are dropped by comparing with the source's names. A text
    // is added once for each source signal of that name, so the source needs distinct names here,
    // while a signal shown in two rows correctly gives two entries.
    paint();
    std::vector<std::string> names;
    for (const std::string& t : drawn_texts())
      for (const auto& s : src.list())
        if (t == s.name) names.push_back(t);
    return names;
  }
  std::vector<int16_t> visible() const { return wave->visible_list(); }
};

// Names may repeat, unknown ones are skipped, and the saved list uses the source's spelling, so
// "irdy;Frame" returns as "IRDY;FRAME". In the last case five names are cut to three, as many as
// the source has signals, and FRAME drops out.
TEST_F(Display, VisibleSignalsComeFromTheSettingAndGoBackOnClose) {
  struct Case {
    const char* setting;
    std::vector<std::string> rows;
    const char* saved;
  };
  const Case cases[] = {
      {"FRAME;FRAME", {"FRAME", "FRAME"}, "FRAME;FRAME"},
      {"irdy;Frame", {"IRDY", "FRAME"}, "IRDY;FRAME"},
      {"", {"FRAME", "AD32", "IRDY"}, "FRAME;AD32;IRDY"},  // empty: all, in source order
      {"CLK;;STOP", {}, ""},                               // nothing known: no rows
      {"AD32;AD32;AD32;AD32;FRAME", {"AD32", "AD32", "AD32"}, "AD32;AD32;AD32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // The check after open() compares the whole list, so commands from the previous case must be
    // gone.
    commands.clear();
    visible_setting = c.setting;
    open();
    EXPECT_EQ(commands, std::vector<std::string>{kGetVisible});
    EXPECT_EQ(rows(), c.rows);
    // Destroying the display is what sends the save command. It happens while the window still
    // exists, and the window is then ended before the next case opens another.
    wave.reset();
    EXPECT_EQ(commands.back(), set_visible(c.saved));
    win->Terminate();
    h.Pump();
  }
}

TEST_F(Display, SignalNamesMatchWithoutRegardToCaseAndAllMatchesAreTaken) {
  src.set_signals({{"Frame", 0, 1}, {"FRAME", 0, 1}, {"AD32", 1, 32}});
  visible_setting = "frame";
  open();
  EXPECT_EQ(visible(), (std::vector<int16_t>{1, 2}));
}

TEST_F(Display, NewSignalListShowsEverySignalAgainInSourceOrder) {
  visible_setting = "IRDY";
  open();
  ASSERT_EQ(visible(), std::vector<int16_t>{3});
  src.set_signals({{"STOP", 0, 1}, {"DEVSEL", 0, 1}, {"TRDY", 0, 1}, {"AD64", 1, 32}});
  // Replacing the source's list does not tell the display; this call makes it read the new one.
  // The old choice of IRDY alone is given up.
  wave->sig_info_changed();
  EXPECT_EQ(wave->sig_count(), 4);
  EXPECT_EQ(rows(), (std::vector<std::string>{"STOP", "DEVSEL", "TRDY", "AD64"}));
  EXPECT_EQ(wave->get_sig_name(4), "AD64");
}

TEST_F(Display, SourceWithoutSignals) {
  src.set_signals({});
  visible_setting = "FRAME";
  open();
  EXPECT_EQ(wave->sig_count(), 0);
  EXPECT_TRUE(visible().empty());
  // 160 is the least width of the panel; the last step of the next test meets it again with one
  // short name.
  EXPECT_EQ(wave->side_panel_width(), 160);
  EXPECT_EQ(wave->get_sig_name(1), "");
  const auto& drawn = paint();
  EXPECT_EQ(drawn_texts(), (std::vector<std::string>{"Signal", "Val(A)", "T"}));
  EXPECT_TRUE(std::none_of(drawn.begin(), drawn.end(),
                           [](const std::string& r) { return r.starts_with("Fill"); }));
  // These two calls have no expectation of their own: they must simply run with no signal to work
  // on.
  wave->set_marker(1, 10);
  wave->_zoom(1);
  wave.reset();
  EXPECT_EQ(commands.back(), set_visible(""));
}

// Names take 10 pixels a character, values 10 a digit of their format; the
// controls placed from the panel's edge follow it.
TEST_F(Display, SidePanelFitsTheVisibleNamesAndValues) {
  src.set_signals({{"S", 0, 1}, {"LONG_NAME11", 0, 1}, {"BUS", 1, 32}, {"B12", 1, 12}});
  open();
  EXPECT_EQ(wave->value_column_x(), 4 + 110 + 10);
  EXPECT_EQ(wave->side_panel_width(), 124 + 90 + 10);  // 32 bits hexadecimal: 9 digits
  const NDBox left = wgt("STEdLeftLimit")->QueryBox();
  const NDBox overview = wgt("PanelOverview")->QueryBox();
  const NDBox last = wgt("TAreaLastSample")->QueryBox();

  wave->set_sig_format(3, wave_fmt_dec);
  // Signal 3 comes first, so the order of the list is kept as well as its valid numbers.
  const int16_t list[] = {3, 1, 9, 0};  // numbers outside the signals are dropped
  wave->set_viz_signals(list, 4);
  EXPECT_EQ(wave->visible_list(), (std::vector<int16_t>{3, 1}));
  EXPECT_EQ(wave->get_sig_format(3), wave_fmt_dec);
  EXPECT_EQ(wave->value_column_x(), 4 + 30 + 10);
  EXPECT_EQ(wave->side_panel_width(), 44 + 110 + 10);  // 32 bits decimal: 11 digits
  // The panel shrinks from 224 to 164, so delta is -60. Controls on its edge move left by 60, and
  // the overview also grows by 60, which leaves its right end in place.
  const int delta = 164 - 224;
  EXPECT_EQ(wgt("STEdLeftLimit")->QueryBox().x, left.x + delta);
  EXPECT_EQ(wgt("PanelOverview")->QueryBox().x, overview.x + delta);
  EXPECT_EQ(wgt("PanelOverview")->QueryBox().w, overview.w - delta);
  EXPECT_EQ(wgt("TAreaLastSample")->QueryBox(), last);
  EXPECT_EQ(wave->area()->QueryPartBox(NDSArea::Part::LeftHeader).w, 164);

  const int16_t small[] = {1};
  wave->set_viz_signals(small, 1);
  EXPECT_EQ(wave->side_panel_width(), 160);
}

TEST_F(Display, RowHeightsAndTheDocumentFollowTheRows) {
  src.set_signals(std::vector<FakeSource::Signal>(20, {"X", 0, 1}));
  open();
  struct Case {
    int setting, height, gap;
  };
  // Settings 0, 1 and 2 give three sizes, and 7 acts like 2. Setting 1 is last because it stays in
  // force below: height 30 and gap 10 make the 40 pixels per row.
  for (const Case& c : {Case{0, 20, 5}, Case{2, 40, 10}, Case{7, 40, 10}, Case{1, 30, 10}}) {
    wave->set_row_height(c.setting);
    EXPECT_EQ(wave->row_height(), c.height);
    EXPECT_EQ(wave->row_gap(), c.gap);
  }
  // 20 rows of 40 pixels are more than the view: the view scrolls down to
  // the last one.
  auto* sarea = wave->area();
  // The requested y is far past the end and is brought back to the last possible origin, where the
  // view's bottom is 5 + 20 * 40 = 805.
  sarea->SetViewOrigin({sarea->QueryViewOrigin().x, 100000});
  h.Pump();
  EXPECT_EQ(wave->view().y + wave->view().h, 5 + 20 * 40);
}

}  // namespace
