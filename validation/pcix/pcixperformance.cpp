// The performance unit: two measures, the whole bus and the clocks this
// card's exerciser takes part in, each fed into a performance record on
// every status poll.
#include <ostream>

#include "validation/pcix/include/pcixcard.h"

namespace {

// Measures bus use twice over, once for the whole bus and once for this card's share.
// PerformanceSetup stops the unit, gives both records the bus width and programs a sequencer for
// each measure. PerformanceStatus then updates the counters and feeds three of them per measure
// into the matching record, which it logs. The two constants serve as the driver's measure number
// and as the index into both tables, so their values and the row order belong together.
constexpr uint32_t kWholeBus = 0;
constexpr uint32_t kThisCard = 1;

// The texts and lines of each measure's calls.
constexpr PcixSequencerCalls kSequencerCalls[] = {
    {3339, 3344,
     "VornXPerfGenSet( m_handle, measure, VX_PERFGEN_CTRAMODE, VX_PERFGEN_CTRAMODE_INCBYTEN )",
     3346, 3348, 3349, 3350, 3353, 3356,
     "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRAINC, \"obs0\")", 3359,
     "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRBINC, \"!obs3\")", 3362},
    {3374, 3378,
     "VornXPerfGenSet(m_handle, measure, VX_PERFGEN_CTRAMODE, VX_PERFGEN_CTRAMODE_INCBYTEN)", 3380,
     3382, 3383, 3384, 3387, 3391,
     "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRAINC, \"obs0 && !obs1 \")", 3395,
     "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRBINC, \"!obs3 && !obs1 \")", 3398},
};
// What each measure's counters count.
constexpr const char* kConditions[][2] = {{"obs0", "!obs3"}, {"obs0 && !obs1 ", "!obs3 && !obs1 "}};

}  // namespace

void TVKPCIXCard::PerformanceSetup() {
  if (!m_unitArmed[u_PERFORMANCE]) return;
  Wrapped(3325, "VornXPerfStop(m_handle)", [](int h) { return VornXPerfStop(h); });
  const double width = m_location.BusWidth();
  for (uint32_t measure : {kWholeBus, kThisCard}) {
    (measure == kWholeBus ? m_busPerformance : m_cardPerformance).Init(width);
    // The conditions also appear as text in kSequencerCalls, so a change to kConditions has to be
    // made there too.
    ProgramSequencer(measure, kSequencerCalls[measure], VX_PERFGEN_CTRAMODE_INCBYTEN,
                     kConditions[measure][0], kConditions[measure][1]);
  }
  m_unitSetUp[u_PERFORMANCE] = true;
}

void TVKPCIXCard::PerformanceStop() {
  // Tests the use flag, not the armed one, because CardInit calls this before it arms the unit.
  if (!m_useUnit[u_PERFORMANCE]) return;
  Wrapped(2601, "VornXPerfStop(m_handle)", [](int h) { return VornXPerfStop(h); });
}

void TVKPCIXCard::PerformanceStatus() {
  if (!m_unitArmed[u_PERFORMANCE]) return;
  Wrapped(4477, "VornXPerfUpdate(m_handle)", [](int h) { return VornXPerfUpdate(h); });
  std::ostream& log = m_log.GetOStream();
  log << "Performance Status" << std::endl;
  for (uint32_t measure : {kWholeBus, kThisCard}) {
    double counters[3];
    // The counters are passed on in the order ReadCounters delivers them.
    ReadCounters(measure, counters);
    BPerformance& record = measure == kWholeBus ? m_busPerformance : m_cardPerformance;
    record.Update(counters[0], counters[1], counters[2]);
    log << (measure == kWholeBus ? "  whole bus: " : "  this card: ") << record << std::endl;
  }
}
