// Performance counters: two measures, each with its own sequencer of
// VX_PERF_LINES lines (transitions, condition texts) and generics.
//
// The unit counts between Run and Stop: on every clock of the bus the first
// line of the present state whose X condition holds moves the sequencer to
// its next state, and counts on counter A when CTRAINC holds (by the
// enabled bytes of the clock in mode VX_PERFGEN_CTRAMODE_INCBYTEN, else 1)
// and on counter B when CTRBINC holds; the reference counter counts every
// clock. The conditions are pattern expressions over the bus (the terms
// obs0 .. as last programmed). Each Update while running latches the counts
// of one second of bus time, the next interval each time, and the reads
// answer the latched counts; Run starts from 0. The simulated bus's load
// rises and falls from one interval to the next. Before the first Run a card
// on a port reads 0 and an offline card leaves the caller's value as it was.
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_types.h"

constexpr uint32_t VX_PERF_MEASURES = 2;
constexpr uint32_t VX_PERF_LINES = 16;

enum vx_perfgentype : int { VX_PERFGEN_FBA, VX_PERFGEN_CTRAMODE };
// Values of VX_PERFGEN_CTRAMODE.
constexpr uint32_t VX_PERFGEN_CTRAMODE_INC = 0;
constexpr uint32_t VX_PERFGEN_CTRAMODE_INCBYTEN = 1;
enum vx_perftrantype : int { VX_PERFTRAN_STATE, VX_PERFTRAN_NEXTSTATE };
enum vx_perfcondtype : int {
  VX_PERFCOND_X,
  VX_PERFCOND_CTRAINC,
  VX_PERFCOND_CTRBINC,
  VX_PERFCOND_FBADEC,
  VX_PERFCOND_FBALOAD,
};
enum vx_perfctrtype : int {
  VX_PERFCTR_A,
  VX_PERFCTR_B,
  VX_PERFCTR_REF,
  VX_PERFCTR_A_HI,
  VX_PERFCTR_B_HI,
  VX_PERFCTR_REF_HI,
};

vx_errtype VornXPerfGenSet(int handle, uint32_t meas, vx_perfgentype prop, uint32_t value);
vx_errtype VornXPerfGenGet(int handle, uint32_t meas, vx_perfgentype prop, uint32_t* value);
vx_errtype VornXPerfGenDefaultSet(int handle, uint32_t meas);
vx_errtype VornXPerfTranSet(int handle, uint32_t meas, uint32_t line, vx_perftrantype prop,
                            uint32_t value);
vx_errtype VornXPerfTranGet(int handle, uint32_t meas, uint32_t line, vx_perftrantype prop,
                            uint32_t* value);
vx_errtype VornXPerfTranDefaultSet(int handle, uint32_t meas, uint32_t line);
vx_errtype VornXPerfCondSet(int handle, uint32_t meas, uint32_t line, vx_perfcondtype prop,
                            const char* cond);
vx_errtype VornXPerfCondGet(int handle, uint32_t meas, uint32_t line, vx_perfcondtype prop,
                            const char** cond);
// A measure's transitions and conditions to defaults; its generics
// (VornXPerfGenDefaultSet) keep their values.
vx_errtype VornXPerfDefaultSet(int handle, uint32_t meas);
vx_errtype VornXPerfProg(int handle, uint32_t meas);
vx_errtype VornXPerfCtrRead(int handle, uint32_t meas, vx_perfctrtype counter, uint32_t* value);

// A line's transition and condition settings (TranCond) or its conditions
// alone back to the defaults.
vx_errtype VornXPerfCondDefaultSet(int handle, uint32_t meas, uint32_t line);
vx_errtype VornXPerfTranCondDefaultSet(int handle, uint32_t meas, uint32_t line);
// Run control of both measures (see above).
vx_errtype VornXPerfRun(int handle);
vx_errtype VornXPerfStop(int handle);
vx_errtype VornXPerfUpdate(int handle);
