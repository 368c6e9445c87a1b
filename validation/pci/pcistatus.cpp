// What the status poll reads while a run goes on: protocol errors of the
// observer, data-compare errors of the master and the analyzer's trigger.
#include <bit>
#include <iomanip>
#include <ostream>

#include "platform/hostpath/hostpath.h"
#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvkclass.h"
#include "validation/core/include/tvkpolicy.h"
#include "validation/pci/include/pcicard.h"

namespace {

// Rules number 0 to 63, 32 in each status word, so 65 can never equal a rule in the loop of
// ObserverStatus.
constexpr uint32_t kNoRule = 65;

// The data compare unit's registers: internal address (in 8-byte words),
// expected and received data, each as 16-bit halves, high half first.
constexpr uint32_t kCompareAddress = 0x204428;
// Two 32-bit words of two registers each: the high word at 0x204420 and 0x204422, the low word at
// 0x204424 and 0x204426. The received data is laid out the same way.
constexpr uint32_t kCompareExpected = 0x204420;
constexpr uint32_t kCompareReceived = 0x204430;

}  // namespace

// Logs the first error and every accumulated rule that is not masked, then masks rules that have
// been seen too often and clears the observer for the next poll. A set bit in m_ruleMask means
// that the rule is masked. The counts in m_ruleErrors go up once per poll in which a rule shows,
// however often it was broken in between.
void TVKPCICard::ObserverStatus() {
  if (!m_useUnit[u_OBSERVER]) return;
  // make_unique zeroes the array, so counting starts at 0. It is created once and keeps its counts
  // from poll to poll.
  if (!m_ruleErrors) m_ruleErrors = std::make_unique<int32_t[]>(kObserverRules);
  std::ostream& log = m_log.GetOStream();
  uint32_t first = 0;
  uint32_t first2 = 0;
  PCI_GUARDED(VornObsStatusGet(handle, B_OBS_FIRSTERR, &first));
  PCI_GUARDED(VornObsStatusGet(handle, B_OBS_FIRSTERR2, &first2));
  uint32_t firstRule = kNoRule;
  const char* text = nullptr;
  if (first || first2) {
    BErr::DbgPrint("Protocol error occurred\n");
    log << "Observer Status:" << std::endl;
    // The lowest set bit names the rule, and the second word counts from 32: first = 0x8 gives
    // rule 3, first = 0 with first2 = 0x4 gives rule 34. The enclosing test matters, because
    // countr_zero of 0 is 32.
    firstRule = first ? std::countr_zero(first) : 32 + std::countr_zero(first2);
    {
      TVKHandle::Guard guard(m_handle);
      VornObsErrStringGet(guard.Value(), firstRule, &text);
    }
    log << "\tPROTOCOL ERROR:" << std::endl;
    log << '\t' << firstRule << ": " << (text ? text : "") << std::endl;
  }
  uint32_t accu[2] = {};
  PCI_GUARDED(VornObsStatusGet(handle, B_OBS_ACCUERR, &accu[0]));
  PCI_GUARDED(VornObsStatusGet(handle, B_OBS_ACCUERR2, &accu[1]));
  // Rules masked on earlier polls are dropped here, so they are neither counted nor listed again.
  accu[0] &= ~m_ruleMask[0];
  accu[1] &= ~m_ruleMask[1];
  if (accu[0] || accu[1]) {
    log << "\tACCUMULATED PROTOCOL ERRORS:" << std::endl;
    const int32_t limit = static_cast<int32_t>(static_cast<uint32_t>(m_prop[pRulesCount]));
    for (uint32_t rule = 0; rule < kObserverRules; ++rule) {
      const uint32_t bit = uint32_t{1} << (rule % 32);
      if (!(accu[rule / 32] & bit)) continue;
      const int32_t count = ++m_ruleErrors[rule];
      // The first error has already been printed above; it is counted here but not listed twice.
      if (rule != firstRule) {
        text = nullptr;
        {
          TVKHandle::Guard guard(m_handle);
          VornObsErrStringGet(guard.Value(), rule, &text);
        }
        log << '\t' << rule << ": " << (text ? text : "") << std::endl;
      }
      // With a limit of 3 the rule is still logged on the third poll that shows it and masked from
      // then on. A limit of 0 masks it at its first appearance.
      if (count >= limit) {
        log << "\tmasking rule " << rule << " after " << count << " occurrences" << std::endl;
        m_ruleMask[rule / 32] |= bit;
      }
    }
  }
  // The two calls cover complementary bits: the rules still watched get 0, the masked ones 1. This
  // comes after the loop so that newly masked rules are included.
  PCI_GUARDED(VornObsMaskRegSet(handle, ~m_ruleMask[0], ~m_ruleMask[1], 0));
  PCI_GUARDED(VornObsMaskRegSet(handle, m_ruleMask[0], m_ruleMask[1], 1));
  PCI_GUARDED(VornObsStatusClear(handle));
}

void TVKPCICard::CompareStatus() {
  std::ostream& log = m_log.GetOStream();
  log << "DATA COMPARE ERROR" << std::endl;
  ++m_compareErrors;
  {
    TVKHandle::Guard guard(m_handle);
    if (!IsOpen() || !VornHasTessaro(guard.Value())) {
      throw TVKAssertion(
          kPCISource,
          "VornIsOpen(m_handle.ConstHandle()) && VornHasTessaro(m_handle.ConstHandle())", __LINE__);
    }
  }
  // Two registers as one word, the first the high half.
  auto word = [this](uint32_t reg) {
    uint32_t high = 0;
    uint32_t low = 0;
    PCI_GUARDED(VornDirectRegRead(handle, reg, &high));
    PCI_GUARDED(VornDirectRegRead(handle, reg + 2, &low));
    return high << 16 | low;
  };
  // The register counts 8-byte words, so a reading of 0x10 is logged as byte address 80 hex.
  const uint32_t address = word(kCompareAddress) * 8;
  const uint32_t expectedHigh = word(kCompareExpected);
  const uint32_t expectedLow = word(kCompareExpected + 4);
  const uint32_t receivedHigh = word(kCompareReceived);
  const uint32_t receivedLow = word(kCompareReceived + 4);
  // std::hex stays set on a stream, and this is the log that all other output uses. Without
  // restoring the flags later decimal numbers would come out in hex.
  const std::ios_base::fmtflags flags = log.flags();
  log << std::hex;
  log << "\tInternal Address: " << std::setw(5) << address << "\\h" << std::endl;
  log << "\tExpected: HI: " << std::setw(8) << expectedHigh << "\\h"
      << " LO: " << expectedLow << "\\h" << std::endl;
  log << "\tReceived: HI: " << std::setw(8) << receivedHigh << "\\h"
      << " LO: " << receivedLow << "\\h" << std::endl;
  log.flags(flags);
  // UpdateStatus calls this method whenever the bit is set. It is cleared last, after the
  // registers have been read, so that the next poll reports a new error and not this one.
  PCI_GUARDED(VornStatusRegClear(handle, B_STATUS_DATA_ERR));
}

// Without pUploadTrace a trigger is only reported and the trace memory is left as it is. With it
// the capture is stopped, written to a file and started again, so one run can save several traces.
void TVKPCICard::TracememoryStatus() {
  if (!m_useUnit[u_TRACEMEMORY]) return;
  const bool upload = m_prop[pUploadTrace];
  uint32_t status = 0;
  PCI_GUARDED(VornTraceStatusGet(handle, B_TRC_STAT, &status));
  if (!(status & B_TRCSTAT_TRIGGERED)) return;
  TriggerOccurred();
  if (!upload) return;
  BString name = TraceUploadName();
  // The capture has to stand still while it is dumped; it is restarted only after the file is
  // written.
  PCI_GUARDED(VornTraceStop(handle));
  TVKClass* myClass = GetTVKClass();
  if (!myClass) throw TVKAssertion(kPCISource, "myClass", __LINE__);
  myClass->MakeFilePath(TVKClass::FT_WFM, name);
  m_log.GetOStream() << "Saving Analyzer Trace to file " << HostPath(name) << std::endl;
  PCI_GUARDED(VornTraceMemoryFileDump(handle, name));
  // Reset before the restart, so that the next capture starts with no trigger noted.
  m_triggerReported = false;
  PCI_GUARDED(VornTraceRun(handle));
}
