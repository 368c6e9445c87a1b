/*
 * Checks how a connection opens, moves between closed, offline and online, and closes again, all
 * against the simulated card library. A test first lays out cards and host settings, then calls
 * Hwclass operations, and reads the outcome from state(), the handle, the rewritten settings or
 * the log of library calls. A port on which no card was placed cannot be opened, which the ping
 * and fallback tests rely on. Where calls are counted, the log is turned on before the step that
 * is measured.
 */
#include "hwlayer/tests/hwclass_fixture.h"

namespace {

using HwclassConnection = HwclassTest;

// Nothing opens the connection explicitly: StatusRead does it on the way. With no port configured
// the result is offline, and MainBoard decides which board is simulated.
TEST_F(HwclassConnection, FirstOperationOpensASimulatedCardOfTheConfiguredBoard) {
  host_.set("TestcardConfig.TestCard.MainBoard", "T4481A");
  cardsim_log_enable(true);
  uint32_t value = 0;
  ASSERT_FALSE(hw_.StatusRead(VX_STAT_TEST, &value).Error());
  EXPECT_EQ(hw_.state(), HW_OFFLINE);
  EXPECT_EQ(hw_.HwIsOffline(), 1);
  vx_hwtype type = VX_HW_NONE;
  ASSERT_EQ(VornXGetHWFromHandle(hw_.handle(), &type), VX_OK);
  EXPECT_EQ(type, VX_HW_T4481A);
  // The log writes numbers in decimal, so 0x73006 is looked for as 471046. calls() compares only
  // the start of a line, so the remaining arguments can be left out.
  EXPECT_EQ(calls("VornXOpenAdv(ptr, 6, " + std::to_string(0x73006)), 1);
  EXPECT_EQ(calls("VornXStatusClear"), 0) << "a simulated card gets no further open steps";
}

// Port names are taken in either case, and each port has its own key for the number. Without that
// key the number is 1, as the first row shows.
TEST_F(HwclassConnection, PortAndNumberComeFromTheHostSettings) {
  const struct {
    const char* port;
    const char* number_key;
    // The PCI number is read as hexadecimal: 1F is 1 x 16 + 15 = 31. The single digits of the
    // other rows mean the same in either base.
    const char* number;
    vx_porttype expected_port;
    uint32_t expected_number;
  } cases[] = {
      {"usb", nullptr, nullptr, VX_PORT_USB, 1},
      {"USB", "TestcardConfig.HostIF.USB", "3", VX_PORT_USB, 3},
      {"PCI", "TestcardConfig.HostIF.PortNumber", "1F", VX_PORT_PCI_CONF, 31},
      {"fhif", "TestcardConfig.HostIF.FHIF", "2", VX_PORT_FASTHIF, 2},
      {"RS232", "TestcardConfig.HostIF.Com", "4", VX_PORT_RS232, 4},
  };
  // Every row gets fresh settings, a fresh connection and an emptied simulator, so neither a card
  // nor a number key of an earlier row can make a later one pass.
  for (const auto& c : cases) {
    cardsim_reset();
    Prop host;
    host.set("TestcardConfig.HostIF.Port", c.port);
    if (c.number_key) host.set(c.number_key, c.number);
    // The card sits only at the expected port and number, so an open that worked out another
    // address would find nothing there.
    cardsim_place_card(c.expected_port, c.expected_number, cardsim_figures{});
    Hwclass hw(&host, nullptr, &card_);
    // When opening from the settings, the port and number arguments do not decide: VX_PORT_OFFLINE
    // is passed and the connection still comes up online.
    ASSERT_FALSE(hw.OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0).Error()) << c.port;
    EXPECT_EQ(hw.state(), HW_ONLINE) << c.port;
    vx_porttype port = VX_PORT_UNKNOWN;
    uint32_t number = 0;
    VornXGetPortFromHandle(hw.handle(), &port);
    VornXGetPortnumberFromHandle(hw.handle(), &number);
    EXPECT_EQ(port, c.expected_port) << c.port;
    EXPECT_EQ(number, c.expected_number) << c.port;
  }
}

TEST_F(HwclassConnection, OnlineOpenClearsTheResetStatusAndSetsTheSerialSpeed) {
  host_.set("TestcardConfig.HostIF.Port", "RS232");
  host_.set("TestcardConfig.HostIF.BaudRate", "57600");
  // No number is configured for the serial port, so the card has to be at the default, number 1.
  cardsim_place_card(VX_PORT_RS232, 1, cardsim_figures{});
  cardsim_log_enable(true);
  ASSERT_FALSE(hw_.OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0).Error());
  EXPECT_EQ(calls("VornXStatusClear(" + std::to_string(hw_.handle()) + ", 36)"), 1);
  EXPECT_EQ(calls("VornXRS232BaudRateSet(" + std::to_string(hw_.handle()) + ", 57600)"), 1);
  // The open connects for its own steps and lets go again, because exclusive access is not set.
  EXPECT_EQ(calls("VornXConnect"), 1);
  EXPECT_EQ(calls("VornXDisconnect"), 1);
}

TEST_F(HwclassConnection, CoreOpenRetriesOnlyWhenAllowed) {
  host_.set("TestcardConfig.HostIF.Port", "USB");
  cardsim_place_card(VX_PORT_USB, 1, cardsim_figures{});
  cardsim_log_enable(true);
  // The fault makes the library refuse the core open. It is set anew before the second attempt, so
  // both attempts start from the same refusal.
  cardsim_fault("VornXOpenAdv", VX_ERR_OPEN_CORE);
  ErrorClass err = hw_.OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
  EXPECT_TRUE(err.Error()) << "without CoreOpen the refusal stands";
  EXPECT_EQ(hw_.state(), HW_CLOSED);
  EXPECT_EQ(calls("VornXOpenAdv"), 1);

  cardsim_log_clear();
  host_.set("CoreOpen", "true");
  cardsim_fault("VornXOpenAdv", VX_ERR_OPEN_CORE);
  err = hw_.OpenVorn(HW_OPEN_FROM_SETTINGS, VX_PORT_OFFLINE, 0, 0);
  EXPECT_FALSE(err.Error()) << err.ErrStr();
  const auto log = cardsim_log();
  std::vector<std::string> opens;
  // The order of the opens matters here, not just how many there were, so the lines are collected
  // instead of counted.
  for (const auto& line : log)
    if (line.rfind("VornXOpenAdv", 0) == 0) opens.push_back(line);
  ASSERT_EQ(opens.size(), 3u);
  // After the refused open come two more, with 6 and then 4 in the same argument place.
  EXPECT_NE(opens[1].find(", null, 6, 0)"), std::string::npos) << opens[1];
  EXPECT_NE(opens[2].find(", null, 4, 0)"), std::string::npos) << opens[2];
}

TEST_F(HwclassConnection, CardFoundWinsOverTheSettingOnlyWhenOpenedFromSettings) {
  host_.set("TestcardConfig.HostIF.Port", "USB");
  host_.set("TestcardConfig.TestCard.MainBoard", "T4475A");
  cardsim_figures fig;
  fig.hw = VX_HW_T4481A;
  cardsim_place_card(VX_PORT_USB, 1, fig);
  // Two cards are needed: the ping goes to number 2, and the reopen from the settings goes to
  // number 1.
  cardsim_place_card(VX_PORT_USB, 2, fig);

  const char* text = nullptr;
  ASSERT_FALSE(hw_.HwPing(VX_PORT_USB, 2, 0, &text).Error());
  EXPECT_STREQ(text, "T4481A board found.");
  EXPECT_STREQ(host_.get("TestcardConfig.TestCard.MainBoard"), "T4481A")
      << "the reopen from the settings after the ping rewrites it";

  // The setting is made wrong again on purpose, so that a rewrite by the next open would show.
  host_.set("TestcardConfig.TestCard.MainBoard", "T4475A");
  hw_.CloseVorn();
  ASSERT_FALSE(hw_.OpenVorn(HW_OPEN_GIVEN, VX_PORT_USB, 2, 0).Error());
  EXPECT_STREQ(host_.get("TestcardConfig.TestCard.MainBoard"), "T4475A");
}

TEST_F(HwclassConnection, FailedPingLeavesNoConnectionOnThePingedPort) {
  const char* text = nullptr;
  ErrorClass err = hw_.HwPing(VX_PORT_USB, 7, 0, &text);
  EXPECT_FALSE(err.Error()) << "ping failures are reported through the text";
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text).rfind("Ping Error: ", 0), 0u) << text;
  EXPECT_EQ(hw_.state(), HW_CLOSED);

  cardsim_place_card(VX_PORT_USB, 8, cardsim_figures{});
  // This time the card is there and opens, and only the ping call fails, so the other way out of
  // HwPing is covered too.
  cardsim_fault("VornXPing", static_cast<vx_errtype>(101));
  hw_.HwPing(VX_PORT_USB, 8, 0, &text);
  EXPECT_EQ(std::string(text).rfind("Ping Error: ", 0), 0u) << text;
  EXPECT_EQ(hw_.state(), HW_CLOSED) << "open on the pinged port, then closed again";
  uint32_t value = 0;
  ASSERT_FALSE(hw_.StatusRead(VX_STAT_TEST, &value).Error());
  EXPECT_EQ(hw_.state(), HW_OFFLINE) << "the next operation uses the configured port";
}

TEST_F(HwclassConnection, HandleLendingConnectsUnlessExclusive) {
  cardsim_log_enable(true);
  int lent = VX_NO_HANDLE;
  ASSERT_FALSE(hw_.GiveHwHandle(&lent).Error());
  EXPECT_EQ(lent, hw_.handle());
  // The offline open itself does not connect, so this one connect belongs to the lending, and the
  // release below undoes it.
  EXPECT_EQ(calls("VornXConnect"), 1);
  ASSERT_FALSE(hw_.ReleaseHwHandle().Error());
  EXPECT_EQ(calls("VornXDisconnect"), 1);

  Prop host;
  host.set("TestcardConfig.HostIF.ExclusiveAccess.Enabled", "TRUE");
  Hwclass exclusive(&host, nullptr, &card_);
  cardsim_log_clear();
  ASSERT_FALSE(exclusive.GiveHwHandle(&lent).Error());
  EXPECT_EQ(lent, exclusive.handle());
  EXPECT_EQ(calls("VornXConnect"), 1) << "only the open connects, and stays connected";
  ASSERT_FALSE(exclusive.ReleaseHwHandle().Error());
  EXPECT_EQ(calls("VornXDisconnect"), 0);
  // An address for the handle is required, so null is refused.
  EXPECT_TRUE(hw_.GiveHwHandle(nullptr).Error());
}

TEST_F(HwclassConnection, FailedOpenFallsBackToOfflineOnceAndTellsTheUser) {
  host_.set("TestcardConfig.HostIF.Port", "USB");
  const vx_generic_infotype* group = nullptr;
  // An explicit OpenVorn that fails leaves the connection closed. An operation that opens on its
  // own goes offline instead and succeeds.
  ErrorClass err = hw_.DynamicDataGet(VX_PARAM_TRACE, &group, 0, 0, nullptr);
  ASSERT_FALSE(err.Error()) << err.ErrStr();
  ASSERT_NE(group, nullptr);
  EXPECT_GT(group->size, 0u);
  // The fallback rewrites the port setting, so later opens from the settings go offline without
  // trying USB or asking again.
  EXPECT_STREQ(host_.get("TestcardConfig.HostIF.Port"), "OFFLINE");
  EXPECT_EQ(hw_.state(), HW_OFFLINE);
  ASSERT_EQ(questions().size(), 1u);
  EXPECT_EQ(questions()[0].rfind("VornXOpen detected the following error:\n\"<", 0), 0u);
  EXPECT_NE(questions()[0].find(">\"\nSwitching to Demo/Offline mode. [OK]"), std::string::npos)
      << questions()[0];

  hw_.DynamicDataGet(VX_PARAM_TRACE, &group, 0, 0, nullptr);
  EXPECT_EQ(questions().size(), 1u);
}

TEST_F(HwclassConnection, CloseKeepsTheHandleValue) {
  uint32_t value = 0;
  hw_.StatusRead(VX_STAT_TEST, &value);
  const int handle = hw_.handle();
  EXPECT_FALSE(hw_.CloseVorn().Error());
  EXPECT_EQ(hw_.state(), HW_CLOSED);
  // The old handle value outlives the close, so a handle that looks valid does not prove an open
  // connection. Use state() for that.
  EXPECT_EQ(hw_.handle(), handle);
  EXPECT_EQ(VornXIsOpen(handle), 0);
}

TEST_F(HwclassConnection, PortNamesAndOperatingSystem) {
  EXPECT_EQ(Hwclass::MapString2Port("rs232"), VX_PORT_RS232);
  EXPECT_EQ(Hwclass::MapString2Port("Usb"), VX_PORT_USB);
  EXPECT_EQ(Hwclass::MapString2Port("FHIF"), VX_PORT_FASTHIF);
  EXPECT_EQ(Hwclass::MapString2Port("pci"), VX_PORT_PCI_CONF);
  EXPECT_EQ(Hwclass::MapString2Port("OFFLINE"), VX_PORT_OFFLINE);
  // Unknown names and null also map to VX_PORT_OFFLINE, so a caller cannot tell a misspelt port
  // from a chosen offline mode.
  EXPECT_EQ(Hwclass::MapString2Port("serial"), VX_PORT_OFFLINE);
  EXPECT_EQ(Hwclass::MapString2Port(nullptr), VX_PORT_OFFLINE);
  const char* os = nullptr;
  EXPECT_FALSE(hw_.GetOS(&os).Error());
  EXPECT_STREQ(os, "OS_UNIX");
}

TEST_F(HwclassConnection, BoardResetClosesTheConnection) {
  ASSERT_FALSE(hw_.HwVornBoardReset().Error());
  EXPECT_EQ(hw_.state(), HW_CLOSED);
  // The check opens the connection again after the reset, here offline because no port is
  // configured.
  ASSERT_FALSE(hw_.BoardConnectionCheck().Error());
  EXPECT_EQ(hw_.state(), HW_OFFLINE);
}

}  // namespace
