// Performance counters: two measures, each with its own sequencer of
// VX_PERF_LINES lines (transitions, condition texts) and generics. The
// simulated bus is not measured: a card on a port reads its counters 0, an
// offline card leaves the caller's value as it was.
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_types.h"

constexpr uint32_t VX_PERF_MEASURES = 2;
constexpr uint32_t VX_PERF_LINES = 16;

enum vx_perfgentype : int { VX_PERFGEN_FBA, VX_PERFGEN_CTRAMODE };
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
// A measure's generics, transitions and conditions to defaults.
vx_errtype VornXPerfDefaultSet(int handle, uint32_t meas);
vx_errtype VornXPerfProg(int handle, uint32_t meas);
vx_errtype VornXPerfCtrRead(int handle, uint32_t meas, vx_perfctrtype counter, uint32_t* value);

// A line's transition and condition settings (TranCond) or its conditions
// alone back to the defaults.
vx_errtype VornXPerfCondDefaultSet(int handle, uint32_t meas, uint32_t line);
vx_errtype VornXPerfTranCondDefaultSet(int handle, uint32_t meas, uint32_t line);
// Run control of the measures; accepted and logged.
vx_errtype VornXPerfRun(int handle);
vx_errtype VornXPerfStop(int handle);
vx_errtype VornXPerfUpdate(int handle);
