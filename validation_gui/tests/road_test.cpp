// The user's road over the library's own drivers and simulated cards.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/cardapia/cardasim.h"
#include "platform/cardapix/cardsim.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkcardlist.h"
#include "validation_gui/prop_sheet_main.h"
#include "validation_gui/report_window.h"
#include "validation_gui/selection_dialog.h"
#include "validation_gui/set_forms.h"
#include "validation_gui/tests/form_fixture.h"
#include "validation_gui/tests/tvkgui_fixture.h"
#include "validation_gui/tvkgui_ids.h"
#include "validation_gui/view_card.h"
#include "validation_gui/view_test.h"

namespace {

using namespace tvkgui;

// Two PCI-X cards on USB ports 1 and 2 and a classic card on the first serial port. The
// simulation keeps one set of unit locks per card model, so the two PCI-X cards are of two.
class Road : public FormTest {
 protected:
  Road() : FormTest(false) {
    cardsim_reset();
    cardasim_reset();
    for (uint32_t port : {1u, 2u}) {
      cardsim_figures figures;
      figures.hw = port == 1 ? VX_HW_T4475A : VX_HW_T4475B;
      figures.serial = "SIMX00000" + std::to_string(port);
      cardsim_place_card(VX_PORT_USB, port, figures);
    }
    cardasim_place_card(B_PORT_RS232, 1, cardasim_figures{});
  }
  ~Road() override {
    Stop();
    cardsim_reset();
    cardasim_reset();
  }
  // The run's threads work on the wall clock; the program's timers on the harness's.
  bool WaitForEnd() {
    for (int i = 0; i < 2000 && Doc()->IsRunning(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (i % 10 == 0) h.Advance(1000);
    }
    for (int i = 0; i < 3; ++i) h.Advance(1000);
    return !Doc()->IsRunning();
  }
  // Moves the available rows of these names into the selection and closes it with OK.
  void Choose(unsigned command, const std::vector<std::string>& names) {
    h.OnModal(IDD_SELECTION, [this, names](CWnd& wnd) {
      auto& dlg = static_cast<CSelectionDialog&>(wnd);
      for (const std::string& name : names) {
        for (int row = 0; row < dlg.m_available.GetItemCount(); ++row)
          dlg.m_available.SetItemState(
              row, dlg.m_available.GetItemText(row, 0) == name ? LVIS_SELECTED : 0, LVIS_SELECTED);
        h.Click(dlg, IDC_SELECT_ADD);
      }
      h.Click(dlg, IDOK);
    });
    ASSERT_TRUE(h.Command(command));
  }
  // As the user builds it: a new setup's scenario with System Memory Read on the first PCI-X
  // card, the protocol checker on the second and a second memory read on the classic card,
  // whose analyzer stays off (the simulated one takes every capture for an error).
  void BuildScenario() {
    Select(Item({"TVK", "Tests Available"}));
    ASSERT_TRUE(h.Command(ID_INSERT_TEST));
    ASSERT_EQ(Show<CViewTest>({"TVK", "Tests Available", "Test 1"}).m_function.GetSelectedText(),
              pSysMemRead);
    Select(Item({"TVK", "Scenario 1"}));
    Choose(ID_SELECT_TESTS, {"System Memory Read", "Protocol Checker", "Test 1"});
    const std::pair<const char*, const char*> cards[] = {{"System Memory Read", "Testcard 2"},
                                                         {"Protocol Checker", "Testcard 3"},
                                                         {"Test 1", "Testcard 1"}};
    for (const auto& [test, card] : cards) {
      Select(Item({"TVK", "Scenario 1", test}));
      Choose(ID_SELECT_CARDS, {card});
    }
    auto& classic = Show<CViewCard>({"TVK", "Cards Available", "Testcard 1"});
    h.Click(classic, IDC_CARD_USE_ANALYZER);
    ASSERT_TRUE(h.Command(ID_APPLY));
    Select(Item({"TVK", "Scenario 1"}));
  }
  // The run, its end seen by the program's timers; the report window.
  CReportWindow& RunToItsEnd() {
    EXPECT_TRUE(h.Command(ID_RUN));
    EXPECT_TRUE(WaitForEnd());
    CReportWindow* report = CReportWindow::Current();
    if (!report) throw std::runtime_error("no report window");
    EXPECT_EQ(report->Mode(), CReportWindow::kTestReport);
    return *report;
  }
  static bool Shows(const CReportWindow& report, const std::string& text) {
    return report.m_text.GetWindowText().find(text) != std::string::npos;
  }
  // The report shows its last line.
  static bool AtItsEnd(CReportWindow& report) {
    return report.m_text.GetScrollPos(SB_VERT) == report.m_text.GetScrollLimit(SB_VERT);
  }
};

TEST_F(Road, ANewSetupRunsOnTwoPcixCardsAndAClassicOneAndReopensAsSaved) {
  h.SetScreen(1280, 1024);
  ASSERT_TRUE(Start());
  EXPECT_EQ(TreeText(),
            "TVK\n  Scenario 1\n  Tests Available\n"
            "    System Memory Read\n    Peer-To-Peer Traffic\n    Master-To-Target Traffic\n"
            "    Busload Generator\n    CPU to Testcard address space\n"
            "    Testcard to system memory\n    CPU+Testcard to system memory\n"
            "    Protocol Checker\n    PCI Configuration scan\n"
            "    Testcard to system memory - User Address\n    SIG Cardtest\n    SIG Posttest\n"
            "    MCT Test\n    SIG Interrupt routing test\n"
            "    CPU to Testcard address space and Testcard to system memory\n"
            "  Cards Available\n    Testcard 1\n    Testcard 2\n    Testcard 3\n");
  BuildScenario();
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(h.SavePng(*Frame(), PngPath("tvkgui.Road.MainFrame")));
  h.AnswerFile(folder.Path("data/road.tkv"));
  ASSERT_TRUE(h.Command(ID_FILE_SAVE_AS));
  const std::string built = TreeText();

  CReportWindow& report = RunToItsEnd();
  EXPECT_EQ(Root()->Status(), TVKBase::st_STOPPED) << Root()->GetRunError();
  EXPECT_EQ(report.m_state.GetWindowText(), "TVK Stopped");
  for (const char* line :
       {"Test <System Memory Read> finished.", "Test <Protocol Checker> finished.",
        "Test <Test 1> finished.", "Scenario finished, no errors found.", "No test errors found.",
        "TVK Testing finished."})
    EXPECT_TRUE(Shows(report, line)) << line;
  EXPECT_TRUE(AtItsEnd(report)) << "the verdict in view";
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(h.SavePng(report, PngPath("tvkgui.Road.ReportPassed")));

  Stop();
  ASSERT_TRUE(Start({folder.Path("data/road.tkv")}));
  for (auto& m : TakeMessages()) ADD_FAILURE() << m;
  EXPECT_EQ(TreeText(), built);
  EXPECT_FALSE(bool(ObjectAt({"TVK", "Cards Available", "Testcard 1"})->GetPropA(pUseTracememory)));
  EXPECT_EQ(Frame()->GetWindowText(), "road.tkv - Marvole T4492A TVK");
}

// A card that fails while the run sets it up or while it runs: the report window comes with
// "TVK Error !" and the reason, and the card's log from its form names it too.
TEST_F(Road, ACardThatFailsSaysWhy) {
  h.SetScreen(1280, 1024);
  struct Case {
    const char* call;  // of the classic card, failing from the start
    const char* picture;
  };
  const Case cases[] = {{"VornMasterBlockPropSet", "tvkgui.Road.ReportFailedSetUp"},
                        {"VornMasterBlockPageRun", "tvkgui.Road.ReportFailed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    ASSERT_TRUE(Start());
    BuildScenario();
    cardasim_fault(c.call, B_ERR_RANGE, true);
    CReportWindow& report = RunToItsEnd();
    EXPECT_EQ(Root()->Status(), TVKBase::st_ERROR);
    const std::string reason(Root()->GetRunError());
    EXPECT_EQ(reason.rfind("Testcard <Testcard 1>: Card Error: ", 0), 0u) << reason;
    EXPECT_NE(reason.find(std::string("injected fault in ") + c.call), std::string::npos) << reason;
    const std::string cardError = reason.substr(reason.find("Card Error: "));
    const std::string shown = cardError.substr(0, cardError.find('\n'));
    EXPECT_EQ(report.m_state.GetWindowText(), "TVK Error !");
    EXPECT_TRUE(Shows(report, shown)) << shown;
    EXPECT_TRUE(Shows(report, "Scenario failed, 1 errors found."));
    EXPECT_TRUE(AtItsEnd(report));
    EXPECT_TRUE(h.SavePng(report, PngPath(c.picture)));

    auto& form = Show<CViewCard>({"TVK", "Scenario 1", "Test 1", "Testcard 1"});
    h.Click(form, IDC_CARD_LOG);
    EXPECT_EQ(report.Mode(), CReportWindow::kCardLog);
    EXPECT_NE(report.m_text.GetWindowText().find(shown), std::string::npos)
        << report.m_text.GetWindowText();
    EXPECT_TRUE(TakeMessages().empty());
    Stop();
    cardasim_fault_clear();
  }
}

// Ping Card says that the card answered.
TEST_F(Road, APingedCardSaysItAnswered) {
  ASSERT_TRUE(Start());
  for (const char* card : {"Testcard 1", "Testcard 2"}) {
    Select(Item({"TVK", "Cards Available", card}));
    ASSERT_TRUE(h.Command(ID_PING_CARD));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{std::string(card) + " answers."});
  }
}

// Every page of the options shows its controls when its tab is clicked.
TEST_F(Road, EveryOptionsPageShowsItsControls) {
  h.SetScreen(1280, 1024);
  ASSERT_TRUE(Start());
  h.OnModal(ID_OPTIONS, [&](CWnd& wnd) {
    auto& sheet = static_cast<CPropSheetMain&>(wnd);
    struct Page {
      CPropertyPage& page;
      std::vector<unsigned> controls;
      const char* picture;
    };
    const Page pages[] = {
        {sheet.m_general,
         {IDC_OPTIONS_AUTOSAVE, IDC_OPTIONS_FORMAT_FIRST},
         "tvkgui.Road.OptionsGeneral"},
        {sheet.m_directories,
         {IDC_OPTIONS_REPORTS, IDC_OPTIONS_REPORTS_BROWSE, IDC_OPTIONS_SETTINGS,
          IDC_OPTIONS_SETTINGS_BROWSE, IDC_OPTIONS_WAVEFORMS, IDC_OPTIONS_WAVEFORMS_BROWSE},
         "tvkgui.Road.OptionsDirectories"}};
    ASSERT_EQ(sheet.GetPageCount(), int(std::size(pages)));
    for (int i = int(std::size(pages)) - 1; i >= 0; --i) {
      h.ClickTab(sheet, i);
      h.Pump();
      ASSERT_EQ(sheet.GetActiveIndex(), i);
      for (unsigned id : pages[i].controls)
        EXPECT_TRUE(pages[i].page.GetDlgItem(id)->IsWindowVisible())
            << pages[i].picture << " " << id;
      EXPECT_TRUE(h.SavePng(sheet, PngPath(pages[i].picture)));
    }
    h.Click(sheet, IDCANCEL);
  });
  ASSERT_TRUE(h.Command(ID_OPTIONS));
}

// No simulated card on any port.
class WithoutCards : public TvkguiTest {
 protected:
  WithoutCards() : TvkguiTest(false) {
    cardsim_reset();
    cardasim_reset();
  }
};

// Online without any card the lists of cards say so, in the words of the static report.
TEST_F(WithoutCards, CardsAvailableSaysThatNoCardWasFound) {
  h.SetScreen(1280, 1024);
  ASSERT_TRUE(Start());
  EXPECT_FALSE(TreeCtrl().ItemHasChildren(Item({"TVK", "Cards Available"})));
  Select(Item({"TVK"}));
  auto& set = dynamic_cast<CViewSet&>(*Frame()->GetDetailPane());
  EXPECT_TRUE(set.m_cards.IsEmptyTextShown());
  EXPECT_EQ(set.m_cards.GetEmptyText(), "No Testcard found");
  EXPECT_FALSE(set.m_tests.IsEmptyTextShown());
  EXPECT_TRUE(h.SavePng(*Frame(), PngPath("tvkgui.NoCards")));
  Select(Item({"TVK", "Cards Available"}));
  auto& pool = dynamic_cast<CViewCardPool&>(*Frame()->GetDetailPane());
  EXPECT_TRUE(pool.m_list.IsEmptyTextShown());
  EXPECT_EQ(pool.m_list.GetEmptyText(), "No Testcard found");
}

// What the demo drivers stood in for is back when they go, for the tests that come after.
TEST(DemoDriversGo, AndTheLibrarysOwnDriversAreBack) {
  const TVKCardList::PCIXFactory scanned = TVKCardList::RegisterPCIXFactory(nullptr);
  TVKCardList::RegisterPCIXFactory(scanned);
  ASSERT_NE(scanned, nullptr) << "the library's PCI-X driver";
  const TVKBase::Factory testCard = TVKBase::RegisterFactory(T_TESTCARD, nullptr);
  TVKBase::RegisterFactory(T_TESTCARD, testCard);
  { DemoDrivers demo; }
  EXPECT_EQ(TVKCardList::RegisterPCIXFactory(scanned), scanned);
  EXPECT_EQ(TVKBase::RegisterFactory(T_TESTCARD, testCard), testCard);
}

}  // namespace
