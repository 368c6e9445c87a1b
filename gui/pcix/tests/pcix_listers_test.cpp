/*
 * Drives the transaction lister, the bus cycle lister and the waveform window through their menus
 * and buttons over the simulated card, and checks what they show, ask and send. A test stays
 * offline or connects a card, then opens the windows through TheFrame's handles. Answers to alerts
 * and file dialogs are queued before the action that raises them. The session keeps its own
 * figures of the trace, so the order of cardsim_trace_set and StopAnalyzer decides whether it
 * agrees with the card.
 */
#include "gui/pcix/pcix_listers.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <filesystem>

#include "gui/pcix/tests/pcix_window_test.h"
#include "gui/widgets/grid.h"
#include "gui/widgets/wave_display.h"
#include "gui/windows/blister_win.h"
#include "gui/windows/wavedisp_win.h"
#include "platform/cardapix/cardsim.h"
#include "platform/ndtk/ndmenu.h"
#include "session/vornclass.h"

namespace {

// Compared with whole transcript entries, so the quoting and the upper-case value are part of what
// is checked.
constexpr const char* kSuppressOn =
    "SetIniProp(property=\"XLister.SuppressTransfers\",value=\"TRUE\")";
constexpr const char* kSuppressOff =
    "SetIniProp(property=\"XLister.SuppressTransfers\",value=\"FALSE\")";
constexpr int kPcixListersFirst = 2, kPcixListersSecond = 1;  // alert ids of the buttons
// Rows of the bus cycle lister count from 1, so row kTrigger + 1 is sample 0 and row 1 is sample
// -1024.
constexpr int kTrigger = 1024;                                // of the simulated card's trace

// Each text is followed by two newlines and each text short of ten adds one more: three texts give
// seven extra newlines, no text gives ten.
TEST(SplitSearchTextTest, DetailsArePaddedToTenTextsAndFailuresNamed) {
  char a[] = "first", b[] = "second", c[] = "third";
  char* three[15] = {a, b, c};
  EXPECT_EQ(SplitSearchDetails(three, 15), "first\n\nsecond\n\nthird\n\n" + std::string(7, '\n'));
  char* none[15] = {};
  EXPECT_EQ(SplitSearchDetails(none, 15), std::string(10, '\n'));
  std::vector<char*> eleven(15, a);
  // The null at index 11 ends the list although entries 12 to 14 still point to text. Eleven texts
  // exceed the ten that are padded to, so nothing is added and nothing is cut.
  eleven[11] = nullptr;
  std::string all;
  for (int i = 0; i < 11; ++i) all += "first\n\n";
  EXPECT_EQ(SplitSearchDetails(eleven.data(), 15), all);
  // clang-format off
  const struct { int result; const char* text; } cases[] = {
      {1, "Out of Range"},
      {2, "Selection should contain a split completion or a split response"},
      {4, "No attribution phase found at this transaction,\n not able to proceed!"},
      {3, "Transaction ot found"},
      {-1, "Transaction ot found"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_STREQ(SplitSearchFailure(c.result), c.text) << c.result;
}

// vornx's trace windows over the simulated card.
class PcixListersTest : public PcixWindowTest {
 protected:
  PcixListersTest() : PcixWindowTest(true) {}
  void SetUp() override {
    PcixWindowTest::SetUp();
    Frame();
  }
  // A connected card whose bus runs in PCI-X mode (1) or conventional PCI mode (0).
  void Connected(uint32_t pcixMode) {
    // The first call places the card and opens it through the settings. A later call finds the
    // frame online and changes just the bus mode, so one test can go from mode 0 to mode 1.
    if (TheFrame->IsOffline()) {
      cardsim_place_card(VX_PORT_USB, 0, cardsim_figures{});
      TheFrame->SendCommand("SetIniProp(property=\"TestcardConfig.HostIF.Port\",value=\"USB\")");
      TheFrame->SendCommand("SetIniProp(property=\"TestcardConfig.HostIF.USB\",value=\"0\")");
      TheFrame->SendCommand("reset_new_hw()");
      ASSERT_EQ(CmdError, nullptr);
    }
    Vornclass* session = TheFrame->Session();
    ASSERT_EQ(cardsim_status_set(session->hw_handle(), VX_STAT_PCIXMODE, pcixMode), VX_OK);
    session->rel_handle();
  }
  // Null when no such window came up or it has another class, which is why callers assert the
  // result before using it.
  PcixWinXlister* OpenXlister() {
    TheFrame->Handle(WinKind::Xlister)->PopUp();
    h.Advance(0);
    return dynamic_cast<PcixWinXlister*>(AppFrame::FindTopLevelWin("xlister.WinXlister"));
  }
  XListerModel& Model() { return TheFrame->HandleAs<WinXlisterHandle>(WinKind::Xlister)->Model(); }
  // The first visible row (1-based) whose text holds part; 0 when none.
  int RowWith(const std::string& part) {
    // Looks at the rows on screen alone: text scrolled out of view counts as absent, so the scroll
    // position matters to the caller.
    for (int r = 1; r <= Model().VisibleRows(); ++r)
      if (Model().RowText(r).find(part) != std::string::npos) return r;
    return 0;
  }
  // Matches the whole alert text, and counts over all alerts the harness has kept, so expected
  // numbers add up through a test.
  long Count(const std::string& alert) {
    return std::count(h.Alerts().begin(), h.Alerts().end(), alert);
  }
};

TEST_F(PcixListersTest, ListersOpenOfflineAndInPcixModeButNotInPciMode) {
  EXPECT_NE(TheFrame->Handle(WinKind::Xlister)->PopUp(), nullptr);
  EXPECT_NE(TheFrame->Handle(WinKind::BLister)->PopUp(), nullptr);
  EXPECT_EQ(Count(kPciModeRefusal), 0);
  TheFrame->Handle(WinKind::Xlister)->Close();
  TheFrame->Handle(WinKind::BLister)->Close();
  h.Pump();

  Connected(0);
  for (WinKind kind : {WinKind::Xlister, WinKind::BLister, WinKind::Xlister}) {
    // One answer is queued for each attempt, as every refused PopUp raises its own alert. Xlister
    // comes twice to show that a refusal is not remembered.
    h.AnswerAlert("PCI mode", 0);
    EXPECT_EQ(TheFrame->Handle(kind)->PopUp(), nullptr);
  }
  EXPECT_EQ(Count(kPciModeRefusal), 3);  // once per attempt

  // A bus mode that cannot be read counts as PCI-X mode.
  cardsim_fault("VornXStatusRead", VX_ERR_RESOURCE_LOCKED, true);
  // The card still reports mode 0 here, so the window can open only because the status read fails.
  EXPECT_NE(TheFrame->Handle(WinKind::BLister)->PopUp(), nullptr);
  cardsim_fault_clear();
  Connected(1);
  EXPECT_NE(TheFrame->Handle(WinKind::Xlister)->PopUp(), nullptr);
  EXPECT_NE(TheFrame->Handle(WinKind::BLister)->PopUp(), nullptr);
  // Still the three refusals from before: neither the failed read nor PCI-X mode added one.
  EXPECT_EQ(Count(kPciModeRefusal), 3);
}

TEST_F(PcixListersTest, SuppressingDataTransfersWritesTheSettingAndRefillsFromTheTrigger) {
  PcixWinXlister* w = OpenXlister();
  ASSERT_NE(w, nullptr);
  NDMnu* item = w->QueryMBar()->FindByLabel("F&ilter")->FindByLabel("Suppress &Data Transfers");
  EXPECT_FALSE(item->IsChecked());
  // A burst row has to be visible first, or its absence after filtering would prove nothing.
  ASSERT_NE(RowWith("- Burst -"), 0);
  Model().ScrollDown(5);
  kit.ClearTranscript();
  h.ChooseMenu(w, 121);
  EXPECT_TRUE(item->IsChecked());
  // A reference to the live transcript, not a copy: the command sent by the second menu choice
  // shows up in it too.
  const Texts& t = kit.Transcript();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.front(), kSuppressOn);
  EXPECT_EQ(RowWith("- Burst -"), 0);  // the transfers are left out
  EXPECT_EQ(Model().RowText(1).substr(0, 8), "    0:  ");
  h.SavePng(w, PngPath("xlister.WinXlister.pcix"));
  h.ChooseMenu(w, 121);
  EXPECT_FALSE(item->IsChecked());
  // Searched for rather than taken from the front, because the transcript was not cleared and
  // still begins with kSuppressOn.
  EXPECT_NE(std::find(t.begin(), t.end(), kSuppressOff), t.end());
  EXPECT_NE(RowWith("- Burst -"), 0);
  // Reopened, the window checks the item from the setting.
  kit.Answer("GetIniProp(property=\"XLister.SuppressTransfers\")", "true", std::nullopt, true);
  // The last value written was FALSE, so a checked item in the reopened window can come only from
  // the scripted "true".
  h.Close(w);
  h.Pump();
  w = OpenXlister();
  EXPECT_TRUE(
      w->QueryMBar()->FindByLabel("F&ilter")->FindByLabel("Suppress &Data Transfers")->IsChecked());
}

TEST_F(PcixListersTest, TheSplitSearchFindsThePartnerAndShowsItsDetails) {
  PcixWinXlister* w = OpenXlister();
  ASSERT_NE(w, nullptr);
  Model().GotoLine(0);
  h.AnswerAlert("Select a split completion", 0);
  // A last line before the first means an empty selection, which the search must refuse before it
  // asks anything else.
  Model().selFirst = 0, Model().selLast = -1;
  h.Press(w, "IButSplit");
  EXPECT_EQ(h.Alerts().back().rfind("Select a split completion transaction to search", 0), 0u);
  Model().SelectRows(1, 2);
  h.AnswerAlert("one line only", 0);
  h.Press(w, "IButSplit");
  EXPECT_EQ(h.Alerts().back(), "Please choose one line only");

  // A memory write is no split transaction: the window stays as it was.
  const int write = RowWith("Memory Write");
  ASSERT_NE(write, 0);
  Model().SelectRows(write, 1);
  // Kept to show that a failed search does not scroll the window.
  const std::string top = Model().RowText(1);
  h.AnswerAlert("several minutes", kPcixListersFirst);
  h.AnswerAlert("split completion or a split response", 0);
  h.Press(w, "IButSplit");
  EXPECT_EQ(h.Alerts().back(), SplitSearchFailure(2));
  EXPECT_EQ(Model().RowText(1), top);

  // Abort asks nothing more.
  Model().SelectRows(write, 1);
  // Only the warning about the duration may be added after this count; a search that ran anyway
  // would raise a further alert with its outcome.
  const size_t asked = h.Alerts().size();
  h.AnswerAlert("several minutes", kPcixListersSecond);
  h.Press(w, "IButSplit");
  EXPECT_EQ(h.Alerts().size(), asked + 1);

  const int completion = RowWith("Split compl.");
  ASSERT_NE(completion, 0);
  Model().SelectRows(completion, 1);
  // Remembered before the search, since a successful one moves the selection to the partner line.
  const int32_t line = Model().selFirst;
  // The alerts come in this order: the warning about the duration, the offer of more information,
  // then the details themselves.
  h.AnswerAlert("several minutes", kPcixListersFirst);
  h.AnswerAlert("more information", kPcixListersFirst);
  h.AnswerAlert("", 0);  // the details
  h.Press(w, "IButSplit");
  ASSERT_GE(h.Alerts().size(), 3u);
  const std::string details = h.Alerts().back();
  // SplitSearchDetails ends in at least two newlines whatever the number of texts, so this ending
  // fits the details alert.
  EXPECT_EQ(details.substr(details.size() - 2), "\n\n");
  EXPECT_NE(Model().selFirst, line);  // the partner is selected alone and on top
  EXPECT_EQ(Model().selFirst, Model().selLast);
  EXPECT_EQ(Model().Scrollbar().position, Model().selFirst);
}

TEST_F(PcixListersTest, AListerShowsAWaveformFileOpenedOffline) {
  const std::string file = dir + "/trace.wfm";
  TheFrame->Send(0, "la_result(load_file=\"\",perfbit=0,save_file=\"%s\")", file);
  ASSERT_EQ(CmdError, nullptr);
  // With the card's trace emptied, the trigger and the rows checked below must come from the file.
  cardsim_trace_set(0, 0, 0, false, 1);  // the card forgets its trace
  PcixWinXlister* w = OpenXlister();
  ASSERT_NE(w, nullptr);
  h.AnswerFile(file);
  h.ChooseMenu(w, 101);
  EXPECT_EQ(TheFrame->loadedWaveformFile, file);
  EXPECT_EQ(Model().Trigger(), kTrigger);
  EXPECT_EQ(Model().GetState(), XListerModel::kFull);
  EXPECT_NE(w->QueryText().find("trace.wfm"), std::string::npos) << w->QueryText();
  EXPECT_NE(RowWith("Memory Write"), 0);
}

// A deep capture read, then a connection check (which opens the card again): the waveform opens
// on the captured signals around the trigger, its whole range readable.
TEST_F(PcixListersTest, TheWaveformShowsADeepCaptureReadBeforeAConnectionCheck) {
  cardsim_figures deep;
  deep.hw = VX_HW_T4475A_DEEP;
  cardsim_place_card(VX_PORT_USB, 0, deep);
  TheFrame->SendCommand("SetIniProp(property=\"TestcardConfig.HostIF.Port\",value=\"USB\")");
  TheFrame->SendCommand("SetIniProp(property=\"TestcardConfig.HostIF.USB\",value=\"0\")");
  TheFrame->SendCommand("reset_new_hw()");
  Vornclass* session = TheFrame->Session();
  ASSERT_EQ(cardsim_trace_set(session->hw_handle(), 1u << 20, (1u << 19) - 1, true, 3), VX_OK);
  session->rel_handle();
  TheFrame->StopAnalyzer(0);
  TheFrame->SendCommand("hw_connection_check()");
  ASSERT_EQ(CmdError, nullptr);

  TheFrame->Handle(WinKind::WaveDisp)->PopUp();
  h.Advance(0);
  auto* w = dynamic_cast<WavedispWinWaveDisp*>(AppFrame::FindTopLevelWin("wavedisp.WinWaveDisp"));
  ASSERT_NE(w, nullptr);
  h.SavePng(w, PngPath("wavedisp.WinWaveDisp.deep"));
  EXPECT_EQ(TextOf(w, "TAreaRange"), "Range -524287 to 524288 sa");
  EXPECT_EQ(w->Display()->range_text_shortfall(), 0);
  // Waves in the rows: many pixel columns of the data part hold more than the trigger's line.
  NDWgt* area = w->GetNamedWgt("SAreaWave");
  const QImage shot = area->QtWidget()->grab().toImage();
  const int left = w->Display()->side_panel_width() + 4, top = waveform_display::kHeaderHeight + 4;
  int drawn = 0;
  for (int x = left; x < shot.width() - 20; ++x)
    for (int y = top; y < shot.height() - 20; ++y)
      if (QColor(shot.pixel(x, y)) != QColor(Qt::white)) {
        // Leaves the column at its first coloured pixel, so drawn counts columns and not pixels.
        // The trigger's line alone could not reach half the width that is asked for below.
        ++drawn;
        break;
      }
  EXPECT_GT(drawn, (shot.width() - 20 - left) / 2);
}

// The card holds a shorter trace than the session read the figures of: every line past it fails.
TEST_F(PcixListersTest, TraceLinesTheCardCannotGiveAreReportedNotShownAsAnEmptyTrace) {
  Connected(1);
  TheFrame->StopAnalyzer(0);
  Vornclass* session = TheFrame->Session();
  // Must follow StopAnalyzer: the session keeps the figures it has read, 4096 lines with the
  // trigger at 1024, while the card now holds 256 lines. Set earlier, the two would agree and no
  // read would fail.
  ASSERT_EQ(cardsim_trace_set(session->hw_handle(), 256, 100, true, 1), VX_OK);
  session->rel_handle();
  // Counts over the whole test, so the expected number rises by one with each window: 1 for the
  // waveform, 2 with the transaction lister, 3 with the bus cycle lister's search.
  const auto failures = [&] {
    return std::count_if(h.Alerts().begin(), h.Alerts().end(), [](const std::string& a) {
      return a.find("goes past the 256 stored lines") != std::string::npos;
    });
  };

  // The waveform says so once, however often it is drawn again.
  h.AnswerAlert("goes past", 0);
  TheFrame->Handle(WinKind::WaveDisp)->PopUp();
  h.Advance(0);
  auto* w = dynamic_cast<WavedispWinWaveDisp*>(AppFrame::FindTopLevelWin("wavedisp.WinWaveDisp"));
  ASSERT_NE(w, nullptr);
  // Redraws through the menu and through a plain repaint. A single answer was queued, so a
  // repeated alert would show both in failures() and as unanswered.
  for (int i = 0; i < 3; ++i) {
    h.ChooseMenu(w, WavedispWinWaveDisp::kRedraw);
    w->Display()->area()->QtWidget()->repaint();
    h.Advance(0);
  }
  h.SavePng(w, PngPath("wavedisp.WinWaveDisp.unreadable"));
  ASSERT_EQ(failures(), 1);
  EXPECT_TRUE(h.Unanswered().empty());
  EXPECT_EQ(h.AlertTitles().back(), kMessageTitle);

  // The transaction lister tells it at its fill and shows no rows read from nothing.
  h.AnswerAlert("goes past", 0);
  PcixWinXlister* x = OpenXlister();
  ASSERT_NE(x, nullptr);
  h.SavePng(x, PngPath("xlister.WinXlister.unreadable"));
  EXPECT_EQ(failures(), 2);
  EXPECT_EQ(RowWith("out of sync"), 0);
  EXPECT_TRUE(h.Unanswered().empty());

  // The bus cycle lister marks the lines it could not read; the lines the card holds read.
  TheFrame->Handle(WinKind::BLister)->PopUp();
  h.Advance(0);
  h.SavePng(AppFrame::FindTopLevelWin("blister.WinBLister"),
            PngPath("blister.WinBLister.unreadable"));
  // Reads cells straight from the handle's data, so lines far outside the visible part of the grid
  // can be checked without scrolling.
  BListerSource source(TheFrame->HandleAs<WinBListerHandle>(WinKind::BLister));
  int rows = 0, columns = 0;
  source.GetSize(rows, columns);
  ASSERT_EQ(rows, 4096);
  GridParams cell;
  source.GetParams(kTrigger + 1, 1, cell);
  EXPECT_EQ(cell.text.value_or(""), BListerSource::kUploadError);
  source.GetParams(1, 1, cell);
  EXPECT_NE(cell.text.value_or(""), BListerSource::kUploadError);
  EXPECT_FALSE(cell.text.value_or("").empty());
  // Its search stops at the lines it cannot read instead of finding nothing in them.
  auto* handle = TheFrame->HandleAs<WinBListerHandle>(WinKind::BLister);
  // Starts the search at a line the card cannot give, so its first read fails.
  handle->nextSearch = kTrigger + 1;
  h.AnswerAlert("goes past", 0);
  EXPECT_EQ(handle->Win()->Find("no such text"), 0);
  EXPECT_EQ(failures(), 3);
  // A "not found" message would claim that the lines had been searched, so the read error has to
  // be the one alert raised.
  EXPECT_EQ(Count(PatternNotFound("no such text")), 0);
  EXPECT_TRUE(h.Unanswered().empty());
}

TEST_F(PcixListersTest, AFailingWaveformSaveShowsItsErrorOnce) {
  Connected(1);
  TheFrame->Handle(WinKind::WaveDisp)->PopUp();
  h.Advance(0);
  NDWin* w = AppFrame::FindTopLevelWin("wavedisp.WinWaveDisp");
  ASSERT_NE(w, nullptr);
  const std::string file = dir + "/x.wfm";
  // Scripted for this exact command, file name included: no result, only an error text.
  kit.Answer("la_result(load_file=\"\",perfbit=0,save_file=\"" + file + "\")", std::nullopt,
             "ERROR: The disk is full.");
  // Takes the place of the range dialog and leaves the offered values as they are.
  variant.saveRange = [](int*, long*, long*, int, long, long) { return 1; };  // OK
  h.AnswerAlert("several minutes", kPcixListersFirst);
  h.AnswerAlert("disk is full", 0);
  h.AnswerFile(file);
  h.ChooseMenu(w, 102);
  EXPECT_EQ(Count("ERROR: The disk is full."), 1);
}

// The save of a trace part: the bus cycle lister's selection and the waveform window's markers
// go to the range dialog as samples around the trigger; its answer is what is saved.
TEST_F(PcixListersTest, AWaveformSaveOffersTheSelectionOrTheMarkersAsItsRange) {
  Connected(1);
  TheFrame->StopAnalyzer(0);
  struct Offer {
    int choice;
    long from, to;
    int noSelection;
    long lower, upper;
  };
  std::vector<Offer> offers;
  int answer = -1;  // -1: OK with the offer; else OK with this choice
  // Captures offers and answer by reference, so changing answer later steers the next save. The
  // offer is recorded before choice is overwritten, which keeps what the window proposed apart
  // from what the user picked.
  variant.saveRange = [&](int* choice, long* from, long* to, int noSelection, long lower,
                          long upper) {
    offers.push_back({*choice, *from, *to, noSelection, lower, upper});
    if (answer >= 0) *choice = answer;
    return 1;
  };
  const std::string file = dir + "/part.wfm";
  // Runs one save and returns the command that set its range. The transcript is cleared first so
  // that an earlier save's command is not found; an empty string means that none was sent.
  const auto save = [&](NDWin* w) {
    kit.ClearTranscript();
    h.AnswerAlert("several minutes", kPcixListersFirst);
    h.AnswerFile(file);
    h.ChooseMenu(w, 102);
    const Texts& t = kit.Transcript();
    const auto it = std::find_if(t.begin(), t.end(), [](const std::string& c) {
      return c.find("Trace.WfmSaveMode") != std::string::npos;
    });
    return it == t.end() ? std::string() : *it;
  };
  // The value holds choice, first sample and last sample: "1,0,5" saves samples 0 to 5, while a
  // leading 0 saves everything.
  const auto mode = [](const char* value) {
    return std::string("SetVrnProp(property=\"Trace.WfmSaveMode\",value=\"") + value + "\")";
  };
  TheFrame->Handle(WinKind::BLister)->PopUp();
  h.Advance(0);
  NDWin* lister = AppFrame::FindTopLevelWin("blister.WinBLister");
  ASSERT_NE(lister, nullptr);
  auto* handle = TheFrame->HandleAs<WinBListerHandle>(WinKind::BLister);
  // Rows 1025 to 1030 less 1 and less the trigger's 1024 give samples 0 to 5.
  handle->selFirst = kTrigger + 1, handle->selLast = kTrigger + 6;  // samples 0..5
  EXPECT_EQ(save(lister), mode("1,0,5"));
  EXPECT_TRUE(std::filesystem::exists(file));
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].noSelection, 0);
  EXPECT_EQ(offers[0].lower, -kTrigger);
  EXPECT_GT(offers[0].upper, 0);
  answer = 0;
  EXPECT_EQ(save(lister), mode("0,0,5")) << "all: the session ignores the range";
  answer = -1;
  // An empty selection again, last before first: the offer falls back to choice 0 with samples
  // -100 to 100.
  handle->selLast = handle->selFirst - 1;
  EXPECT_EQ(save(lister), mode("0,-100,100"));
  EXPECT_EQ(offers.back().noSelection, 1);

  TheFrame->Handle(WinKind::WaveDisp)->PopUp();
  h.Advance(0);
  NDWin* wave = AppFrame::FindTopLevelWin("wavedisp.WinWaveDisp");
  ASSERT_NE(wave, nullptr);
  // Without markers the waveform window makes the same offer as the lister without a selection.
  EXPECT_EQ(save(wave), mode("0,-100,100")) << "markers not set";
}

}  // namespace
