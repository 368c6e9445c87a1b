/*
 * Exercises the card's units apart from the trace: status register, master, configuration cycles,
 * resource locks, target decoders and data memory. Every test works on one offline T4473A that the
 * fixture opens after the simulator has been reset. Reading the status moves the simulated master
 * along, so the number and order of status() calls are part of what is tested. Master cycles pass
 * their data through the card's data memory at 0x100: a write has to find its dwords there first,
 * and a read leaves them there.
 */
#include <array>
#include <cstring>

#include "platform/cardapia/tests/fixture.h"

namespace {

class cardapiaUnits : public ClassicCardTest {
 protected:
  void SetUp() override {
    // The base resets the simulator, so it has to run before the card is opened.
    ClassicCardTest::SetUp();
    h = open_offline(B_HW_T4473A);
  }
  // Each call counts as one status read and can use up a busy period.
  uint32_t status() {
    uint32_t s = 0;
    EXPECT_EQ(VornStatusRegGet(h, &s), B_OK);
    return s;
  }
  // One configuration read or write of n dwords through the master.
  void cycle(uint32_t command, uint32_t address, uint32_t dwords, uint32_t byten) {
    EXPECT_EQ(VornMasterBlockPropSet(h, B_BLK_BUSCMD, command), B_OK);
    EXPECT_EQ(VornMasterBlockPropSet(h, B_BLK_BUSADDR, address), B_OK);
    EXPECT_EQ(VornMasterBlockPropSet(h, B_BLK_NOFDWORDS, dwords), B_OK);
    // Byte enables are active low, as on the bus: 0 transfers all four bytes.
    EXPECT_EQ(VornMasterBlockPropSet(h, B_BLK_BYTEN, byten), B_OK);
    // The same data memory address that the tests fill before a write and read after a read.
    EXPECT_EQ(VornMasterBlockPropSet(h, B_BLK_INTADDR, 0x100), B_OK);
    EXPECT_EQ(VornMasterBlockRun(h), B_OK);
  }
  int h = B_NO_HANDLE;
};

TEST_F(cardapiaUnits, ALostConnectionIsTheLastErrorUntilTheReopen) {
  cardasim_fault("VornStatusRegGet", B_ERR_CONNECTION_LOST);
  uint32_t s = 0;
  EXPECT_EQ(VornStatusRegGet(h, &s), B_ERR_CONNECTION_LOST);
  EXPECT_EQ(VornLastErrorGet(h), B_ERR_CONNECTION_LOST);
  EXPECT_STREQ(VornLastErrorStringGet(h), "injected fault in VornStatusRegGet");
  // A lost connection leaves the handle valid, so it can be reopened with the same port and
  // number. After the close below, the same call gives B_ERR_INVALID_HANDLE.
  EXPECT_EQ(VornReopen(h, 1), B_OK);
  EXPECT_EQ(VornIsOpen(h), 1);
  b_porttype port = B_PORT_NONE;
  uint32_t number = 0;
  EXPECT_EQ(VornGetPortFromHandle(h, &port), B_OK);
  EXPECT_EQ(VornGetPortnumberFromHandle(h, &number), B_OK);
  EXPECT_EQ(port, B_PORT_OFFLINE);
  EXPECT_EQ(number, cardasim_offline_word(B_HW_T4473A));
  EXPECT_EQ(VornCloseAdv(h, B_CLOSE_RESERVED), B_OK);
  EXPECT_EQ(VornIsOpen(h), 0);
  EXPECT_EQ(VornReopen(h, 1), B_ERR_INVALID_HANDLE);
}

TEST_F(cardapiaUnits, ConfigurationCyclesReachTheDevicesOfTheBus) {
  std::array<uint32_t, 64> device{};
  device[0] = 0x12345678;
  device[1] = 0xAABBCCDD;
  // A type 0 cycle selects a device by one address line, starting at AD11: device 3 is bit 14, or
  // 0x4000.
  const uint32_t type0 = 1u << (11 + 3);  // device 3, function 0
  ASSERT_EQ(cardasim_config_device(h, type0, device), B_OK);

  cycle(B_CMD_CONFIG_READ, type0, 2, 0);
  EXPECT_EQ(status() & B_STATUS_MASTER_BUSY, B_STATUS_MASTER_BUSY) << "busy for one read";
  EXPECT_EQ(status() & B_STATUS_MASTER_BUSY, 0u);
  uint32_t read[2] = {};
  ASSERT_EQ(VornDataMemRead(h, 0x100, 8, read), B_OK);
  EXPECT_EQ(read[0], 0x12345678u);
  EXPECT_EQ(read[1], 0xAABBCCDDu);

  const uint32_t data = 0x99887766;
  ASSERT_EQ(VornDataMemWrite(h, 0x100, 4, &data), B_OK);
  // Offset 4 is device[1]. 0xC is binary 1100, so only bytes 0 and 1 are written and 0xAABBCCDD
  // becomes 0xAABB7766.
  cycle(B_CMD_CONFIG_WRITE, type0 | 0x4, 1, 0xC);  // bytes 0 and 1 only
  EXPECT_EQ(cardasim_config_device_get(h, type0)[1], 0xAABB7766u);

  EXPECT_EQ(status() & (B_STATUS_MASTER_ABORT | B_STATUS_OWN_CONFIG), 0u);
  cycle(B_CMD_CONFIG_READ, 1u << 20, 1, 0);
  EXPECT_EQ(status() & B_STATUS_MASTER_ABORT, B_STATUS_MASTER_ABORT) << "nobody answers";
  // From here on the address selects the card itself, and the same read sets the own-configuration
  // bit.
  ASSERT_EQ(cardasim_config_own(h, 1u << 20), B_OK);
  cycle(B_CMD_CONFIG_READ, 1u << 20, 1, 0);
  EXPECT_EQ(status() & B_STATUS_OWN_CONFIG, B_STATUS_OWN_CONFIG);
  EXPECT_EQ(VornStatusRegClear(h, B_STATUS_MASTER_ABORT | B_STATUS_OWN_CONFIG), B_OK);
  // Zero also needs the busy bit gone; the status read before the clear has already used up the
  // one busy read.
  EXPECT_EQ(status(), 0u);
}

TEST_F(cardapiaUnits, ARepeatingBlockPageRunsUntilStopped) {
  ASSERT_EQ(VornMasterGenPropSet(h, B_MGEN_REPEATMODE, B_REPEATMODE_INFINITE), B_OK);
  // The 2 is how many status reads still show busy after the stop.
  ASSERT_EQ(cardasim_master_behaviour(h, 1, 2, true), B_OK);
  ASSERT_EQ(VornMasterBlockPageRun(h, 1), B_OK);
  // With infinite repeat, busy does not run out by being read, and the master abort does not end
  // the run.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(status(), B_STATUS_MASTER_BUSY | B_STATUS_MASTER_ABORT);
  ASSERT_EQ(VornMasterStop(h), B_OK);
  // The stop is not immediate: a caller has to poll until busy clears.
  EXPECT_EQ(status() & B_STATUS_MASTER_BUSY, B_STATUS_MASTER_BUSY);
  EXPECT_EQ(status() & B_STATUS_MASTER_BUSY, B_STATUS_MASTER_BUSY);
  EXPECT_EQ(status() & B_STATUS_MASTER_BUSY, 0u) << "stopped after the two reads";
  uint32_t enabled = 0;
  ASSERT_EQ(VornMasterGenPropGet(h, B_MGEN_MASTERENABLE, &enabled), B_OK);
  EXPECT_EQ(enabled, 1u);
  // Offset 4 is the PCI command register. 0x3 keeps I/O and memory space on and clears bit 2, bus
  // master.
  ASSERT_EQ(cardasim_conf_reg_set(h, 4, 0x3), B_OK);
  ASSERT_EQ(VornMasterGenPropGet(h, B_MGEN_MASTERENABLE, &enabled), B_OK);
  EXPECT_EQ(enabled, 0u) << "the command register's bus master bit";
}

TEST_F(cardapiaUnits, ResourcesLockedElsewhereAreRefused) {
  // Both start at 9, so the values checked below must come from the call.
  uint32_t count = 9, port = 9;
  ASSERT_EQ(VornResourceIsLocked(h, B_RES_TRACEMEM, &count, &port), B_OK);
  EXPECT_EQ(count, 0u);
  ASSERT_EQ(VornResourceLock(h, B_RES_TRACEMEM), B_OK);
  ASSERT_EQ(VornResourceIsLocked(h, B_RES_TRACEMEM, &count, &port), B_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(port, static_cast<uint32_t>(B_PORT_CURRENT));
  ASSERT_EQ(cardasim_resource_lock(h, B_RES_OBSERVER, 1, B_PORT_RS232), B_OK);
  // Accepts whatever error comes back; the message below pins down the reason, naming the resource
  // and port by number.
  EXPECT_NE(VornResourceLock(h, B_RES_OBSERVER), B_OK);
  EXPECT_STREQ(VornLastErrorStringGet(h), "Resource 5 is locked by port 0");
  EXPECT_EQ(VornResourceIsLocked(h, static_cast<b_resourcetype>(7), &count, &port), B_ERR_RANGE);
}

TEST_F(cardapiaUnits, DecodersKeepAHostCopyUntilProgrammed) {
  const b_generic_infotype* info = nullptr;
  ASSERT_EQ(VornGenInfoGet(h, B_PARAM_DECODER, &info), B_OK);
  EXPECT_EQ(info->count, 6u);
  ASSERT_EQ(VornTargetDecoderRead(h, 3), B_OK);
  ASSERT_EQ(VornTargetDecoderPropSet(h, 3, B_DEC_SIZE, 8), B_OK);
  ASSERT_EQ(VornTargetDecoderPropSet(h, 3, B_DEC_LOCATION, B_LOC_IO), B_OK);
  // The two property calls changed the host copy only; the card sees them after
  // VornTargetDecoderProg.
  EXPECT_EQ(cardasim_decoder_get(h, 3).size, 0u) << "not programmed yet";
  ASSERT_EQ(VornTargetDecoderProg(h, 3), B_OK);
  EXPECT_EQ(cardasim_decoder_get(h, 3).size, 8u);
  EXPECT_EQ(cardasim_decoder_get(h, 3).location, B_LOC_IO);
  uint32_t value = 0;
  EXPECT_EQ(VornTargetDecoderPropGet(h, 7, B_DEC_SIZE, &value), B_ERR_RANGE);
  EXPECT_FALSE(cardasim_units(h).stored);
  ASSERT_EQ(VornAllPropStore(h), B_OK);
  EXPECT_TRUE(cardasim_units(h).stored);

  ASSERT_EQ(VornGenInfoGet(h, B_PARAM_DATA_MEM, &info), B_OK);
  EXPECT_EQ(info->size, 0x10000u);
  // The mask is the size less one: 0x10000 - 1.
  EXPECT_EQ(info->addrmask, 0xFFFFu);
  char buffer[8] = {};
  // 0xFFFC + 8 = 0x10004 runs four bytes past the end, and the read is refused although its first
  // dword would fit.
  EXPECT_EQ(VornDataMemRead(h, 0xFFFC, 8, buffer), B_ERR_RANGE);
}

TEST_F(cardapiaUnits, DataMemoryFillsWholeDwordsWithAPattern) {
  struct Case {
    b_datapatttype pattern;
    uint32_t value1, value2;
    std::array<uint32_t, 3> words;
  };
  const Case cases[] = {
      {B_DATAPATT_CONST, 0xCAFE0001, 0, {0xCAFE0001, 0xCAFE0001, 0xCAFE0001}},
      {B_DATAPATT_COUNTER, 10, 0, {10, 11, 12}},
      {B_DATAPATT_COUNTER, 10, 5, {10, 15, 20}},
      {B_DATAPATT_WALKBIT0, 0, 0, {0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFB}},
      {B_DATAPATT_WALKBIT1, 0, 0, {1, 2, 4}},
  };
  // By example, the counter starts at value1 and steps by value2, with 0 taken as a step of 1: 10
  // and 5 give 10, 15, 20. The walking patterns clear or set bit 0, then bit 1, then bit 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::array<uint32_t, 4> mem{};
    // A background that none of the patterns produces, so an untouched dword can be recognised.
    mem.fill(0x55555555);
    ASSERT_EQ(VornDataMemWrite(h, 0x200, 16, mem.data()), B_OK);
    // 14 bytes: the fourth dword is partial and stays.
    ASSERT_EQ(VornDataMemPatternFill(h, 0x200, 14, c.value1, c.value2, c.pattern), B_OK);
    ASSERT_EQ(VornDataMemRead(h, 0x200, 16, mem.data()), B_OK);
    EXPECT_EQ((std::array<uint32_t, 3>{mem[0], mem[1], mem[2]}), c.words);
    EXPECT_EQ(mem[3], 0x55555555u);
  }

  std::array<uint32_t, 2> first{}, again{}, other{};
  // The ASSERT macros need a function returning void, and a failure leaves only this lambda, not
  // the test.
  const auto random = [&](uint32_t seed, std::array<uint32_t, 2>& out) {
    ASSERT_EQ(VornDataMemPatternFill(h, 0, 8, seed, 0, B_DATAPATT_RANDOM), B_OK);
    ASSERT_EQ(VornDataMemRead(h, 0, 8, out.data()), B_OK);
  };
  random(7, first);
  random(7, again);
  random(8, other);
  EXPECT_EQ(first, again) << "the seed decides the words";
  EXPECT_NE(first, other);
  EXPECT_NE(first[0], first[1]);

  // 0xFFF8 + 16 = 0x10008 is past the end. A fill that wrapped around would land on address 0,
  // which the comparison with the words of seed 8 at the end would show.
  EXPECT_EQ(VornDataMemPatternFill(h, 0xFFF8, 16, 0, 0, B_DATAPATT_CONST), B_ERR_RANGE);
  EXPECT_EQ(VornDataMemPatternFill(h, 0, 8, 0, 0, static_cast<b_datapatttype>(1)),
            B_ERR_BAD_ARGUMENT);
  EXPECT_STREQ(VornLastErrorStringGet(h), "Fill pattern 1 does not exist");
  std::array<uint32_t, 2> kept{};
  ASSERT_EQ(VornDataMemRead(h, 0, 8, kept.data()), B_OK);
  EXPECT_EQ(kept, other) << "a refused fill changes nothing";
}

}  // namespace
