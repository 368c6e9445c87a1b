/*
 * Runs the compliance steps on a card and writes their outcome to the log as lines of text. The
 * card test is the command register check alone, while the post test programs the base address
 * registers first and then makes the same check.
 */
#include "platform/sigkit/sigkit.h"

#include <cstdio>
#include <ostream>

namespace {

constexpr uint32_t kFirstPin = 1;
constexpr uint32_t kLastPin = 4;

void CommandCheck(SigCard& card, const SigTestParams& params, std::ostream& log) {
  char line[96];
  std::snprintf(line, sizeof line,
                "Command register check (data %08x mask %08x): ", params.commandData,
                params.commandMask);
  log << line << (card.BARCheck(params.commandData, params.commandMask) ? "passed" : "FAILED")
      << '\n';
}

}  // namespace

void SigCardTest(SigCard& card, const SigTestParams& params, std::ostream& log) {
  log << "SIG Cardtest" << '\n';
  CommandCheck(card, params, log);
}

void SigPostTest(SigCard& card, const SigTestParams& params, std::ostream& log) {
  log << "SIG Posttest" << '\n';
  // BARSetup takes pointers it may write through; the copy keeps the caller's settings and the
  // logged values unchanged.
  SigTestParams copy = params;
  card.BARSetup(copy.barData, copy.barMask);
  char line[64];
  for (int bar = 0; bar < kSigBars; ++bar) {
    std::snprintf(line, sizeof line, "BAR%d set to %08x mask %08x", bar, params.barData[bar],
                  params.barMask[bar]);
    log << line << '\n';
  }
  CommandCheck(card, params, log);
}

void SigLatencyTest(SigCard& card, std::ostream& log) {
  log << "MCT Test: completion time measurement started" << '\n';
  card.MCTSetupRun();
}

void SigInterruptTest(SigCard& card, const SigTestParams& params, std::ostream& log) {
  const uint32_t pin = params.interruptPin;
  // Tested at full width before the cast to a byte, as 260 would become pin 4.
  if (pin < kFirstPin || pin > kLastPin) {
    log << "SIG Interrupt routing test: interrupt pin " << pin << " is not INTA# to INTD#" << '\n';
    return;
  }
  const auto line = static_cast<uint8_t>(pin);
  card.InterruptPinSetup(line);
  card.AssertInterrupt(line);
  card.DeassertInterrupt(line);
  // Pin 4 gives 'A' + 4 - 1 = 'D'.
  log << "SIG Interrupt routing test: INT" << static_cast<char>('A' + pin - kFirstPin)
      << "# asserted and released" << '\n';
}
