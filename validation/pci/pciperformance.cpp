// The performance measures and the protocol observer for a run.
#include <algorithm>

#include "validation/core/include/propkeys.h"
#include "validation/pci/include/pcicard.h"

// Gives the measure a sequencer with a single transition, from state 0 back to state 0 on the
// condition "1", so it never leaves that state. Only the two expressions, written in pattern
// terms, then decide when each counter is enabled. Defaults come first because they would wipe the
// settings, and VornPerfSeqProg comes last to take the finished set.
void TVKPCICard::ProgramMeasure(uint32_t measure, const char* counterA, const char* counterB) {
  PCI_GUARDED(VornPerfGenPropDefaultSet(handle, measure));
  PCI_GUARDED(VornPerfGenPropSet(handle, measure, B_PERFGEN_CAMODE, B_CAMODE_INCRBYTEN));
  PCI_GUARDED(VornPerfSeqPropDefaultSet(handle, measure));
  PCI_GUARDED(VornPerfSeqTranPropDefaultSet(handle, measure, 0));
  PCI_GUARDED(VornPerfSeqTranPropSet(handle, measure, 0, B_PERFSEQ_STATE, 0));
  PCI_GUARDED(VornPerfSeqTranPropSet(handle, measure, 0, B_PERFSEQ_NEXTSTATE, 0));
  PCI_GUARDED(VornPerfSeqTranCondPropSet(handle, measure, 0, B_PERFSEQ_XCOND, "1"));
  PCI_GUARDED(VornPerfSeqTranCondPropSet(handle, measure, 0, B_PERFSEQ_CA_EN, counterA));
  PCI_GUARDED(VornPerfSeqTranCondPropSet(handle, measure, 0, B_PERFSEQ_CB_EN, counterB));
  PCI_GUARDED(VornPerfSeqProg(handle, measure));
}

void TVKPCICard::PerformanceSetup() {
  if (!m_unitArmed[u_PERFORMANCE]) return;
  const double width = m_location.BusWidth();
  // Pattern term 1 is a data phase, 7 a busy bus; term 2 is false while the
  // card itself takes part.
  m_busPerformance.Init(width);
  const uint32_t measure = m_prop[pPerformanceMeasure];
  PCI_GUARDED(VornPerfStop(handle));
  ProgramMeasure(measure, "pt1", "pt7");
  // The second measure is optional. Its "!pt2" leaves out phases in which the card takes part.
  if (m_prop.Exists(pPerformanceCardmeasure)) {
    m_cardPerformance.Init(width);
    ProgramMeasure(m_prop[pPerformanceCardmeasure], "pt1 && !pt2 ", "pt7 && !pt2 ");
  }
  m_unitSetUp[u_PERFORMANCE] = true;
}

void TVKPCICard::ObserverSetup() {
  if (!m_unitArmed[u_OBSERVER]) return;
  // The array is allocated once and kept between runs, so it has to be zeroed at each setup.
  if (!m_ruleErrors) m_ruleErrors = std::make_unique<int32_t[]>(kObserverRules);
  std::fill_n(m_ruleErrors.get(), kObserverRules, 0);
  PCI_GUARDED(VornObsPropDefaultSet(handle));
  // The card's masks are read before the settings are looked at, as they are the fallback for a
  // missing key.
  PCI_GUARDED(VornObsMaskRegGet(handle, &m_ruleMask[0], &m_ruleMask[1]));
  // The settings' masks; a card without them takes the card's into them.
  const char* const keys[] = {pRuleMaskLo, pRuleMaskHi};
  for (int word = 0; word < 2; ++word) {
    if (m_prop.Exists(keys[word])) {
      m_ruleMask[word] = m_prop[keys[word]];
    } else {
      m_prop[keys[word]] = m_ruleMask[word];
    }
  }
  // Together the two calls name every bit once: with a low mask of 0x5 the first passes 0xFFFFFFFA
  // with 0, the second 0x5 with 1.
  PCI_GUARDED(VornObsMaskRegSet(handle, ~m_ruleMask[0], ~m_ruleMask[1], 0));
  PCI_GUARDED(VornObsMaskRegSet(handle, m_ruleMask[0], m_ruleMask[1], 1));
  m_unitSetUp[u_OBSERVER] = true;
}
