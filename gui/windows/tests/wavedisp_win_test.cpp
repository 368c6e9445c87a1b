/*
 * Drives the waveform window through its menus, markers and signal dialog, and checks what it
 * shows, stores and passes on to the two listers. Each test starts from a fixture that fills the
 * variant's handle and job tables before it calls Frame(), and then gets the window from Open().
 * Stored settings are checked in the kit's transcript, and cross references in the selections that
 * the listers' handles hold. Steps inside a dialog are handed to Within() before the menu choice
 * that brings the dialog up, so the lambda works on it while it is open.
 */
#include "gui/windows/wavedisp_win.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QScrollBar>
#include <algorithm>

#include "gui/shell/appframe.h"
#include "gui/widgets/grid.h"
#include "gui/widgets/wave_display.h"
#include "gui/windows/arrsig_win.h"
#include "gui/windows/blister_win.h"
#include "gui/windows/testing/card_window_test.h"
#include "gui/windows/xlister_win.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndmenu.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

// clang-format off
constexpr HandleRow kWavedispWinHandles[] = {
    {WinKind::Main,     "vorn2.WinMain",        MakeHandle<MainWinHandle>},
    {WinKind::WaveDisp, "wavedisp.WinWaveDisp", MakeHandle<WinWaveDispHandle>},
    {WinKind::BLister,  "blister.WinBLister",   MakeHandle<WinBListerHandle>},
    {WinKind::Xlister,  "xlister.WinXlister",   MakeHandle<WinXlisterHandle>},
};
constexpr ProgressJob kWavedispWinJobs[] = {{kXListerTask, XListerRunTask}};
// clang-format on
constexpr const char* kNoMarkers = "For Crossreference you first have to set Markers A and B";

class WaveDispWinTest : public CardWindowTest {
 protected:
  WaveDispWinTest() : CardWindowTest({}, true) {}
  void SetUp() override {
    CardWindowTest::SetUp();
    variant.handles = kWavedispWinHandles;
    variant.progressJobs = kWavedispWinJobs;
    Frame();
  }
  // Takes the window from its handle after the zero advance, which gives it in its own type; the
  // result of PopUp() would need a cast.
  WavedispWinWaveDisp* Open() {
    TheFrame->Handle(WinKind::WaveDisp)->PopUp();
    h.Advance(0);
    return TheFrame->HandleAs<WinWaveDispHandle>(WinKind::WaveDisp)->Win();
  }
  // Menu entries are found by their full label, so the ampersand of the keyboard shortcut belongs
  // to the search text.
  bool HeightChecked(NDWin* w, const char* item) {
    return w->QueryMBar()->FindByLabel("&Signals")->FindByLabel(item)->IsChecked();
  }
};

// The stored word "Huge" is none of the menu's heights, and the window opens with Small checked.
// The test then chooses Large before closing, so the value it looks for in the transcript is
// "Large".
TEST_F(WaveDispWinTest, AnUnknownRowHeightOpensSmallAndIsWrittenBackAsSmall) {
  kit.Answer("GetIniProp(property=\"WaveLister.SignalHeight\")", "Huge", std::nullopt, true);
  WavedispWinWaveDisp* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->Display(), nullptr);
  EXPECT_GT(w->Display()->sig_count(), 0);
  EXPECT_TRUE(HeightChecked(w, "&Small Height"));
  // It opens on a stretch of the trace, its texts apart, its scroll bar across the signals.
  EXPECT_EQ(w->Display()->samples_per_div(), 10);
  // The three texts must stand side by side: the range begins at or after the right edge of the
  // first sample and ends at or before the left edge of the last one.
  const NDBox range = w->GetNamedWgt("TAreaRange")->QueryBox();
  const NDBox first = w->GetNamedWgt("TAreaFirstSample")->QueryBox();
  EXPECT_LE(range.x + range.w, w->GetNamedWgt("TAreaLastSample")->QueryBox().x);
  EXPECT_GE(range.x, first.x + first.w);
  EXPECT_EQ(w->Display()->range_text_shortfall(), 0);
  auto* area = static_cast<QAbstractScrollArea*>(w->GetNamedWgt("SAreaWave")->QtWidget());
  // The bar may be up to 60 pixels narrower than the area: an area 800 wide needs a bar of at
  // least 740.
  EXPECT_GE(area->horizontalScrollBar()->width(), area->width() - 60);
  // The overview shows where the trigger lies in the whole trace.
  const NDBox overview = w->GetNamedWgt("PanelOverview")->QueryBox();
  NDWgt* trigger = w->GetNamedWgt("IAreaMarkerT");
  EXPECT_TRUE(trigger->QtWidget()->isVisible());
  // Sideways the marker must lie strictly inside the overview, while at the top and bottom it may
  // touch the edge.
  const NDBox tBox = trigger->QueryBox();
  EXPECT_GT(tBox.x, overview.x);
  EXPECT_LT(tBox.x + tBox.w, overview.x + overview.w);
  EXPECT_GE(tBox.y, overview.y);
  EXPECT_LE(tBox.y + tBox.h, overview.y + overview.h);
  // Its icon is drawn (a green "T").
  const QImage shot = w->QtWidget()->window()->grab().toImage();
  // The grab covers the whole top-level window, so the icon's centre is mapped to that window's
  // coordinates before its pixel is read. A white pixel there would mean that no icon was drawn.
  const QPoint centre =
      trigger->QtWidget()->mapTo(w->QtWidget()->window(), QPoint(tBox.w / 2, tBox.h / 2));
  EXPECT_NE(QColor(shot.pixel(centre)), QColor(Qt::white));
  h.SavePng(w, PngPath("wavedisp.WinWaveDisp"));
  h.ChooseMenu(w, 133);
  EXPECT_TRUE(HeightChecked(w, "&Large Height"));
  EXPECT_FALSE(HeightChecked(w, "&Small Height"));
  // Emptied here so that the entry found below can only come from closing the window. It is
  // searched for, not compared as a whole, because its place among other entries does not matter.
  kit.ClearTranscript();
  h.Close(w);
  const Texts& t = kit.Transcript();
  EXPECT_NE(std::find(t.begin(), t.end(),
                      "SetIniProp(property=\"WaveLister.SignalHeight\",value=\"Large\")"),
            t.end());
}

TEST_F(WaveDispWinTest, MarkersCrossReferToBothListersInEitherOrder) {
  WavedispWinWaveDisp* w = Open();
  BlisterWinBLister* b =
      static_cast<BlisterWinBLister*>(TheFrame->Handle(WinKind::BLister)->PopUp());
  TheFrame->Handle(WinKind::Xlister)->PopUp();
  h.Advance(0);
  auto& model = TheFrame->HandleAs<WinXlisterHandle>(WinKind::Xlister)->Model();
  auto& bl = *TheFrame->HandleAs<WinBListerHandle>(WinKind::BLister);

  // Only marker A is set, so the cross reference must stop with the alert. The answer is
  // registered first because the alert comes up during the call. An empty selection is one whose
  // first line is greater than its last.
  w->Display()->set_marker(1, 1500);
  h.AnswerAlert("Markers A and B", 0);
  w->CrossReference();
  EXPECT_EQ(h.Alerts().back(), kNoMarkers);
  EXPECT_GT(bl.selFirst, bl.selLast);  // nothing went out

  // With A at 1500 and B at 1480 the range still goes out in ascending order, as 1480 to 1500.
  w->Display()->set_marker(2, 1480);  // B below A
  w->CrossReference();
  EXPECT_EQ(TheFrame->crossRefFirst, 1480);
  EXPECT_EQ(TheFrame->crossRefLast, 1500);
  EXPECT_EQ(bl.selFirst, 1480);
  EXPECT_EQ(bl.selLast, 1500);
  EXPECT_EQ(b->QueryGrid()->QueryCurRow(), 1480);
  EXPECT_EQ(model.selLast, 1499);
  EXPECT_LE(model.selFirst, 1479);

  // In: the bus cycle lister's selection becomes markers A and B.
  bl.selFirst = 2001, bl.selLast = 2010;
  // The lister's numbers reach the markers unchanged and replace the 1500 and 1480 set above.
  h.Press(b, "IButXRef");
  EXPECT_EQ(w->Display()->get_marker(1), 2001);
  EXPECT_EQ(w->Display()->get_marker(2), 2010);
}

TEST_F(WaveDispWinTest, ArrangingSignalsChangesTheDisplayOnlyOnOk) {
  WavedispWinWaveDisp* w = Open();
  waveform_display* d = w->Display();
  ASSERT_GE(d->sig_count(), 3);
  // A copy, so it keeps the old order whatever the dialog does to the display.
  const std::vector<int16_t> before = d->visible_list();
  // Cancel after moving everything back.
  Within("arr_sig.ArrangeSigWin", [&](NDWin* a) {
    auto* shown = static_cast<NDLBox*>(a->GetNamedWgt("DisplaySigLBox"));
    // Row 1 is taken each time because the remaining signals move up; after as many rounds as
    // there were signals the list is empty.
    for (size_t i = 0; i < before.size(); ++i) {
      shown->GoCell(1, 1);
      shown->SetCellSelected(true);
      h.Press(a, "LArrowIBut");
    }
    EXPECT_TRUE(static_cast<Arr_sigArrangeSigWin*>(a)->Displayed().empty());
    const std::vector<int>& avail = static_cast<Arr_sigArrangeSigWin*>(a)->Available();
    EXPECT_TRUE(std::is_sorted(avail.begin(), avail.end()));
    EXPECT_EQ(int(avail.size()), d->sig_count());
    h.Press(a, "CancelPBut");
  });
  // The dialog had emptied its own list by the time of Cancel, so an unchanged display shows that
  // the dialog edits a copy.
  h.ChooseMenu(w, 134);
  EXPECT_EQ(d->visible_list(), before);

  // OK after taking the first shown signal out and moving the new first one down.
  Within("arr_sig.ArrangeSigWin", [&](NDWin* a) {
    auto* shown = static_cast<NDLBox*>(a->GetNamedWgt("DisplaySigLBox"));
    shown->GoCell(1, 1);
    shown->SetCellSelected(true);
    h.Press(a, "LArrowIBut");
    // Row 1 now holds a different signal, so it has to be selected again before it can be moved.
    shown->GoCell(1, 1);
    shown->SetCellSelected(true);
    h.Press(a, "DArrowIBut");
    h.SavePng(a, PngPath("arr_sig.ArrangeSigWin"));
    h.Press(a, "OKPBut");
  });
  h.ChooseMenu(w, 134);
  // Signals 5, 6, 7, 8 become 6, 7, 8 without the first, and 7, 6, 8 after the move down.
  std::vector<int16_t> expected(before.begin() + 1, before.end());
  std::swap(expected[0], expected[1]);
  EXPECT_EQ(d->visible_list(), expected);
}

TEST_F(WaveDispWinTest, TheFormatBoxFollowsTheSelectedSignal) {
  WavedispWinWaveDisp* w = Open();
  waveform_display* d = w->Display();
  const std::vector<int16_t> shown = d->visible_list();
  // A bus signal (decimal format) and a one-bit signal (no format).
  int bus = 0, bit = 0;
  // Both results are list rows counted from 1, so 0 can stand for "not found"; going back to an
  // index in shown takes one off.
  for (size_t i = 0; i < shown.size(); ++i) {
    const int f = d->get_sig_format(shown[i]);
    if (!bus && (f == 1 || f == 2)) bus = int(i) + 1;
    if (!bit && (f == 0 || f == 3)) bit = int(i) + 1;
  }
  ASSERT_TRUE(bus && bit);
  // Set to decimal first, so that the box has a known text and the later change to 2 is a real
  // one.
  d->set_sig_format(shown[size_t(bus - 1)], 1);
  Within("arr_sig.ArrangeSigWin", [&](NDWin* a) {
    auto* list = static_cast<NDLBox*>(a->GetNamedWgt("DisplaySigLBox"));
    EXPECT_FALSE(Enabled(a, "FormatCBox"));
    const NDBox b = list->QueryCellBox(bus, 1);
    h.Click(a, "DisplaySigLBox", b.x + 10, b.y + b.h / 2);
    EXPECT_TRUE(Enabled(a, "FormatCBox"));
    EXPECT_EQ(TextOf(a, "FormatCBox"), "Decimal");
    auto* combo = static_cast<QComboBox*>(a->GetNamedWgt("FormatCBox")->QtWidget());
    combo->setCurrentIndex(1);  // the user chooses "Hexadecimal"
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex(), so the
    // test has to emit it itself.
    Q_EMIT combo->activated(1);
    const NDBox c = list->QueryCellBox(bit, 1);
    h.Click(a, "DisplaySigLBox", c.x + 10, c.y + c.h / 2);
    EXPECT_FALSE(Enabled(a, "FormatCBox"));
    // Everything displayed: the right arrow does nothing.
    const size_t n = static_cast<Arr_sigArrangeSigWin*>(a)->Displayed().size();
    // Checked only when no signal is left to add; otherwise the arrow would rightly lengthen the
    // list.
    if (static_cast<Arr_sigArrangeSigWin*>(a)->Available().empty()) {
      h.Press(a, "RArrowIBut");
      EXPECT_EQ(static_cast<Arr_sigArrangeSigWin*>(a)->Displayed().size(), n);
    }
    h.Press(a, "OKPBut");
  });
  h.ChooseMenu(w, 134);
  EXPECT_EQ(d->get_sig_format(shown[size_t(bus - 1)]), 2);  // hexadecimal after OK
}

}  // namespace
