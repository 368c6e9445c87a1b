/*
 * Checks how the card's interrupt operations reach the library: InterruptPinSetup writes the pin
 * into the configuration space, while AssertInterrupt and DeassertInterrupt raise and clear one
 * line. Pins count from 1 to 4, and the set-up also takes 0 for no pin. The refusal test shows
 * that the range is checked before the card is touched, and that an open session is needed.
 */
#include "validation/pcix/tests/pcixfixture.h"

namespace {

using PcixInterrupt = PcixTest;

TEST_F(PcixInterrupt, ThePinGoesIntoTheConfigurationSpaceTheLineByteStaysWritable) {
  TestPcixCard& card = Offline();
  const int h = card.Handle();
  // Register 0x3c holds the interrupt line in its low byte and the pin in the next one. Starting
  // from 0x1FF, pin 2 must give 0x2FF with the line byte 0xFF kept.
  ASSERT_EQ(VornXConfRegSet(h, 0x3c, 0x1FF), VX_OK);
  ASSERT_EQ(VornXConfRegMaskSet(h, 0x3c, 0x0), VX_OK);
  cardsim_log_clear();
  card.InterruptPinSetup(2);
  uint32_t value = 0;
  uint32_t mask = 0;
  VornXConfRegGet(h, 0x3c, &value);
  VornXConfRegMaskGet(h, 0x3c, &mask);
  EXPECT_EQ(value, 0x2FFu);
  EXPECT_EQ(mask & 0xFF, 0xFFu);
  EXPECT_EQ(Calls("VornXPUProg").size(), 1u);
  card.InterruptPinSetup(0);
  VornXConfRegGet(h, 0x3c, &value);
  EXPECT_EQ(value, 0xFFu) << "no interrupt pin";
}

TEST_F(PcixInterrupt, PinsRaiseAndClearTheirOwnLine) {
  TestPcixCard& card = Offline();
  const int h = card.Handle();
  const std::string hs = std::to_string(h);
  cardsim_log_clear();
  // Pin n becomes bit n - 1: pin 3 gives 1 << 2 = 4.
  card.AssertInterrupt(3);
  EXPECT_EQ(Calls("VornXInterruptGenerate"),
            (std::vector<std::string>{"VornXInterruptGenerate(" + hs + ", 4)"}))
      << "INTC is the third line bit";
  uint32_t status = 0;
  VornXStatusRead(h, VX_STAT_INTC, &status);
  EXPECT_EQ(status, 1u);
  card.DeassertInterrupt(3);
  VornXStatusRead(h, VX_STAT_INTC, &status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(card.Status(), TVKBase::st_IDLE);
}

TEST_F(PcixInterrupt, APinOutOfRangeIsRefusedWithoutACardCall) {
  // Pin 0 is missing for InterruptPinSetup because it is valid there.
  const std::pair<void (TVKPCIXCard::*)(uint8_t), uint8_t> refused[] = {
      {&TVKPCIXCard::InterruptPinSetup, 5},
      {&TVKPCIXCard::AssertInterrupt, 0},
      {&TVKPCIXCard::DeassertInterrupt, 0},
      {&TVKPCIXCard::AssertInterrupt, 5},
  };
  for (auto [operation, pin] : refused) {
    // A refusal leaves the card in error, so each case gets a new one; the reference from the
    // round before dies when the fixture replaces its card.
    TestPcixCard& card = Offline();
    cardsim_log_clear();
    // The init captures are needed because C++17 does not let a lambda capture structured bindings
    // directly.
    EXPECT_EQ(ErrorOf([&, operation = operation, pin = pin] { (card.*operation)(pin); }),
              "Card Error: Parameter 'interruptPin' out of range");
    EXPECT_EQ(std::string(card.Log().GetString()), "Parameter 'interruptPin' out of range.\n");
    EXPECT_EQ(card.Status(), TVKBase::st_ERROR);
    EXPECT_EQ(Calls("VornXConfReg").size() + Calls("VornXInterrupt").size() +
                  Calls("VornXStatusClear").size(),
              0u);
  }
  // Never initialised, so it has no session, and a valid pin still fails.
  TestPcixCard closed(&m_root, "T4475A");
  EXPECT_EQ(ErrorOf([&] { closed.AssertInterrupt(1); }),
            "Assertion failed pcixcard: VornXIsOpen(m_handle.ConstHandle()) line 2326");
}

}  // namespace
