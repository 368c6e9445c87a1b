// The compliance tests of an add-on card: base address registers, the
// command register, the maximum completion time and interrupt routing. Each
// drives the card through the operations of SigCard and writes what it did
// and its verdict to the log; a card's own errors pass through.
#pragma once

#include <cstdint>
#include <iosfwd>

// What the compliance tests drive on a card.
class SigCard {
 public:
  // Values and writable-bit masks of the six base address registers.
  virtual void BARSetup(uint32_t* values, uint32_t* masks) = 0;
  // Whether the bits of mask in the command register read expected.
  virtual bool BARCheck(uint32_t expected, uint32_t mask) = 0;
  virtual void MCTSetupRun() = 0;
  virtual void InterruptPinSetup(uint8_t pin) = 0;
  virtual void AssertInterrupt(uint8_t pin) = 0;
  virtual void DeassertInterrupt(uint8_t pin) = 0;

 protected:
  ~SigCard() = default;
};

constexpr int kSigBars = 6;

// The settings of a compliance test.
struct SigTestParams {
  uint32_t barData[kSigBars] = {};
  uint32_t barMask[kSigBars] = {};
  uint32_t commandData = 0;
  uint32_t commandMask = 0;
  uint32_t interruptPin = 0;  // 1 INTA# .. 4 INTD#
};

// The command register's bits of commandMask must read commandData.
void SigCardTest(SigCard& card, const SigTestParams& params, std::ostream& log);
// The card's BARs get the values and masks, then the command register is checked.
void SigPostTest(SigCard& card, const SigTestParams& params, std::ostream& log);
// The completion-time measurement of the card's bus.
void SigLatencyTest(SigCard& card, std::ostream& log);
// The pin is set up, asserted and released; a pin outside 1-4 is refused
// in the log and nothing is driven.
void SigInterruptTest(SigCard& card, const SigTestParams& params, std::ostream& log);
