// Starting and stopping the card's units during a run, and the readout of
// the performance counters on every status poll.
#include <ostream>

#include "validation/core/include/propkeys.h"
#include "validation/core/include/tvktimer.h"
#include "validation/pci/include/pcicard.h"

namespace {

// The library's answer when a block page could not run to its end.
constexpr b_errtype kBlockNotDone = static_cast<b_errtype>(3);
// The library's code of a master abort.
constexpr b_errtype kMasterAbort = static_cast<b_errtype>(35);
// How long the trial run in MasterRun is left going before it is stopped.
constexpr int64_t kProbeSettleMs = 100;
// Lower bound of the pause between two polls in MasterStop.
constexpr int64_t kMinStopWaitMs = 10;
// Polls of a master that does not stop before the driver gives up; a
// master that keeps showing an abort is given up on as well.
constexpr int kMaxStopPolls = 1000;

void Sleep(int64_t ms) { TVKTimer().Wait(ms); }

// A counter read as its low and high half.
struct CounterPair {
  b_perfctrtype low, high;
};
constexpr CounterPair kCounters[] = {
    {B_PERFCTR_A, B_PERFCTR_A_HI}, {B_PERFCTR_B, B_PERFCTR_B_HI}, {B_REFCTR, B_REFCTR_HI}};

}  // namespace

// Starts the master twice. A trial with single repeat and page attributes shows whether the block
// page runs at all; after it has been stopped, the same page is started for good with sequential
// attributes and endless repeat. A failure in the trial sets st_ERROR, adds to m_err and throws.
// SetUp must have been done before, or the call throws at once.
void TVKPCICard::MasterRun() {
  if (!m_unitArmed[u_MASTER]) return;
  if (!m_unitSetUp[u_MASTER]) throw BErr(BErr::es_CARDERROR, "Master not initialized", 0);
  const uint32_t page = m_prop[pMasterBlockpage];
  uint32_t enabled = 0;
  PCI_GUARDED(VornMasterGenPropSet(handle, B_MGEN_REPEATMODE, B_REPEATMODE_SINGLE));
  PCI_GUARDED(VornMasterGenPropSet(handle, B_MGEN_ATTRMODE, B_ATTRMODE_PAGE));
  PCI_GUARDED(VornMasterGenPropGet(handle, B_MGEN_MASTERENABLE, &enabled));
  if (!enabled) {
    m_log.GetOStream() << "Master is not enabled in configspace.Check BIOS settings" << std::endl;
    m_state = st_ERROR;
    const BErr e(BErr::es_CARDERROR, "Master not enabled in configspace", 0);
    m_err.Push(e);
    throw e;
  }
  b_errtype rc = B_OK;
  {
    TVKHandle::Guard guard(m_handle);
    rc = VornMasterBlockPageRun(guard.Value(), page);
  }
  // kBlockNotDone is held back here because it may be the result of a master abort. The status
  // register decides which message is given; without an abort it still counts as a failure below.
  bool failed = rc != B_OK && rc != kBlockNotDone;
  if (!failed) {
    uint32_t status = 0;
    PCI_GUARDED(VornStatusRegGet(handle, &status));
    if (status & B_STATUS_MASTER_ABORT) {
      m_log.GetOStream()
          << "Master Abort detected! Target does not respond\nor the call is not propagated "
             "through the bridge(s)"
          << std::endl;
      TVKHandle::Guard guard(m_handle);
      // Plants the abort as the library's last error, so that the text fetched for the exception
      // below names it.
      VornLastErrorSet(guard.Value(), kMasterAbort);
      failed = true;
    } else {
      failed = rc == kBlockNotDone;
    }
  }
  if (failed) {
    m_state = st_ERROR;
    BErr e;
    {
      TVKHandle::Guard guard(m_handle);
      e = BErr(BErr::es_CARDERROR, VornLastErrorStringGet(guard.Value()), 0);
    }
    m_err.Push(e);
    m_log.GetOStream() << "Master could not be started. See CardLog for details" << std::endl;
    throw e;
  }
  Sleep(kProbeSettleMs);
  // The trial must have ended before the modes are changed for the real run.
  MasterStop();
  PCI_GUARDED(VornMasterGenPropSet(handle, B_MGEN_ATTRMODE, B_ATTRMODE_SEQUENTIAL));
  PCI_GUARDED(VornMasterGenPropSet(handle, B_MGEN_REPEATMODE, B_REPEATMODE_INFINITE));
  PCI_GUARDED(VornMasterBlockPageRun(handle, page));
}

// Returns at once if the master is idle. Otherwise it requests a stop and polls until the busy bit
// drops, and throws if the status cannot be read or the master stays busy.
void TVKPCICard::MasterStop() {
  uint32_t status = 0;
  PCI_GUARDED(VornStatusRegGet(handle, &status));
  if (!(status & B_STATUS_MASTER_BUSY)) return;
  int64_t wait = kMinStopWaitMs;
  if (m_location.BusSpeed() > 0) {
    // Milliseconds, longer for a slower bus: 50000 Hz gives 20. At 33333333 Hz the quotient 0.03
    // is cut to 0 and the minimum of 10 applies.
    wait = static_cast<int64_t>(1000000.0 / m_location.BusSpeed());
    if (wait < kMinStopWaitMs) wait = kMinStopWaitMs;
  }
  PCI_LOGGED(VornMasterStop(handle));
  Sleep(wait);
  TVKHandle::Guard guard(m_handle);
  int polls = 0;
  b_errtype rc = VornStatusRegGet(guard.Value(), &status);
  while (rc == B_OK && (status & B_STATUS_MASTER_BUSY)) {
    ++polls;
    Sleep(wait);
    // Gives up on poll 1001, which at 10 ms a poll is about ten seconds. One more stop is
    // requested, and the code set here makes the throw after the loop happen.
    if (polls > kMaxStopPolls) {
      m_log.GetOStream() << "Unable to stop master" << std::endl;
      VornMasterStop(guard.Value());
      rc = kBlockNotDone;
      break;
    }
    rc = VornStatusRegGet(guard.Value(), &status);
  }
  if (rc != B_OK) throw BErr(BErr::es_CARDERROR, VornLastErrorStringGet(guard.Value()), 0);
}

void TVKPCICard::PerformanceRun() {
  if (m_unitArmed[u_PERFORMANCE]) PCI_GUARDED(VornPerfRun(handle));
}

void TVKPCICard::PerformanceStop() { PCI_GUARDED(VornPerfStop(handle)); }

// The trace memory starts before the trigger I/O sequencer, and TracememoryStop halts them in the
// same order. Only the start depends on the unit being armed; the stop is sent regardless.
void TVKPCICard::TracememoryRun() {
  TVKTestCard::TracememoryRun();
  if (!m_unitArmed[u_TRACEMEMORY]) return;
  PCI_GUARDED(VornTraceRun(handle));
  if (m_prop[pUseTrigIO]) PCI_GUARDED(VornTrigIORun(handle));
}

void TVKPCICard::TracememoryStop() {
  PCI_GUARDED(VornTraceStop(handle));
  if (m_prop[pUseTrigIO]) PCI_GUARDED(VornTrigIOStop(handle));
}

// The observer gets no start command here. Clearing the low 16 status bits and its own status is
// what keeps errors from before the run out of the first poll.
void TVKPCICard::ObserverRun() {
  if (!m_unitArmed[u_OBSERVER]) return;
  PCI_GUARDED(VornStatusRegClear(handle, 0xFFFF));
  PCI_GUARDED(VornObsStatusClear(handle));
}

// Updates the counters once and then reads up to two measures, the whole bus and this card, each
// only if its property exists.
void TVKPCICard::PerformanceStatus() {
  if (!m_useUnit[u_PERFORMANCE]) return;
  PCI_GUARDED(VornPerfUpdate(handle));
  m_log.GetOStream() << "Performance Status" << std::endl;
  // The three counters of a measure, as doubles.
  auto read = [this](uint32_t measure, double(&values)[3]) {
    for (size_t i = 0; i < 3; ++i) {
      uint32_t low = 0;
      uint32_t high = 0;
      PCI_GUARDED(VornPerfCtrRead(handle, measure, kCounters[i].low, &low));
      PCI_GUARDED(VornPerfCtrRead(handle, measure, kCounters[i].high, &high));
      // The high half counts units of 2^32: high = 1 and low = 5 give 4294967301. A double holds
      // such values exactly up to 2^53.
      values[i] = high * 4294967296.0 + low;
    }
  };
  double values[3] = {};
  if (m_prop.Exists(pPerformanceMeasure)) {
    const uint32_t measure = m_prop[pPerformanceMeasure];
    uint32_t status = 0;
    PCI_GUARDED(VornPerfStatusGet(handle, measure, &status));
    read(measure, values);
    m_busPerformance.Update(values[0], values[1], values[2]);
    m_log.GetOStream() << "  whole bus: " << m_busPerformance << std::endl;
  }
  if (m_prop.Exists(pPerformanceCardmeasure)) {
    read(m_prop[pPerformanceCardmeasure], values);
    m_cardPerformance.Update(values[0], values[1], values[2]);
    m_log.GetOStream() << "  this card: " << m_cardPerformance << std::endl;
  }
}

// 0 until OpenCard has fetched the memory information, so a caller must be ready for an empty
// size.
uint32_t TVKPCICard::GetDataMemSize() { return m_dataMemInfo ? m_dataMemInfo->size : 0; }

uint32_t TVKPCICard::GetDataMemAddrMask() const {
  return m_dataMemInfo ? m_dataMemInfo->addrmask : 0;
}
