#include "gui/pcix/pcix_pcibus.h"
#include "gui/pcix/tests/modal_fixture.h"
#include "platform/ndtk/ndwidgets.h"
#include "session/vornclass.h"

namespace {

class PcixPciBusTest : public PcixModalTest {
 protected:
  // Sets the offline card's bus settings, which the window shows.
  void Settings(const char* speed, const char* width) {
    TheFrame->Send(0, "SetVrnProp(property=\"PCIBus.BusSpeed\",value=\"%s\")", speed);
    TheFrame->Send(0, "SetVrnProp(property=\"PCIBus.BusWidth\",value=\"%s\")", width);
    rec.Clear();
  }
  // The card commands of the window (the bus facts it reads left out).
  Texts Written() const {
    Texts out;
    for (const std::string& t : rec.Texts())
      if (t.starts_with("SetVrnProp") || t == "reset_new_hw()") out.push_back(t);
    return out;
  }
  // Types the speed into the emptied field.
  void Speed(NDWin* w, const std::string& text) {
    w->GetNamedWgt("STEdMHZ")->SetText("");
    h.Type(w, "STEdMHZ", text);
  }
  // Presses OK, and Cancel when that was refused.
  void Ok(NDWin* w) {
    const size_t alerts = h.Alerts().size();
    h.Press(w, "PButOK");
    if (h.Alerts().size() > alerts) h.Press(w, "PButCancel");
  }
  uint32_t Board(vx_boardtype prop) {
    uint32_t v = 99;
    EXPECT_EQ(TheFrame->Session()->ExerciserControl(EXE_BOARD_GET, prop, 0, 0, &v), nullptr);
    return v;
  }
};

TEST(PcixPinsTest, ChoiceOfThePinsTheCardReports) {
  const struct {
    uint32_t m66en, pcixcap;
    int choice;
    bool warned;
  } kCases[] = {
      {2, 0, 0, false}, {1, 5, 0, false}, {0, 5, 0, false}, {1, 0, 2, false},
      {1, 4, 6, false}, {1, 7, 1, true},  {0, 0, 1, false}, {0, 3, 1, true},
  };
  for (const auto& c : kCases) {
    const PinChoice p = ChoiceOfPins(c.m66en, c.pcixcap);
    EXPECT_EQ(p.choice, c.choice) << c.m66en << " " << c.pcixcap;
    EXPECT_EQ(p.warning != nullptr, c.warned) << c.m66en << " " << c.pcixcap;
  }
  EXPECT_STREQ(ChoiceOfPins(1, 6).warning,
               "Warning: Invalid combination of PCIXCAP and M66EN pins found.\nReprogram by "
               "pressing OK (twice)");
  EXPECT_STREQ(ChoiceOfPins(0, 1).warning,
               "Warning: Invalid combination of PCIXCAP and M66EN pins found.\nPlease reprogram "
               "by pressing OK (twice)");
}

// Offline the speed is typed: 136 is refused and the window stays; 66.4 is stored as " 66".
TEST_F(PcixPciBusTest, OfflineSpeedIsCheckedAndStored) {
  Settings("33", "64");
  std::string shown, afterRefusal;
  bool stayed = false;
  WhenOpen("pcibus.WinPciBus", [&](NDWin* w) {
    shown = w->GetNamedWgt("STEdMHZ")->QueryText();
    h.SavePng(w, PngPath("pcibus.WinPciBus"));
    Speed(w, "136");
    h.Press(w, "PButOK");
    stayed = AppFrame::FindTopLevelWin("pcibus.WinPciBus") == w && !w->IsTerminated();
    afterRefusal = static_cast<NDSTEd*>(w->GetNamedWgt("STEdMHZ"))->QuerySelectionLength() == 3
                       ? "selected"
                       : "not selected";
    Speed(w, "66.4");
    Ok(w);
  });
  EXPECT_EQ(PcixWinPciBus::Open(), 1);
  EXPECT_EQ(shown, " 33");
  EXPECT_TRUE(stayed);
  EXPECT_EQ(afterRefusal, "selected");
  EXPECT_EQ(h.Alerts(), Texts{"ERROR: Invalid value for bus speed.\nValid range is from 1 to 135 "
                              "MHz"});
  EXPECT_EQ(Written(),
            (Texts{"SetVrnProp(property=\"PCIBus.BusSpeed\",value=\" 66\")",
                   "SetVrnProp(property=\"PCIBus.BusWidth\",value=\"64\")", "reset_new_hw()"}));
}

// The limits: 135 passes, 0.5 and text that is no number do not; unchanged speed and width
// store nothing and do not reset; a changed width alone is stored.
TEST_F(PcixPciBusTest, LimitsAndUnchangedSettings) {
  EXPECT_EQ(CheckBusSpeed("135", 135), "135");
  for (const char* bad : {"136", "0.5", "abc", "", "nan", "-3"})
    EXPECT_FALSE(CheckBusSpeed(bad, 135)) << bad;
  EXPECT_EQ(CheckBusSpeed("1", 135), "  1");

  Settings("66", "32");
  WhenOpen("pcibus.WinPciBus", [&](NDWin* w) {
    Speed(w, "66.2");
    Ok(w);
  });
  EXPECT_EQ(PcixWinPciBus::Open(), 0);
  EXPECT_EQ(Written(), Texts{});

  WhenOpen("pcibus.WinPciBus", [&](NDWin* w) {
    h.Press(w, "RBut64Bit");
    Ok(w);
  });
  EXPECT_EQ(PcixWinPciBus::Open(), 1);
  EXPECT_EQ(Written(),
            (Texts{"SetVrnProp(property=\"PCIBus.BusSpeed\",value=\" 66\")",
                   "SetVrnProp(property=\"PCIBus.BusWidth\",value=\"64\")", "reset_new_hw()"}));
  EXPECT_TRUE(h.Alerts().empty());
}

// The pins: the card's defaults show as their choice; a new choice is programmed into the card
// on OK; a card with meta flag 0 hides the box and OK never touches the pins.
TEST_F(PcixPciBusTest, PinsAreShownAndProgrammed) {
  TheFrame->hw.meta[0] = 0;
  int shown = -1;
  WhenOpen("pcibus.WinPciBus", [&](NDWin* w) {
    auto* box = static_cast<NDCBox*>(w->GetNamedWgt("CBoxPCIXCAP"));
    shown = box->QueryCurrentId();
    h.SavePng(w, PngPath("pcibus.WinPciBus-pins"));
    box->SetCurrentId(3);
    Ok(w);
  });
  EXPECT_EQ(PcixWinPciBus::Open(), 0) << "speed and width unchanged";
  EXPECT_EQ(shown, 4) << "M66EN 1, PCIXCAP 2";
  EXPECT_EQ(Board(VX_BOARD_M66EN), 1u);
  EXPECT_EQ(Board(VX_BOARD_PCIXCAP), 1u);

  TheFrame->hw.meta[0] = 1;
  bool visible = true;
  WhenOpen("pcibus.WinPciBus", [&](NDWin* w) {
    visible = w->GetNamedWgt("CBoxPCIXCAP")->IsVisible();
    static_cast<NDCBox*>(w->GetNamedWgt("CBoxPCIXCAP"))->SetCurrentId(2);
    Ok(w);
  });
  PcixWinPciBus::Open();
  EXPECT_FALSE(visible);
  EXPECT_EQ(Board(VX_BOARD_PCIXCAP), 1u) << "untouched";
}

// A card that was never programmed shows choice 0, and OK with choice 0 programs nothing.
TEST_F(PcixPciBusTest, UnprogrammedPinsStayUnknown) {
  ASSERT_EQ(TheFrame->Session()->ExerciserControl(EXE_BOARD_SET, VX_BOARD_M66EN, 2, 0, nullptr),
            nullptr);
  TheFrame->hw.meta[0] = 0;
  int shown = -1;
  WhenOpen("pcibus.WinPciBus", [&](NDWin* w) {
    shown = static_cast<NDCBox*>(w->GetNamedWgt("CBoxPCIXCAP"))->QueryCurrentId();
    Ok(w);
  });
  PcixWinPciBus::Open();
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(Board(VX_BOARD_M66EN), 2u);
  EXPECT_TRUE(h.Alerts().empty());
}

// Online the card measures: three decimals, read-only, only the measured width enabled, and OK
// neither writes nor resets.
TEST_F(PcixPciBusTest, OnlineShowsWhatTheCardMeasures) {
  Settings("100", "64");
  rec.Answer("GetIniProp(property=\"TestcardConfig.HostIF.Port\")", "USB", std::nullopt, true);
  std::string speed;
  bool readOnlyTyped = false, bit32Enabled = true, bit64Enabled = false;
  WhenOpen("pcibus.WinPciBus", [&](NDWin* w) {
    speed = w->GetNamedWgt("STEdMHZ")->QueryText();
    h.Type(w, "STEdMHZ", "12");
    readOnlyTyped = w->GetNamedWgt("STEdMHZ")->QueryText() != speed;
    bit32Enabled = w->GetNamedWgt("RBut32Bit")->IsEnabled();
    bit64Enabled = w->GetNamedWgt("RBut64Bit")->IsEnabled();
    Ok(w);
  });
  EXPECT_EQ(PcixWinPciBus::Open(), 0);
  EXPECT_EQ(speed, "100.000");
  EXPECT_FALSE(readOnlyTyped);
  EXPECT_FALSE(bit32Enabled);
  EXPECT_TRUE(bit64Enabled);
  EXPECT_EQ(Written(), Texts{});
}

// The geographic address shows only on a CompactPCI card (meta flag 3).
TEST_F(PcixPciBusTest, GeographicAddressOnCompactPciCards) {
  for (int compact : {0, 1}) {
    TheFrame->hw.meta[3] = compact;
    bool shown = !compact;
    std::string text;
    WhenOpen("pcibus.WinPciBus", [&](NDWin* w) {
      shown = w->GetNamedWgt("TAreaGA")->IsVisible();
      text = w->GetNamedWgt("TAreaGA")->QueryText();
      h.Press(w, "PButCancel");
    });
    EXPECT_EQ(PcixWinPciBus::Open(), 0);
    EXPECT_EQ(shown, compact != 0);
    EXPECT_TRUE(text.starts_with("Geographic address: ")) << text;
    EXPECT_GT(text.size(), std::string("Geographic address: ").size()) << text;
  }
}

}  // namespace
