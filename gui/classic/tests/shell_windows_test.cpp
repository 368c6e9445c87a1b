// vorn2's forms of the shell windows over a recording channel: the testcard configuration with
// the board's units and the card's location, the run options of the classic card, the setup
// overview, the about window, and the trigger set-up that the card setting chooses.
#include <QGroupBox>

#include "gui/classic/classic_trigseq.h"
#include "gui/classic/tests/classic_fixture.h"
#include "gui/shell/cardconf_win.h"
#include "platform/cardapia/cardasim.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

using namespace classic_test;

std::string SetIni(const char* key, const char* value) {
  return std::string("SetIniProp(property=\"") + key + "\",value=\"" + value + "\")";
}

class ClassicShellTest : public ClassicMainTest {
 protected:
  // Two boards: one with analyzer, exerciser, performance and permutation, one without the
  // performance unit; the stored board and the host settings a test adds.
  void Script() override {
    ClassicMainTest::Script();
    for (const auto& [key, value] : settings)
      rec.Answer("GetIniProp(property=\"" + key + "\")", value, std::nullopt, true);
    rec.Answer("BHWMetaCount()", "2", std::nullopt, true);
    const char* rows[][3] = {{"T4472B", "T4472B (64 Bit, 33 MHz)", "17"},
                             {"T4471A", "T4471A (32 Bit, 33 MHz)", "3"}};
    for (int i = 0; i < 2; ++i)
      for (int q : {0, 2, 3})
        rec.Answer("BHWTableInfo(quest=" + std::to_string(q) + ",index=" + std::to_string(i) + ")",
                   rows[i][q == 0   ? 0
                           : q == 2 ? 1
                                    : 2],
                   std::nullopt, true);
  }
  // The stored port and board; the card the frame reads is that board.
  void Boards(const char* storedPort, const char* storedBoard) {
    port = storedPort;
    capabilities = std::string(storedBoard) == "T4471A" ? "3" : "17";
    settings.emplace_back("TestcardConfig.TestCard.MainBoard", storedBoard);
  }
  // Runs the connection window from the main window's menu with steps inside it; its result.
  void InConnectionWindow(ClassicWinMain& main, std::function<void(NDWin*)> steps) {
    h.Post([steps] {
      NDWin* w = AppFrame::FindTopLevelWin("cardconf.WinCardConfig");
      ASSERT_NE(w, nullptr);
      steps(w);
    });
    h.ChooseMenu(&main, 112);
  }
  Texts Written() const {
    Texts out;
    for (const std::string& t : rec.Texts())
      if (t.rfind("SetIniProp(", 0) == 0 || t.rfind("SetVrnProp(", 0) == 0) out.push_back(t);
    return out;
  }
  static bool On(NDWin* w, const char* name) {
    return static_cast<NDButton*>(w->GetNamedWgt(name))->QueryValue();
  }
  static std::string PanelTitle(NDWin* w, const char* name) {
    return static_cast<QGroupBox*>(w->GetNamedWgt(name)->QtWidget())->title().toStdString();
  }

  std::vector<std::pair<std::string, std::string>> settings;  // answered host settings
};

// Offline the user picks the board; its units decide which boxes can be used, and OK writes the
// connection, the board, its units and the location.
TEST_F(ClassicShellTest, OfflineConnectionChoosesTheBoardAndItsUnits) {
  Boards("OFFLINE", "T4471A");
  Texts written;
  Run([&](ClassicWinMain& main) {
    rec.Clear();
    InConnectionWindow(main, [&](NDWin* w) {
      EXPECT_TRUE(On(w, "RButOffline"));
      EXPECT_EQ(PanelTitle(w, "PanelHwDetails"), " User Selected Testcard ");
      EXPECT_TRUE(w->GetNamedWgt("CBoxCardType")->IsVisible());
      EXPECT_FALSE(w->GetNamedWgt("TAreaHW")->IsVisible());
      EXPECT_FALSE(w->GetNamedWgt("RButCentronics")->IsVisible());
      EXPECT_FALSE(w->GetNamedWgt("CButWDX")->IsVisible());
      // T4471A has no performance unit: its box is off and cannot be used.
      EXPECT_TRUE(On(w, "CButAnalyzer"));
      EXPECT_FALSE(On(w, "CButPerfor"));
      EXPECT_FALSE(w->GetNamedWgt("CButPerfor")->IsEnabled());
      EXPECT_FALSE(w->GetNamedWgt("CButZQT")->IsEnabled());
      static_cast<NDCBox*>(w->GetNamedWgt("CBoxCardType"))->SetCurrentId(0);
      EXPECT_TRUE(On(w, "CButPerfor")) << "a board's units are all on once chosen";
      EXPECT_TRUE(On(w, "CButZQT"));
      h.Press(w, "CButZQT");  // offline the choice stands
      EXPECT_FALSE(On(w, "CButZQT"));
      h.SavePng(w, PngPath("cardconf.WinCardConfig-vorn2"));
      h.Press(w, "PButOK");
    });
    written = Written();
  });
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts().front();
  EXPECT_EQ(written, (Texts{
                         SetIni("TestcardConfig.HostIF.Port", "OFFLINE"),
                         SetIni("TestcardConfig.HostIF.PortNumber", "0000"),
                         SetIni("TestcardConfig.HostIF.Com", "1"),
                         SetIni("TestcardConfig.HostIF.Lpt", "1"),
                         SetIni("TestcardConfig.HostIF.FHIF", "0"),
                         SetIni("TestcardConfig.TestCard.MainBoard", "T4472B"),
                         SetIni("TestcardConfig.HostIF.BaudRate", "9600"),
                         SetIni("TestcardConfig.TestCard.Analyzer.Enabled", "TRUE"),
                         SetIni("TestcardConfig.TestCard.Exerciser.Enabled", "TRUE"),
                         SetIni("TestcardConfig.TestCard.Performance.Enabled", "TRUE"),
                         SetIni("TestcardConfig.TestCard.ZQT.Enabled", "FALSE"),
                         SetIni("TestcardConfig.Misc.Location.Remote.Enabled", "FALSE"),
                     }));
}

// Online a unit box snaps back; the PCI port is always local; Cancel writes nothing.
TEST_F(ClassicShellTest, OnlineConnectionKeepsTheUnitsAndTheLocation) {
  Boards("RS232", "T4472B");
  settings.emplace_back("TestcardConfig.HostIF.Com", "2");
  settings.emplace_back("TestcardConfig.Misc.Location.Remote.Enabled", "TRUE");
  Texts written;
  Run([&](ClassicWinMain& main) {
    rec.Clear();
    InConnectionWindow(main, [&](NDWin* w) {
      EXPECT_TRUE(On(w, "RButRS232"));
      EXPECT_EQ(static_cast<NDCBox*>(w->GetNamedWgt("CBoxRS232"))->QueryCurrentId(), 2);
      EXPECT_EQ(PanelTitle(w, "PanelHwDetails"), " No Testcard Found On Port ");
      EXPECT_EQ(w->GetNamedWgt("TAreaHW")->QueryText(), " Unknown (try another port)");
      EXPECT_TRUE(On(w, "RemoteButton"));
      h.AnswerAlert("Offline/Demo mode only", 2);
      const bool before = On(w, "CButAnalyzer");
      h.Press(w, "CButAnalyzer");
      EXPECT_EQ(On(w, "CButAnalyzer"), before);
      h.Press(w, "RButPCI");
      EXPECT_TRUE(On(w, "LocalButton"));
      EXPECT_FALSE(w->GetNamedWgt("RemoteButton")->IsEnabled());
      h.SavePng(w, PngPath("cardconf.WinCardConfig-vorn2-online"));
      h.Press(w, "PButCancel");
    });
    written = Written();
  });
  EXPECT_EQ(h.Alerts(), Texts{"You can toggle this Button in Offline/Demo mode only."});
  EXPECT_TRUE(written.empty()) << written.front();
}

// The window asks the card library about the chosen port alone, and names the card found there.
TEST_F(ClassicShellTest, QuickPingFindsTheCardOnThePort) {
  cardasim_reset();
  cardasim_place_card(B_PORT_FASTHIF, 0,
                      cardasim_model_figures(cardasim_offline_word(B_HW_T4471A)));
  cardasim_log_enable(true);
  Boards("RS232", "T4472B");
  std::string title, card;
  Run([&](ClassicWinMain& main) {
    InConnectionWindow(main, [&](NDWin* w) {
      h.Press(w, "RButFHIF");
      title = PanelTitle(w, "PanelHwDetails");
      card = w->GetNamedWgt("TAreaHW")->QueryText();
      h.Press(w, "PButCancel");
    });
  });
  EXPECT_EQ(title, " Testcard Found On Port ");
  EXPECT_EQ(card, " T4471A (32 Bit, 33 MHz)");
  EXPECT_GE(cardasim_calls("VornPortPingQuick(2, 0, ptr)"), 1);
  EXPECT_EQ(cardasim_calls("VornPortScan"), 0);
  cardasim_reset();
}

// The configuration button, and a click on the status line while the hidden features are on,
// run the connection window too.
TEST_F(ClassicShellTest, ButtonAndStatusLineOpenTheConnectionWindow) {
  int opened = 0;
  Run([&](ClassicWinMain& main) {
    const auto cancel = [&] {
      h.Post([&] {
        if (NDWin* w = AppFrame::FindTopLevelWin("cardconf.WinCardConfig")) {
          ++opened;
          h.Press(w, "PButCancel");
        }
      });
    };
    cancel();
    h.Press(&main, "IButConfiguration");
    h.Click(&main, "STEdStatusLine", 5, 5);  // hidden features off: nothing
    TheFrame->hiddenFeatures = 1;
    cancel();
    h.Click(&main, "STEdStatusLine", 5, 5);
    h.Pump();
  });
  EXPECT_EQ(opened, 2);
}

// The seven boxes of the classic card; in the Performance trigger mode the analyzer's box is
// cleared and written off, and without the exerciser three rows go.
TEST_F(ClassicShellTest, RunOptionsFollowTheTriggerModeAndTheUnits) {
  triggerMode = "Performance";
  runOptions = {"Analyzer", "Performance", "Master", "Target", "ClearProtErrors"};
  Texts written;
  int fullRunY = 0, shortRunY = 0;
  Run([&](ClassicWinMain& main) {
    rec.Clear();
    h.ChooseMenu(&main, 181);
    NDWin* w = AppFrame::FindTopLevelWin("runopt.WinRunOpt");
    ASSERT_NE(w, nullptr);
    written = Written();
    EXPECT_FALSE(On(w, "CButAnalyzer"));
    EXPECT_FALSE(w->GetNamedWgt("CButAnalyzer")->IsEnabled());
    EXPECT_TRUE(On(w, "CButPerformance"));
    EXPECT_FALSE(On(w, "CButMasterInfinite"));
    EXPECT_EQ(w->GetNamedWgt("CButMasterInfinite")->QueryBox().y,
              w->GetNamedWgt("CButMaster")->QueryBox().y);
    EXPECT_EQ(w->GetNamedWgt("CButClearErr")->QueryText(), "Clears protocol and timing errors");
    EXPECT_EQ(w->GetNamedWgt("PButRun")->QtWidget()->toolTip().toStdString(),
              "Clears protocol and timing errors\nInitializes target\nStarts: Performance, "
              "Master");
    h.SavePng(w, PngPath("runopt.WinRunOpt-vorn2"));
    fullRunY = w->GetNamedWgt("PButRun")->QueryBox().y;
    h.Close(w);
    h.Pump();
    capabilities = "7FFD";  // a card without an exerciser
    Script();
    TheFrame->ReadHwInfo();
    h.ChooseMenu(&main, 181);
    w = AppFrame::FindTopLevelWin("runopt.WinRunOpt");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->GetNamedWgt("CButMaster")->IsVisible());
    EXPECT_FALSE(w->GetNamedWgt("CButTarget")->IsVisible());
    shortRunY = w->GetNamedWgt("PButRun")->QueryBox().y;
  });
  EXPECT_EQ(written, Texts{"SetVrnProp(property=\"RunOptions.Analyzer.Enabled\",value=\"FALSE\")"});
  EXPECT_EQ(shortRunY, fullRunY - 3 * 18);
}

// Offline there are no connectors, and the about window shows "------" for every card line.
TEST_F(ClassicShellTest, SetupOverviewAndAboutOffline) {
  port = "OFFLINE";
  std::string about;
  Run([&](ClassicWinMain& main) {
    h.ChooseMenu(&main, 111);
    NDWin* setup = AppFrame::FindTopLevelWin("setup.WinSetup");
    ASSERT_NE(setup, nullptr);
    for (const char* arrow : {"ArrowHostBoard", "ArrowIFPCI1", "ArrowBoardPCI1"})
      EXPECT_FALSE(setup->GetNamedWgt(arrow)->IsVisible()) << arrow;
    EXPECT_EQ(setup->GetNamedWgt("PButHost")->QueryText(), "OFFLINE");
    h.SavePng(setup, PngPath("setup.WinSetup-vorn2"));
    for (const char* kind : {"product", "serial", "firmware", "core", "cardapi"})
      rec.Answer(std::string("HwInfo(vertyp=") + kind + ")", std::nullopt, "ERROR: offline");
    h.Post([&] {
      NDWin* w = AppFrame::FindTopLevelWin("abou.WinAbout");
      ASSERT_NE(w, nullptr);
      about = w->GetNamedWgt("MTEdAbout")->QueryText();
      h.SavePng(w, PngPath("abou.WinAbout-vorn2"));
      h.Press(w, "PButOK");
    });
    h.ChooseMenu(&main, 205);
  });
  EXPECT_NE(about.find("R6.02.03\n(@09091251)\n"), std::string::npos) << about;
  EXPECT_NE(about.find("\nSerial:  ------\n"), std::string::npos) << about;
  size_t dashes = 0;
  for (size_t at = about.find("------"); at != std::string::npos; at = about.find("------", at + 1))
    ++dashes;
  EXPECT_EQ(dashes, 5u);
}

// The capture button opens the trigger sequencer when the card setting says "Sequencer" and the
// card has the performance unit, else the capture window.
TEST_F(ClassicShellTest, TriggerSetupByTheCardSetting) {
  // clang-format off
  const struct {
    const char* mode;
    const char* window;
  } cases[] = {
      {"Sequencer", "trigseq.WinTrigSeq"},
      {"sequencer", "trigseq.WinTrigSeq"},
      {"Standard",  "capture.WinCapture"},
  };
  // clang-format on
  for (const auto& c : cases) {
    std::string shown;
    Run([&](ClassicWinMain& main) {
      rec.Answer("GetVrnProp(property=\"Mode.Analyzer.TriggerMode\")", c.mode, std::nullopt, true);
      h.Post([&] {  // both windows wait for the user
        for (const char* name : {"trigseq.WinTrigSeq", "capture.WinCapture"})
          if (NDWin* w = AppFrame::FindTopLevelWin(name)) {
            shown = name;
            h.Press(w, "PButCancel");
          }
      });
      h.Press(&main, "IButCapture");
    });
    EXPECT_EQ(shown, c.window) << c.mode;
  }
}

}  // namespace
