/*
 * Checks how a card's session with the library begins, is refreshed, is lost and fails. Offline
 * cards are opened by model name; online ones are placed in the simulator by Online and opened
 * through the port in their record. The tests then look at the library calls, the property
 * definitions and location filled in by the open, and the state and errors left behind. LockIsFree
 * is checked after the paths that take the card's lock, failing ones included.
 */
#include <cstring>

#include "permute/zqt_api.h"
#include "platform/fsikit/fsisim.h"
#include "validation/pcix/pcixtables.h"
#include "validation/pcix/tests/pcixfixture.h"

namespace {

class PcixSession : public PcixTest {
 protected:
  // The FSI simulator is global state. It is reset before and after each test, so that a test that
  // turns the agent off does not affect the next.
  PcixSession() { fsisim_reset(); }
  ~PcixSession() override { fsisim_reset(); }

  // An online card found on the port, opened.
  TestPcixCard& Online(vx_porttype port, uint32_t number, bool place = true) {
    cardsim_figures figures;
    figures.bus_speed_hz = 100000000;
    figures.bus_width = 32;
    if (place) cardsim_place_card(port, number, figures);
    vx_device_data record{};
    record.model = "T4475A";
    std::strcpy(record.serial, "S1");
    record.port = port;
    record.portnum = number;
    m_card = std::make_unique<TestPcixCard>(&m_root, record);
    m_card->Init();
    return *m_card;
  }
};

TEST_F(PcixSession, AnOfflineCardOpensWithTheDynamicDefinitions) {
  m_root.m_offline = true;
  m_card = std::make_unique<TestPcixCard>(&m_root, "T4475A");
  // Set before Init, because an offline card has no hardware to read its location from and takes
  // it from this property.
  m_card->Props()[pCardLocation] = "Bus 2 Device 3 Function 0";
  m_card->Init();
  TestPcixCard& card = *m_card;
  EXPECT_EQ(card.Status(), TVKBase::st_IDLE);
  EXPECT_EQ(Calls("VornXOpenAdv(ptr, 6, 335872, null, 6, 1)").size(), 1u) << "the model's port";
  EXPECT_EQ(Calls("VornXOpenAdv(ptr, 6, 335872, ptr, 1, 1)").size(), 1u);
  EXPECT_TRUE(Calls("VornXRS232BaudRateSet").empty());

  for (const PropDefEntry& entry : kPcixDynamicDefs) {
    EXPECT_EQ(card.Defs()[entry.key]->GetPDTType(), PropDefType::pdt_PCIX) << entry.key;
  }
  // Defaults from the libraries' parameter information, or the table's own.
  const vx_param_infotype* req64 = nullptr;
  ASSERT_EQ(VornXZqtParamInfoGet(card.Handle(), 38, VX_RIBEH_REQ64, &req64, VX_ID_SEARCH), VX_OK);
  char list[VX_VALUELIST_SIZE] = "";
  // The expected default is built from the library's own range, as the card should have done, so
  // the test does not depend on the wording of the list.
  VornXParamValueListGet(req64, req64->min, req64->max, ",", list);
  EXPECT_EQ(std::string(card.Defs().GetDefaultSettingByName(pZqtRIBehReq64List)), list);
  EXPECT_EQ(std::string(card.Defs().GetDefaultSettingByName(pZqtCTBehInitialList)),
            "Accept,Single,Retry");
  EXPECT_EQ(std::string(card.Defs().GetDefaultSettingByName(pMasterBlockCmdWrite)),
            "VX_BUSCMD_MEM_WRITEBLOCK");
  const PropDefType* split = card.Defs()[pZqtCTBehSplitlatencyList];
  EXPECT_EQ(card.Defs().GetMin(split), 3u);
  EXPECT_EQ(card.Defs().GetMax(split), 8u);

  EXPECT_EQ(std::string(static_cast<BString>(card.m_location)), "Bus 2 Device 3 Function 0");
  EXPECT_EQ(card.m_location.BusWidth(), 64);
  EXPECT_EQ(std::string(card.m_location.BusSpeedStr()), "133.33 MHz");
  // Also keeps the check after Default meaningful: with a size of 0, half the memory would equal
  // an unset address.
  EXPECT_GT(card.GetDataMemSize(), 0u);
  EXPECT_TRUE(card.LockIsFree());

  card.Default();
  EXPECT_EQ(static_cast<uint32_t>(card.Props()[pMasterAddressInternal]), card.GetDataMemSize() / 2);
  EXPECT_EQ(std::string(card.Props()[pZqtRTBehInitialList]), "Accept");
}

TEST_F(PcixSession, AnOpenCardIsOnlyRefreshedUnlessItsModelChanged) {
  TestPcixCard& card = Offline();
  // Kept because OpenCard replaces the handle when the model changes, and the close must name the
  // old one.
  const int h = card.Handle();
  cardsim_log_clear();
  card.OpenCard();
  EXPECT_TRUE(Calls("VornXOpenAdv").empty());
  EXPECT_EQ(Calls("VornXBoardRead").size(), 1u);
  EXPECT_EQ(Calls("VornXGenInfoGet").size(), 1u);
  EXPECT_TRUE(card.LockIsFree());

  // A changed model makes the open session useless: the old handle is closed and the port of the
  // new model opened. A model that is not in the table throws instead.
  card.Props()[pCardModel] = "T4481A";
  cardsim_log_clear();
  card.OpenCard();
  EXPECT_EQ(Calls("VornXCloseAdv"),
            (std::vector<std::string>{"VornXCloseAdv(" + std::to_string(h) + ", 1)"}));
  EXPECT_EQ(Calls("VornXOpenAdv(ptr, 6, 471046, ptr, 1, 1)").size(), 1u) << "the new model's port";
  vx_hwtype hw = VX_HW_NONE;
  VornXGetHWFromHandle(card.Handle(), &hw);
  EXPECT_EQ(hw, VX_HW_T4481A);

  card.Props()[pCardModel] = "T9999";
  EXPECT_EQ(ErrorOf([&] { card.OpenCard(); }), "Card not found: Model not found: T9999");
}

TEST_F(PcixSession, ACardThatDoesNotOpenIsExcludedWithoutAnException) {
  // Online calls Init unguarded, so an exception from the failed open would already end the test
  // here.
  TestPcixCard& card = Online(VX_PORT_USB, 9, false);
  EXPECT_EQ(card.Status(), TVKBase::st_EXCLUDED);
  EXPECT_EQ(std::string(card.GetErr().GetErrorText()),
            std::string("Card Error: ") + VornXErrorStringGet(VX_ERR_NO_CARD));
  EXPECT_EQ(std::string(card.Ping()), "Testcard not connected");
}

TEST_F(PcixSession, AnOnlineCardTakesItsLocationAndBusFromTheCard) {
  // Through its own PCI port: the port number is the location.
  TestPcixCard& internal = Online(VX_PORT_PCI_CONF, 0x0218);
  EXPECT_TRUE(internal.IsInternal());
  EXPECT_EQ(std::string(internal.Props()[pCardLocation]), "Bus 2 Device 3 Function 0");
  EXPECT_EQ(internal.m_location.BusWidth(), 32);
  EXPECT_EQ(std::string(internal.m_location.BusSpeedStr()), "100 MHz");
  EXPECT_EQ(std::string(internal.Props()[pCardSerialnumber]), "SIM0000001");
  EXPECT_EQ(Calls("VornXDisplayStringWrite").size(), 1u) << "the card number shown";
  EXPECT_TRUE(internal.LockIsFree());

  // Over RS232: the card's own register, the baud rate set; no agent answers.
  fsisim_present(false);
  TestPcixCard& serial = Online(VX_PORT_RS232, 1);
  EXPECT_FALSE(serial.IsInternal());
  EXPECT_EQ(Calls("VornXRS232BaudRateSet").size(), 1u);
  EXPECT_EQ(std::string(serial.Props()[pCardLocation]), "Bus 0 Device 0 Function 0");
  EXPECT_EQ(std::string(serial.GetErr().GetErrorText()),
            "Card Error: Connection to FSI could not be established");
  EXPECT_EQ(serial.Status(), TVKBase::st_IDLE);
}

TEST_F(PcixSession, PingAnswers) {
  TestPcixCard& offline = Offline();
  EXPECT_EQ(std::string(offline.Ping()), "Card is offline");
  m_root.m_offline = false;
  EXPECT_EQ(std::string(offline.Ping()), "");
  // A lost session is repaired by reopening, and the ping then answers with an empty text. Another
  // error comes back as text only, without entering the card's error record.
  cardsim_fault("VornXPing", VX_ERR_SESSION_LOST_3);
  EXPECT_EQ(std::string(offline.Ping()), "") << "reopened";
  cardsim_fault("VornXPing", VX_ERR_RANGE);
  EXPECT_NE(std::string(offline.Ping()), "");
  EXPECT_FALSE(offline.GetErr()) << "nothing recorded";
  EXPECT_TRUE(offline.LockIsFree());
}

TEST_F(PcixSession, AFailureDuringTheOpenGivesBackTheExtendedHold) {
  m_root.m_offline = true;
  m_card = std::make_unique<TestPcixCard>(&m_root, "T4475A");
  // The fault strikes after the port was opened. Unlike a card that is not there, this one throws
  // out of Init and ends in the error state, and the lock taken for the longer open must still be
  // released.
  cardsim_fault("VornXTConfigRead", VX_ERR_RANGE);
  EXPECT_NE(
      ErrorOf([&] { m_card->Init(); }).find("VornXTConfigRead(m_handle) (pcixcard, line 2783)"),
      std::string::npos);
  EXPECT_EQ(m_card->Status(), TVKBase::st_ERROR);
  EXPECT_TRUE(m_card->LockIsFree());
}

}  // namespace
