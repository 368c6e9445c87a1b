// What the compliance tests drive on a classic card: base address
// registers, the command register, the interrupt pin and lines, and the
// trace memory armed for the completion time of memory transactions.
#include <sstream>

#include "platform/sigkit/sigkit.h"
#include "trace/tests/golden.h"
#include "validation/pci/tests/pcifixture.h"

namespace {

// Runs the card's compliance services, first one by one and then through SigPostTest and
// SigInterruptTest, and checks the registers, the call log and the card's own log afterwards. The
// card comes from PCIRunTest with default settings and permutations off. Config reads registers
// straight from the library, so a result does not depend on the card class under test. A refused
// call leaves the card in the error state, so tests that go on after one put it back to idle
// first.
class ComplianceTest : public PCIRunTest {
 protected:
  uint32_t Config(uint32_t offset) const {
    uint32_t value = 0;
    EXPECT_EQ(VornConfRegGet(h, offset, &value), B_OK);
    return value;
  }
};

TEST_F(ComplianceTest, BaseAddressRegistersWithDecodingOff) {
  // The low digit 7 sets the I/O, memory and bus master enables. Clearing bits 0 and 1 must leave
  // 4, with the upper half 0x02B0 untouched.
  ASSERT_EQ(VornConfRegSet(h, 0x04, 0x02B00007), B_OK);
  // Entries 1 and 5 have bit 0 set, the mark of an I/O register, and entry 3 is all zero but
  // checked like the rest. The first mask, 0xFFFFF000, stands for a range of 0x1000 bytes.
  uint32_t data[6] = {0x1000, 0x2001, 0x30000000, 0, 0x5000, 0x6001};
  uint32_t mask[6] = {0xFFFFF000, 0xFFFFFF01, 0xFF000000, 0, 0xFFFFFFF0, 0xFFFFFFFC};
  cardasim_log_clear();
  card->BARSetup(data, mask);
  // Compared before the Config reads below, which are library calls too.
  EXPECT_GOLDEN("barsetup.txt", LogText());
  EXPECT_EQ(Config(0x04), 0x02B00004u) << "all but the I/O and memory enables kept";
  for (uint32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(Config(0x10 + 4 * i), data[i]) << i;
    EXPECT_EQ(cardasim_conf_reg_mask(h, 0x10 + 4 * i), mask[i]) << i;
  }

  // The register now holds 0x02B00004. Under mask 7 that is 4, which equals the first value and
  // differs from 5 in bit 0.
  EXPECT_TRUE(card->BARCheck(0x4, 0x7));
  EXPECT_FALSE(card->BARCheck(0x5, 0x7));
  EXPECT_TRUE(card->BARCheck(0xFFFFFFFF, 0)) << "no bit compared";
  EXPECT_TRUE(card->BARCheck(0x02B00000, 0xFFFF0000));
}

TEST_F(ComplianceTest, TheInterruptPinAndLines) {
  ASSERT_EQ(VornConfRegSet(h, 0x3C, 0x12340A0B), B_OK);
  card->InterruptPinSetup(3);
  EXPECT_EQ(Config(0x3C), 0x1234030Bu);
  card->InterruptPinSetup(0);
  EXPECT_EQ(Config(0x3C), 0x1234000Bu) << "no pin; line and upper half kept";
  EXPECT_EQ(cardasim_calls("VornAllPropStore"), 2);

  for (uint8_t pin = 1; pin <= 4; ++pin) {
    SCOPED_TRACE(pin);
    // Pin 1 gives 0x100 and pin 4 gives 0x800. Comparing under 0xF00 also shows that no other
    // pin's bit is set.
    const uint32_t bit = 0x100u << (pin - 1);
    card->AssertInterrupt(pin);
    uint32_t status = 0;
    ASSERT_EQ(VornStatusRegGet(h, &status), B_OK);
    EXPECT_EQ(status & 0xF00, bit);
    card->DeassertInterrupt(pin);
    ASSERT_EQ(VornStatusRegGet(h, &status), B_OK);
    EXPECT_EQ(status & 0xF00, 0u);
  }
}

TEST_F(ComplianceTest, APinOutOfRangeIsAnError) {
  const std::string out = "Card Error: Parameter 'interruptPin' out of range";
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  // Pin 0 is missing for the set-up because it is valid there and means no pin; only asserting and
  // releasing need a pin from 1 to 4.
  const Case cases[] = {
      {"pin 5", [&] { card->InterruptPinSetup(5); }},
      {"assert 0", [&] { card->AssertInterrupt(0); }},
      {"deassert 5", [&] { card->DeassertInterrupt(5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left st_ERROR, which would make the status check below pass without a new
    // error.
    card->SetState(TVKBase::st_IDLE);
    cardasim_log_clear();
    EXPECT_EQ(ErrorOf(c.call), out);
    EXPECT_EQ(card->NewLog(), "Parameter 'interruptPin' out of range.\n");
    EXPECT_EQ(card->Status(), TVKBase::st_ERROR);
    EXPECT_EQ(cardasim_log(), std::vector<std::string>{"VornIsOpen(" + std::to_string(h) + ")"})
        << "no card call but the open check";
  }
}

TEST_F(ComplianceTest, TheCompletionTimeTraceStartsAtOnce) {
  card->CardInit();
  card->m_location.SetBusSpeed(66666666);
  cardasim_log_clear();
  card->MCTSetupRun();
  EXPECT_GOLDEN("mctsetup.txt", LogText());
  EXPECT_EQ(card->Status(), TVKBase::st_RUNNING);
  EXPECT_EQ(cardasim_calls("VornTraceRun"), 1) << "the trace memory takes part";

  // Without a known bus speed the sequencer must still get a usable value, 333, and not one worked
  // out from 0.
  card->m_location.SetBusSpeed(0);
  cardasim_log_clear();
  card->MCTSetupRun();
  EXPECT_EQ(CallsOf("VornTrigSeqGenPropSet"),
            std::vector<std::string>{"VornTrigSeqGenPropSet(" + std::to_string(h) + ", 0, 333)"});

  // The runs above left the card running; starting from idle shows that the failed attempt does
  // not change the state.
  card->SetState(TVKBase::st_IDLE);
  cardasim_fault("VornAnalyzerStop", B_ERR_RANGE);
  cardasim_log_clear();
  card->MCTSetupRun();
  EXPECT_EQ(card->NewLog(), "Cannot stop Tracememory: injected fault in VornAnalyzerStop\n");
  EXPECT_FALSE(card->m_useUnit[TVKTestCard::u_TRACEMEMORY]);
  EXPECT_EQ(card->Status(), TVKBase::st_IDLE) << "given up without an error";
  EXPECT_EQ(cardasim_log().size(), 2u) << "the stop and the error text";
}

TEST_F(ComplianceTest, TheComplianceLibraryDrivesTheCard) {
  SigTestParams params;
  params.barData[0] = 0x8000;
  params.barMask[0] = 0xFFFF8000;
  // The mask picks the I/O and memory enables. The base address set-up has switched both off, so
  // the expected data is 0.
  params.commandData = 0x0;
  params.commandMask = 0x3;
  params.interruptPin = 2;
  std::ostringstream log;
  SigPostTest(*card, params, log);
  SigInterruptTest(*card, params, log);
  EXPECT_NE(log.str().find("Command register check (data 00000000 mask 00000003): passed"),
            std::string::npos)
      << log.str();
  EXPECT_NE(log.str().find("INTB# asserted and released"), std::string::npos);
  EXPECT_EQ(Config(0x10), 0x8000u);
  EXPECT_EQ((Config(0x3C) >> 8) & 0xFF, 2u);
  EXPECT_EQ(CallsOf("VornInterruptGenerate"),
            std::vector<std::string>{"VornInterruptGenerate(" + std::to_string(h) + ", 2)"});
  // Pin 2 has status bit 0x100 << 1 = 0x200, which the log writes in decimal as 512.
  EXPECT_EQ(CallsOf("VornStatusRegClear").back(),
            "VornStatusRegClear(" + std::to_string(h) + ", 512)");
}

TEST_F(ComplianceTest, AClosedCardRefusesTheServices) {
  // Closed through the library, so the card object still holds the old handle and each service has
  // to find out by its own open check. The arguments below are in range and give no other reason
  // to refuse.
  ASSERT_EQ(VornClose(h), B_OK);
  uint32_t values[6] = {}, masks[6] = {};
  for (const std::function<void()>& call : std::vector<std::function<void()>>{
           [&] { card->BARSetup(values, masks); }, [&] { card->BARCheck(0, 0); },
           [&] { card->InterruptPinSetup(1); }, [&] { card->AssertInterrupt(1); },
           [&] { card->DeassertInterrupt(1); }}) {
    EXPECT_NE(ErrorOf(call).find("pcicard: VornIsOpen(m_handle.ConstHandle())"), std::string::npos);
  }
}

}  // namespace
