// The dialogs of the document's commands, driven as the user drives them.
#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "perfmon/gui/measurement_setup_dlg.h"
#include "perfmon/gui/options_dlg.h"
#include "perfmon/gui/perf_ids.h"
#include "perfmon/gui/select_testcard_dlg.h"
#include "perfmon/gui/testcard_setup_dlg.h"
#include "perfmon/gui/tests/perf_fixture.h"
#include "perfmon/perfkeys.h"
#include "perfmon/testcard.h"
#include "platform/afx/afxgrid.h"
#include "validation_gui/common/rule_masking_dialog.h"

namespace {

using namespace perfgui;
using Options = PerfTest;
using MeasurementSetup = PerfTest;
using SelectTestcard = PerfTest;
using TestcardSetup = PerfTest;

// Both helpers dereference the control at once, so the id must belong to the dialog passed in.
bool Enabled(CWnd& dlg, unsigned id) { return dlg.GetDlgItem(id)->IsWindowEnabled(); }
bool Visible(CWnd& dlg, unsigned id) { return dlg.GetDlgItem(id)->IsWindowVisible(); }

// ---- Options

TEST_F(Options, OkWritesEveryFieldIntoThePoolAndMarksTheDocument) {
  ASSERT_TRUE(Start());
  perf::TVKPool& pool = Doc()->Pool();
  h.OnModal(IDD_OPTIONS, [&](CWnd& dlg) {
    EXPECT_EQ(dlg.GetDlgItemText(IDC_INTERVAL), "250");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_REPORT_FILE), "Report.qsl");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_SEPARATOR_TAB), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_HOWFILE_NEW), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHART_BARGRAPH), 1);
    Retype(dlg, IDC_INTERVAL, "1000");
    h.Click(dlg, IDC_REPORT_CREATE);
    Retype(dlg, IDC_REPORT_FILE, "run.qsl");
    h.Click(dlg, IDC_REPORT_TIMESTAMP);
    h.Click(dlg, IDC_SEPARATOR_SPACE);
    h.Click(dlg, IDC_HOWFILE_KEEP);
    h.Click(dlg, IDC_CHART_HISTORY);
    h.Click(dlg, IDOK);
  });
  ASSERT_TRUE(h.Command(ID_OPTIONS));
  EXPECT_TRUE(h.LeftOpen().empty());
  EXPECT_EQ(uint32_t(pool.GetPropA(perf::pOptionsMeasureInterval)), 1000u);
  EXPECT_TRUE(bool(pool.GetPropA(perf::pOptionsReportCreate)));
  EXPECT_STREQ(pool.GetPropA(perf::pOptionsReportFilename), "run.qsl");
  EXPECT_TRUE(bool(pool.GetPropA(perf::pOptionsReportTimestamp)));
  EXPECT_STREQ(pool.GetPropA(perf::pOptionsReportSeparator), "Space");
  EXPECT_STREQ(pool.GetPropA(perf::pOptionsReportHowfile), "KeepExisting");
  EXPECT_STREQ(pool.GetPropA(perf::pOptionsDisplayCharttype), "History");
  EXPECT_EQ(ActiveView(), HistoryView()) << "the chart type switches the view at once";
  EXPECT_TRUE(Doc()->IsModified());
}

// The accepted range includes both ends, 100 and 2147483646. A refused entry must leave the dialog
// open and raise a message, an accepted one must close it silently, so one flag predicts both
// outcomes. Text and negative numbers are refused like numbers out of range.
TEST_F(Options, TheIntervalMustLieInItsRange) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {{"99", false},         {"100", true}, {"2147483646", true},
                        {"2147483647", false}, {"-5", false}, {"abc", false}};
  ASSERT_TRUE(Start());
  for (const Case& c : cases) {
    // Drops messages from the pass before, so that the check below sees those of this entry only.
    TakeMessages();
    bool closed = false;
    h.OnModal(IDD_OPTIONS, [&](CWnd& dlg) {
      Retype(dlg, IDC_INTERVAL, c.typed);
      h.Click(dlg, IDOK);
      closed = !dynamic_cast<CDialog&>(dlg).IsOpen();
      // A refused OK leaves the modal dialog running; without Cancel it would still be open when
      // the handler ends.
      if (!closed) h.Click(dlg, IDCANCEL);
    });
    ASSERT_TRUE(h.Command(ID_OPTIONS));
    EXPECT_EQ(closed, c.accepted) << c.typed;
    const std::vector<std::string> texts = TakeMessages();
    EXPECT_EQ(texts.empty(), c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(std::to_string(uint32_t(Doc()->Pool().GetPropA(perf::pOptionsMeasureInterval))),
                c.typed);
    }
  }
}

TEST_F(Options, TheReportControlsFollowTheCheckBoxAndTheAccumulatedDisplayIsHidden) {
  ASSERT_TRUE(Start());
  // Assigning to the property writes straight into the pool. The dialog then has to carry a value
  // whose radio buttons the user cannot see.
  Doc()->Pool().GetPropA(perf::pOptionsDisplayValues) = "Accumulative";
  TakeMessages();
  h.OnModal(IDD_OPTIONS, [&](CWnd& dlg) {
    for (unsigned id : {IDC_REPORT_FILE, IDC_REPORT_BROWSE, IDC_REPORT_TIMESTAMP,
                        IDC_SEPARATOR_COMMA, IDC_HOWFILE_KEEP})
      EXPECT_FALSE(Enabled(dlg, id)) << id;
    Retype(dlg, IDC_INTERVAL, "12");  // half typed: the check box raises no range message
    h.Click(dlg, IDC_REPORT_CREATE);
    for (unsigned id : {IDC_REPORT_FILE, IDC_REPORT_BROWSE, IDC_REPORT_TIMESTAMP,
                        IDC_SEPARATOR_COMMA, IDC_HOWFILE_KEEP})
      EXPECT_TRUE(Enabled(dlg, id)) << id;
    const std::vector<std::string> shown = TakeMessages();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(shown.empty()) << shown.front();
    for (unsigned id : {IDC_VALUES_SNAPSHOT, IDC_VALUES_ACCUMULATIVE, IDC_VALUES_GROUP})
      EXPECT_FALSE(Visible(dlg, id)) << id;
    // 12 lies below the minimum of 100 and OK would refuse it, so a valid interval has to replace
    // it before closing.
    Retype(dlg, IDC_INTERVAL, "300");
    h.Click(dlg, IDOK);
  });
  ASSERT_TRUE(h.Command(ID_OPTIONS));
  EXPECT_STREQ(Doc()->Pool().GetPropA(perf::pOptionsDisplayValues), "Accumulative")
      << "the hidden choice goes back as it came";
  EXPECT_TRUE(bool(Doc()->Pool().GetPropA(perf::pOptionsReportCreate)));
}

TEST_F(Options, BrowseTakesTheChosenFileAndCancelKeepsTheName) {
  ASSERT_TRUE(Start());
  h.OnModal(IDD_OPTIONS, [&](CWnd& dlg) {
    h.Click(dlg, IDC_REPORT_CREATE);
    // The answer is set before the click because the file dialog is answered during the click. An
    // empty optional stands for Cancel, and the name in the field must then stay.
    h.AnswerFile(std::nullopt);
    h.Click(dlg, IDC_REPORT_BROWSE);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_REPORT_FILE), "Report.qsl");
    h.AnswerFile(folder.Path("data/chosen.qsl"));
    h.Click(dlg, IDC_REPORT_BROWSE);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_REPORT_FILE), folder.Path("data/chosen.qsl"));
    h.Click(dlg, IDOK);
  });
  ASSERT_TRUE(h.Command(ID_OPTIONS));
  // Both clicks count as requests, the cancelled one too. The first must ask for a file to save,
  // not to open, and offer the name that stood in the field.
  ASSERT_EQ(h.FileRequests().size(), 2u);
  EXPECT_FALSE(h.FileRequests()[0].open);
  EXPECT_EQ(h.FileRequests()[0].fileName, "Report.qsl");
  EXPECT_EQ(Doc()->Pool().GetPropA(perf::pOptionsReportFilename).operator const char*(),
            folder.Path("data/chosen.qsl"));
}

// Covers both kinds of effect an OK would have: the value in the pool and the switch of the view.
// The click on the history button alone must not change the active view.
TEST_F(Options, CancelChangesNothing) {
  ASSERT_TRUE(Start());
  h.OnModal(IDD_OPTIONS, [&](CWnd& dlg) {
    Retype(dlg, IDC_INTERVAL, "5000");
    h.Click(dlg, IDC_CHART_HISTORY);
    h.Click(dlg, IDCANCEL);
  });
  ASSERT_TRUE(h.Command(ID_OPTIONS));
  EXPECT_EQ(uint32_t(Doc()->Pool().GetPropA(perf::pOptionsMeasureInterval)), 250u);
  EXPECT_EQ(ActiveView(), BarView());
  EXPECT_FALSE(Doc()->IsModified());
}

// ---- Measurement Setup

struct Programmed {
  uint32_t a[3], b[3];
  std::string aCounterA, aCounterB, bCounterA, bCounterB;
};

// Element i of an array belongs to the property numbered i + 1, so a[0] is the first type of
// sequencer A. The order of the two name tables therefore fixes the order of the expected values
// in the tests.
Programmed Read(perf::TVKTestCard& card) {
  Programmed p{};
  const char* aTypes[] = {perf::pMeasureTypeSeqA1, perf::pMeasureTypeSeqA2,
                          perf::pMeasureTypeSeqA3};
  const char* bTypes[] = {perf::pMeasureTypeSeqB1, perf::pMeasureTypeSeqB2,
                          perf::pMeasureTypeSeqB3};
  for (int i = 0; i < 3; ++i) {
    p.a[i] = uint32_t(card.GetPropA(aTypes[i]));
    p.b[i] = uint32_t(card.GetPropA(bTypes[i]));
  }
  p.aCounterA = static_cast<const char*>(card.GetPropA(perf::pMeasureSettingSeqACtrA));
  p.aCounterB = static_cast<const char*>(card.GetPropA(perf::pMeasureSettingSeqACtrB));
  p.bCounterA = static_cast<const char*>(card.GetPropA(perf::pMeasureSettingSeqBCtrA));
  p.bCounterB = static_cast<const char*>(card.GetPropA(perf::pMeasureSettingSeqBCtrB));
  return p;
}

// The order of the clicks matters, as the first measurement checked goes to sequencer B and the
// second to A. Type 12 with empty counter settings is what a sequencer without a measurement gets:
// with nothing checked both end that way, and with only the utilization measurement A does. A
// retry or split measurement uses one type of its own, and 11 joins it when the pair mixes the
// two.
TEST_F(MeasurementSetup, TheCheckedMeasurementsProgramTheSequencers) {
  struct Case {
    std::vector<unsigned> clicks;  // after unchecking both defaults
    uint32_t a[3], b[3];
    const char *aCounterA, *aCounterB, *bCounterA, *bCounterB;
  };
  const Case cases[] = {
      // The first checked goes to sequencer B, the second to A.
      {{IDC_MEASURE_CARD_PERF, IDC_MEASURE_SYS_PERF},
       {7, 6, 5},
       {2, 1, 0},
       "obs0",
       "!obs3",
       "(obs0 && !obs1)",
       "(!obs3 && !obs1)"},
      {{IDC_MEASURE_UTILS}, {12, 12, 12}, {10, 0, 5}, "", "", "(!obs3 && !obs1)", "!obs3"},
      {{}, {12, 12, 12}, {12, 12, 12}, "", "", "", ""},
      // Retry and split together share the second type, and split counts on counter B.
      {{IDC_MEASURE_CARD_RETRY, IDC_MEASURE_CARD_SPLIT},
       {4, 11, 12},
       {3, 11, 12},
       "(!obs2 && !obs1)",
       "(obs0 && !obs1)",
       "(!obs2 && !obs1)",
       "(bus1 && !obs1)"},
      {{IDC_MEASURE_SYS_SPLIT, IDC_MEASURE_SYS_RETRY},
       {8, 11, 12},
       {9, 11, 12},
       "!obs2",
       "bus1",
       "!obs2",
       "obs0"},
      {{IDC_MEASURE_CARD_SPLIT, IDC_MEASURE_SYS_RETRY},
       {8, 11, 12},
       {4, 11, 12},
       "!obs2",
       "bus1",
       "(!obs2 && !obs1)",
       "(obs0 && !obs1)"},
      // Retry with retry: nothing shared.
      {{IDC_MEASURE_CARD_RETRY, IDC_MEASURE_SYS_RETRY},
       {8, 12, 12},
       {3, 12, 12},
       "!obs2",
       "bus1",
       "(!obs2 && !obs1)",
       "(bus1 && !obs1)"},
  };
  ASSERT_TRUE(Start());
  for (const Case& c : cases) {
    // From the defaults, both unchecked first.
    Card()->GetPropA(perf::pMeasureTypeSeqA1) = 7u;
    Card()->GetPropA(perf::pMeasureTypeSeqB1) = 2u;
    h.OnModal(IDD_MEASUREMENT_SETUP, [&](CWnd& dlg) {
      EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_MEASURE_SYS_PERF), 1);
      EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_MEASURE_CARD_PERF), 1);
      // Two checked boxes disable the others, so both defaults have to go before the measurements
      // of the case can be clicked. It also empties both sequencers, so the order of assignment
      // starts afresh.
      h.Click(dlg, IDC_MEASURE_SYS_PERF);
      h.Click(dlg, IDC_MEASURE_CARD_PERF);
      for (unsigned id : c.clicks) h.Click(dlg, id);
      h.Click(dlg, IDOK);
    });
    ASSERT_TRUE(h.Command(ID_SETUP_MEASUREMENT));
    const Programmed p = Read(*Card());
    const std::string what = std::to_string(c.clicks.size()) + " checked, first " +
                             (c.clicks.empty() ? "-" : std::to_string(c.clicks[0]));
    // Built-in arrays would be compared by address, so both sides are copied into vectors to
    // compare their three elements.
    EXPECT_EQ(std::vector<uint32_t>(p.a, p.a + 3), std::vector<uint32_t>(c.a, c.a + 3)) << what;
    EXPECT_EQ(std::vector<uint32_t>(p.b, p.b + 3), std::vector<uint32_t>(c.b, c.b + 3)) << what;
    EXPECT_EQ(p.aCounterA, c.aCounterA) << what;
    EXPECT_EQ(p.aCounterB, c.aCounterB) << what;
    EXPECT_EQ(p.bCounterA, c.bCounterA) << what;
    EXPECT_EQ(p.bCounterB, c.bCounterB) << what;
  }
  EXPECT_TRUE(Doc()->IsModified());
}

// At most two measurements can be checked, one for each sequencer. Unchecking system performance
// frees A while B keeps card performance, so system retry goes to A as type 8 although it is the
// only new choice. The boxes then lock again, this time including the one just unchecked. After OK
// both views must show four series, with the new name first in the bar graph's legend.
TEST_F(MeasurementSetup, TwoCheckedDisableTheOthersAndTheViewsGetTheNewNames) {
  ASSERT_TRUE(Start());
  h.OnModal(IDD_MEASUREMENT_SETUP, [&](CWnd& dlg) {
    EXPECT_TRUE(Enabled(dlg, IDC_MEASURE_SYS_PERF));
    EXPECT_TRUE(Enabled(dlg, IDC_MEASURE_CARD_PERF));
    EXPECT_FALSE(Enabled(dlg, IDC_MEASURE_UTILS));
    EXPECT_FALSE(Enabled(dlg, IDC_MEASURE_CARD_RETRY));
    h.Click(dlg, IDC_MEASURE_SYS_PERF);  // B (card performance) stays, A is free
    for (unsigned id : {IDC_MEASURE_UTILS, IDC_MEASURE_CARD_RETRY, IDC_MEASURE_SYS_SPLIT})
      EXPECT_TRUE(Enabled(dlg, id)) << id;
    h.Click(dlg, IDC_MEASURE_SYS_RETRY);
    EXPECT_FALSE(Enabled(dlg, IDC_MEASURE_SYS_PERF));
    h.Click(dlg, IDOK);
  });
  ASSERT_TRUE(h.Command(ID_SETUP_MEASUREMENT));
  EXPECT_EQ(uint32_t(Card()->GetPropA(perf::pMeasureTypeSeqA1)), 8u);
  EXPECT_EQ(uint32_t(Card()->GetPropA(perf::pMeasureTypeSeqB1)), 2u);
  EXPECT_EQ(BarView()->Graph()->SeriesCount(), 4);
  EXPECT_EQ(BarView()->Graph()->Legend().Text(0), "System Retry Rate");
  EXPECT_EQ(HistoryView()->Chart().SeriesCount(), 4);
}

// Sequencer A starts with type 5, which matches no box, so only card performance on B appears
// checked. Pressing OK must not treat A as free: its three types and both counter settings have to
// come back exactly as they were, next to the unchanged 2, 1, 0 on B.
TEST_F(MeasurementSetup, AMeasurementTheDialogDoesNotOfferKeepsItsProgramming) {
  ASSERT_TRUE(Start());
  perf::TVKTestCard& card = *Card();
  card.GetPropA(perf::pMeasureTypeSeqA1) = 5u;
  card.GetPropA(perf::pMeasureTypeSeqA2) = 6u;
  card.GetPropA(perf::pMeasureTypeSeqA3) = 1u;
  card.GetPropA(perf::pMeasureSettingSeqACtrA) = "obs5";
  card.GetPropA(perf::pMeasureSettingSeqACtrB) = "bus0";
  h.OnModal(IDD_MEASUREMENT_SETUP, [&](CWnd& dlg) {
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_MEASURE_CARD_PERF), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_MEASURE_SYS_PERF), 0);
    h.Click(dlg, IDOK);
  });
  ASSERT_TRUE(h.Command(ID_SETUP_MEASUREMENT));
  const Programmed p = Read(card);
  EXPECT_EQ(std::vector<uint32_t>(p.a, p.a + 3), (std::vector<uint32_t>{5, 6, 1}));
  EXPECT_EQ(p.aCounterA, "obs5");
  EXPECT_EQ(p.aCounterB, "bus0");
  EXPECT_EQ(std::vector<uint32_t>(p.b, p.b + 3), (std::vector<uint32_t>{2, 1, 0}));
}

// ---- Select Testcard

TEST_F(SelectTestcard, OfflineCardsAreAddedAndRemovedAndTheChosenOneSelected) {
  ASSERT_TRUE(Start());
  h.OnModal(IDD_SELECT_TESTCARD, [&](CWnd& w) {
    // The cast to a reference throws if another dialog opened under this id, so the handler cannot
    // go on with the wrong class.
    auto& dlg = dynamic_cast<CSelectTestcardDlg&>(w);
    CTvkListCtrl& list = dlg.List();
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 2), "T4475A_DEEP");
    EXPECT_TRUE(Visible(dlg, IDC_ADD_CARD));
    EXPECT_FALSE(Visible(dlg, IDC_REMOVE_CARD)) << "the last card stays";
    h.Click(dlg, IDC_ADD_CARD);
    h.Click(dlg, IDC_ADD_CARD);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_TRUE(Visible(dlg, IDC_REMOVE_CARD));
    h.ClickRow(list, 1);
    h.Click(dlg, IDC_REMOVE_CARD);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetSelectionMark(), 0) << "the row before the removed one";
    h.ClickRow(list, 1);
    h.Click(dlg, IDOK);
  });
  ASSERT_TRUE(h.Command(ID_SELECT_TESTCARD));
  EXPECT_EQ(Doc()->Pool().Count(), 2);
  EXPECT_EQ(Doc()->Pool().GetSelectedIndex(), 1);
  EXPECT_TRUE(Doc()->IsModified());
}

// The cards are placed before Start, and the pool holds all three right after it. Online the list
// is fixed, so neither Add nor Remove is visible. The double click has to choose and close in one
// step, since the handler never clicks OK.
TEST_F(SelectTestcard, OnlineTheScannedCardsAreListedAndADoubleClickChooses) {
  Place(VX_PORT_USB, 1, "SERIAL-A");
  Place(VX_PORT_USB, 2, "SERIAL-B");
  Place(VX_PORT_RS232, 1, "SERIAL-C", VX_HW_T4481A);
  ASSERT_TRUE(Start());
  ASSERT_EQ(Doc()->Pool().Count(), 3);
  h.OnModal(IDD_SELECT_TESTCARD, [&](CWnd& w) {
    auto& dlg = dynamic_cast<CSelectTestcardDlg&>(w);
    CTvkListCtrl& list = dlg.List();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_FALSE(Visible(dlg, IDC_ADD_CARD));
    EXPECT_FALSE(Visible(dlg, IDC_REMOVE_CARD));
    EXPECT_NE(list.GetItemState(0, LVIS_SELECTED), 0u) << "the selected card is marked";
    // Columns 3 and 4 are joined into texts such as "RS232 1" and counted, so the check does not
    // depend on the row in which the serial card is listed.
    std::vector<std::string> ports;
    for (int row = 0; row < 3; ++row)
      ports.push_back(list.GetItemText(row, 3) + " " + list.GetItemText(row, 4));
    EXPECT_EQ(std::count(ports.begin(), ports.end(), "RS232 1"), 1) << ports[2];
    h.DoubleClickRow(list, 2);
  });
  ASSERT_TRUE(h.Command(ID_SELECT_TESTCARD));
  EXPECT_EQ(Doc()->Pool().GetSelectedIndex(), 2);
}

// Two cards online; offline a third is added and chosen; back online that card is not there, so
// the card chosen online is selected again, and back offline the list still holds the third.
TEST_F(SelectTestcard, AnAddedCardHasItsOwnSettingsAndTheChoiceSurvivesARoundTrip) {
  h.SetScreen(1280, 1024);
  Place(VX_PORT_USB, 0, "SERIAL-A");
  Place(VX_PORT_USB, 1, "SERIAL-B", VX_HW_T4481A);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(h.Command(ID_OFFLINE));
  // Joins columns 1 to 5 with bars, leaving out column 0, so a single comparison covers the card's
  // number, model, port, port number and location.
  const auto row = [](CTvkListCtrl& list, int r) {
    std::string text;
    for (int c = 1; c < 6; ++c) text += (c > 1 ? "|" : "") + list.GetItemText(r, c);
    return text;
  };
  h.OnModal(IDD_SELECT_TESTCARD, [&](CWnd& w) {
    auto& dlg = dynamic_cast<CSelectTestcardDlg&>(w);
    h.Click(dlg, IDC_ADD_CARD);
    ASSERT_EQ(dlg.List().GetItemCount(), 3);
    // The added card has its own offline connection, while the scanned card in row 1 keeps its USB
    // port and location after going offline. Row numbers count from 0 and names from 1, so #002 is
    // "Testcard 3".
    EXPECT_EQ(row(dlg.List(), 2), "#002|T4475A_DEEP|Offline|471041|Unknown");
    EXPECT_EQ(row(dlg.List(), 1), "#001|T4481A|USB|1|Bus 0 Device 0 Function 0");
    h.ClickRow(dlg.List(), 2);
    h.Click(dlg, IDOK);
  });
  ASSERT_TRUE(h.Command(ID_SELECT_TESTCARD));
  ASSERT_STREQ(Card()->GetID(), "Testcard 3");
  h.OnModal(IDD_TESTCARD_SETUP, [&](CWnd& w) {
    auto& dlg = dynamic_cast<CTestcardSetupDlg&>(w);
    EXPECT_EQ(dlg.PortBox().GetSelectedText(), "Offline");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CARD_PORTNUM), "471041");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CARD_LOCATION), "Unknown");
    dynamic_cast<CDialog&>(w).EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(h.Command(ID_SETUP_TESTCARD));

  ASSERT_TRUE(h.Command(ID_ONLINE));
  EXPECT_EQ(Doc()->GetTitle(), "Untitled * - T4475A_DEEP on USB 0");
  EXPECT_STREQ(Card()->GetID(), "Testcard 1");
  // Selects the second card online. It must stay selected after going offline, and it is also the
  // choice that the next return to online has to restore.
  Doc()->Pool().Select(1);
  ASSERT_TRUE(h.Command(ID_OFFLINE));
  EXPECT_STREQ(Card()->GetID(), "Testcard 2") << "the card in use, offline now";
  // Index 2 is the added card, which does not exist online. The return must therefore fall back to
  // "Testcard 2" and not to the first card.
  Doc()->Pool().Select(2);
  ASSERT_TRUE(h.Command(ID_ONLINE));
  EXPECT_STREQ(Card()->GetID(), "Testcard 2") << "the card last chosen online";
  ASSERT_TRUE(h.Command(ID_OFFLINE));
  h.OnModal(IDD_SELECT_TESTCARD, [&](CWnd& w) {
    auto& dlg = dynamic_cast<CSelectTestcardDlg&>(w);
    // The added card must have survived the time online with its settings unchanged, although the
    // selection is now on row 1, the card last used online.
    ASSERT_EQ(dlg.List().GetItemCount(), 3);
    EXPECT_EQ(row(dlg.List(), 2), "#002|T4475A_DEEP|Offline|471041|Unknown");
    EXPECT_NE(dlg.List().GetItemState(1, LVIS_SELECTED), 0u);
    h.SavePng(dlg, PngPath("select_testcard_round_trip"));
    EXPECT_TRUE(SaveScreen("select_testcard_round_trip_screen",
                           {Frame()->GetSafeHwnd(), dlg.GetSafeHwnd()}));
    dynamic_cast<CDialog&>(w).EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(h.Command(ID_SELECT_TESTCARD));
  EXPECT_TRUE(TakeMessages().empty());
}

// A click on a row only moves the mark in the list; the pool's selection follows on OK or a double
// click. Leaving with Escape after adding a card and marking it must keep index 0 and leave the
// document unmodified.
TEST_F(SelectTestcard, ClosingKeepsTheSelection) {
  ASSERT_TRUE(Start());
  Doc()->Pool().FileLoad(nullptr, true);
  h.OnModal(IDD_SELECT_TESTCARD, [&](CWnd& w) {
    auto& dlg = dynamic_cast<CSelectTestcardDlg&>(w);
    h.Click(dlg, IDC_ADD_CARD);
    h.ClickRow(dlg.List(), 1);
    h.Key(dlg, IDC_CARD_LIST, Qt::Key_Escape);  // the dialog has no Cancel button
  });
  ASSERT_TRUE(h.Command(ID_SELECT_TESTCARD));
  EXPECT_EQ(Doc()->Pool().GetSelectedIndex(), 0);
  EXPECT_FALSE(Doc()->IsModified());
}

// ---- Testcard Setup

TEST_F(TestcardSetup, OfflineTheConnectionIsEditedAndWrittenBack) {
  ASSERT_TRUE(Start());
  perf::TVKTestCard& card = *Card();
  // The upload box is enabled only while the trace memory is in use, so that is switched on first.
  // Uploading starts off, which makes the single click below turn it on.
  card.GetPropA(pUseTracememory) = true;
  card.GetPropA(pUploadTrace) = false;
  h.OnModal(IDD_TESTCARD_SETUP, [&](CWnd& w) {
    auto& dlg = dynamic_cast<CTestcardSetupDlg&>(w);
    for (unsigned id :
         {IDC_CARD_PORT, IDC_CARD_PORTNUM, IDC_CARD_SERIAL, IDC_CARD_MODEL, IDC_CARD_LOCATION})
      EXPECT_TRUE(Enabled(dlg, id)) << id;
    EXPECT_EQ(dlg.ModelBox().GetSelectedText(), "T4475A_DEEP");
    Retype(dlg, IDC_CARD_NAME, "Bench");
    // A start index of -1 makes the search cover the whole list. The choice is made by position,
    // so the test does not rely on the order of the ports.
    h.Choose(dlg, IDC_CARD_PORT, dlg.PortBox().FindString(-1, "USB"));
    Retype(dlg, IDC_CARD_PORTNUM, "4");
    Retype(dlg, IDC_CARD_SERIAL, "SN-77");
    h.Choose(dlg, IDC_CARD_MODEL, dlg.ModelBox().FindString(-1, "T4481A"));
    // The trace file field is enabled by this box, so the click has to come before the name is
    // typed.
    h.Click(dlg, IDC_UPLOAD_TRACE);
    Retype(dlg, IDC_TRACE_FILE, "capture");
    h.Click(dlg, IDOK);
  });
  ASSERT_TRUE(h.Command(ID_SETUP_TESTCARD));
  EXPECT_STREQ(card.GetID(), "Bench");
  EXPECT_STREQ(card.GetPropA(pConnectionPort), "USB");
  EXPECT_EQ(uint32_t(card.GetPropA(pConnectionPortnum)), 4u);
  EXPECT_STREQ(card.GetPropA(pCardSerialnumber), "SN-77");
  EXPECT_STREQ(card.GetPropA(pCardModel), "T4481A");
  EXPECT_TRUE(bool(card.GetPropA(pUploadTrace)));
  EXPECT_STREQ(card.GetPropA(pUploadTraceFile), "capture");
  EXPECT_TRUE(Doc()->IsModified());
}

// The same five controls that can be edited offline are disabled here but still show the scanned
// card's data. The handler presses OK rather than Cancel to check that writing the fields back
// leaves port, number and serial number as scanned.
TEST_F(TestcardSetup, OnlineTheConnectionIsShownOnly) {
  Place(VX_PORT_USB, 2, "SERIAL-A");
  ASSERT_TRUE(Start());
  perf::TVKTestCard& card = *Card();
  h.OnModal(IDD_TESTCARD_SETUP, [&](CWnd& w) {
    auto& dlg = dynamic_cast<CTestcardSetupDlg&>(w);
    for (unsigned id :
         {IDC_CARD_PORT, IDC_CARD_PORTNUM, IDC_CARD_SERIAL, IDC_CARD_MODEL, IDC_CARD_LOCATION})
      EXPECT_FALSE(Enabled(dlg, id)) << id;
    EXPECT_EQ(dlg.PortBox().GetSelectedText(), "USB");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CARD_PORTNUM), "2");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CARD_SERIAL), "SERIAL-A");
    EXPECT_FALSE(dlg.GetDlgItemText(IDC_BUS_WIDTH).empty());
    h.Click(dlg, IDOK);
  });
  ASSERT_TRUE(h.Command(ID_SETUP_TESTCARD));
  EXPECT_STREQ(card.GetPropA(pConnectionPort), "USB");
  EXPECT_EQ(uint32_t(card.GetPropA(pConnectionPortnum)), 2u);
  EXPECT_STREQ(card.GetPropA(pCardSerialnumber), "SERIAL-A");
}

// "Serial" is another name for the RS232 port, and the list shows only the latter. The result is
// compared as a number, because the property's text may be either name while both stand for the
// same port.
TEST_F(TestcardSetup, AnotherNameOfAPortShowsThatPortAndKeepsIt) {
  ASSERT_TRUE(Start());
  perf::TVKTestCard& card = *Card();
  card.GetPropA(pConnectionPort) = "Serial";
  h.OnModal(IDD_TESTCARD_SETUP, [&](CWnd& w) {
    auto& dlg = dynamic_cast<CTestcardSetupDlg&>(w);
    EXPECT_EQ(dlg.PortBox().GetSelectedText(), "RS232");
    h.Click(dlg, IDOK);
  });
  ASSERT_TRUE(h.Command(ID_SETUP_TESTCARD));
  EXPECT_EQ(uint32_t(card.GetPropA(pConnectionPort)), uint32_t(VX_PORT_RS232));
}

TEST_F(TestcardSetup, APortNumberThatIsNoNumberKeepsTheDialogOpen) {
  const char* const typed[] = {"x1", "", "-"};
  ASSERT_TRUE(Start());
  perf::TVKTestCard& card = *Card();
  for (const char* text : typed) {
    TakeMessages();
    h.OnModal(IDD_TESTCARD_SETUP, [&](CWnd& dlg) {
      // The serial number is changed to a valid text first. If OK wrote field by field before
      // checking the port number, this change would reach the card, and the check at the end would
      // find it.
      Retype(dlg, IDC_CARD_SERIAL, "changed");
      Retype(dlg, IDC_CARD_PORTNUM, text);
      h.Click(dlg, IDOK);
      EXPECT_TRUE(dynamic_cast<CDialog&>(dlg).IsOpen()) << text;
      h.Click(dlg, IDCANCEL);
    });
    ASSERT_TRUE(h.Command(ID_SETUP_TESTCARD));
    // The whole list is compared, so exactly one message may appear. It ends with the text as
    // typed; for the empty entry nothing follows the colon and space.
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{std::string("Invalid port number: ") + text});
    EXPECT_STRNE(card.GetPropA(pCardSerialnumber), "changed") << "nothing is written";
  }
  EXPECT_FALSE(Doc()->IsModified());
}

// Rule masking follows the observer, and trigger I/O and the upload box follow the analyzer. The
// trace file and its Browse button need both the analyzer and the upload box: in the third case
// uploading is on, but without the analyzer they stay disabled.
TEST_F(TestcardSetup, TheUnitCheckBoxesEnableWhatDependsOnThem) {
  struct Case {
    bool observer, analyzer, upload;
    bool masking, triggerIO, uploadBox, traceFile;
  };
  const Case cases[] = {
      {true, true, true, true, true, true, true},
      {true, true, false, true, true, true, false},
      {true, false, true, true, false, false, false},
      {false, true, true, false, true, true, true},
  };
  ASSERT_TRUE(Start());
  perf::TVKTestCard& card = *Card();
  for (const Case& c : cases) {
    // The three settings are written before the command because the dialog takes its check boxes
    // from the card when it opens.
    card.GetPropA(pUseObserver) = c.observer;
    card.GetPropA(pUseTracememory) = c.analyzer;
    card.GetPropA(pUploadTrace) = c.upload;
    h.OnModal(IDD_TESTCARD_SETUP, [&](CWnd& dlg) {
      EXPECT_EQ(Enabled(dlg, IDC_RULE_MASKING), c.masking);
      EXPECT_EQ(Enabled(dlg, IDC_TRIGGER_IO), c.triggerIO);
      EXPECT_EQ(Enabled(dlg, IDC_UPLOAD_TRACE), c.uploadBox);
      EXPECT_EQ(Enabled(dlg, IDC_TRACE_FILE), c.traceFile);
      EXPECT_EQ(Enabled(dlg, IDC_TRACE_BROWSE), c.traceFile);
      // Turning the analyzer on again brings back what its upload box says.
      h.Click(dlg, IDC_USE_ANALYZER);
      h.Click(dlg, IDC_USE_ANALYZER);
      EXPECT_EQ(Enabled(dlg, IDC_TRACE_FILE), c.traceFile);
      h.Click(dlg, IDCANCEL);
    });
    ASSERT_TRUE(h.Command(ID_SETUP_TESTCARD));
  }
}

// ---- Protocol rule masking, from the Testcard Setup

TEST_F(TestcardSetup, TheRuleButtonMasksTheCardsRulesAndOnlyARuleMarksTheDocument) {
  struct Case {
    bool toggleFirst;
    const char* count;
    bool modified;  // by the masking dialog; the Testcard Setup is cancelled
  };
  const Case cases[] = {{false, "5", false}, {true, "3", true}, {true, "12", true}};
  ASSERT_TRUE(Start());
  perf::TVKTestCard& card = *Card();
  // The rule button is enabled only while the observer is in use.
  card.GetPropA(pUseObserver) = true;
  for (const Case& c : cases) {
    Doc()->SetModifiedFlag(false);
    // Read anew in each pass, since the toggles add up: the second pass flips the first rule and
    // the third flips it back.
    const bool before = card.GetRule(0).enabled;
    int rows = 0;
    // The two handlers are nested at run time. The click on the rule button opens the masking
    // dialog, whose own handler runs and closes it before the click returns and Cancel follows.
    // Both must be registered before the command starts.
    h.OnModal(IDD_TESTCARD_SETUP, [&](CWnd& dlg) {
      ASSERT_TRUE(Enabled(dlg, IDC_RULE_MASKING));
      h.Click(dlg, IDC_RULE_MASKING);
      h.Click(dlg, IDCANCEL);
    });
    h.OnModal(IDD_RULE_MASKING, [&](CWnd& w) {
      auto& dlg = dynamic_cast<CRuleMaskingDialog&>(w);
      h.Pump();
      ASSERT_NE(dlg.Grid(), nullptr);
      EXPECT_EQ(dlg.Grid()->GetDlgCtrlID(), IDC_RULE_GRID);
      rows = dlg.Grid()->GetRowCount();
      // Row 0 of the grid is the header, so rule 0 stands in row 1, and the row count is one more
      // than the number of rules.
      EXPECT_EQ(dlg.Grid()->GetItemText(1, CRuleMaskingDialog::kRuleColumn), card.GetRule(0).name);
      if (c.toggleFirst) h.ClickCell(*dlg.Grid(), 1, CRuleMaskingDialog::kStateColumn);
      Retype(dlg, IDC_RULE_COUNT, c.count);
      h.Click(dlg, IDOK);
    });
    ASSERT_TRUE(h.Command(ID_SETUP_TESTCARD));
    EXPECT_TRUE(h.LeftOpen().empty());
    EXPECT_EQ(rows, int(card.GetRuleCount()) + 1) << "a header row, then every rule";
    EXPECT_EQ(card.GetRule(0).enabled, c.toggleFirst ? !before : before) << c.count;
    EXPECT_EQ(std::to_string(uint32_t(card.GetPropA(pRulesCount))), c.count);
    EXPECT_EQ(Doc()->IsModified(), c.modified) << c.count;
  }
}

// The key goes to the OK button, not to the dialog itself, so the dialog has to answer for a
// control that has the focus. The last request is the one compared, as it belongs to the key press
// in the inner dialog.
TEST_F(TestcardSetup, F1InTheRuleMaskingDialogAsksForItsPage) {
  ASSERT_TRUE(Start());
  Card()->GetPropA(pUseObserver) = true;
  h.OnModal(IDD_TESTCARD_SETUP, [&](CWnd& dlg) {
    h.Click(dlg, IDC_RULE_MASKING);
    h.Click(dlg, IDCANCEL);
  });
  h.OnModal(IDD_RULE_MASKING, [&](CWnd& dlg) {
    h.Key(dlg, IDOK, Qt::Key_F1);
    h.Click(dlg, IDCANCEL);
  });
  ASSERT_TRUE(h.Command(ID_SETUP_TESTCARD));
  // A fatal check, because back() on an empty list of requests is undefined.
  ASSERT_FALSE(h.HelpRequests().empty());
  EXPECT_EQ(h.HelpRequests().back().data, 0x20066u);
}

}  // namespace
