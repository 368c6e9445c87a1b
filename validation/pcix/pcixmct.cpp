// The maximum-completion-time check: the analyzer as a watchdog that
// triggers when a transaction takes longer than 10 microseconds to bring the
// bus back, or when the trace memory's error term fires.
#include <ostream>

#include "validation/pcix/include/pcixcard.h"

namespace {

constexpr double kWatchdogSeconds = 0.00001;
// The preload when the bus speed is not known: 10 us at 133 MHz.
constexpr uint32_t kDefaultPreload = 1333;

// One transition of the watchdog's sequencer.
struct Transition {
  uint32_t from, to;
  const char* condition;
  const char* trigger;
  const char* storage;
  const char* loadA;
  const char* decrementA;
};

// State 0 waits for a transaction (obs1), which loads counter A; state 1
// counts down until the bus is back (obs0); the counter's end triggers.
constexpr Transition kTransitions[] = {
    {0, 0, "!obs1", "err0", "1", "0", "0"},
    {0, 1, "obs1", "err0", "1", "1", "0"},
    {1, 0, "obs0", "err0 || tc_fba", "1", "0", "0"},
    {1, 1, "!obs0", "err0 || tc_fba", "1", "0", "1"},
};

}  // namespace

uint32_t TVKPCIXCard::MCTPreload() const {
  const double speed = m_location.BusSpeed();
  return speed > 0 ? static_cast<uint32_t>(speed * kWatchdogSeconds) : kDefaultPreload;
}

void TVKPCIXCard::MCTSetupRun() {
  if (!AnalyzerStopped()) return;
  // The watchdog takes over the terms the performance measurement counts with.
  m_useUnit[u_PERFORMANCE] = false;
  Wrapped(2201, "VornXPattProg(m_handle, VX_PATT_OBS0, \"bstate==8\")",
          [](int h) { return VornXPattProg(h, VX_PATT_OBS0, "bstate==8"); });
  Wrapped(2205,
          "VornXPattProg( m_handle, VX_PATT_OBS1, \"(xact_cmd==6||xact_cmd==7||xact_cmd==12||"
          "xact_cmd==14||xact_cmd==15) && (bstate==3 || bstate==2)\")",
          [](int h) {
            return VornXPattProg(h, VX_PATT_OBS1,
                                 "(xact_cmd==6||xact_cmd==7||xact_cmd==12||xact_cmd==14||"
                                 "xact_cmd==15) && (bstate==3 || bstate==2)");
          });
  Wrapped(2209, "VornXTrigDefaultSet(m_handle)", [](int h) { return VornXTrigDefaultSet(h); });
  Wrapped(2210, "VornXTrigGenDefaultSet(m_handle)",
          [](int h) { return VornXTrigGenDefaultSet(h); });
  Wrapped(2213, "VornXTraceWrite(m_handle, VX_TRACE_TRIG_HISTORY, 0x20)",
          [](int h) { return VornXTraceWrite(h, VX_TRACE_TRIG_HISTORY, 0x20); });
  const uint32_t cPrel = MCTPreload();
  Wrapped(2223, "VornXTrigGenSet(m_handle, VX_TRIGGEN_FBA, cPrel)",
          [&](int h) { return VornXTrigGenSet(h, VX_TRIGGEN_FBA, cPrel); });
  BString text;
  for (uint32_t t = 0; t < 4; ++t) {
    const Transition& tr = kTransitions[t];
    const int line = 2228 + 10 * static_cast<int>(t);
    text.Format("VornXTrigTranCondDefaultSet (m_handle, %u)", t);
    Wrapped(line, text, [&](int h) { return VornXTrigTranCondDefaultSet(h, t); });
    text.Format("VornXTrigTranSet (m_handle, %u, VX_TRIGTRAN_STATE, %u)", t, tr.from);
    Wrapped(line + 1, text,
            [&](int h) { return VornXTrigTranSet(h, t, VX_TRIGTRAN_STATE, tr.from); });
    text.Format("VornXTrigTranSet (m_handle, %u, VX_TRIGTRAN_NEXTSTATE, %u)", t, tr.to);
    Wrapped(line + 2, text,
            [&](int h) { return VornXTrigTranSet(h, t, VX_TRIGTRAN_NEXTSTATE, tr.to); });
    const struct {
      vx_trigcondtype id;
      const char* name;
      const char* expression;
    } conditions[] = {
        {VX_TRIGCOND_X, "VX_TRIGCOND_X", tr.condition},
        {VX_TRIGCOND_TRIG, "VX_TRIGCOND_TRIG", tr.trigger},
        {VX_TRIGCOND_SQ, "VX_TRIGCOND_SQ", tr.storage},
        {VX_TRIGCOND_FBALOAD, "VX_TRIGCOND_FBALOAD", tr.loadA},
        {VX_TRIGCOND_FBADEC, "VX_TRIGCOND_FBADEC", tr.decrementA},
    };
    int at = line + 3;
    for (const auto& c : conditions) {
      text.Format("VornXTrigCondSet (m_handle, %u, %s, \"%s\")", t, c.name, c.expression);
      Wrapped(at++, text, [&](int h) { return VornXTrigCondSet(h, t, c.id, c.expression); });
    }
  }
  Wrapped(2269, "VornXTrigProg(m_handle)", [](int h) { return VornXTrigProg(h); });
  TracememoryRun();
  m_state = st_RUNNING;
}
