// The unit programming of a run: pattern terms and the two performance
// sequencers as the measurement settings choose them, the trigger sequencer
// and the observer's rule masks as the shared driver programs them.
#include "perfmon/pcixcard.h"
#include "perfmon/perfkeys.h"

namespace perf {

namespace {

// Measure types of the retry rates, which count target retries on BUS1.
bool IsRetryType(uint32_t type) { return type == 3 || type == 8; }

// The first measure type that programs OBS0 for split counting.
constexpr uint32_t kSplitCounting = 11;

// The texts of each sequencer's calls, sequencer A (the whole bus) first.
// clang-format off
constexpr PcixSequencerCalls kSequencerCalls[] = {
    {__LINE__, __LINE__, "VornXPerfGenSet( m_handle, measure, VX_PERFGEN_CTRAMODE, counter_mode)",
     __LINE__, __LINE__, __LINE__, __LINE__, __LINE__, __LINE__,
     "VornXPerfCondSet(m_handle, measure, 0,VX_PERFCOND_CTRAINC, (char*)(const char *)m_prop[pMeasureSettingSeqACtrA])",
     __LINE__,
     "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRBINC, (char*)(const char *)m_prop[pMeasureSettingSeqACtrB])",
     __LINE__},
    {__LINE__, __LINE__, "VornXPerfGenSet(m_handle, measure, VX_PERFGEN_CTRAMODE, counter_mode)",
     __LINE__, __LINE__, __LINE__, __LINE__, __LINE__, __LINE__,
     "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRAINC, (char*)(const char*)m_prop[pMeasureSettingSeqBCtrA])",
     __LINE__,
     "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRBINC, (char*)(const char*)m_prop[pMeasureSettingSeqBCtrB])",
     __LINE__},
};
// clang-format on

}  // namespace

void TVKPCIXCard::CardSetup() {
  RequireOpen(__LINE__);
  PatternTermSetup();
  PerformanceSetup();
  TracememorySetup();
  ObserverSetup();
}

void TVKPCIXCard::PatternTermSetup() {
  BErr errors;
  const bool triggerIO = UsesTriggerIo();
  auto program = [this](int line, const char* text, vx_patttype term, const char* pattern) {
    Wrapped(line, text, [&](int h) { return VornXPattProg(h, term, pattern); });
  };
  if (m_useUnit[u_PERFORMANCE]) {
    try {
      ProgramBusStateTerms(__LINE__, "VornXPattProg(m_handle, VX_PATT_OBS2, \"term==0\")",
                           "term==0");
      const uint32_t typeA = Value(pMeasureTypeSeqA1);
      const uint32_t typeB = Value(pMeasureTypeSeqB1);
      if (typeA == kSplitCounting) {
        program(__LINE__, "VornXPattProg(m_handle, VX_PATT_OBS0, \"term==2\")", VX_PATT_OBS0,
                "term==2");
      } else if (IsRetryType(typeA) || IsRetryType(typeB)) {
        program(__LINE__,
                "VornXPattProg(m_handle, VX_PATT_BUS1, \"( (DEVSEL==0)  && (STOP==0) && (TRDY==1) "
                "&& (IRDY==0) )\")",
                VX_PATT_BUS1, "( (DEVSEL==0)  && (STOP==0) && (TRDY==1) && (IRDY==0) )");
      } else {
        program(__LINE__,
                "VornXPattProg(m_handle, VX_PATT_BUS1, \"( (DEVSEL==1) && (STOP==1) && (TRDY==0) "
                "&& (IRDY==0) )\")",
                VX_PATT_BUS1, "( (DEVSEL==1) && (STOP==1) && (TRDY==0) && (IRDY==0) )");
      }
    } catch (const BErr& e) {
      m_useUnit[u_PERFORMANCE] = false;
      errors.Push(e);
    }
  }
  if (m_useUnit[u_TRACEMEMORY] || triggerIO) {
    try {
      ProgramErrorTerms(triggerIO);
    } catch (const BErr& e) {
      m_useUnit[u_TRACEMEMORY] = false;
      errors.Push(e);
    }
  }
  if (errors) throw errors;
}

void TVKPCIXCard::PerformanceSetup() {
  if (!m_unitArmed[u_PERFORMANCE]) return;
  Wrapped(__LINE__, "VornXPerfStop(m_handle)", [](int h) { return VornXPerfStop(h); });
  m_busPerformance.Init(m_location.BusWidth());
  SequencerSetup(0);
  m_cardPerformance.Init(m_location.BusWidth());
  SequencerSetup(1);
}

void TVKPCIXCard::SequencerSetup(uint32_t measure) {
  const bool seqA = measure == 0;
  const uint32_t countingType = Value(seqA ? pMeasureTypeSeqA2 : pMeasureTypeSeqB2);
  // Counter A adds the enabled bytes of a data phase, or one per phase.
  const uint32_t counterMode = countingType == 1 || countingType == 6 ? 1 : 0;
  const BString ctrA = m_prop[seqA ? pMeasureSettingSeqACtrA : pMeasureSettingSeqBCtrA];
  const BString ctrB = m_prop[seqA ? pMeasureSettingSeqACtrB : pMeasureSettingSeqBCtrB];
  ProgramSequencer(measure, kSequencerCalls[seqA ? 0 : 1], counterMode, ctrA, ctrB);
}

void TVKPCIXCard::TracememorySetup() {
  if (!m_unitArmed[u_TRACEMEMORY]) return;
  const bool triggerIO = UsesTriggerIo();
  if (VornXAnalyzerStop(Handle()) != VX_OK) {
    m_useUnit[u_TRACEMEMORY] = false;
    return;
  }
  ProgramTrigger(triggerIO);
}

void TVKPCIXCard::ObserverSetup() {
  if (m_unitArmed[u_OBSERVER]) ProgramRuleMasks(3);
}

}  // namespace perf
