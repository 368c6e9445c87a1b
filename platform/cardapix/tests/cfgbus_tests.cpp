// The card as the system's start-up leaves it, and configuration cycles of its requester
// reaching the functions on its bus.
#include <array>
#include <cstring>
#include <string>

#include "platform/cardapix/tests/fixture.h"

namespace {

constexpr uint32_t kRead = VX_RIBLK_BUSCMD_CONFIG_READ, kWrite = VX_RIBLK_BUSCMD_CONFIG_WRITE;

// Configuration address of a register: select line, device, function, offset.
constexpr uint32_t address(uint32_t device, uint32_t function, uint32_t offset) {
  // Device 4, function 1, offset 0x10 gives 0x00100000 | 0x2000 | 0x100 | 0x10 = 0x00102110. From
  // device 16 on, the select bit would lie beyond bit 31 and the shift would be undefined, so no
  // select line is set.
  return (device < 16 ? 1u << (16 + device) : 0) | device << 11 | function << 8 | offset;
}

// Gives each test a freshly opened offline card and reduces a configuration access to read() or
// write(), which both go through cycle(). An ASSERT that fails in cycle() leaves only cycle(), and
// its caller carries on, so later failures may be consequences of the first.
class CfgBus : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    h_ = open_offline();
  }
  // One block line as the validation driver's configuration access sets it up, then a run.
  void cycle(uint32_t cmd, uint32_t addr, uint32_t bytes, uint32_t intaddr = 0,
             uint32_t byte_enables = 0) const {
    // Aborts are an expected answer when probing absent functions, so the requester skips them
    // here.
    ASSERT_EQ(VornXRIGenSet(h_, VX_RIGEN_IABORT, VX_RIGEN_IABORT_SKIP), VX_OK);
    ASSERT_EQ(VornXRIGenSet(h_, VX_RIGEN_NUMBLK, 1), VX_OK);
    ASSERT_EQ(VornXRIBlockSet(h_, 0, VX_RIBLK_BUSCMD, cmd), VX_OK);
    ASSERT_EQ(VornXRIBlockSet(h_, 0, VX_RIBLK_NUMBYTES, bytes), VX_OK);
    ASSERT_EQ(VornXRIBlockSet(h_, 0, VX_RIBLK_BUSADDR_LO, addr), VX_OK);
    ASSERT_EQ(VornXRIBlockSet(h_, 0, VX_RIBLK_INTADDR, intaddr), VX_OK);
    ASSERT_EQ(VornXRIBlockSet(h_, 0, VX_RIBLK_BYTEN, byte_enables), VX_OK);
    // The Set calls above change the library copy; this sends it to the card and must come before
    // the run.
    ASSERT_EQ(VornXRIProg(h_), VX_OK);
    // Clearing both abort items before the run makes a later status() speak of this cycle alone.
    ASSERT_EQ(VornXStatusClear(h_, VX_STAT_IABORT), VX_OK);
    ASSERT_EQ(VornXStatusClear(h_, VX_STAT_TABORT), VX_OK);
    ASSERT_EQ(VornXExerciserRun(h_), VX_OK);
  }
  // Hides the base version in order to supply the handle, so the call has to be qualified.
  uint32_t status(vx_statustype item) const { return CardTest::status(h_, item); }
  // Reads a register of a function through data memory, after a marker there.
  uint32_t read(uint32_t device, uint32_t function, uint32_t offset) const {
    // Read back as a little-endian word, these bytes are 0x0000FFFF. A cycle that moves no data
    // leaves them in place, which is why the tests expect that value wherever nobody answers.
    const uint8_t marker[4] = {0xFF, 0xFF, 0, 0};
    EXPECT_EQ(VornXDataMemWrite(h_, 0, 4, marker), VX_OK);
    cycle(kRead, address(device, function, offset), 4);
    uint32_t value = 0;
    EXPECT_EQ(VornXDataMemRead(h_, 0, 4, reinterpret_cast<uint8_t*>(&value)), VX_OK);
    return value;
  }
  void write(uint32_t device, uint32_t function, uint32_t offset, uint32_t value,
             uint32_t byte_enables = 0) const {
    // The data go to offset 8, clear of the bytes read() uses at 0, and the 8 passed to cycle() as
    // the internal address must match.
    EXPECT_EQ(VornXDataMemWrite(h_, 8, 4, reinterpret_cast<const uint8_t*>(&value)), VX_OK);
    cycle(kWrite, address(device, function, offset), 4, 8, byte_enables);
  }
  int h_ = 0;
};

// The target address the validation driver looks for is there without anyone playing the
// system's start-up.
TEST_F(CfgBus, TheCardStartsSizedPlacedAndEnabled) {
  struct Decoder {
    vx_dectype dec;
    uint32_t location, size, base;
  };
  // Sizes are exponents of two: 12 is 4 KB, 20 is 1 MB and 8 is 256 bytes. The decoders that are
  // not in use have location 0xFFFFFFFF and size 0.
  const Decoder decoders[] = {
      {VX_DEC_BAR0, 0, 12, 0xF0000000}, {VX_DEC_BAR1, 0xFFFFFFFF, 0, 0},
      {VX_DEC_BAR2, 0, 20, 0xF0100000}, {VX_DEC_BAR3, 0xFFFFFFFF, 0, 0},
      {VX_DEC_BAR4, 1, 8, 0x0000E000},  {VX_DEC_BAR5, 0xFFFFFFFF, 0, 0},
  };
  for (const Decoder& d : decoders) {
    // No expected size or base is 1, so an output that a call leaves untouched fails the checks
    // below.
    uint32_t location = 1, size = 1, lo = 1, hi = 1;
    ASSERT_EQ(VornXTDecoderGet(h_, d.dec, VX_DECP_LOCATION, &location), VX_OK);
    ASSERT_EQ(VornXTDecoderGet(h_, d.dec, VX_DECP_SIZE, &size), VX_OK);
    ASSERT_EQ(VornXTDecoderAddrRead(h_, d.dec, &lo, &hi), VX_OK);
    EXPECT_EQ(location, d.location) << d.dec;
    EXPECT_EQ(size, d.size) << d.dec;
    EXPECT_EQ(lo, d.base) << d.dec;
    EXPECT_EQ(hi, 0u) << d.dec;
  }
  uint32_t differs = 1;
  ASSERT_EQ(VornXTDecoderCheck(h_, &differs), VX_OK);
  EXPECT_EQ(differs, 0u) << "the library copy starts as the card";
  // The power-up data hold the same: restoring them keeps the card as it is.
  ASSERT_EQ(VornXTDecoderDefaultSet(h_), VX_OK);
  ASSERT_EQ(VornXPURestore(h_), VX_OK);
  ASSERT_EQ(VornXTDecoderCheck(h_, &differs), VX_OK);
  EXPECT_EQ(differs, 0u);
}

TEST_F(CfgBus, ReadsFindTheFunctionsOnTheBusAndAbortElsewhere) {
  struct Case {
    uint32_t device, function, offset;
    uint32_t value;  // read into data memory
    uint32_t master_abort;
  };
  // A value of 0x0000FFFF is the marker from read(), so those rows mean that no data arrived. The
  // abort column then separates an absent function from the card itself.
  const Case cases[] = {
      {4, 0, 0x00, 0x03301B7A, 0},   // the network controller
      {4, 0, 0x0C, 0x00800000, 0},   // multi-function header
      {4, 1, 0x10, 0xF0220004, 0},   // its second function's 64-bit BAR
      {4, 2, 0x00, 0x0000FFFF, 1},   // no third function
      {5, 0, 0x00, 0x0000FFFF, 1},   // nobody there
      {20, 0, 0x00, 0x0000FFFF, 1},  // no select line within the address
      {0, 0, 0x00, 0x0000FFFF, 0},   // the card itself: nothing moves, no abort
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.device) + "." + std::to_string(c.function) + " @" +
                             std::to_string(c.offset);
    EXPECT_EQ(read(c.device, c.function, c.offset), c.value) << what;
    // Valid for this row because read() has just cleared the status before its run.
    EXPECT_EQ(status(VX_STAT_IABORT), c.master_abort) << what;
    EXPECT_EQ(status(VX_STAT_TABORT), 0u) << what;
  }
  // The run still ends as every run does.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(status(VX_STAT_TEST), VX_STAT_TEST_RUNNING);
  // The third query is the one that sees the end, so another VX_STAT_TEST query before it would
  // upset the expected answers.
  EXPECT_EQ(status(VX_STAT_TEST), VX_STAT_TEST_DONE | VX_STAT_TEST_STOPPED);
}

TEST_F(CfgBus, WritesChangeOnlyWritableBitsSoBARsShowTheirSize) {
  // The usual sizing of a BAR: write all ones and see which bits stick. Without its low four type
  // bits, 0xFFFE0004 is 0xFFFE0000, whose two's complement is 0x20000, or 128 KB. The 4 that
  // remains marks a 64-bit memory BAR.
  write(4, 0, 0x10, 0xFFFFFFFF);
  EXPECT_EQ(read(4, 0, 0x10), 0xFFFE0004u) << "128 KB, 64-bit memory";
  write(4, 0, 0x10, 0xF0400000);
  EXPECT_EQ(read(4, 0, 0x10), 0xF0400004u);
  cardsim_bus_function f;
  ASSERT_EQ(cardsim_bus_function_get(h_, 4, 0, &f), VX_OK);
  // The configuration is an array of 32-bit registers, so offset 0x10 is element 4.
  EXPECT_EQ(f.config[0x10 / 4], 0xF0400004u);
  // The ones in the upper three bytes must be dropped: 0x21 reaches the low byte and the 0x01
  // above it stays, which gives 0x121.
  write(4, 0, 0x3C, 0xFFFFFF21);
  EXPECT_EQ(read(4, 0, 0x3C), 0x00000121u) << "only the interrupt line is writable";
  // A byte enable (active low) that is off keeps its byte.
  write(4, 0, 0x3C, 0x00000033, 0x1);
  // Bit 0 was set, so byte 0 was off. The other three bytes were on but are read-only, and nothing
  // changed.
  EXPECT_EQ(read(4, 0, 0x3C), 0x00000121u);
  // 0xE is binary 1110, which leaves just byte 0 on, so 0x21 becomes 0x33.
  write(4, 0, 0x3C, 0x00000033, 0xE);
  EXPECT_EQ(read(4, 0, 0x3C), 0x00000133u);
}

TEST_F(CfgBus, AbortsEndTheRunOrAreSkippedAsTheRequesterSays) {
  cardsim_bus_function aborting;
  aborting.target_abort = true;
  ASSERT_EQ(cardsim_bus_function_set(h_, 6, 0, aborting), VX_OK);
  // Three blocks: an absent device, the aborting one, then a read of the controller.
  ASSERT_EQ(VornXRIGenSet(h_, VX_RIGEN_NUMBLK, 3), VX_OK);
  // The order matters: the first block ends in a master abort, the second in a target abort, and
  // the third can deliver data only if both are skipped.
  const uint32_t targets[] = {address(5, 0, 0), address(6, 0, 0), address(4, 0, 0)};
  for (uint32_t line = 0; line < 3; ++line) {
    ASSERT_EQ(VornXRIBlockSet(h_, line, VX_RIBLK_BUSCMD, kRead), VX_OK);
    ASSERT_EQ(VornXRIBlockSet(h_, line, VX_RIBLK_BUSADDR_LO, targets[line]), VX_OK);
    // Internal addresses 0, 16 and 32 keep the blocks apart; the check below looks at 32 for the
    // third one. The byte count is not set, so the blocks rely on its default of 4.
    ASSERT_EQ(VornXRIBlockSet(h_, line, VX_RIBLK_INTADDR, 16 * line), VX_OK);
  }
  struct Case {
    uint32_t on_master_abort, on_target_abort;
    uint32_t iabort, tabort;
    bool read_done;
  };
  // Stopping on the master abort ends the run at block 0, so no target abort is seen. Skipping it
  // reaches block 1 and its target abort, and skipping both lets block 2 read the controller.
  const Case cases[] = {{0, 0, 1, 0, false}, {1, 0, 1, 1, false}, {1, 1, 1, 1, true}};
  for (const Case& c : cases) {
    // Wipes the data memory so that a match at 32 can come only from this run.
    ASSERT_EQ(VornXDataMemInit(h_), VX_OK);
    ASSERT_EQ(VornXRIGenSet(h_, VX_RIGEN_IABORT, c.on_master_abort), VX_OK);
    ASSERT_EQ(VornXRIGenSet(h_, VX_RIGEN_TABORT, c.on_target_abort), VX_OK);
    ASSERT_EQ(VornXRIProg(h_), VX_OK);
    ASSERT_EQ(VornXExerciserClear(h_), VX_OK);
    ASSERT_EQ(VornXExerciserRun(h_), VX_OK);
    uint32_t value = 0;
    ASSERT_EQ(VornXDataMemRead(h_, 32, 4, reinterpret_cast<uint8_t*>(&value)), VX_OK);
    EXPECT_EQ(status(VX_STAT_IABORT), c.iabort);
    EXPECT_EQ(status(VX_STAT_TABORT), c.tabort);
    EXPECT_EQ(value == 0x03301B7A, c.read_done);
  }
}

TEST_F(CfgBus, WithoutBusMasteringNothingGoesOut) {
  uint32_t command = 0;
  ASSERT_EQ(VornXConfRegRead(h_, 0x04, &command), VX_OK);
  // Bit 2 of the PCI command register enables bus mastering; the other bits are written back as
  // they were.
  ASSERT_EQ(VornXConfRegWrite(h_, 0x04, command & ~0x4u), VX_OK);
  EXPECT_EQ(read(4, 0, 0x00), 0x0000FFFFu);
  // No abort is reported, unlike for an absent device, because the cycle never got onto the bus.
  EXPECT_EQ(status(VX_STAT_IABORT), 0u);
}

TEST_F(CfgBus, TheTestPlacesAndRemovesFunctions) {
  cardsim_bus_function bridge;
  bridge.config[0] = 0x01231B7A;
  bridge.config[0x18 / 4] = 0x00030302;
  ASSERT_EQ(cardsim_bus_function_set(h_, 9, 0, bridge), VX_OK);
  EXPECT_EQ(read(9, 0, 0x18), 0x00030302u);
  ASSERT_EQ(cardsim_bus_function_remove(h_, 4, 0), VX_OK);
  EXPECT_EQ(read(4, 0, 0x00), 0x0000FFFFu);
  cardsim_bus_function f;
  EXPECT_EQ(cardsim_bus_function_get(h_, 4, 0, &f), VX_ERR_NOT_PRESENT);
  // Refusals: the card's own device, places that do not exist, no card, no result address.
  EXPECT_EQ(cardsim_bus_function_set(h_, 0, 0, bridge), VX_ERR_BAD_ARGUMENT);
  // Devices go from 0 to 31 and functions from 0 to 7, so this 32 and the 8 below are the first
  // values out of range.
  EXPECT_EQ(cardsim_bus_function_set(h_, 32, 0, bridge), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(cardsim_bus_function_set(h_, 9, 8, bridge), VX_ERR_BAD_ARGUMENT);
  EXPECT_EQ(cardsim_bus_function_set(VX_NO_HANDLE, 9, 0, bridge), VX_ERR_INVALID_HANDLE);
  EXPECT_EQ(cardsim_bus_function_get(h_, 9, 0, nullptr), VX_ERR_NULL_POINTER);
  EXPECT_EQ(read(0, 0, 0x00), 0x0000FFFFu) << "the card still does not answer itself";
}

TEST_F(CfgBus, ADeviceGivenAsBytesIsReadAndWrittenAsPlainSpace) {
  std::array<uint8_t, 256> config{};
  // The pattern gives neighbouring bytes different values, so a wrong offset or byte order shows.
  // Bytes 0 to 3 are 5A, 5B, 58 and 59, which read as the little-endian word 0x59585B5A.
  for (uint32_t at = 0; at < config.size(); ++at) config[at] = static_cast<uint8_t>(at ^ 0x5A);
  ASSERT_EQ(cardsim_bus_device_set(h_, 7, 3, config), VX_OK);
  struct Case {
    uint32_t offset, value;
  };
  const Case reads[] = {{0x00, 0x59585B5A}, {0x3C, 0x65646766}, {0xFC, 0xA5A4A7A6}};
  for (const Case& c : reads) EXPECT_EQ(read(7, 3, c.offset), c.value) << c.offset;
  // A device given as bytes has no write masks, in contrast to the controller, where some bits
  // refuse to change.
  write(7, 3, 0x40, 0x12345678);
  EXPECT_EQ(read(7, 3, 0x40), 0x12345678u) << "every byte is writable";
  write(7, 3, 0x00, 0xCAFEF00D);
  EXPECT_EQ(read(7, 3, 0x00), 0xCAFEF00Du);
  EXPECT_EQ(cardsim_bus_device_set(h_, 0, 0, config), VX_ERR_BAD_ARGUMENT) << "the card's own";
  EXPECT_EQ(cardsim_bus_device_set(VX_NO_HANDLE, 7, 3, config), VX_ERR_INVALID_HANDLE);
}

TEST_F(CfgBus, ClearingTheBusLeavesOnlyTheCard) {
  ASSERT_EQ(cardsim_bus_clear(h_), VX_OK);
  for (uint32_t function : {0u, 1u}) {
    EXPECT_EQ(read(4, function, 0x00), 0x0000FFFFu) << function;
    // The abort is the real proof of absence, since the card's own address leaves the marker too.
    EXPECT_EQ(status(VX_STAT_IABORT), 1u) << function;
  }
  EXPECT_EQ(read(0, 0, 0x00), 0x0000FFFFu);
  EXPECT_EQ(status(VX_STAT_IABORT), 0u) << "the card itself still completes";
  EXPECT_EQ(cardsim_bus_clear(VX_NO_HANDLE), VX_ERR_INVALID_HANDLE);
}

TEST_F(CfgBus, TheCardSitsWhereTheTestPutsIt) {
  struct Case {
    uint32_t bus, device, function;
    vx_errtype rc;
    uint32_t location;  // low 16 bits of 0x64 afterwards
  };
  // The low half of 0x64 is bus << 8 | device << 3 | function: 2, 4, 1 gives 0x200 + 0x20 + 1 =
  // 0x221. Refused rows must leave the location alone, so they expect the 0xFFFF of the last
  // accepted row and have to stay behind it.
  const Case cases[] = {
      {0, 3, 0, VX_OK, 0x0018},
      {2, 4, 1, VX_OK, 0x0221},
      {0xFF, 31, 7, VX_OK, 0xFFFF},
      {0x100, 3, 0, VX_ERR_BAD_ARGUMENT, 0xFFFF},
      {0, 32, 0, VX_ERR_BAD_ARGUMENT, 0xFFFF},
      {0, 3, 8, VX_ERR_BAD_ARGUMENT, 0xFFFF},
  };
  for (const Case& c : cases) {
    const std::string what =
        std::to_string(c.bus) + ":" + std::to_string(c.device) + "." + std::to_string(c.function);
    EXPECT_EQ(cardsim_bus_location_set(h_, c.bus, c.device, c.function), c.rc) << what;
    uint32_t value = 0;
    ASSERT_EQ(VornXConfRegRead(h_, 0x64, &value), VX_OK);
    EXPECT_EQ(value & 0xFFFF, c.location) << what;
    // Read above asks the card and Get the library copy; a move has to update both without a
    // further call.
    ASSERT_EQ(VornXConfRegGet(h_, 0x64, &value), VX_OK);
    EXPECT_EQ(value & 0xFFFF, c.location) << what << " (library copy)";
  }
  EXPECT_EQ(cardsim_bus_location_set(VX_NO_HANDLE, 0, 3, 0), VX_ERR_INVALID_HANDLE);
}

TEST_F(CfgBus, ACardMovedOntoADeviceAnswersItselfThere) {
  // The controller occupies functions 0 and 1 of device 4. The card takes function 0, yet the
  // whole device is cleared, as the check of function 1 shows.
  ASSERT_EQ(cardsim_bus_location_set(h_, 0, 4, 0), VX_OK);
  EXPECT_EQ(read(4, 1, 0x00), 0x0000FFFFu) << "the controller made room";
  EXPECT_EQ(status(VX_STAT_IABORT), 0u);
  cardsim_bus_function f;
  EXPECT_EQ(cardsim_bus_function_get(h_, 4, 1, &f), VX_ERR_NOT_PRESENT);
  // The remaining bytes of the array are zero, so the first register reads 0x00001B7A. The same
  // call is refused while the card sits at device 0.
  ASSERT_EQ(cardsim_bus_device_set(h_, 0, 0, std::array<uint8_t, 256>{0x7A, 0x1B}), VX_OK)
      << "its old place is free";
  EXPECT_EQ(read(0, 0, 0x00), 0x00001B7Au);
  // The location survives going back to the power-up settings.
  ASSERT_EQ(VornXPURestore(h_), VX_OK);
  // Programs the library copy after the restore, so that neither step may bring back the old
  // location.
  ASSERT_EQ(VornXTConfigProg(h_), VX_OK);
  uint32_t value = 0;
  ASSERT_EQ(VornXConfRegRead(h_, 0x64, &value), VX_OK);
  // Device 4 and function 0 on bus 0 give 4 << 3 = 0x20.
  EXPECT_EQ(value & 0xFFFF, 4u << 3);
}

}  // namespace
