// Analyzer of the card: pattern terms, trigger sequencer, trace memory
// programming, run and stop. Pattern and condition texts are stored as
// given (the pattern language is only checked for paired parentheses).
//
// Pattern terms and sequencer conditions are expressions the card evaluates
// on each clock of its bus:
//   operators  ! && & || | == = != and parentheses (& and | are the logical
//              ones; ! binds tightest, then comparisons, then and, then or);
//   numbers    decimal, "\h" hexadecimal and "\b" binary, where the digit x
//              is "don't care" ("1234xxxx\h"), and 0x-prefixed hexadecimal;
//   names      the trace labels (any case; b_state for bstate), addr_phase
//              (an address phase), the pattern terms bus0-bus3, cond0,
//              cond1, obs0-obs5, err0, err1 (their programmed expressions),
//              the sequencer counters' ends tc_fba and tc_fbb, and T(label),
//              the label changed since the clock before. Other names read 0.
// A name alone is true when not 0. The empty text, and a text that does not
// parse, are never true.
//
// The simulated capture: AnalyzerRun (or TraceRun) makes status 27 read 1;
// the second read of status 27 also shows the trigger (status 28); the
// third read ends the capture: status 27 reads 0 and a fresh trace of the
// full trace depth is stored, with the trigger line VX_TRACE_TRIG_HISTORY
// lines before its end (trigger = stored - 1 - history, 0 when the history
// is larger). AnalyzerStop ends a running capture at once the same way,
// but status 28 then reads 1 only if the capture had triggered.
// Before that, from the second read of status 28 on (the first finds the
// capture filling its history), every read of a trace status item (27-31)
// lets the trigger sequencer (its programmed lines 0 .. TrigMaxNumLines - 1:
// the first line of the present state whose X holds decides the clock)
// watch some rounds of the bus and then a clock with the errors the card
// sees now: a rule the observer records (proterr), status 0 (dcomperr),
// status 50 (spliterr).
// When it triggers, status 28 reads 1 and the trace the capture leaves shows
// those errors on its trigger line.
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_types.h"

// Pattern terms; terms 4, 5, 10 and 11 exist on Orvel boards only.
enum vx_patttype : int {
  VX_PATT_BUS0,
  VX_PATT_BUS1,
  VX_PATT_COND0,
  VX_PATT_COND1,
  VX_PATT_BUS2,
  VX_PATT_BUS3,
  VX_PATT_OBS0,
  VX_PATT_OBS1,
  VX_PATT_OBS2,
  VX_PATT_OBS3,
  VX_PATT_OBS4,
  VX_PATT_OBS5,
  VX_PATT_ERR0,
  VX_PATT_ERR1,
  VX_PATT_COUNT,
};

enum vx_triggentype : int { VX_TRIGGEN_FBA, VX_TRIGGEN_FBB };
enum vx_trigtrantype : int { VX_TRIGTRAN_STATE, VX_TRIGTRAN_NEXTSTATE };
enum vx_trigcondtype : int {
  VX_TRIGCOND_X,
  VX_TRIGCOND_TRIG,
  VX_TRIGCOND_SQ,
  VX_TRIGCOND_FBADEC,
  VX_TRIGCOND_FBALOAD,
  VX_TRIGCOND_FBBDEC,
  VX_TRIGCOND_FBBLOAD,
};
// Lines the trigger sequencer holds at most.
constexpr uint32_t VX_TRIG_LINES = 256;

enum vx_tracetype : int {
  VX_TRACE_HEARTBEATMODE,
  VX_TRACE_HEARTBEATVALUE,
  VX_TRACE_TRIG_HISTORY,  // lines kept after the trigger
};

// Pattern terms. Set stores the text; Prog stores and programs it.
vx_errtype VornXPattSet(int handle, vx_patttype term, const char* pattern);
vx_errtype VornXPattProg(int handle, vx_patttype term, const char* pattern);
vx_errtype VornXPattGet(int handle, vx_patttype term, const char** pattern);
// Bus and observer terms "1", condition and error terms "0".
vx_errtype VornXPattDefaultSet(int handle);

// Trigger sequencer. Conditions default to X "1", TRIG "0", SQ "1", the
// counter conditions "0"; the preloads to 0xFFFFFFFF.
vx_errtype VornXTrigGenSet(int handle, vx_triggentype prop, uint32_t value);
vx_errtype VornXTrigGenGet(int handle, vx_triggentype prop, uint32_t* value);
vx_errtype VornXTrigGenDefaultSet(int handle);
vx_errtype VornXTrigTranSet(int handle, uint32_t line, vx_trigtrantype prop, uint32_t value);
vx_errtype VornXTrigTranGet(int handle, uint32_t line, vx_trigtrantype prop, uint32_t* value);
vx_errtype VornXTrigTranDefaultSet(int handle, uint32_t line);
vx_errtype VornXTrigCondSet(int handle, uint32_t line, vx_trigcondtype prop, const char* cond);
vx_errtype VornXTrigCondGet(int handle, uint32_t line, vx_trigcondtype prop, const char** cond);
// One line's conditions, and its transitions and conditions, to defaults.
vx_errtype VornXTrigCondDefaultSet(int handle, uint32_t line);
vx_errtype VornXTrigTranCondDefaultSet(int handle, uint32_t line);
// The whole sequencer (generics, transitions, conditions) to defaults.
vx_errtype VornXTrigDefaultSet(int handle);
vx_errtype VornXTrigProg(int handle);
// Sequencer lines in use: 16 until set, 1..VX_TRIG_LINES.
vx_errtype VornXTrigMaxNumLinesGet(int handle, uint32_t* value);
vx_errtype VornXTrigMaxNumLinesSet(int handle, uint32_t value);

// Trace memory programming, written to the card at once.
vx_errtype VornXTraceWrite(int handle, vx_tracetype prop, uint32_t value);
vx_errtype VornXTraceRead(int handle, vx_tracetype prop, uint32_t* value);
vx_errtype VornXTraceDefaultWrite(int handle);

// Capture.
vx_errtype VornXAnalyzerRun(int handle);
vx_errtype VornXAnalyzerStop(int handle);
vx_errtype VornXTraceRun(int handle);
vx_errtype VornXTraceStop(int handle);

// Writes the whole current trace to the file, as VornXTraceDumpAdv.
vx_errtype VornXTraceDump(int handle, const char* file);
// Trace memory depth in lines.
vx_errtype VornXTraceMemorySize(int handle, uint32_t* lines);
