// The performance unit: two measures, the whole bus and the clocks this
// card's exerciser takes part in, each fed into a performance record on
// every status poll.
#include <ostream>

#include "validation/pcix/include/pcixcard.h"

namespace {

constexpr uint32_t kWholeBus = 0;
constexpr uint32_t kThisCard = 1;

// The texts and lines of one measure's calls; the two measures' differ.
struct MeasureCalls {
  int genDefault;
  int gen;
  const char* genText;
  int perfDefault, tranDefault, tranState, tranNext, condX, condA;
  const char* condAText;
  const char* condAExpr;
  int condB;
  const char* condBText;
  const char* condBExpr;
  int prog;
};

constexpr MeasureCalls kMeasureCalls[] = {
    {3339, 3344,
     "VornXPerfGenSet( m_handle, measure, VX_PERFGEN_CTRAMODE, VX_PERFGEN_CTRAMODE_INCBYTEN )",
     3346, 3348, 3349, 3350, 3353, 3356,
     "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRAINC, \"obs0\")", "obs0", 3359,
     "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRBINC, \"!obs3\")", "!obs3", 3362},
    {3374, 3378,
     "VornXPerfGenSet(m_handle, measure, VX_PERFGEN_CTRAMODE, VX_PERFGEN_CTRAMODE_INCBYTEN)", 3380,
     3382, 3383, 3384, 3387, 3391,
     "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRAINC, \"obs0 && !obs1 \")",
     "obs0 && !obs1 ", 3395,
     "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_CTRBINC, \"!obs3 && !obs1 \")",
     "!obs3 && !obs1 ", 3398},
};

// The texts and lines of one measure's counter reads.
struct CounterReads {
  int line[6];
  const char* refText;
  const char* refHiText;
};

constexpr CounterReads kCounterReads[] = {
    {{4499, 4500, 4503, 4504, 4507, 4508},
     "VornXPerfCtrRead(m_handle, measure,VX_PERFCTR_REF,&loVal)",
     "VornXPerfCtrRead(m_handle, measure,VX_PERFCTR_REF_HI, &hiVal)"},
    {{4517, 4518, 4521, 4522, 4525, 4526},
     "VornXPerfCtrRead(m_handle,measure,VX_PERFCTR_REF,&loVal)",
     "VornXPerfCtrRead(m_handle,measure,VX_PERFCTR_REF_HI, &hiVal)"},
};

constexpr double kHighHalf = 4294967296.0;

}  // namespace

void TVKPCIXCard::PerformanceSetup() {
  if (!m_unitArmed[u_PERFORMANCE]) return;
  Wrapped(3325, "VornXPerfStop(m_handle)", [](int h) { return VornXPerfStop(h); });
  const double width = m_location.BusWidth();
  for (uint32_t measure : {kWholeBus, kThisCard}) {
    const MeasureCalls& c = kMeasureCalls[measure];
    (measure == kWholeBus ? m_busPerformance : m_cardPerformance).Init(width);
    Wrapped(c.genDefault, "VornXPerfGenDefaultSet(m_handle, measure)",
            [&](int h) { return VornXPerfGenDefaultSet(h, measure); });
    Wrapped(c.gen, c.genText, [&](int h) {
      return VornXPerfGenSet(h, measure, VX_PERFGEN_CTRAMODE, VX_PERFGEN_CTRAMODE_INCBYTEN);
    });
    Wrapped(c.perfDefault, "VornXPerfDefaultSet(m_handle, measure)",
            [&](int h) { return VornXPerfDefaultSet(h, measure); });
    // One transition from state 0 to itself, always taken.
    Wrapped(c.tranDefault, "VornXPerfTranDefaultSet(m_handle, measure, 0)",
            [&](int h) { return VornXPerfTranDefaultSet(h, measure, 0); });
    Wrapped(c.tranState, "VornXPerfTranSet(m_handle, measure, 0, VX_PERFTRAN_STATE, 0)",
            [&](int h) { return VornXPerfTranSet(h, measure, 0, VX_PERFTRAN_STATE, 0); });
    Wrapped(c.tranNext, "VornXPerfTranSet(m_handle, measure, 0, VX_PERFTRAN_NEXTSTATE, 0)",
            [&](int h) { return VornXPerfTranSet(h, measure, 0, VX_PERFTRAN_NEXTSTATE, 0); });
    Wrapped(c.condX, "VornXPerfCondSet(m_handle, measure, 0, VX_PERFCOND_X, \"1\")",
            [&](int h) { return VornXPerfCondSet(h, measure, 0, VX_PERFCOND_X, "1"); });
    Wrapped(c.condA, c.condAText, [&](int h) {
      return VornXPerfCondSet(h, measure, 0, VX_PERFCOND_CTRAINC, c.condAExpr);
    });
    Wrapped(c.condB, c.condBText, [&](int h) {
      return VornXPerfCondSet(h, measure, 0, VX_PERFCOND_CTRBINC, c.condBExpr);
    });
    Wrapped(c.prog, "VornXPerfProg(m_handle, measure)",
            [&](int h) { return VornXPerfProg(h, measure); });
  }
  m_unitSetUp[u_PERFORMANCE] = true;
}

void TVKPCIXCard::PerformanceRun() {
  if (!m_unitArmed[u_PERFORMANCE]) return;
  Wrapped(2475, "VornXPerfRun(m_handle)", [](int h) { return VornXPerfRun(h); });
}

void TVKPCIXCard::PerformanceStop() {
  if (!m_useUnit[u_PERFORMANCE]) return;
  Wrapped(2601, "VornXPerfStop(m_handle)", [](int h) { return VornXPerfStop(h); });
}

void TVKPCIXCard::PerformanceStatus() {
  if (!m_unitArmed[u_PERFORMANCE]) return;
  Wrapped(4477, "VornXPerfUpdate(m_handle)", [](int h) { return VornXPerfUpdate(h); });
  std::ostream& log = m_log.GetOStream();
  log << "Performance Status" << std::endl;
  for (uint32_t measure : {kWholeBus, kThisCard}) {
    const CounterReads& r = kCounterReads[measure];
    auto counter = [&](int lo, const char* loText, vx_perfctrtype loId, int hi, const char* hiText,
                       vx_perfctrtype hiId) {
      uint32_t loVal = 0;
      uint32_t hiVal = 0;
      Wrapped(lo, loText, [&](int h) { return VornXPerfCtrRead(h, measure, loId, &loVal); });
      Wrapped(hi, hiText, [&](int h) { return VornXPerfCtrRead(h, measure, hiId, &hiVal); });
      return hiVal * kHighHalf + loVal;
    };
    const double a = counter(
        r.line[0], "VornXPerfCtrRead(m_handle, measure, VX_PERFCTR_A, &loVal)", VX_PERFCTR_A,
        r.line[1], "VornXPerfCtrRead(m_handle, measure, VX_PERFCTR_A_HI, &hiVal)", VX_PERFCTR_A_HI);
    const double b = counter(
        r.line[2], "VornXPerfCtrRead(m_handle, measure, VX_PERFCTR_B, &loVal)", VX_PERFCTR_B,
        r.line[3], "VornXPerfCtrRead(m_handle, measure, VX_PERFCTR_B_HI, &hiVal)", VX_PERFCTR_B_HI);
    const double ref =
        counter(r.line[4], r.refText, VX_PERFCTR_REF, r.line[5], r.refHiText, VX_PERFCTR_REF_HI);
    BPerformance& record = measure == kWholeBus ? m_busPerformance : m_cardPerformance;
    record.Update(a, b, ref);
    log << (measure == kWholeBus ? "  whole bus: " : "  this card: ") << record << std::endl;
  }
}
