// The trace memory for a run: performance capture, a trigger sequencer
// over the pattern terms, and the trigger I/O line the card drives.
#include <ostream>

#include "validation/core/include/propkeys.h"
#include "validation/pci/include/pcicard.h"

namespace {

// Lines kept after the trigger.
constexpr uint32_t kTrigHistory = 0x20;
constexpr uint32_t kCounterPreload = 150;

// The count condition of transition 1, in the trigger sequencer's and the
// trigger I/O sequencer's spelling.
constexpr char kCountBurst[] = "pt3 & (!pt5 || pt2 ) ";
constexpr char kCountBurstTrigIO[] = "pt3 & (!pt5 || pt2)";

}  // namespace

bool TVKPCICard::StopTracememoryForSetup() {
  b_errtype rc = B_OK;
  {
    TVKHandle::Guard guard(m_handle);
    rc = VornAnalyzerStop(guard.Value());
  }
  if (rc == B_OK) return true;
  {
    TVKHandle::Guard guard(m_handle);
    m_log.GetOStream() << "Cannot stop Tracememory: " << VornLastErrorStringGet(guard.Value())
                       << std::endl;
  }
  // Without its programming the trace memory must not run either.
  SwitchOff(u_TRACEMEMORY);
  return false;
}

void TVKPCICard::TraceCaptureSetup() {
  PCI_GUARDED(VornTracePropDefaultSet(handle));
  PCI_GUARDED(VornTracePropSet(handle, B_TRC_PERFANALYZER_MODE, B_PERFORMANCE));
  PCI_GUARDED(VornTracePropSet(handle, B_TRC_TRIG_HISTORY, kTrigHistory));
}

void TVKPCICard::SequencerTransition(bool trigIO, uint32_t transition, uint32_t from, uint32_t to,
                                     std::span<const SPCICondition> conditions) {
  const uint32_t n = transition;
  if (trigIO) {
    PCI_GUARDED(VornTrigIOSeqTranPropDefaultSet(handle, n));
    PCI_GUARDED(VornTrigIOSeqTranPropSet(handle, n, B_TRIGIOSEQ_STATE, from));
    PCI_GUARDED(VornTrigIOSeqTranPropSet(handle, n, B_TRIGIOSEQ_NEXTSTATE, to));
    for (const SPCICondition& c : conditions) {
      PCI_GUARDED(VornTrigIOSeqTranCondPropSet(handle, n, c.id, c.text));
    }
    return;
  }
  PCI_GUARDED(VornTrigSeqTranPropDefaultSet(handle, n));
  PCI_GUARDED(VornTrigSeqTranPropSet(handle, n, B_TRIGSEQ_STATE, from));
  PCI_GUARDED(VornTrigSeqTranPropSet(handle, n, B_TRIGSEQ_NEXTSTATE, to));
  for (const SPCICondition& c : conditions) {
    const auto id = static_cast<b_trigseqcondtype>(c.id);
    PCI_GUARDED(VornTrigSeqTranCondPropSet(handle, n, id, c.text));
  }
}

uint32_t TVKPCICard::TriggerLine() const {
  // A card whose bus is not known drives the first line.
  const int32_t bus = m_location.Bus();
  return bus < 0 ? 0 : static_cast<uint32_t>(bus) % B_TRIGIO_LINES;
}

void TVKPCICard::TracememorySetup() {
  if (!m_unitArmed[u_TRACEMEMORY]) return;
  if (!StopTracememoryForSetup()) return;
  const bool trigIO = m_prop.Exists(pUseTrigIO) && m_prop[pUseTrigIO];
  const bool busHang = m_prop[pTraceTriggerBushang];
  TraceCaptureSetup();
  PCI_GUARDED(VornTrigSeqGenPropSet(handle, B_TRIGSEQGEN_CTRC_PREL, kCounterPreload));
  PCI_GUARDED(VornTrigSeqPropDefaultSet(handle));
  // Pattern term 4 is false on an error the trace memory triggers on; with
  // trigger I/O, term 6 watches the lines the cards drive.
  BString trigger = "!pt4";
  if (trigIO) trigger += "| !pt6";

  const SPCICondition first[] = {{B_TRIGSEQ_XCOND, "1"},
                                 {B_TRIGSEQ_CLOAD, "1"},
                                 {B_TRIGSEQ_TRIGCOND, trigger},
                                 {B_TRIGSEQ_SQCOND, "1"}};
  SequencerTransition(false, 0, 0, 1, first);
  // The counter running out (tc) means a hanging bus.
  if (busHang) trigger += "| tc";
  const SPCICondition second[] = {{B_TRIGSEQ_XCOND, "1"},
                                  {B_TRIGSEQ_CE, kCountBurst},
                                  {B_TRIGSEQ_CLOAD, "pt1"},
                                  {B_TRIGSEQ_TRIGCOND, trigger},
                                  {B_TRIGSEQ_SQCOND, "1"}};
  SequencerTransition(false, 1, 1, 1, second);
  PCI_GUARDED(VornTrigSeqProg(handle));

  if (trigIO) {
    PCI_GUARDED(VornTrigIOStop(handle));
    for (uint32_t line = 0; line < B_TRIGIO_LINES; ++line) {
      PCI_GUARDED(VornTrigIOGenPropSet(handle, B_TRIGIOSEQGEN_OUT_0 + line, B_TRIGIO_INPONLY));
    }
    const uint32_t line = TriggerLine();
    const uint32_t output = B_TRIGIOSEQ_OUT_0 + line;
    PCI_GUARDED(VornTrigIOGenPropSet(handle, B_TRIGIOSEQGEN_OUT_0 + line, B_TRIGIO_OPENDRAIN));
    PCI_GUARDED(VornTrigIOGenPropSet(handle, B_TRIGIOSEQGEN_CTRC_PREL, kCounterPreload));
    PCI_GUARDED(VornTrigIOSeqPropDefaultSet(handle));
    const SPCICondition start[] = {
        {B_TRIGIOSEQ_XCOND, "1"}, {B_TRIGIOSEQ_CLOAD, "1"}, {output, "pt4"}};
    SequencerTransition(true, 0, 0, 1, start);
    BString drive = "pt4";
    if (busHang) drive += "& !tcd";
    const SPCICondition count[] = {{B_TRIGIOSEQ_XCOND, "1"},
                                   {B_TRIGIOSEQ_CDEC, kCountBurstTrigIO},
                                   {B_TRIGIOSEQ_CLOAD, "pt1"},
                                   {output, drive}};
    SequencerTransition(true, 1, 1, 1, count);
    PCI_GUARDED(VornTrigIOSeqProg(handle));
  }
  m_unitSetUp[u_TRACEMEMORY] = true;
}
