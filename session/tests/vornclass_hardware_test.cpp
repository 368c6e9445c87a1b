/*
 * Exercises the session's card connection: lending the handle, closing and reopening, status
 * registers, device lists and questions about the board. Faults are planted by card function name,
 * so a test can make one call fail and watch what the session returns and what it leaves in the
 * out values. Sessions opened without a settings file work on the offline simulated card, which is
 * where the expected figures come from.
 */
#include <string>

#include "hwlayer/boardtable.h"
#include "session/tests/session_fixture.h"

namespace {

using SessionHardware = SessionTest;

TEST_F(SessionHardware, HandleIsLentAndGivenBack) {
  auto s = open();
  const int handle = s->hw_handle();
  EXPECT_NE(handle, VX_NO_HANDLE);
  EXPECT_EQ(VornXIsOpen(handle), 1);
  EXPECT_EQ(s->rel_handle(), nullptr);
}

TEST_F(SessionHardware, RefusedHandleAnswers256AndLeavesTheSessionError) {
  auto s = open();
  // The fault is planted after open, so it hits the connect made for the handle and not the
  // opening itself.
  cardsim_fault("VornXConnect", VX_ERR_NOT_CONNECTED);
  EXPECT_EQ(s->hw_handle(), VX_NO_HANDLE);
  EXPECT_NE(s->hw_error(), nullptr);
  // Exerciser command 0 hands back a pending session error, so null here shows that the refused
  // handle left none.
  EXPECT_EQ(s->start_exe(static_cast<ExerciserCommand>(0)), nullptr);
}

TEST_F(SessionHardware, DisconnectAndNewHardwareReopenOnTheNextOperation) {
  auto s = open();
  cardsim_log_enable(true);
  EXPECT_EQ(s->disconnect_hardware(), nullptr);
  EXPECT_EQ(calls("VornXClose"), 1);
  // Asking for the handle after a disconnect opens the card again, which gives reset_new_hw
  // something to close.
  EXPECT_NE(s->hw_handle(), VX_NO_HANDLE);
  s->rel_handle();
  EXPECT_EQ(s->reset_new_hw(), nullptr);
  // The count runs from when the log was enabled: one close from the disconnect, one from the
  // reset.
  EXPECT_EQ(calls("VornXClose"), 2);
  uint32_t size = 0;
  EXPECT_EQ(s->GetMaxTraceSize(&size), nullptr);
  EXPECT_EQ(s->hw_connection_check(), nullptr);
}

TEST_F(SessionHardware, VersionsAndStatusRegisters) {
  auto s = open();
  const char* serial = nullptr;
  EXPECT_EQ(s->HwInfo(VX_VERSION_SERIALNO, &serial), nullptr);
  EXPECT_STREQ(serial, "SIM0471041");  // the offline card on 0x73000

  // The handle is given back at once, but its number still addresses the simulated card when the
  // register is set from outside the session.
  const int handle = s->hw_handle();
  s->rel_handle();
  ASSERT_EQ(cardsim_status_set(handle, VX_STAT_INTB, 1), VX_OK);
  uint32_t value = 0;
  EXPECT_EQ(s->StatusRead(VX_STAT_INTB, &value), nullptr);
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(s->StatusClear(VX_STAT_INTB), nullptr);
  s->StatusRead(VX_STAT_INTB, &value);
  EXPECT_EQ(value, 0u);
  // An index beyond VX_STAT_COUNT must be refused with an error text.
  EXPECT_NE(s->StatusRead(VX_STAT_COUNT + 5, &value), nullptr);

  uint32_t word = 0;
  EXPECT_EQ(s->vorn_status_get(&word), nullptr);
  EXPECT_EQ(s->SystemInfo(VX_STAT_BUSWIDTH, &value), nullptr);
  EXPECT_EQ(value, 32u);  // offline: from the card settings' default
}

TEST_F(SessionHardware, PciDeviceList) {
  auto s = open();
  cardsim_pci_devices_set({{{1, 0x8086, 0x1234}}, {{2, 0x10b5, 0x9656}}});
  const char* text = nullptr;
  EXPECT_EQ(s->pci_search_list(&text), nullptr);
  // Each device adds three fields: its first number as 0x and four digits, then two hex numbers
  // without a prefix. So {1, 0x8086, 0x1234} becomes "0x0001,8086,1234".
  EXPECT_STREQ(text, "0x0001,8086,1234,0x0002,10b5,9656");

  cardsim_fault("VornXScanPCIDevices", VX_ERR_NOT_CONNECTED);
  EXPECT_NE(s->pci_search_list(&text), nullptr);
  // A failed scan nulls the text, so the list from the earlier call can't be taken for a new one.
  EXPECT_EQ(text, nullptr);
}

TEST_F(SessionHardware, DataMemorySize) {
  auto s = open();
  uint32_t size = 0;
  EXPECT_EQ(s->GetDataMemSize(&size), nullptr);
  EXPECT_EQ(size, 0x20000u);
  cardsim_fault("VornXGenInfoGet", VX_ERR_NOT_CONNECTED);
  EXPECT_NE(s->GetDataMemSize(&size), nullptr);
  // On failure the size is set to 0 and does not keep the 0x20000 read before.
  EXPECT_EQ(size, 0u);
}

TEST_F(SessionHardware, SupportQuestions) {
  auto s = open();
  const struct {
    int kind;
    int answer;
    const char* text;
  } cases[] = {
      {0, 1, nullptr},
      {1, 1, nullptr},
      {2, 1, nullptr},
      {3, 1, nullptr},
      {4, 1, nullptr},
      {5, 1, nullptr},  // the offline T4475A carries the Quandrel logic
      {6, 0, "Wrong Support Parameter, cannot translate."},
      {-1, 0, "Wrong Support Parameter, cannot translate."},
  };
  for (const auto& c : cases) {
    // Starting from -5 shows that the answer is written in every case, including 0 for a refused
    // kind.
    int answer = -5;
    // EXPECT_STREQ accepts two null pointers as equal, so a null text in the table stands for
    // success.
    EXPECT_STREQ(s->BHWSupport(static_cast<vx_hwsupporttype>(c.kind), &answer), c.text) << c.kind;
    EXPECT_EQ(answer, c.answer) << c.kind;
  }
}

TEST_F(SessionHardware, MetaQuestionsAndBoardTable) {
  auto s = open();
  int answer = -1;
  EXPECT_EQ(s->BHWMetaInfoBool(VX_HW_HAS_QUANDREL, &answer), nullptr);
  EXPECT_EQ(answer, 1);
  EXPECT_STREQ(s->BHWMetaInfoBool(static_cast<vx_metainfotype>(13), &answer),
               "ERROR: Invalid parameter for HWMetaInfo");
  int rows = 0;
  EXPECT_EQ(s->BHWMetaCount(&rows), nullptr);
  // The row count must match the board table, whose first row is then compared by name.
  EXPECT_EQ(rows, HW_BOARD_COUNT);
  const char* name = nullptr;
  EXPECT_EQ(s->BHWTableInfo(VX_HW_PRODUCT_STRING, 0, &name), nullptr);
  EXPECT_STREQ(name, hw_board_at(0).name);
  EXPECT_STREQ(s->BHWTableInfo(static_cast<vx_hwmetainfotype>(9), 0, &name),
               "ERROR: Invalid parameter for HWTableInfo");
}

}  // namespace
