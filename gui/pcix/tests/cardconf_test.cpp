/*
 * Drives the card configuration window, the port scan and the PCI slot selection over a simulated
 * card, and checks the matching, number and name helpers beneath them directly. A window test
 * posts its steps first and then opens the modal window, so the steps run inside the window's own
 * loop and have to end with OK or Cancel before the open call can return. A window opened from
 * within another is handled the same way, with a second post nested in the first. Settings go in
 * as SetIniProp commands through the frame, and the recorder's texts show what OK wrote and in
 * which order.
 */
#include <fstream>

#include "gui/pcix/pcix_cardconf.h"
#include "gui/pcix/tests/pcix_fixture.h"
#include "gui/shell/cardtype_match.h"
#include "gui/shell/pci_names.h"
#include "gui/shell/portsel_win.h"
#include "platform/ndtk/ndlbox.h"
#include "platform/ndtk/ndwidgets.h"

namespace {

class CardconfTest : public PcixTest {
 protected:
  // Needs a frame, so Frame() comes first. The command is recorded like the ones the window sends,
  // which is why tests clear the recorder after their last Store. Quotes are not escaped, so
  // neither key nor value may contain one.
  void Store(const std::string& key, const std::string& value) {
    TheFrame->SendCommand(("SetIniProp(property=\"" + key + "\",value=\"" + value + "\")").c_str());
  }
  // Opens the window over the frame and runs steps inside its modal loop; its result.
  int Run(std::function<void(NDWin*)> steps) {
    // Posted before Open() because Open() blocks until the window closes. The steps are captured
    // by value. A failing ASSERT in here leaves only this lambda, not the test that called Run.
    h.Post([this, steps] {
      NDWin* w = AppFrame::FindTopLevelWin("cardconf.WinCardConfig");
      ASSERT_NE(w, nullptr);
      steps(w);
    });
    return CardconfWinCardConfig::Open();
  }
  // The host settings written, in order.
  Texts Written() const {
    Texts out;
    // rfind with position 0 is a starts-with test, so other recorded commands such as
    // reset_new_hw() drop out while the order of the settings is kept.
    for (const std::string& t : rec.Texts())
      if (t.rfind("SetIniProp(", 0) == 0) out.push_back(t);
    return out;
  }
  static std::string Label(NDWin* w, const char* name) { return w->GetNamedWgt(name)->QueryText(); }
  static bool Checked(NDWin* w, const char* name) {
    // The cast is unchecked: the name has to belong to a button, as the one in Id has to belong to
    // a combo box.
    return static_cast<NDButton*>(w->GetNamedWgt(name))->QueryValue();
  }
  static int Id(NDWin* w, const char* name) {
    return static_cast<NDCBox*>(w->GetNamedWgt(name))->QueryCurrentId();
  }
};

// Builds the same text that Store sends, character for character, since the recorded commands are
// compared as whole strings.
std::string Set(const char* key, const char* value) {
  return std::string("SetIniProp(property=\"") + key + "\",value=\"" + value + "\")";
}

// The board's parts are the prefixes and the card's name is the longer text: "T4475 Bplus" takes
// board 1 because "T4475" and "B" begin its two parts. Index 0 means either a match with the first
// board or no match at all, so the result alone cannot tell the two apart.
TEST(CardTypeMatchTest, FirstTwoPartsArePrefixesIgnoringCase) {
  const std::vector<std::string> boards = {"T4475A", "T4475_B", "T4476 C", "T4480"};
  const struct {
    const char* name;
    size_t board;
  } cases[] = {
      {"t4475b", 0},                     // "T4475A" is no prefix of it, falls back to the first
      {"T4475 Bplus", 1},                // blank and underscore split alike
      {"T4476_Cx", 2},    {"T4480", 3},  // no second part on either side
      {"T4480 extra", 0},                // a board without a second part wants none
      {"Unknown", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchCardType(c.name, boards), c.board) << c.name;
  // An empty list gives 0 as well, which is no valid index there; a caller has to check for an
  // empty list before using the result.
  EXPECT_EQ(MatchCardType("T4475A", {}), 0u);
}

// Stricter than strtoul, which would accept a sign, a leading blank or "0x". "0x12" has only four
// characters, so it is the x that refuses it and not the length.
TEST(CardconfBiosTest, FourHexDigitsAtMost) {
  EXPECT_EQ(CardconfWinCardConfig::BiosNumber("00fF"), 0xFFu);
  EXPECT_EQ(CardconfWinCardConfig::BiosNumber("1a"), 0x1Au);
  for (const char* bad : {"", "12345", "0x12", "12g", " 12", "-1"})
    EXPECT_FALSE(CardconfWinCardConfig::BiosNumber(bad)) << bad;
}

// RS232 with COM 3 stored: the window opens on it, finds no card there and OK writes the
// connection's settings in their order, then the frame forgets the card.
TEST_F(CardconfTest, OkWritesTheSettingsOfTheChosenPort) {
  Frame();
  Store("TestcardConfig.HostIF.Port", "RS232");
  Store("TestcardConfig.HostIF.Com", "3");
  Store("TestcardConfig.HostIF.BaudRate", "19200");
  rec.Clear();
  std::string board;
  const int result = Run([&](NDWin* w) {
    EXPECT_TRUE(Checked(w, "RButRS232"));
    // The id of an entry is the COM number itself, so the stored "3" shows up as id 3 and goes
    // back out as "3" on OK.
    EXPECT_EQ(Id(w, "CBoxRS232"), 3);
    EXPECT_EQ(Label(w, "CBoxBaudRate"), "19200");
    EXPECT_FALSE(w->GetNamedWgt("CBoxCardType")->IsVisible());
    board = Label(w, "CBoxCardType");
    h.SavePng(w, PngPath("cardconf.WinCardConfig"));
    // Cleared once more inside the loop, so that Written() holds only what OK sends and nothing
    // from the opening.
    rec.Clear();
    h.Press(w, "PButOK");
  });
  EXPECT_EQ(result, 1);
  TheFrame->SendCommand("BHWTableInfo(quest=0,index=0)");
  // A null answer becomes an empty string, because constructing a std::string from null is
  // undefined; the next check then fails with a readable message.
  const std::string name = CmdAnswer ? CmdAnswer : "";
  EXPECT_FALSE(name.empty());
  // The whole list is compared, so an extra, missing or reordered setting fails. With no card
  // found, the main board is the name at index 0 of the hardware table, and the numbers of the
  // ports not chosen are written as "0".
  EXPECT_EQ(
      Written(),
      Texts({Set("TestcardConfig.HostIF.Port", "RS232"),
             Set("TestcardConfig.HostIF.LastOnlinePort", "RS232"),
             Set("TestcardConfig.HostIF.PortNumber", "0000"), Set("TestcardConfig.HostIF.Com", "3"),
             Set("TestcardConfig.HostIF.USB", "0"), Set("TestcardConfig.HostIF.FHIF", "0"),
             Set("TestcardConfig.TestCard.MainBoard", name.c_str()),
             Set("TestcardConfig.HostIF.BaudRate", "19200")}));
  const Texts sent = rec.Texts();
  // Only the presence of the reset is checked here, not its place among the settings.
  EXPECT_NE(std::find(sent.begin(), sent.end(), "reset_new_hw()"), sent.end());
}

// Offline: the board list in place of the description, the user's choice, and OK leaves the
// last online port alone. Cancel writes nothing.
TEST_F(CardconfTest, OfflineShowsTheBoardList) {
  Frame();
  Store("TestcardConfig.HostIF.Port", "OFFLINE");
  rec.Clear();
  // Cancel makes Open() return 0, where OK returns 1.
  EXPECT_EQ(Run([&](NDWin* w) {
              EXPECT_TRUE(Checked(w, "RButOffline"));
              EXPECT_EQ(Label(w, "PanelHwDetails"), " User Selected Testcard ");
              EXPECT_TRUE(w->GetNamedWgt("CBoxCardType")->IsVisible());
              EXPECT_FALSE(w->GetNamedWgt("TAreaHW")->IsVisible());
              h.SavePng(w, PngPath("cardconf.WinCardConfig-offline"));
              h.Press(w, "PButCancel");
            }),
            0);
  EXPECT_TRUE(Written().empty());
  rec.Clear();
  Run([&](NDWin* w) { h.Press(w, "PButOK"); });
  const Texts written = Written();
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written[0], Set("TestcardConfig.HostIF.Port", "OFFLINE"));
  // In the online order LastOnlinePort comes second. Finding PortNumber right behind Port shows
  // that it was left out; the value does not matter, so only the start of the text is compared.
  EXPECT_EQ(written[1].rfind("SetIniProp(property=\"TestcardConfig.HostIF.PortNumber\"", 0), 0u);
}

// A stored parallel port has no button here: the user is told, and the USB button is proposed.
TEST_F(CardconfTest, StoredParallelPortIsSaidAndOpensOnUsb) {
  Frame();
  Store("TestcardConfig.HostIF.Port", "PARALLEL");
  // Registered before the window opens, because the alert comes up during opening, ahead of the
  // posted steps.
  h.AnswerAlert("PARALLEL", 0);
  Run([&](NDWin* w) {
    // RButCentronics is the button that stands for USB; the port scan test below checks the same
    // button for a card on VX_PORT_USB.
    EXPECT_TRUE(Checked(w, "RButCentronics"));
    h.Press(w, "PButCancel");
  });
  EXPECT_EQ(h.Alerts().size(), 1u);
}

// A card on another port is found and its board chosen; a bad BIOS number is replaced on OK. The
// port where no card answered does not become the port Online goes back to.
TEST_F(CardconfTest, CardFoundOnAnotherPortAndBadBiosNumber) {
  Frame();
  cardsim_place_card(VX_PORT_RS232, 2, cardsim_figures{});
  Store("TestcardConfig.HostIF.Port", "RS232");
  rec.Clear();
  h.AnswerAlert("The Portnumber must be between", 0);
  h.AnswerAlert("Switching to Demo/Offline mode", 0);
  Run([&](NDWin* w) {
    // Choosing an entry is enough to start the search: the labels are read right after it, with no
    // button pressed in between.
    static_cast<NDCBox*>(w->GetNamedWgt("CBoxRS232"))->SetCurrentId(2);
    EXPECT_EQ(Label(w, "PanelHwDetails"), " Testcard Found On Port ");
    EXPECT_NE(Label(w, "TAreaHW"), " Unknown (try another port)");
    static_cast<NDCBox*>(w->GetNamedWgt("CBoxRS232"))->SetCurrentId(4);
    EXPECT_EQ(Label(w, "PanelHwDetails"), " No Testcard Found On Port ");
    // Five digits are one more than BiosNumber accepts. The number is not cut down to four digits
    // but replaced as a whole, so "0000" is written below.
    w->GetNamedWgt("FTEdBiosNr")->SetText("12345");
    rec.Clear();
    h.Press(w, "PButOK");
  });
  EXPECT_EQ(h.Alerts()[0],
            "The Portnumber must be between 0x0000 and 0xFFFF.\nSetting it to 0x0000");
  EXPECT_EQ(Written()[0], Set("TestcardConfig.HostIF.Port", "RS232"));
  // Index 1 is PortNumber and not LastOnlinePort, because COM 4 has no card. After the successful
  // search on COM 2 it is still the port chosen last that counts.
  EXPECT_EQ(Written()[1], Set("TestcardConfig.HostIF.PortNumber", "0000"));
  EXPECT_EQ(Written()[2], Set("TestcardConfig.HostIF.Com", "4"));
}

// The port the program is connected to, with the same card on it, needs no ping.
TEST_F(CardconfTest, ConnectedCardIsKnownWithoutAPing) {
  Frame();
  cardsim_place_card(VX_PORT_RS232, 2, cardsim_figures{});
  Store("TestcardConfig.HostIF.Port", "RS232");
  Store("TestcardConfig.HostIF.Com", "2");
  // Makes the frame know the card on COM 2 before the window opens; the window can then compare
  // its port with the connected one instead of searching.
  TheFrame->ReadHwInfo();
  rec.Clear();
  // Logging starts after ReadHwInfo(), so the calls made there are not mistaken for calls of the
  // window.
  cardsim_log_enable(true);
  Run([&](NDWin* w) {
    EXPECT_EQ(Label(w, "PanelHwDetails"), " Currently Connected Testcard ");
    h.Press(w, "PButCancel");
  });
  // Guards the loop below, which would pass without checking anything if the log were empty.
  EXPECT_FALSE(cardsim_log().empty());
  for (const std::string& call : cardsim_log())
    EXPECT_EQ(call.find("VornXPortQuickPing"), std::string::npos) << call;
  const Texts sent = rec.Texts();
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "disconnect_hardware()"), sent.end());
}

TEST_F(CardconfTest, PingSendsThePortAndBaudRate) {
  Frame(false);
  rec.Answer("GetIniProp(property=\"TestcardConfig.HostIF.Port\")", "RS232", std::nullopt, true);
  // The answer hangs on the full command text. A ping with another port, number or baud rate would
  // not get it, and the expected alert would be missing.
  rec.Answer("PingPort(port=\"RS232\",portnum=1,baudrate=9600)", "Card LEDs flash");
  h.AnswerAlert("Card LEDs flash", 0);
  Run([&](NDWin* w) {
    h.Press(w, "PButPing");
    h.Press(w, "PButCancel");
  });
  EXPECT_EQ(h.Alerts(), Texts{"Card LEDs flash"});
}

// The scan lists the cards on their ports; the chosen one becomes the port of the window.
TEST_F(CardconfTest, PortScanChoosesTheCardsPort) {
  Frame();
  cardsim_place_card(VX_PORT_RS232, 5, cardsim_figures{});
  cardsim_place_card(VX_PORT_USB, 130, cardsim_figures{});
  Store("TestcardConfig.HostIF.Port", "RS232");
  Run([&](NDWin* w) {
    // Has to be posted before the press below, which returns only when the scan window has closed.
    // That also keeps the captured references valid while these steps run.
    h.Post([&] {
      NDWin* scan = AppFrame::FindTopLevelWin("portscan.WinPortScan");
      ASSERT_NE(scan, nullptr);
      auto* list = static_cast<NDLBox*>(scan->GetNamedWgt("LBoxPortScan"));
      ASSERT_EQ(list->QueryRows(), 2);
      h.SavePng(scan, PngPath("portscan.WinPortScan"));
      // Rows count from 1, and row 2 is the USB card with number 130. The same number is expected
      // as the id in the USB box afterwards.
      list->GoCell(2, 2);  // a click on the card's name
      list->SetCellSelected(true);
      h.Press(scan, "PButOK");
    });
    h.Press(w, "PButScanPorts");
    EXPECT_TRUE(Checked(w, "RButCentronics"));
    EXPECT_EQ(Id(w, "CBoxCentronics"), 130);
    EXPECT_EQ(Label(w, "PanelHwDetails"), " Testcard Found On Port ");
    h.Press(w, "PButCancel");
  });
}

TEST_F(CardconfTest, PortScanWithoutCardsSaysSo) {
  Frame();
  Store("TestcardConfig.HostIF.Port", "OFFLINE");
  h.AnswerAlert("No testcard found on any port", 0);
  Run([&](NDWin* w) {
    h.Press(w, "PButScanPorts");
    // With nothing to choose from, the scan leaves the port selection as it was.
    EXPECT_TRUE(Checked(w, "RButOffline"));
    h.Press(w, "PButCancel");
  });
  EXPECT_EQ(h.Alerts(), Texts{"No testcard found on any port"});
}

// Replaces the system's list of PCI names by a small one, so the expected names do not depend on
// the machine. The choice outlasts a test, hence the system path is set again in TearDown.
class PciNamesTest : public PcixTest {
 protected:
  void SetUp() override {
    PcixTest::SetUp();
    const std::string ids = dir + "/pci.ids";
    // The temporary stream is closed at the end of this statement, so the list is complete on disk
    // before it is used. Vendors start at the margin, devices have one tab and subsystems two; the
    // last line opens a class section, whose "C" is also a hex digit.
    std::ofstream(ids) << "# test list\n"
                          "10b5  PLX Technology, Inc.\n"
                          "\t9054  PCI9054 32-bit 33MHz PCI <-> IOBus Bridge\n"
                          "\t\t10b5 2455  a subsystem\n"
                          "8086  Intel Corporation\n"
                          "\t1229  82557/8/9/0/1 Ethernet Pro 100\n"
                          "ffff  Illegal Vendor ID\n"
                          "C 00  Unclassified device\n";
    PciNamesUseFile(ids);
  }
  void TearDown() override {
    PciNamesUseFile("/usr/share/misc/pci.ids");
    PcixTest::TearDown();
  }
};

TEST_F(PciNamesTest, RowsOfTheSearchListWithTheirNames) {
  EXPECT_STREQ(PciVendorName(0x18086), "Intel Corporation") << "low 16 bits";
  EXPECT_EQ(PciVendorName(0xFFFF), nullptr) << "the end marker";
  EXPECT_EQ(PciDeviceName(0x10b5, 0x2455), nullptr) << "a subsystem is no device";
  // The answer is a flat list of slot, vendor and device. An incomplete group at the end is
  // dropped, so eight fields still give two rows, and empty fields are skipped instead of shifting
  // the groups.
  const struct {
    const char* answer;
    size_t rows;
  } counts[] = {{"", 0},
                {"0x0010,8086", 0},
                {"0x0010,8086,1229,0x0020,10b5,9054", 2},
                {"0x0010,8086,1229,0x0020,10b5,9054,0x30", 2},
                {"0x0010,8086,1229,0x0020,10b5,9054,0x30,1", 2},
                {"0x0010,,8086,1229,,0x0020,10b5,9054", 2}};
  for (const auto& c : counts) EXPECT_EQ(PciRowsOf(c.answer).size(), c.rows) << c.answer;
  // Device 9054 is in the list, but under vendor 10b5. Under the unknown vendor 1234 both stay
  // bare numbers.
  const auto rows = PciRowsOf("0x0010,8086,1229,0x0020,1234,9054");
  EXPECT_EQ(rows[0].slot, "0x0010");
  EXPECT_EQ(rows[0].vendor, "8086 (Intel Corporation)");
  EXPECT_EQ(rows[0].device, "1229 (82557/8/9/0/1 Ethernet Pro 100)");
  EXPECT_EQ(rows[1].vendor, "1234");
  EXPECT_EQ(rows[1].device, "9054");
}

// Browse preselects the field's card; the chosen slot goes into the field without "0x".
TEST_F(PciNamesTest, BrowseChoosesTheSlot) {
  Frame();
  cardsim_pci_devices_set({{0x0010, 0x8086, 0x1229}, {0x0120, 0x10b5, 0x9054}});
  // "0120" is the slot of the second device, so row 2 has to be selected when the list opens.
  TheFrame->SendCommand("SetIniProp(property=\"TestcardConfig.HostIF.PortNumber\",value=\"0120\")");
  h.Post([&] {
    NDWin* w = AppFrame::FindTopLevelWin("cardconf.WinCardConfig");
    h.Post([&] {
      NDWin* sel = AppFrame::FindTopLevelWin("portsel.WinPortSel");
      ASSERT_NE(sel, nullptr);
      auto* list = static_cast<NDLBox*>(sel->GetNamedWgt("LBoxPortSel"));
      ASSERT_EQ(list->QueryRows(), 2);
      list->GoCell(2, 1);
      EXPECT_TRUE(list->IsCellSelected()) << "the field's card";
      h.SavePng(sel, PngPath("portsel.WinPortSel"));
      // The preselected row is released first, so that slot 0x0010 is the only one selected when
      // OK reads the list.
      list->UnselectAll();
      list->GoCell(1, 1);
      list->SetCellSelected(true);
      h.Press(sel, "PButOK");
    });
    h.Press(w, "PButBrowse");
    // Taking a slot also switches the window to the PCI port, although that button was not
    // pressed.
    EXPECT_TRUE(static_cast<NDButton*>(w->GetNamedWgt("RButPCI"))->QueryValue());
    EXPECT_EQ(w->GetNamedWgt("FTEdBiosNr")->QueryText(), "0010");
    h.Press(w, "PButCancel");
  });
  CardconfWinCardConfig::Open();
}

// Browse and Cancel in the selection window leave the connected card's port chosen: OK keeps
// the card online and the port Online goes back to.
TEST_F(PciNamesTest, CancelledBrowseKeepsTheConnection) {
  cardsim_place_card(VX_PORT_USB, 0, cardsim_figures{});
  Frame();
  TheFrame->SendCommand("SetIniProp(property=\"TestcardConfig.HostIF.Port\",value=\"USB\")");
  TheFrame->SendCommand("SetIniProp(property=\"TestcardConfig.HostIF.USB\",value=\"0\")");
  // Connects to the card under the two settings just stored. The check after it ends the test
  // early if the card did not come online, as the rest would prove nothing.
  TheFrame->ResetNewHardware();
  ASSERT_FALSE(TheFrame->IsOffline());
  std::string found;
  h.Post([&] {
    NDWin* w = AppFrame::FindTopLevelWin("cardconf.WinCardConfig");
    h.Post([&] { h.Press(AppFrame::FindTopLevelWin("portsel.WinPortSel"), "PButCancel"); });
    h.Press(w, "PButBrowse");
    EXPECT_TRUE(static_cast<NDButton*>(w->GetNamedWgt("RButCentronics"))->QueryValue());
    found = w->GetNamedWgt("PanelHwDetails")->QueryText();
    h.SavePng(w, PngPath("cardconf.WinCardConfig-browse-cancel"));
    rec.Clear();
    h.Press(w, "PButOK");
  });
  EXPECT_EQ(CardconfWinCardConfig::Open(), 1);
  EXPECT_EQ(found, " Currently Connected Testcard ");
  // The text after << is evaluated only when the check fails, and then there is at least one alert
  // to index.
  EXPECT_TRUE(h.Alerts().empty()) << h.Alerts()[0];
  const Texts sent = rec.Texts();
  EXPECT_NE(std::find(sent.begin(), sent.end(), Set("TestcardConfig.HostIF.LastOnlinePort", "USB")),
            sent.end());
  EXPECT_FALSE(TheFrame->IsOffline());
}

}  // namespace
