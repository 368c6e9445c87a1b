// The performance measures' sequencers and the trigger I/O lines with
// their sequencer. Like the trigger sequencer they check what they are
// given and keep nothing a caller could read back.
#include "platform/cardapia/src/sim.h"

namespace cardapia {

namespace {

// The text is stored on the card and the code returned, so callers must pass the result on.
b_errtype bad_measure(Card& c, uint32_t measure) {
  return c.fail(B_ERR_RANGE, "Performance measure " + std::to_string(measure) + " does not exist");
}

// The unit opens the message: "Trigger I/O" with 9 gives "Trigger I/O transition 9 does not
// exist".
b_errtype bad_transition(Card& c, const char* unit, uint32_t transition) {
  return c.fail(B_ERR_RANGE, std::string(unit) + " transition " + std::to_string(transition) +
                                 " does not exist");
}

// A call on one performance measure; transition (when given) checked too.
template <class Body, class... A>
b_errtype measure_call(const char* fn, int handle, uint32_t measure, Body body, const A&... args) {
  // The measure is checked inside the card's body because a failure needs a card to hold its text.
  // Bodies that take a transition check it themselves, after the measure is known to exist.
  return card_call(
      fn, handle,
      [&](Card& c) { return measure < B_PERFMEASURES ? body(c) : bad_measure(c, measure); },
      measure, args...);
}

}  // namespace

}  // namespace cardapia

using namespace cardapia;

// There are no stored settings to reset, so an existing measure is all this needs.
b_errtype VornPerfGenPropDefaultSet(int handle, uint32_t measure) {
  return measure_call("VornPerfGenPropDefaultSet", handle, measure, [](Card&) { return B_OK; });
}

b_errtype VornPerfGenPropSet(int handle, uint32_t measure, b_perfgentype prop, uint32_t value) {
  return measure_call(
      "VornPerfGenPropSet", handle, measure,
      [&](Card& c) {
        // The property is checked before the value, because the accepted values belong to this
        // property. An unknown property is a bad argument, a wrong value a range error.
        if (prop != B_PERFGEN_CAMODE)
          return c.fail(B_ERR_BAD_ARGUMENT, "Unknown performance property " + std::to_string(prop));
        if (value != B_CAMODE_INCR && value != B_CAMODE_INCRBYTEN)
          return c.fail(B_ERR_RANGE, "Unknown counting mode " + std::to_string(value));
        return B_OK;
      },
      prop, value);
}

b_errtype VornPerfSeqPropDefaultSet(int handle, uint32_t measure) {
  return measure_call("VornPerfSeqPropDefaultSet", handle, measure, [](Card&) { return B_OK; });
}

b_errtype VornPerfSeqTranPropDefaultSet(int handle, uint32_t measure, uint32_t transition) {
  return measure_call(
      "VornPerfSeqTranPropDefaultSet", handle, measure,
      [&](Card& c) {
        // Transitions count from 0, so B_PERFSEQ_LINES itself is refused.
        return transition < B_PERFSEQ_LINES
                   ? B_OK
                   : bad_transition(c, "Performance sequencer", transition);
      },
      transition);
}

b_errtype VornPerfSeqTranPropSet(int handle, uint32_t measure, uint32_t transition,
                                 b_perfseqtype prop, uint32_t value) {
  return measure_call(
      "VornPerfSeqTranPropSet", handle, measure,
      [&](Card& c) {
        // The order of the checks decides which error a call with several mistakes reports:
        // transition, then property, then value.
        if (transition >= B_PERFSEQ_LINES)
          return bad_transition(c, "Performance sequencer", transition);
        // Just the two numeric properties pass here; conditions are texts and have a call of their
        // own.
        if (prop != B_PERFSEQ_STATE && prop != B_PERFSEQ_NEXTSTATE)
          return c.fail(B_ERR_BAD_ARGUMENT,
                        "Not a number of a transition: " + std::to_string(prop));
        // States share the limit of the transitions, and the current and the next state are held
        // to the same range.
        if (value >= B_PERFSEQ_LINES)
          return c.fail(B_ERR_RANGE, "State " + std::to_string(value) + " does not exist");
        return B_OK;
      },
      transition, prop, value);
}

b_errtype VornPerfSeqTranCondPropSet(int handle, uint32_t measure, uint32_t transition,
                                     b_perfseqcondtype prop, const char* condition) {
  return measure_call(
      "VornPerfSeqTranCondPropSet", handle, measure,
      [&](Card& c) {
        if (transition >= B_PERFSEQ_LINES)
          return bad_transition(c, "Performance sequencer", transition);
        // The mirror of the numeric call: its two state properties are refused here.
        if (prop != B_PERFSEQ_XCOND && prop != B_PERFSEQ_CA_EN && prop != B_PERFSEQ_CB_EN)
          return c.fail(B_ERR_BAD_ARGUMENT,
                        "Not a condition of a transition: " + std::to_string(prop));
        // The text is not parsed, so null is the one condition text refused.
        if (!condition) return c.fail(B_ERR_NULL_POINTER, "No condition text");
        return B_OK;
      },
      transition, prop, condition);
}

// Succeeds whether or not any transition was set before, since nothing is remembered between the
// calls.
b_errtype VornPerfSeqProg(int handle, uint32_t measure) {
  return measure_call("VornPerfSeqProg", handle, measure, [](Card&) { return B_OK; });
}

b_errtype VornTrigIOGenPropSet(int handle, uint32_t prop, uint32_t value) {
  return card_call(
      "VornTrigIOGenPropSet", handle,
      [&](Card& c) {
        // This property takes any value, so it must return before the checks below, which would
        // treat it as a line and its value as a mode.
        if (prop == B_TRIGIOSEQGEN_CTRC_PREL) return B_OK;
        // The lines are consecutive properties starting at B_TRIGIOSEQGEN_OUT_0. With four lines,
        // offsets 0 to 3 would pass and offset 4 be refused.
        if (prop < B_TRIGIOSEQGEN_OUT_0 || prop >= B_TRIGIOSEQGEN_OUT_0 + B_TRIGIO_LINES)
          return c.fail(B_ERR_BAD_ARGUMENT, "Unknown trigger I/O property " + std::to_string(prop));
        if (value != B_TRIGIO_INPONLY && value != B_TRIGIO_OPENDRAIN)
          return c.fail(B_ERR_RANGE, "Unknown trigger I/O mode " + std::to_string(value));
        return B_OK;
      },
      prop, value);
}

b_errtype VornTrigIOSeqPropDefaultSet(int handle) {
  return card_call("VornTrigIOSeqPropDefaultSet", handle, [](Card&) { return B_OK; });
}

b_errtype VornTrigIOSeqTranPropDefaultSet(int handle, uint32_t transition) {
  return card_call(
      "VornTrigIOSeqTranPropDefaultSet", handle,
      [&](Card& c) {
        return transition < B_TRIGIOSEQ_LINES ? B_OK : bad_transition(c, "Trigger I/O", transition);
      },
      transition);
}

b_errtype VornTrigIOSeqTranPropSet(int handle, uint32_t transition, b_trigioseqtype prop,
                                   uint32_t value) {
  return card_call(
      "VornTrigIOSeqTranPropSet", handle,
      [&](Card& c) {
        // Same order of checks as for the performance sequencers, but with the trigger I/O
        // sequencer's own limit.
        if (transition >= B_TRIGIOSEQ_LINES) return bad_transition(c, "Trigger I/O", transition);
        if (prop != B_TRIGIOSEQ_STATE && prop != B_TRIGIOSEQ_NEXTSTATE)
          return c.fail(B_ERR_BAD_ARGUMENT,
                        "Not a number of a transition: " + std::to_string(prop));
        // One limit serves transitions and states here too.
        if (value >= B_TRIGIOSEQ_LINES)
          return c.fail(B_ERR_RANGE, "State " + std::to_string(value) + " does not exist");
        return B_OK;
      },
      transition, prop, value);
}

b_errtype VornTrigIOSeqTranCondPropSet(int handle, uint32_t transition, uint32_t condition,
                                       const char* text) {
  return card_call(
      "VornTrigIOSeqTranCondPropSet", handle,
      [&](Card& c) {
        if (transition >= B_TRIGIOSEQ_LINES) return bad_transition(c, "Trigger I/O", transition);
        // The condition arrives as a plain unsigned number, so one upper bound covers it.
        // B_TRIGIOSEQ_CDEC is itself valid, hence the comparison with > where the transition uses
        // >=.
        if (condition > B_TRIGIOSEQ_CDEC)
          return c.fail(B_ERR_BAD_ARGUMENT,
                        "Not a condition of a transition: " + std::to_string(condition));
        if (!text) return c.fail(B_ERR_NULL_POINTER, "No condition text");
        return B_OK;
      },
      transition, condition, text);
}

// Needs no earlier calls, like its performance counterpart.
b_errtype VornTrigIOSeqProg(int handle) {
  return card_call("VornTrigIOSeqProg", handle, [](Card&) { return B_OK; });
}
