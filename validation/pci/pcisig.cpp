// What the compliance tests drive on a classic card: its base address
// registers, its interrupt pin and lines, and the trace memory armed for the
// maximum completion time.
#include <iterator>
#include <ostream>

#include "validation/pci/include/pcicard.h"
#include "validation/pci/pciheader.h"

namespace {

using namespace pciheader;

constexpr uint32_t kSpaceEnables = kCommandIo | kCommandMemory;
constexpr uint32_t kPinByte = 0xFF00;
constexpr uint32_t kPinShift = 8;
constexpr uint8_t kLastPin = 4;

constexpr b_interrupttype kLines[kLastPin] = {B_INTA, B_INTB, B_INTC, B_INTD};

// A memory transaction may take 10 µs to complete: that many bus clocks.
constexpr double kCompletionSeconds = 0.00001;
constexpr uint32_t kPreloadWithoutSpeed = 333;

// One transition of the completion-time sequencer and its five conditions
// in the order they are set.
struct Transition {
  uint32_t from, to;
  SPCICondition conditions[5];
};
// pt8 a memory command, pt9 the address phase, pt1 a data phase; !pt4 an
// error the trace memory triggers on, tc the counter run out.
// clang-format off
constexpr Transition kCompletion[] = {
    {0, 0, {{B_TRIGSEQ_XCOND, "!(pt8 && pt9)"}, {B_TRIGSEQ_CLOAD, "0"}, {B_TRIGSEQ_TRIGCOND, "!pt4"},
            {B_TRIGSEQ_SQCOND, "1"}, {B_TRIGSEQ_CE, "0"}}},
    {0, 1, {{B_TRIGSEQ_XCOND, "(pt8 && pt9)"}, {B_TRIGSEQ_CLOAD, "1"}, {B_TRIGSEQ_TRIGCOND, "!pt4"},
            {B_TRIGSEQ_SQCOND, "1"}, {B_TRIGSEQ_CE, "0"}}},
    {1, 0, {{B_TRIGSEQ_XCOND, "pt1"}, {B_TRIGSEQ_CLOAD, "0"}, {B_TRIGSEQ_CE, "0"},
            {B_TRIGSEQ_TRIGCOND, "(!pt4) | tc"}, {B_TRIGSEQ_SQCOND, "1"}}},
    {1, 1, {{B_TRIGSEQ_XCOND, "!pt1"}, {B_TRIGSEQ_CLOAD, "0"}, {B_TRIGSEQ_CE, "1"},
            {B_TRIGSEQ_TRIGCOND, "(!pt4) | tc"}, {B_TRIGSEQ_SQCOND, "1"}}},
};
// clang-format on

}  // namespace

void TVKPCICard::BARSetup(uint32_t* data, uint32_t* mask) {
  AssertOpen(__LINE__);
  uint32_t td = 0;
  PCI_GUARDED(VornConfRegGet(handle, kCommand, &td));
  PCI_GUARDED(VornConfRegSet(handle, kCommand, td & ~kSpaceEnables));
  for (uint32_t i = 0; i < kBars; ++i) {
    const uint32_t offset = kFirstBar + 4 * i;
    PCI_GUARDED(VornConfRegMaskSet(handle, offset, mask[i]));
    PCI_GUARDED(VornConfRegSet(handle, offset, data[i]));
  }
  PCI_GUARDED(VornAllPropStore(handle));
}

bool TVKPCICard::BARCheck(uint32_t expected, uint32_t mask) {
  AssertOpen(__LINE__);
  uint32_t value = 0;
  PCI_GUARDED(VornConfRegGet(handle, kCommand, &value));
  return (value & mask) == (expected & mask);
}

void TVKPCICard::InterruptPinSetup(uint8_t pin) {
  AssertOpen(__LINE__);
  if (pin > kLastPin) PinOutOfRange();
  uint32_t value = 0;
  PCI_GUARDED(VornConfRegGet(handle, kInterrupt, &value));
  value = (value & ~kPinByte) | (uint32_t{pin} << kPinShift);
  PCI_GUARDED(VornConfRegSet(handle, kInterrupt, value));
  PCI_GUARDED(VornAllPropStore(handle));
}

void TVKPCICard::AssertInterrupt(uint8_t pin) {
  AssertOpen(__LINE__);
  if (pin < 1 || pin > kLastPin) PinOutOfRange();
  PCI_GUARDED(VornInterruptGenerate(handle, kLines[pin - 1]));
}

void TVKPCICard::DeassertInterrupt(uint8_t pin) {
  AssertOpen(__LINE__);
  if (pin < 1 || pin > kLastPin) PinOutOfRange();
  PCI_GUARDED(VornStatusRegClear(handle, B_STATUS_INTA << (pin - 1)));
}

void TVKPCICard::MCTSetupRun() {
  if (!StopTracememoryForSetup()) return;
  TraceCaptureSetup();
  const double speed = m_location.BusSpeed();
  const uint32_t preload =
      speed > 0 ? static_cast<uint32_t>(speed * kCompletionSeconds) : kPreloadWithoutSpeed;
  PCI_GUARDED(VornTrigSeqGenPropSet(handle, B_TRIGSEQGEN_CTRC_PREL, preload));
  PCI_GUARDED(VornTrigSeqPropDefaultSet(handle));
  for (uint32_t n = 0; n < std::size(kCompletion); ++n) {
    const Transition& t = kCompletion[n];
    SequencerTransition(false, n, t.from, t.to, t.conditions);
  }
  PCI_GUARDED(VornTrigSeqProg(handle));
  TracememoryRun();
  m_state = st_RUNNING;
}
