/*
 * Runs the PCI bus window against scripted card settings and checks the accepted speed range, the
 * commands OK sends and the case where the card measures the speed itself. Each test picks a port,
 * registers what to do in the modal loop and then opens the window. Open gives 1 when something
 * was written and 0 otherwise.
 */
#include "gui/shell/pcibus_win.h"

#include "gui/shell/testing/modal.h"
#include "gui/shell/tests/shell_fixture.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

class PciBusWinTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Frame(false);
    // Without a session the bus facts are the card settings.
    rec.Answer("GetVrnProp(property=\"PCIBus.BusSpeed\")", "33.333", std::nullopt, true);
    rec.Answer("GetVrnProp(property=\"PCIBus.BusWidth\")", "64", std::nullopt, true);
    rec.Answer("SystemInfo(infotyp=cpciga)", std::nullopt, "no CompactPCI", true);
    rec.Answer("GetVrnProp(property=\"PCIBus.GeoAddress\")", "", std::nullopt, true);
  }
  void Port(const char* port) {
    rec.Answer("GetIniProp(property=\"TestcardConfig.HostIF.Port\")", port, std::nullopt, true);
  }
  // Types the speed, presses OK, and Cancel when that was refused.
  void WhenOpen(const char* speed, std::string* geo = nullptr) {
    // speed and geo are kept as pointers, so what they point to has to last until Open returns.
    WhenModal(h, "pcibus.WinPciBus", [this, speed, geo](NDWin* w) {
      if (geo) *geo = w->GetNamedWgt("TAreaGA")->QueryText();
      if (speed) {
        // Empties the field first, so that it holds the typed speed alone.
        w->GetNamedWgt("STEdMHZ")->SetText("");
        h.Type(w, "STEdMHZ", speed);
      }
      const size_t alerts = h.Alerts().size();
      h.Press(w, "PButOK");
      // A refused OK leaves the window open, and without this Cancel the modal loop would not end.
      // A new alert is the sign of a refusal.
      if (h.Alerts().size() > alerts) h.Press(w, "PButCancel");
    });
  }
  Texts Written() const {
    Texts out;
    for (const std::string& t : rec.Texts())
      if (t.starts_with("SetVrnProp") || t == "reset_new_hw()") out.push_back(t);
    return out;
  }
};

// The shared window takes 1 to 70 MHz; 33.3 is " 33", the speed shown, so nothing is written.
TEST_F(PciBusWinTest, ClassicLimits) {
  Port("OFFLINE");
  // One value above the range and one below it; both give the same message.
  for (const char* bad : {"71", "0.5"}) {
    WhenOpen(bad);
    EXPECT_EQ(PcibusWinPciBus::Open(), 0) << bad;
  }
  // The limit is padded to three places, hence two blanks before 70 here and one before 135 below.
  EXPECT_EQ(h.Alerts(), Texts(2,
                              "ERROR: Invalid value for bus speed.\nValid range is from 1 to  "
                              "70 MHz"));
  std::string geo;
  WhenOpen("33.3", &geo);
  EXPECT_EQ(PcibusWinPciBus::Open(), 0);
  EXPECT_EQ(geo, "Geographic address: unknown");
  // The upper limit itself is accepted. It differs from the speed shown, so both properties are
  // written, the speed padded to " 70", and the reset follows.
  WhenOpen("70");
  EXPECT_EQ(PcibusWinPciBus::Open(), 1);
  EXPECT_EQ(Written(),
            (Texts{"SetVrnProp(property=\"PCIBus.BusSpeed\",value=\" 70\")",
                   "SetVrnProp(property=\"PCIBus.BusWidth\",value=\"64\")", "reset_new_hw()"}));
  EXPECT_EQ(BusSpeedError(135),
            "ERROR: Invalid value for bus speed.\nValid range is from 1 to "
            "135 MHz");
}

// The card measures when meta flag 0 is set online: OK never writes and never resets.
TEST_F(PciBusWinTest, MeasuredNeverWrites) {
  Port("USB");
  // Set directly on the frame; together with a port other than OFFLINE it makes the window show a
  // measured speed.
  TheFrame->hw.meta[0] = 1;
  std::string speed;
  WhenModal(h, "pcibus.WinPciBus", [&](NDWin* w) {
    speed = w->GetNamedWgt("STEdMHZ")->QueryText();
    h.Press(w, "PButOK");
  });
  EXPECT_EQ(PcibusWinPciBus::Open(), 0);
  EXPECT_EQ(speed, "33.333");
  EXPECT_EQ(Written(), Texts{});
}

}  // namespace
