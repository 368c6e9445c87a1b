/*
 * Checks how a card reads and writes configuration space during a scan, and how it sets up and
 * checks its own base address and command registers. A scan has a fixed order: the card is opened,
 * bus mastering is enabled, the state is set to running, ConfigAccessPrepare takes the lock and
 * sets up a block line, and ConfigAccess may then be called repeatedly until ConfigAccessFinish.
 * The card's own registers are reached directly, those of other devices by running the exerciser.
 * The call log tells the two ways apart.
 */
#include <array>
#include <cstring>
#include <string>

#include "platform/cardapix/cardsim.h"
#include "validation/pcix/tests/pcixfixture.h"

namespace {

// Brings a card into a running scan for a test and ends the scan again when the test is over.
class PcixConfig : public PcixTest {
 protected:
  // An offline card at its location, in a scan: running, the exerciser prepared.
  TestPcixCard& Scanning(const char* location = "Bus 0 Device 0 Function 0") {
    TestPcixCard& card = Offline();
    card.Default();
    card.m_location = BString(location);
    // Register 4 is the command register, where bit 2 enables bus mastering. 0x7 has it set; with
    // 0x3 the preparation below would throw.
    VornXConfRegWrite(card.Handle(), 0x4, 0x7);
    // ConfigAccess throws "Config Scan aborted" when the card is not running, so the state has to
    // be set before the first access.
    card.SetState(TVKBase::st_RUNNING);
    EXPECT_TRUE(card.ConfigAccessPrepare());
    // Drops the calls made by the setup, so a test sees only those of its own accesses.
    cardsim_log_clear();
    return card;
  }
  static uint32_t Register(int h, uint32_t offset) {
    uint32_t value = 0;
    VornXConfRegRead(h, offset, &value);
    return value;
  }
  // After the id every byte holds its own offset, so data fetched from a wrong place gives itself
  // away: the byte at 0x41 must read 0x41.
  static std::array<uint8_t, 256> Header(uint32_t id) {
    std::array<uint8_t, 256> config{};
    std::memcpy(config.data(), &id, 4);
    for (size_t i = 4; i < config.size(); ++i) config[i] = static_cast<uint8_t>(i);
    return config;
  }
  // Also runs after tests that never prepared a scan or whose preparation failed, so
  // ConfigAccessFinish has to cope with both. A failed preparation still holds the lock, and this
  // is what ends it.
  ~PcixConfig() override {
    if (m_card) m_card->ConfigAccessFinish();
  }
};

TEST_F(PcixConfig, PreparingTakesTheLockAndSetsUpLineZero) {
  TestPcixCard& card = Scanning();
  EXPECT_TRUE(card.LockHeld());
  EXPECT_TRUE(!card.GetErr());
  const std::vector<std::string> calls = cardsim_log();
  EXPECT_TRUE(calls.empty()) << "no call after the preparation";
  // Scanning cleared the log of the first preparation, so the card is finished and prepared once
  // more to make its calls visible.
  card.ConfigAccessFinish();
  cardsim_log_clear();
  ASSERT_TRUE(card.ConfigAccessPrepare());
  const std::vector<std::string> blocks = Calls("VornXRIBlockSet");
  ASSERT_EQ(blocks.size(), 5u);
  EXPECT_EQ(blocks[0], "VornXRIBlockSet(1, 0, 1, 0)");
  EXPECT_EQ(blocks[4], "VornXRIBlockSet(1, 0, 6, 0)");
  EXPECT_EQ(Calls("VornXRIBehSet").size(), 1u);
  EXPECT_EQ(Calls("VornXRIGenSet").back(), "VornXRIGenSet(1, 2, 1)");
}

TEST_F(PcixConfig, WithoutBusMasteringThereIsNoScan) {
  TestPcixCard& card = Offline();
  card.Default();
  // 0x3 leaves bit 2 clear, so the card may not start transfers on the bus, and reaching other
  // devices depends on that.
  VornXConfRegWrite(card.Handle(), 0x4, 0x3);
  std::ostringstream& debug = Debug();
  try {
    card.ConfigAccessPrepare();
    FAIL() << "master not enabled";
  } catch (const BErr& e) {
    EXPECT_NE(std::string(e.GetErrorText())
                  .find("Cannot perform config scan, because master not enabled in config space"),
              std::string::npos)
        << e.GetErrorText();
  }
  // A failed preparation is reported four ways: thrown, kept in the card, shown in its status and
  // written to the debug output.
  EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
  EXPECT_TRUE(static_cast<bool>(card.GetErr()));
  EXPECT_NE(debug.str().find("master not enabled"), std::string::npos);
  EXPECT_TRUE(card.LockHeld()) << "held until ConfigAccessFinish";
}

TEST_F(PcixConfig, ALibraryFailureInThePreparationIsRecorded) {
  TestPcixCard& card = Offline();
  card.Default();
  // Bus mastering is on, so the preparation gets past that check and the injected fault is the
  // only thing that can stop it.
  VornXConfRegWrite(card.Handle(), 0x4, 0x7);
  cardsim_fault("VornXRIBehSet", VX_ERR_BAD_ARGUMENT);
  EXPECT_THROW(card.ConfigAccessPrepare(), BErr);
  EXPECT_NE(std::string(card.GetErr().GetErrorText()).find("Error in ConfigAccessPrepare: "),
            std::string::npos);
  EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
}

TEST_F(PcixConfig, TheWholeHeaderCanBeReadAndNoMore) {
  TestPcixCard& card = Scanning();
  std::array<uint8_t, 260> data{};
  const BLocation other(BString("Bus 0 Device 9 Function 0"));
  // The first argument selects writing; the last three are offset, length and buffer. A range
  // beyond the 256 bytes is answered with false and not with an exception.
  EXPECT_FALSE(card.ConfigAccess(false, 0, other, 0, 257, data.data()));
  EXPECT_FALSE(card.ConfigAccess(false, 0, other, 256, 1, data.data()));
  // In 32 bits 0xFFFFFFFF + 2 wraps round to 1, which a plain check of the sum against 256 would
  // let through.
  EXPECT_FALSE(card.ConfigAccess(false, 0, other, 0xFFFFFFFFu, 2, data.data()));
  EXPECT_TRUE(cardsim_log().empty());
  // The last register is part of the header.
  EXPECT_TRUE(card.ConfigAccess(false, 0, card.m_location, 252, 4, data.data()));
  uint32_t word = 0;
  std::memcpy(&word, data.data(), 4);
  EXPECT_EQ(word, Register(card.Handle(), 252));
  EXPECT_TRUE(card.ConfigAccess(false, 0, card.m_location, 0, 256, data.data()));
}

TEST_F(PcixConfig, AStoppedScanIsAborted) {
  TestPcixCard& card = Scanning();
  card.SetState(TVKBase::st_STOPPED);
  uint32_t word = 0;
  try {
    card.ConfigAccess(false, 0, card.m_location, 0, 4, &word);
    FAIL() << "not running";
  } catch (const BErr& e) {
    // The text must start the message, hence position 0. Unlike a failed preparation, an abort
    // leaves no error in the card.
    EXPECT_EQ(std::string(e.GetErrorText()).find("Config Scan aborted"), 0u) << e.GetErrorText();
  }
  EXPECT_TRUE(!card.GetErr());
}

TEST_F(PcixConfig, TheCardsOwnRegistersAreReadAndWrittenDirectly) {
  TestPcixCard& card = Scanning("Bus 0 Device 2 Function 0");
  const int h = card.Handle();
  std::array<uint8_t, 8> data{};
  ASSERT_TRUE(card.ConfigAccess(false, 0, card.m_location, 0, 8, data.data()));
  uint32_t words[2];
  std::memcpy(words, data.data(), 8);
  EXPECT_EQ(words[0], Register(h, 0));
  EXPECT_EQ(words[1], Register(h, 4));
  // The location is the card's own, so the registers are read without a bus transfer.
  EXPECT_TRUE(Calls("VornXExerciserRun").empty());
  // A part of a word at the end.
  std::array<uint8_t, 6> part{};
  // The filler differs from zero so that bytes left unwritten are noticed. Six bytes are one whole
  // register and half of the next, and only that half may be copied.
  part.fill(0xEE);
  ASSERT_TRUE(card.ConfigAccess(false, 0, card.m_location, 0, 6, part.data()));
  EXPECT_EQ(std::memcmp(part.data(), data.data(), 6), 0);
  const uint32_t before = Register(h, 0x3C);
  const uint8_t line = 0x0A;
  // Writing a single byte must keep the other three of its register: only the low byte becomes
  // 0x0A. The cast is needed because one pointer parameter serves both directions.
  ASSERT_TRUE(card.ConfigAccess(true, 0, card.m_location, 0x3C, 1, const_cast<uint8_t*>(&line)));
  EXPECT_EQ(Register(h, 0x3C), (before & ~0xFFu) | 0x0A);
}

TEST_F(PcixConfig, AnotherBusOrAnUnselectableDeviceIsNotReached) {
  TestPcixCard& card = Scanning();
  uint32_t word = 0x12345678;
  EXPECT_FALSE(
      card.ConfigAccess(false, 0, BLocation(BString("Bus 1 Device 4 Function 0")), 0, 4, &word));
  // The select line of device 16 lies beyond the configuration address.
  EXPECT_FALSE(
      card.ConfigAccess(false, 0, BLocation(BString("Bus 0 Device 16 Function 0")), 0, 4, &word));
  // These accesses are refused before anything happens on the bus, so the buffer keeps its value.
  // An access that is aborted on the bus fills it with ones instead.
  EXPECT_EQ(word, 0x12345678u);
  EXPECT_TRUE(cardsim_log().empty());
  EXPECT_TRUE(!card.GetErr());
}

TEST_F(PcixConfig, AnotherDevicesSpaceIsReadAndWrittenThroughTheBus) {
  TestPcixCard& card = Scanning();
  const int h = card.Handle();
  ASSERT_EQ(cardsim_bus_device_set(h, 9, 2, Header(0x12345678)), VX_OK);
  const BLocation other(BString("Bus 0 Device 9 Function 2"));
  // The header's start, and a few bytes in the middle of a register.
  std::array<uint8_t, 8> head{};
  ASSERT_TRUE(card.ConfigAccess(false, 0, other, 0, 8, head.data()));
  uint32_t id = 0;
  std::memcpy(&id, head.data(), 4);
  EXPECT_EQ(id, 0x12345678u);
  EXPECT_EQ(head[4], 4);
  EXPECT_EQ(head[7], 7);
  std::array<uint8_t, 3> middle{};
  // Starts one byte into register 0x40 and ends with it, so the wanted bytes have to be picked out
  // of the middle of the word.
  ASSERT_TRUE(card.ConfigAccess(false, 0, other, 0x41, 3, middle.data()));
  EXPECT_EQ(middle, (std::array<uint8_t, 3>{0x41, 0x42, 0x43}));
  // One run for each access: the eight bytes over two registers took a single run, the three bytes
  // another.
  EXPECT_EQ(Calls("VornXExerciserRun(").size(), 2u);
  // A write reaches the device and answers done.
  std::array<uint8_t, 4> value{0xA1, 0xB2, 0xC3, 0xD4};
  ASSERT_TRUE(card.ConfigAccess(true, 0, other, 0x40, 4, value.data()));
  cardsim_bus_function f;
  ASSERT_EQ(cardsim_bus_function_get(h, 9, 2, &f), VX_OK);
  // config is indexed by register, 0x40 / 4 = 0x10, and the lowest address is the lowest byte, so
  // A1 B2 C3 D4 becomes 0xD4C3B2A1.
  EXPECT_EQ(f.config[0x10], 0xD4C3B2A1u);
  EXPECT_EQ(f.config[0x11], 0x47464544u) << "the next register is left";
  EXPECT_TRUE(!card.GetErr());
  EXPECT_EQ(card.Status(), TVKBase::st_RUNNING);
}

TEST_F(PcixConfig, NobodyThereOrATargetAbortIsNotDone) {
  TestPcixCard& card = Scanning();
  const int h = card.Handle();
  cardsim_bus_function refusing;
  refusing.config[0] = 0x11112222;
  // This function exists but refuses every access, whereas nothing was placed at device 11. Both
  // cases must look the same to the caller.
  refusing.target_abort = true;
  ASSERT_EQ(cardsim_bus_function_set(h, 7, 0, refusing), VX_OK);
  for (const char* where : {"Bus 0 Device 11 Function 0", "Bus 0 Device 7 Function 0"}) {
    SCOPED_TRACE(where);
    const BLocation other{BString(where)};
    uint32_t word = 0x12345678;
    EXPECT_FALSE(card.ConfigAccess(false, 0, other, 0, 4, &word));
    // The buffer is changed although the call returned false, so a caller has to go by the result
    // and not by the data.
    EXPECT_EQ(word, 0xFFFFFFFFu) << "an aborted read reads all ones";
    word = 0;
    EXPECT_FALSE(card.ConfigAccess(true, 0, other, 0, 4, &word));
    // The abort is the answer, not a failure of the card; the next access
    // starts clean.
    uint32_t abort = 1;
    VornXStatusRead(h, VX_STAT_IABORT, &abort);
    EXPECT_EQ(abort, 0u);
    EXPECT_TRUE(!card.GetErr());
  }
  cardsim_bus_function now;
  ASSERT_EQ(cardsim_bus_function_get(h, 7, 0, &now), VX_OK);
  // The write of 0 in the loop was aborted too, so the id must still be there.
  EXPECT_EQ(now.config[0], 0x11112222u);
}

TEST_F(PcixConfig, TheCardFindsItselfOnTheBus) {
  // The card does not know its location yet; it sits at device 5.
  TestPcixCard& card = Scanning();
  // Removes the location that Scanning gave the card, so the access to device 5 has to discover
  // that the card itself is sitting there.
  card.m_location = BLocation();
  const int h = card.Handle();
  ASSERT_EQ(cardsim_bus_location_set(h, 0, 5, 0), VX_OK);
  const BLocation itself(BString("Bus 0 Device 5 Function 0"));
  std::array<uint8_t, 16> data{};
  ASSERT_TRUE(card.ConfigAccess(false, 0, itself, 0, 16, data.data()));
  uint32_t words[4];
  std::memcpy(words, data.data(), 16);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(words[i], Register(h, 4 * i)) << i;
  // The access also recorded the location it found, so the card knows from now on which accesses
  // are its own.
  EXPECT_EQ(std::string(static_cast<BString>(card.m_location)), "Bus 0 Device 5 Function 0");
  // Its neighbour at device 4 is another device.
  ASSERT_TRUE(
      card.ConfigAccess(false, 0, BLocation(BString("Bus 0 Device 4 Function 0")), 0, 4, words));
  EXPECT_NE(words[0], Register(h, 0));
}

TEST_F(PcixConfig, TheBaseAddressRegistersBecomeThePowerUpSettings) {
  TestPcixCard& card = Offline();
  card.m_trace = &m_traced;
  uint32_t values[6] = {0xF0000000, 0xE001, 0, 0, 0, 0};
  uint32_t masks[6] = {0xFFFFF000, 0xFFFFFF00, 0, 0, 0, 0};
  cardsim_log_clear();
  card.BARSetup(values, masks);
  const std::vector<std::string> sets = Calls("VornXConfReg");
  // Six registers with a value and a mask each make 12 calls, alternating: register i has its
  // value at 2 * i and its mask at 2 * i + 1. Registers that are zero are written as well, the
  // last being 0x24 / 4 = 9.
  ASSERT_EQ(sets.size(), 12u);
  // Logged by register line (offset / 4): register 4 is offset 0x10.
  EXPECT_EQ(sets[0], "VornXConfRegSet(1, 4, 0, " + std::to_string(values[0]) + ")");
  EXPECT_EQ(sets[1], "VornXConfRegMaskSet(1, 4, 1, " + std::to_string(masks[0]) + ")");
  EXPECT_EQ(sets[2], "VornXConfRegSet(1, 5, 0, " + std::to_string(values[1]) + ")");
  EXPECT_EQ(sets[11], "VornXConfRegMaskSet(1, 9, 1, 0)");
  // One programming call serves all six registers.
  EXPECT_EQ(Calls("VornXPUProg").size(), 1u);
  EXPECT_EQ(Traced("2146: VornXBoardSet(m_handle, VX_BOARD_RESPECTBIOS, 0)").size(), 1u);
}

TEST_F(PcixConfig, TheCommandRegisterIsCheckedUnderAMask) {
  TestPcixCard& card = Offline();
  // With 0x6 in the register, a mask of 0 compares nothing and any value passes; 0x6 & 0x4 equals
  // the expected 0x4, while 0x6 & 0x1 is 0 and not the expected 1.
  VornXConfRegSet(card.Handle(), 0x4, 0x6);
  VornXTConfigProg(card.Handle());
  EXPECT_TRUE(card.BARCheck(0x12345678, 0));
  EXPECT_TRUE(card.BARCheck(0x4, 0x4));
  EXPECT_FALSE(card.BARCheck(0x1, 0x1));
}

TEST_F(PcixConfig, BarOperationsNeedASession) {
  // The card is constructed but never initialised, so it has no handle to work with, and both
  // operations must throw instead of returning a result.
  TestPcixCard card(&m_root, "T4475A");
  uint32_t values[6] = {};
  EXPECT_THROW(card.BARSetup(values, values), BErr);
  EXPECT_THROW(card.BARCheck(0, 0), BErr);
}

}  // namespace
