#include <QWidget>

#include "gui/pcix/tests/modal_fixture.h"
#include "gui/pcix/tests/pcix_fixture.h"
#include "gui/shell/setup_win.h"
#include "platform/ndtk/ndmenu.h"

namespace {

class SetupTest : public PcixTest {
 protected:
  static void Port(const char* port) {
    TheFrame->Send(0, "SetIniProp(property=\"TestcardConfig.HostIF.Port\",value=\"%s\")", port);
  }
  NDWin* Open() { return TheFrame->Handle(WinKind::Setup)->PopUp(); }
  // The names of the arrows and unit buttons shown, in this order.
  static std::vector<std::string> Shown(NDWin* w) {
    std::vector<std::string> out;
    for (const char* name : {"ArrowHostBoard", "ArrowIFPCI1", "ArrowIFPCI2", "ArrowBoardPCI1",
                             "ArrowBoardPCI2", "PButExerciser", "ArrowExerciserAnalyzer",
                             "PButAnalyzer", "ArrowPCIExerciser1", "ArrowPCIAnalyzer"})
      if (w->GetNamedWgt(name)->IsVisible()) out.push_back(name);
    return out;
  }
};

using Names = std::vector<std::string>;

// Offline there are no connector arrows between host, board and bus; with both units the
// analyzer sits right of the exerciser, past the arrow between them.
TEST_F(SetupTest, OfflineBothUnits) {
  Units(true, true, false);
  NDWin* w = Open();
  EXPECT_EQ(Shown(w), Names({"PButExerciser", "ArrowExerciserAnalyzer", "PButAnalyzer",
                             "ArrowPCIExerciser1", "ArrowPCIAnalyzer"}));
  const NDBox ex = w->GetNamedWgt("PButExerciser")->QueryBox();
  const NDBox an = w->GetNamedWgt("PButAnalyzer")->QueryBox();
  EXPECT_EQ(an.x, ex.x + ex.w + w->GetNamedWgt("ArrowExerciserAnalyzer")->QueryBox().w);
  EXPECT_EQ(an.y, ex.y);
  EXPECT_EQ(w->GetNamedWgt("PButHost")->QueryText(), "OFFLINE");
  EXPECT_EQ(w->GetNamedWgt("TAreaBoard")->QueryText(), TheFrame->hw.texts[2]);
  EXPECT_EQ(w->GetNamedWgt("PButPCIBus")->QueryText().rfind("PCI ", 0), 0u);
  EXPECT_NE(w->GetNamedWgt("PButPCIBus")->QueryText().find(" MHz,"), std::string::npos);
  EXPECT_TRUE(w->QueryMBar()->FindById(112)->IsVisible());
  EXPECT_EQ(w->GetNamedWgt("PButHost")->QtWidget()->toolTip().toStdString(),
            "Testcard Configuration");
  EXPECT_EQ(w->GetNamedWgt("PButPCIBus")->QtWidget()->toolTip().toStdString(), "PCI Bus");
  h.SavePng(w, PngPath("setup.WinSetup"));
}

// Connected: the port kind picks the connector arrows and names the host button; the unit
// buttons and their arrows follow the units the card offers.
TEST_F(SetupTest, PortAndUnitsPickTheDiagram) {
  const struct {
    const char* port;
    bool exerciser, analyzer;
    const char* label;
    Names shown;
  } cases[] = {
      {"PCI",
       true,
       true,
       "PCI",
       {"ArrowIFPCI1", "ArrowIFPCI2", "ArrowBoardPCI1", "ArrowBoardPCI2", "PButExerciser",
        "ArrowExerciserAnalyzer", "PButAnalyzer", "ArrowPCIExerciser1", "ArrowPCIAnalyzer"}},
      {"USB", false, true, "USB", {"ArrowHostBoard", "PButAnalyzer", "ArrowPCIExerciser1"}},
      {"", false, false, "RS232", {"ArrowHostBoard"}},
  };
  Units(true, true, false);
  const NDBox exerciserBox = [&] {
    NDWin* w = Open();
    const NDBox b = w->GetNamedWgt("PButExerciser")->QueryBox();
    h.Close(w);
    h.Pump();
    return b;
  }();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Port(c.port);
    TheFrame->SetExerciserUsable(c.exerciser);
    TheFrame->SetAnalyzerUsable(c.analyzer);
    TheFrame->SetPerformanceUsable(false);
    NDWin* w = Open();
    EXPECT_EQ(Shown(w), c.shown);
    EXPECT_EQ(w->GetNamedWgt("PButHost")->QueryText(), c.label);
    EXPECT_EQ(w->QueryMBar()->FindById(112)->IsVisible(), c.exerciser || c.analyzer);
    if (c.analyzer && !c.exerciser) {
      const NDBox b = w->GetNamedWgt("PButAnalyzer")->QueryBox();
      EXPECT_EQ(b.x, exerciserBox.x);
      EXPECT_EQ(b.y, exerciserBox.y);
      h.SavePng(w, PngPath("setup.WinSetup-analyzer"));
    }
    if (c.exerciser) h.SavePng(w, PngPath("setup.WinSetup-pci"));
    h.Close(w);
    h.Pump();
  }
}

// A settings change refreshes the open window (the bus label with the geographic address on
// such a card); closing it keeps its box.
TEST_F(SetupTest, RefreshAndBoxKept) {
  Units(true, true, false);
  NDWin* w = Open();
  Port("USB");
  TheFrame->hw.meta[3] = 1;  // a card with a geographic address
  TheFrame->Handle(WinKind::Setup)->Refresh();
  std::string speed, width, geo;
  TheFrame->GetPciBusInfo(&speed, &width, &geo, 1);
  EXPECT_EQ(w->GetNamedWgt("PButPCIBus")->QueryText(), "PCI " + speed + ", " + width + ", " + geo);
  EXPECT_EQ(w->GetNamedWgt("PButHost")->QueryText(), "USB");
  EXPECT_TRUE(w->GetNamedWgt("ArrowHostBoard")->IsVisible());
  rec.Clear();
  h.Close(w);
  h.Pump();
  bool saved = false;
  for (const std::string& t : rec.Texts())
    saved = saved || t.find("TestOverview.Box") != std::string::npos;
  EXPECT_TRUE(saved);
}

class SetupOpensTest : public PcixModalTest {};

// The host and bus buttons and the menu open their windows; Close ends the overview.
TEST_F(SetupOpensTest, ButtonsAndMenuOpenTheirWindows) {
  TheFrame->SetIniPropBool("TestcardConfig.TestCard.Analyzer.Enabled", 1);  // "&Mode..." shown
  NDWin* w = TheFrame->Handle(WinKind::Setup)->PopUp();
  const struct {
    const char* button;
    int menu;
    const char* opens;
  } cases[] = {
      {"PButHost", 0, "cardconf.WinCardConfig"},
      {"PButPCIBus", 0, "pcibus.WinPciBus"},
      {nullptr, 111, "cardconf.WinCardConfig"},
      {nullptr, 112, "mode.WinMode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opens);
    bool seen = false;
    WhenOpen(c.opens, [&](NDWin* opened) {
      seen = true;
      h.Close(opened);
    });
    if (c.button)
      h.Press(w, c.button);
    else
      h.ChooseMenu(w, c.menu);
    h.Pump();
    EXPECT_TRUE(seen);
  }
  h.ChooseMenu(w, 101);
  h.Pump();
  EXPECT_EQ(AppFrame::FindTopLevelWin("setup.WinSetup"), nullptr);
}

}  // namespace
