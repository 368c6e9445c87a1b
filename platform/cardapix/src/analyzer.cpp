// The analyzer: pattern terms, trigger sequencer, trace programming and
// the simulated capture.
#include "platform/cardapix/src/runs.h"
#include "platform/cardapix/src/settings.h"
#include "platform/cardapix/src/tracemem.h"
#include "platform/cardapix/src/trigger.h"

namespace s = cardapix::settings;

namespace cardapix {

namespace {

// The groups that VornXTrigDefaultSet and VornXTrigProg handle as one. Pattern terms are not among
// them and have their own calls.
constexpr s::Groups kSequencer = {VX_PARAM_TRIGGEN, VX_PARAM_TRIGTRAN, VX_PARAM_TRIGCOND};

// Items that follow the card's trace unless set since.
void trace_figures_follow(Card& c) {
  // Erasing an entry, unlike storing 0, lets the item follow the trace again. The loop relies on
  // these item numbers being consecutive.
  for (int item = VX_STAT_TRC_RUNNING; item <= VX_STAT_TRC_LINES; ++item) c.status.erase(item);
}

// Starting while a capture runs begins it afresh. The old stored lines, trigger line and seed stay
// in c.trace until end_capture replaces them.
vx_errtype start_capture(Card& c) {
  c.capture.reads = kRunReads;
  c.trace.triggered = false;
  c.trigger_errors = 0;
  c.trigger_armed = false;
  trace_figures_follow(c);
  return VX_OK;
}

// A running capture that has not triggered yet looks at its bus: the
// trigger sequencer may trigger on the clean bus or on an error the card
// sees now. The first read of the trigger status after the start finds the
// capture still filling its history.
void watch_trigger(Card& c, int item) {
  // Once triggered, the sequencer is not asked again, so trigger_errors keeps what was seen at the
  // trigger.
  if (!c.capture.running() || c.trace.triggered) return;
  // Only a poll of the trigger item arms the watch, and that poll itself returns before the
  // sequencer is asked. The earliest trigger is therefore found by the next poll of a trace item.
  if (!c.trigger_armed) {
    c.trigger_armed = item == VX_STAT_TRC_TRIGGER;
    return;
  }
  const uint32_t errors = bus_errors(c);
  if (!sequencer_triggers(c, errors)) return;
  c.trace.triggered = true;
  c.trigger_errors = errors;
}

// Stopping an idle card succeeds and leaves its trace and seed as they were.
vx_errtype stop_capture(Card& c) {
  if (c.capture.running()) end_capture(c);
  return VX_OK;
}

}  // namespace

// Turns the running capture into the card's current trace. The seed goes up by one, so successive
// captures do not share a bus seed.
void end_capture(Card& c) {
  const uint32_t stored = trace_depth(c);
  const uint32_t history = s::card_value(c, VX_PARAM_TRACEPROG, 0, VX_TRACE_TRIG_HISTORY);
  const uint32_t trigger = history < stored ? stored - 1 - history : 0;
  // A capture stopped before its trigger keeps the trace but not a trigger.
  c.trace = CardTrace{stored, trigger, c.trace.triggered, c.trace.seed + 1, c.trigger_errors};
  c.capture.reads = 0;
  trace_figures_follow(c);
}

void status_polled(Card& c, int item) {
  // Taken before watch_trigger runs, so the poll that finds the trigger cannot also end the
  // capture.
  const bool triggeredBefore = c.trace.triggered;
  if (item >= VX_STAT_TRC_RUNNING && item <= VX_STAT_TRC_LINES) watch_trigger(c, item);
  // The first reads find the history filling; a read after the trigger finds the memory full
  // and the capture ended, while one whose condition never held runs on until it is stopped.
  if (item == VX_STAT_TRC_RUNNING && c.capture.running()) {
    // The countdown halts at 1 because 0 is the idle value that end_capture sets. From 3, two
    // polls bring it to 1; later polls end the capture once the trigger was seen before them.
    if (c.capture.reads > 1)
      --c.capture.reads;
    else if (triggeredBefore)
      end_capture(c);
  }
  // The order of the tests matters: only a test-status poll of a running exerciser uses up a read,
  // and the poll that reaches 0 marks the test done.
  if (item == VX_STAT_TEST && c.exerciser.running() && --c.exerciser.reads == 0)
    c.exerciser_state = VX_STAT_TEST_DONE | VX_STAT_TEST_STOPPED;
}

}  // namespace cardapix

using namespace cardapix;

vx_errtype VornXPattSet(int h, vx_patttype term, const char* pattern) {
  return s::set_text("VornXPattSet", VX_PARAM_PATTERNS, h, term, pattern);
}

vx_errtype VornXPattProg(int h, vx_patttype term, const char* pattern) {
  return s::set_text("VornXPattProg", VX_PARAM_PATTERNS, h, term, pattern, true);
}

vx_errtype VornXPattGet(int h, vx_patttype term, const char** pattern) {
  return s::get_text("VornXPattGet", VX_PARAM_PATTERNS, h, term, pattern);
}

vx_errtype VornXPattDefaultSet(int h) {
  return s::defaults("VornXPattDefaultSet", h, {VX_PARAM_PATTERNS});
}

vx_errtype VornXTrigGenSet(int h, vx_triggentype prop, uint32_t value) {
  return s::set("VornXTrigGenSet", VX_PARAM_TRIGGEN, h, prop, value);
}

vx_errtype VornXTrigGenGet(int h, vx_triggentype prop, uint32_t* value) {
  return s::get("VornXTrigGenGet", VX_PARAM_TRIGGEN, h, prop, value);
}

vx_errtype VornXTrigGenDefaultSet(int h) {
  return s::defaults("VornXTrigGenDefaultSet", h, {VX_PARAM_TRIGGEN});
}

vx_errtype VornXTrigTranSet(int h, uint32_t line, vx_trigtrantype prop, uint32_t value) {
  return s::set("VornXTrigTranSet", VX_PARAM_TRIGTRAN, h, line, prop, value);
}

vx_errtype VornXTrigTranGet(int h, uint32_t line, vx_trigtrantype prop, uint32_t* value) {
  return s::get("VornXTrigTranGet", VX_PARAM_TRIGTRAN, h, line, prop, value);
}

vx_errtype VornXTrigTranDefaultSet(int h, uint32_t line) {
  return s::line_default("VornXTrigTranDefaultSet", VX_PARAM_TRIGTRAN, h, line);
}

vx_errtype VornXTrigCondSet(int h, uint32_t line, vx_trigcondtype prop, const char* cond) {
  return s::set_text("VornXTrigCondSet", VX_PARAM_TRIGCOND, h, line, prop, cond);
}

vx_errtype VornXTrigCondGet(int h, uint32_t line, vx_trigcondtype prop, const char** cond) {
  return s::get_text("VornXTrigCondGet", VX_PARAM_TRIGCOND, h, line, prop, cond);
}

vx_errtype VornXTrigCondDefaultSet(int h, uint32_t line) {
  return s::line_default("VornXTrigCondDefaultSet", VX_PARAM_TRIGCOND, h, line);
}

// Resets the transitions and conditions of one line in the library copy; the card copy is not
// touched here.
vx_errtype VornXTrigTranCondDefaultSet(int h, uint32_t line) {
  return on_card(
      "VornXTrigTranCondDefaultSet", h,
      [&](Card& c) {
        // The bound is the fixed VX_TRIG_LINES, not the adjustable c.trig_lines, so lines above a
        // lowered limit can still be reset.
        if (line >= VX_TRIG_LINES)
          return c.fail(VX_ERR_BAD_ARGUMENT,
                        "Sequencer line " + std::to_string(line) + " does not exist");
        for (int group : {VX_PARAM_TRIGTRAN, VX_PARAM_TRIGCOND})
          s::clear_lines(c.lib, group, line, 1);
        return VX_OK;
      },
      line);
}

vx_errtype VornXTrigDefaultSet(int h) { return s::defaults("VornXTrigDefaultSet", h, kSequencer); }

vx_errtype VornXTrigProg(int h) { return s::prog("VornXTrigProg", h, kSequencer); }

vx_errtype VornXTrigMaxNumLinesGet(int h, uint32_t* value) {
  return on_card(
      "VornXTrigMaxNumLinesGet", h,
      [&](Card& c) {
        if (!value) return c.fail(VX_ERR_NULL_POINTER, "VornXTrigMaxNumLinesGet: null address");
        *value = c.trig_lines;
        return VX_OK;
      },
      value);
}

vx_errtype VornXTrigMaxNumLinesSet(int h, uint32_t value) {
  return on_card(
      "VornXTrigMaxNumLinesSet", h,
      [&](Card& c) {
        if (value == 0 || value > VX_TRIG_LINES)
          return c.fail(VX_ERR_RANGE, "Sequencer lines: " + std::to_string(value) + " outside 1.." +
                                          std::to_string(VX_TRIG_LINES));
        // Settings of lines above a lowered limit are not cleared, and board_reset leaves this
        // limit alone.
        c.trig_lines = value;
        return VX_OK;
      },
      value);
}

// Trace properties go straight to the card copy. end_capture reads the history from there, so a
// write during a capture still moves its trigger line.
vx_errtype VornXTraceWrite(int h, vx_tracetype prop, uint32_t value) {
  return s::set("VornXTraceWrite", VX_PARAM_TRACEPROG, h, prop, value, s::Copy::kCard);
}

vx_errtype VornXTraceRead(int h, vx_tracetype prop, uint32_t* value) {
  return s::get("VornXTraceRead", VX_PARAM_TRACEPROG, h, prop, value, s::Copy::kCard);
}

vx_errtype VornXTraceDefaultWrite(int h) {
  return on_card("VornXTraceDefaultWrite", h, [](Card& c) {
    // Only the card copy is cleared, matching where VornXTraceWrite stores. VornXAllDefaultSet
    // resets the library copy and so does not replace this call.
    s::clear_groups(c.card, {VX_PARAM_TRACEPROG});
    return VX_OK;
  });
}

// Shares start_capture with VornXTraceRun; a card has one capture, which either stop call ends.
vx_errtype VornXAnalyzerRun(int h) { return on_card("VornXAnalyzerRun", h, start_capture); }

vx_errtype VornXAnalyzerStop(int h) { return on_card("VornXAnalyzerStop", h, stop_capture); }

vx_errtype VornXTraceRun(int h) { return on_card("VornXTraceRun", h, start_capture); }

vx_errtype VornXTraceStop(int h) { return on_card("VornXTraceStop", h, stop_capture); }

// Works without on_card, so it takes the lock itself and returns its refusals without recording
// them through c.fail.
vx_errtype cardsim_trace_trigger(int handle) {
  std::lock_guard guard(lock());
  Card* c = find_card(handle);
  if (!c) return VX_ERR_INVALID_HANDLE;
  if (!c->capture.running()) return VX_ERR_BAD_ARGUMENT;
  // The capture keeps running; polls of the running status end it once their countdown is down to
  // 1.
  c->trace.triggered = true;
  c->trigger_errors = 0;
  return VX_OK;
}
