/*
 * Runs the compliance tests against a card that notes each call as a string, then compares the
 * notes and the log text. The notes give the order and arguments of the calls, while the settable
 * command value decides whether the register check passes.
 */
#include "platform/sigkit/sigkit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A card that records what the tests drive.
class RecordingCard : public SigCard {
 public:
  void BARSetup(uint32_t* values, uint32_t* masks) override {
    // The first value and the last mask stand for both arrays, so a swapped or shifted pointer
    // would show.
    calls.push_back("BARSetup " + std::to_string(values[0]) + " " + std::to_string(masks[5]));
  }
  bool BARCheck(uint32_t expected, uint32_t mask) override {
    calls.push_back("BARCheck " + std::to_string(expected) + " " + std::to_string(mask));
    // Bits outside mask are ignored: 0x7 & 6 is 6 and passes for an expected 6.
    return (command & mask) == expected;
  }
  void MCTSetupRun() override { calls.push_back("MCTSetupRun"); }
  void InterruptPinSetup(uint8_t pin) override { calls.push_back("Pin " + std::to_string(pin)); }
  void AssertInterrupt(uint8_t pin) override { calls.push_back("Assert " + std::to_string(pin)); }
  void DeassertInterrupt(uint8_t pin) override {
    calls.push_back("Deassert " + std::to_string(pin));
  }
  uint32_t command = 0x7;
  std::vector<std::string> calls;
};

TEST(Sigkit, PostTestSetsTheBarsThenChecksTheCommandRegister) {
  RecordingCard card;
  SigTestParams params;
  params.barData[0] = 16;
  params.barMask[5] = 255;
  params.commandData = 6;
  params.commandMask = 6;
  std::ostringstream log;
  SigPostTest(card, params, log);
  EXPECT_EQ(card.calls, (std::vector<std::string>{"BARSetup 16 255", "BARCheck 6 6"}));
  EXPECT_NE(log.str().find("BAR0 set to 00000010 mask 00000000\n"), std::string::npos);
  EXPECT_NE(log.str().find("Command register check (data 00000006 mask 00000006): passed\n"),
            std::string::npos);
  card.command = 0;
  std::ostringstream failed;
  SigCardTest(card, params, failed);
  // The full text is compared, which also shows that the card test logs no BAR lines.
  EXPECT_EQ(failed.str(),
            "SIG Cardtest\nCommand register check (data 00000006 mask 00000006): FAILED\n");
}

TEST(Sigkit, InterruptPinsAndTheLatencyTest) {
  struct Case {
    uint32_t pin;
    std::vector<std::string> calls;
    const char* logged;
  };
  // 260 is 0x104, whose low byte is 4: it must be refused, not driven as INTD#.
  const Case cases[] = {
      {1, {"Pin 1", "Assert 1", "Deassert 1"}, "INTA# asserted and released"},
      {4, {"Pin 4", "Assert 4", "Deassert 4"}, "INTD# asserted and released"},
      {0, {}, "interrupt pin 0 is not INTA# to INTD#"},
      {260, {}, "interrupt pin 260 is not"},
  };
  for (const Case& c : cases) {
    // A new card per case, so calls starts empty and the refused pins must leave it so.
    RecordingCard card;
    SigTestParams params;
    params.interruptPin = c.pin;
    std::ostringstream log;
    SigInterruptTest(card, params, log);
    EXPECT_EQ(card.calls, c.calls) << c.pin;
    EXPECT_NE(log.str().find(c.logged), std::string::npos) << log.str();
  }
  RecordingCard card;
  std::ostringstream log;
  SigLatencyTest(card, log);
  EXPECT_EQ(card.calls, std::vector<std::string>{"MCTSetupRun"});
}

}  // namespace
