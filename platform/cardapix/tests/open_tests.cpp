/*
 * Opens, pings, scans and closes simulated cards and checks what each handle then reports. A card
 * is addressed by port and port number together; on the offline port any number opens a card, and
 * its low four bits choose the hardware type, while other ports answer only where a test has
 * placed a card. Closing ends the handle but not the card behind it, so trace contents outlast a
 * reopening. Tests that need particular figures set them or place the card before opening it. Unit
 * locks belong to the card as well, with a count and the port of the holder.
 */
#include <set>
#include <string>

#include "platform/cardapix/tests/fixture.h"

namespace {

using cardapixOpen = CardTest;

// Both bases have zero in their low four bits, so OR-ing the type in leaves the rest of the number
// alone. The type is taken from those bits, but the handle still reports the whole number, base
// included.
TEST_F(cardapixOpen, OfflineOpenTakesHardwareTypeFromPortNumber) {
  for (uint32_t base : {0x73000u, 0x52000u}) {
    for (int t = VX_HW_T4475A; t <= VX_HW_T4467B; ++t) {
      int h = VX_NO_HANDLE;
      ASSERT_EQ(VornXOpen(&h, VX_PORT_OFFLINE, base | t), VX_OK) << t;
      vx_hwtype hw = VX_HW_NONE;
      EXPECT_EQ(VornXGetHWFromHandle(h, &hw), VX_OK);
      EXPECT_EQ(hw, t);
      vx_porttype port = VX_PORT_UNKNOWN;
      uint32_t number = 0;
      EXPECT_EQ(VornXGetPortFromHandle(h, &port), VX_OK);
      EXPECT_EQ(VornXGetPortnumberFromHandle(h, &number), VX_OK);
      EXPECT_EQ(port, VX_PORT_OFFLINE);
      EXPECT_EQ(number, base | t);
      VornXClose(h);
    }
  }
}

TEST_F(cardapixOpen, EachOfflineNumberHasASerialOfItsOwn) {
  // The offline figures' serial, raised by the port number, at every opening.
  struct Case {
    const char* base;
    uint32_t portnum;
    const char* serial;
  };
  // The trailing digits are a decimal number that the port number is added to, with the width
  // kept: 0x52000 is 335872, plus 1 gives 0335873. A sum that needs more digits widens the serial,
  // as 99 + 1 does, and the largest port number gives 4294967296 instead of wrapping to zero. A
  // serial without digits gets the port number appended, or nothing when that is zero.
  const Case cases[] = {
      {"SIM0000001", 0, "SIM0000001"},
      {"SIM0000001", 0x52000, "SIM0335873"},
      {"SIM0000001", 0x152000, "SIM1384449"},
      {"SIM0000001", 0xFFFFFFFFu, "SIM4294967296"},
      {"SER99", 1, "SER100"},
      {"DEMO", 7, "DEMO7"},
      {"DEMO", 0, "DEMO"},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset simulation, so cards opened under the previous base serial
    // play no part in it.
    cardsim_reset();
    cardsim_figures fig;
    fig.serial = c.base;
    cardsim_offline_figures_set(fig);
    vx_device_data ping{};
    ASSERT_EQ(VornXPortQuickPing(VX_PORT_OFFLINE, c.portnum, &ping), VX_OK);
    EXPECT_STREQ(ping.serial, c.serial) << c.base << " on " << c.portnum;
    // Opening twice shows that the sum starts from the base serial each time: SER99 on port number
    // 1 stays SER100 and does not move on to SER101.
    for (int opening = 0; opening < 2; ++opening) {
      int h = VX_NO_HANDLE;
      ASSERT_EQ(VornXOpen(&h, VX_PORT_OFFLINE, c.portnum), VX_OK);
      const char* serial = nullptr;
      EXPECT_EQ(VornXVersionRead(h, VX_VERSION_SERIALNO, &serial), VX_OK);
      EXPECT_STREQ(serial, c.serial) << c.base << " on " << c.portnum;
      VornXClose(h);
    }
  }
  // Numbers that differ only above the hardware type are different cards.
  cardsim_reset();
  // Shifting by four keeps the type bits at zero, so the numbers run 0x52000, 0x52010 and so on up
  // to 0x523F0, all of one hardware type. The set drops duplicates, so 64 entries mean 64
  // different serials.
  std::set<std::string> serials;
  for (uint32_t number = 0; number < 64; ++number) {
    vx_device_data ping{};
    ASSERT_EQ(VornXPortQuickPing(VX_PORT_OFFLINE, 0x52000u | number << 4, &ping), VX_OK);
    serials.insert(ping.serial);
  }
  EXPECT_EQ(serials.size(), 64u);
}

// The low four bits are 0xF, which names no hardware type. The open still succeeds and falls back
// to the default board, so a caller has to ask the handle which type it got.
TEST_F(cardapixOpen, UnknownHardwareTypeOnOfflinePortGivesTheDefaultBoard) {
  int h = VX_NO_HANDLE;
  ASSERT_EQ(VornXOpen(&h, VX_PORT_OFFLINE, 0x7300Fu), VX_OK);
  vx_hwtype type = VX_HW_NONE;
  ASSERT_EQ(VornXGetHWFromHandle(h, &type), VX_OK);
  EXPECT_EQ(type, VX_HW_T4475A);
}

TEST_F(cardapixOpen, RealPortsAnswerPlainNoCard) {
  // The failure of a port without a card must fall outside this set of codes, must have a text
  // that is not empty and must leave the handle at VX_NO_HANDLE.
  const std::set<int> session_codes = {2, 11, 15, 39, 41, 42};
  for (int port = VX_PORT_RS232; port <= VX_PORT_USB; ++port) {
    int h = VX_NO_HANDLE;
    vx_errtype rc = VornXOpenAdv(&h, static_cast<vx_porttype>(port), 1, nullptr, 3, 1);
    EXPECT_NE(rc, VX_OK);
    EXPECT_FALSE(session_codes.count(rc)) << rc;
    ASSERT_NE(VornXErrorStringGet(rc), nullptr);
    EXPECT_STRNE(VornXErrorStringGet(rc), "");
    EXPECT_EQ(h, VX_NO_HANDLE);
    vx_device_data d{};
    EXPECT_NE(VornXPortQuickPing(static_cast<vx_porttype>(port), 1, &d), VX_OK);
  }
  // Finding nothing is a successful scan. The count starts at 99 so that the zero can only come
  // from the call.
  uint32_t count = 99;
  vx_device_data* records = nullptr;
  EXPECT_EQ(VornXPortScan(&count, &records), VX_OK);
  EXPECT_EQ(count, 0u);
}

// One placed card has to look the same through the scan record, the ping and the opened handle,
// since all three answer from the figures given here.
TEST_F(cardapixOpen, PlacedCardOpensPingsAndIsScanned) {
  cardsim_figures fig;
  fig.hw = VX_HW_T4481B;
  fig.serial = "DE12345678";
  cardsim_place_card(VX_PORT_USB, 2, fig);

  uint32_t count = 0;
  vx_device_data* records = nullptr;
  ASSERT_EQ(VornXPortScan(&count, &records), VX_OK);
  ASSERT_EQ(count, 1u);
  EXPECT_STREQ(records[0].model, "T4481B");
  EXPECT_STREQ(records[0].serial, "DE12345678");
  EXPECT_EQ(records[0].port, VX_PORT_USB);
  EXPECT_EQ(records[0].portnum, 2u);
  EXPECT_STREQ(records[0].portname, "USB 2") << "as the connection window names it";
  EXPECT_EQ(records[0].hwcode, static_cast<uint32_t>(VX_HW_T4481B));
  EXPECT_EQ(records[0].family, 6u);

  vx_device_data ping{};
  EXPECT_EQ(VornXPortQuickPing(VX_PORT_USB, 2, &ping), VX_OK);
  EXPECT_STREQ(ping.model, "T4481B");

  int h = VX_NO_HANDLE;
  ASSERT_EQ(VornXOpen(&h, VX_PORT_USB, 2), VX_OK);
  vx_hwtype hw = VX_HW_NONE;
  EXPECT_EQ(VornXGetHWFromHandle(h, &hw), VX_OK);
  EXPECT_EQ(hw, VX_HW_T4481B);
  EXPECT_EQ(VornXPing(h), VX_OK);
  // The number is part of the address: the card on USB 2 does not answer on USB 3.
  EXPECT_NE(VornXOpen(&h, VX_PORT_USB, 3), VX_OK);
}

// The handle belongs to the port and its number, so the second open has to give the same number
// that the fixture's helper used. Another hardware type makes another number and with it another
// handle.
TEST_F(cardapixOpen, OpeningAnOpenPortGivesBackTheSameHandle) {
  const int a = open_offline(VX_HW_T4475B);
  int b = VX_NO_HANDLE;
  ASSERT_EQ(VornXOpenAdv(&b, VX_PORT_OFFLINE, 0x73000u | VX_HW_T4475B, nullptr, 1, 1), VX_OK);
  EXPECT_EQ(a, b);
  const int other = open_offline(VX_HW_T4481A);
  EXPECT_NE(other, a);
}

// Bit 16 of the first word is set beforehand, so finding it clear proves that the open wrote
// there. The second word must come back unchanged.
TEST_F(cardapixOpen, StateRecordWordZeroIsCleared) {
  uint32_t record[2] = {0xFFFFFFFFu, 0x12345678u};
  int h = VX_NO_HANDLE;
  ASSERT_EQ(VornXOpenAdv(&h, VX_PORT_OFFLINE, 0x52000, record, 1, 1), VX_OK);
  EXPECT_EQ(record[0] & 0x10000u, 0u);
  EXPECT_EQ(record[1], 0x12345678u);
}

// Shifting the counter by eight gives 140 different port numbers with the same type bits. No
// handle is closed in the loop, so 140 distinct positive values have to run past both 32 and 128,
// and the numbering must skip these two.
TEST_F(cardapixOpen, HandlesAvoidTheNoCardValues) {
  std::set<int> handles;
  for (uint32_t i = 0; i < 140; ++i) {
    int h = VX_NO_HANDLE;
    ASSERT_EQ(VornXOpen(&h, VX_PORT_OFFLINE, (i << 8) | VX_HW_T4475A), VX_OK);
    EXPECT_GT(h, 0);
    EXPECT_TRUE(h != 32 && h != 128 && h != VX_NO_HANDLE) << h;
    handles.insert(h);
  }
  EXPECT_EQ(handles.size(), 140u);
}

// Both ways of closing must leave the same state. Reopening keeps the handle valid, but after the
// close it is dead for each later call, and a second close is refused, not ignored.
TEST_F(cardapixOpen, CloseEndsTheHandle) {
  for (bool adv : {false, true}) {
    const int h = open_offline();
    EXPECT_NE(VornXIsOpen(h), 0);
    EXPECT_EQ(VornXReopen(h, 1), VX_OK);
    EXPECT_EQ(adv ? VornXCloseAdv(h, VX_CLOSE_RESERVED) : VornXClose(h), VX_OK);
    EXPECT_EQ(VornXIsOpen(h), 0);
    EXPECT_EQ(VornXPing(h), VX_ERR_INVALID_HANDLE);
    EXPECT_EQ(VornXClose(h), VX_ERR_INVALID_HANDLE);
  }
}

// A connection check closes and opens the card again: the capture the host has not read yet
// stays on the card, and only another card placed on the port brings its own trace.
TEST_F(cardapixOpen, AClosedCardKeepsItsTraceUntilAnotherCardIsPlaced) {
  cardsim_figures deep;
  deep.hw = VX_HW_T4475A_DEEP;
  cardsim_place_card(VX_PORT_USB, 0, deep);
  int h = VX_NO_HANDLE;
  ASSERT_EQ(VornXOpen(&h, VX_PORT_USB, 0), VX_OK);
  // 8192 lines with the trigger at 6000 differ from the 4096 and 1024 that a newly placed card
  // brings, so the status values below tell which trace is on the card.
  ASSERT_EQ(cardsim_trace_set(h, 8192, 6000, true, 7), VX_OK);
  const std::vector<uint32_t> lines = read_trace(h, 7000, 4);
  ASSERT_EQ(VornXClose(h), VX_OK);
  ASSERT_EQ(VornXOpen(&h, VX_PORT_USB, 0), VX_OK);
  EXPECT_EQ(status(h, VX_STAT_TRC_LINES), 8192u);
  EXPECT_EQ(status(h, VX_STAT_TRC_TRIGPOS), 6000u);
  EXPECT_EQ(read_trace(h, 7000, 4), lines);
  ASSERT_EQ(VornXClose(h), VX_OK);
  // The same figures on the same port still count as another card, so the stored trace is
  // replaced.
  cardsim_place_card(VX_PORT_USB, 0, deep);
  ASSERT_EQ(VornXOpen(&h, VX_PORT_USB, 0), VX_OK);
  EXPECT_EQ(status(h, VX_STAT_TRC_LINES), 4096u);
  EXPECT_EQ(status(h, VX_STAT_TRC_TRIGPOS), 1024u);
}

// Both connect calls raise one shared nesting count, so two disconnects succeed and the third
// finds nothing to undo. That failure is also kept as the handle's last error. In between, a baud
// rate outside the supported ones is refused without ending the connection.
TEST_F(cardapixOpen, ConnectNestsAndUnbalancedDisconnectFails) {
  const int h = open_offline();
  EXPECT_EQ(VornXConnect(h), VX_OK);
  EXPECT_EQ(VornXConnectEx(h), VX_OK);
  EXPECT_EQ(VornXRS232BaudRateSet(h, 57600), VX_OK);
  EXPECT_EQ(VornXRS232BaudRateSet(h, 12345), VX_ERR_RANGE);
  EXPECT_EQ(VornXDisconnect(h), VX_OK);
  EXPECT_EQ(VornXDisconnect(h), VX_OK);
  EXPECT_EQ(VornXDisconnect(h), VX_ERR_NOT_CONNECTED);
  EXPECT_EQ(VornXLastErrorGet(h), VX_ERR_NOT_CONNECTED);
}

TEST_F(cardapixOpen, ModelListAndProductString) {
  uint32_t count = 0;
  ASSERT_EQ(VornXGetCardTypeCount(&count), VX_OK);
  ASSERT_EQ(count, 10u);
  // The set drops repeated names, so ten entries after ten reads prove the names distinct. The
  // index equal to the count is the first one refused.
  std::set<std::string> names;
  for (uint32_t i = 0; i < count; ++i) {
    vx_param_stringlisttype e{};
    ASSERT_EQ(VornXGetCardTypeAtIndex(&e, i), VX_OK);
    names.insert(e.name);
    if (std::string(e.name) == "T4481B") {
      EXPECT_EQ(e.value, static_cast<uint32_t>(VX_HW_T4481B));
    }
  }
  EXPECT_EQ(names.size(), 10u);
  vx_param_stringlisttype e{};
  EXPECT_NE(VornXGetCardTypeAtIndex(&e, count), VX_OK);

  const char* product = nullptr;
  ASSERT_EQ(VornXGetProductstringFromHandle(open_offline(VX_HW_T4475A_DEEP), &product), VX_OK);
  EXPECT_STREQ(product, "T4475A_DEEP");
}

TEST_F(cardapixOpen, DummyAndCallbacksAreKept) {
  const int h = open_offline();
  uint32_t v = 0;
  EXPECT_EQ(VornXDummySet(h, 0xABCD), VX_OK);
  EXPECT_EQ(VornXDummyGet(h, &v), VX_OK);
  EXPECT_EQ(v, 0xABCDu);
  // Null is accepted for all three pointer arguments.
  EXPECT_EQ(VornXCallBack(h, nullptr, nullptr, nullptr), VX_OK);
}

}  // namespace

// A unit is locked on the card: two cards of one model, offline or on a
// port, lock their own units; a unit another program holds is refused and
// named by that program's port.
TEST_F(cardapixOpen, UnitsAreLockedPerCard) {
  int a = VX_NO_HANDLE, b = VX_NO_HANDLE, usb = VX_NO_HANDLE;
  ASSERT_EQ(VornXOpen(&a, VX_PORT_OFFLINE, 0x73000u | VX_HW_T4475A), VX_OK);
  ASSERT_EQ(VornXOpen(&b, VX_PORT_OFFLINE, 0x52000u | VX_HW_T4475A), VX_OK);
  cardsim_place_card(VX_PORT_USB, 1, cardsim_figures{});
  ASSERT_EQ(VornXOpen(&usb, VX_PORT_USB, 1), VX_OK);
  for (int h : {a, b, usb}) EXPECT_EQ(VornXResourceLock(h, VX_RES_EXERCISER), VX_OK) << h;
  // Locking a unit again from the same program returns its own error code but still raises the
  // count, which is why card a reads 2 further down.
  EXPECT_EQ(VornXResourceLock(a, VX_RES_EXERCISER), VX_ERR_RESOURCE_OWN_LOCK);

  uint32_t count = 0;
  vx_porttype port = VX_PORT_UNKNOWN;
  ASSERT_EQ(VornXResourceUnlock(b, VX_RES_EXERCISER), VX_OK);
  ASSERT_EQ(VornXResourceIsLocked(b, VX_RES_EXERCISER, &count, &port), VX_OK);
  EXPECT_EQ(count, 0u);
  ASSERT_EQ(VornXResourceIsLocked(a, VX_RES_EXERCISER, &count, &port), VX_OK);
  EXPECT_EQ(count, 2u) << "the other card's unlock leaves it";
  EXPECT_EQ(port, VX_PORT_CURRENT);

  // This stands for a program on another port holding the unit. Locking is then refused as locked
  // and unlocking as a bad argument, since the lock is not the caller's to release. Card a can
  // still lock the same unit.
  ASSERT_EQ(cardsim_resource_lock(b, VX_RES_PERFORMANCE, 1, VX_PORT_FASTHIF), VX_OK);
  EXPECT_EQ(VornXResourceLock(b, VX_RES_PERFORMANCE), VX_ERR_RESOURCE_LOCKED);
  EXPECT_EQ(VornXResourceUnlock(b, VX_RES_PERFORMANCE), VX_ERR_BAD_ARGUMENT);
  ASSERT_EQ(VornXResourceIsLocked(b, VX_RES_PERFORMANCE, &count, &port), VX_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(port, VX_PORT_FASTHIF);
  EXPECT_EQ(VornXResourceLock(a, VX_RES_PERFORMANCE), VX_OK);
  // A count of zero releases the other program's lock, and the unit can be taken again.
  ASSERT_EQ(cardsim_resource_lock(b, VX_RES_PERFORMANCE, 0, VX_PORT_FASTHIF), VX_OK);
  EXPECT_EQ(VornXResourceLock(b, VX_RES_PERFORMANCE), VX_OK);
  EXPECT_EQ(cardsim_resource_lock(VX_NO_HANDLE, VX_RES_PERFORMANCE, 1, VX_PORT_USB),
            VX_ERR_INVALID_HANDLE);
}
