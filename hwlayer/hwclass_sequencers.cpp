// Task switches of the performance counters and the sequencers.
#include <cstdlib>

#include "hwlayer/hwclass.h"
#include "hwlayer/hwclass_errors.h"

namespace {

const char kWrongPerformance[] = "Wrong Performance Access.";
const char kWrongSequencer[] = "Wrong Sequencer Access.";
const char kWrongPerfCounter[] = "Wrong Performance Counter Access.";
const char kNotAvailable[] = "This performance task is not available yet.";

}  // namespace

// The meaning of second depends on the task: for P_CTRREAD it picks which counter value to read,
// for P_CTRMODE it is the mode to set. P_CTRRUN ignores it.
ErrorClass Hwclass::PerformanceControl(vx_perfcntprogtype task, uint32_t counter, uint32_t second,
                                       uint32_t* out) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  uint32_t scratch = 0;
  // Callers that want no answer may pass null. The answer is zeroed before the task is looked at,
  // so after a failed read it holds no old number; only a failed open leaves it as it was.
  if (!out) out = &scratch;
  *out = 0;
  // Offline, a made-up figure stands ready before the task runs. Each value of second has its own
  // band of 300: 0 gives 1 to 300, 2 gives 601 to 900.
  if (HwIsOffline()) *out = static_cast<uint32_t>(std::rand() % 300) + second * 300 + 1;
  switch (static_cast<int>(task)) {
    case P_CTRRUN:
      err = VornXPerfProg(handle_, counter);
      break;
    case P_CTRREAD:
      err = VornXPerfCtrRead(handle_, counter, static_cast<vx_perfctrtype>(second), out);
      break;
    case P_CTRSTATUS:
      return text_error(kNotAvailable);
    case P_CTRMODE:
      // Sets only the counter mode; P_CTRRUN is the task that programs the counter.
      err = VornXPerfGenSet(handle_, counter, VX_PERFGEN_CTRAMODE, second);
      break;
    default:
      return text_error(kWrongPerformance);
  }
  return err.unbound();
}

// Reads and writes of the trigger sequencer share their pointers: value and expression carry the
// answer out for a GET and the input in for a SET. Transitions and conditions are addressed by
// line, the generic properties by gen alone.
ErrorClass Hwclass::TrigSeqControl(vx_trigseqprogtype task, vx_triggentype gen,
                                   vx_trigtrantype tran, vx_trigcondtype cond, uint32_t line,
                                   const char** expression, uint32_t* value) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  const int t = static_cast<int>(task);
  // The switch below has no default, so tasks outside the enumeration are refused here. The test
  // relies on TRIGSEQ_GEN_DEFAULT being the lowest and TRIGSEQ_LINES_SET the highest.
  if (t < TRIGSEQ_GEN_DEFAULT || t > TRIGSEQ_LINES_SET) return text_error(kWrongSequencer);
  const bool needs_value = t == TRIGSEQ_GEN_GET || t == TRIGSEQ_GEN_SET || t == TRIGSEQ_TRAN_GET ||
                           t == TRIGSEQ_TRAN_SET || t == TRIGSEQ_LINES_GET ||
                           t == TRIGSEQ_LINES_SET;
  // Pointers are checked before the library is called, and only for the tasks that use them, so
  // the default and program tasks may pass null for both.
  if ((needs_value && !value) || ((t == TRIGSEQ_COND_GET || t == TRIGSEQ_COND_SET) && !expression))
    return text_error(kNoAddress);
  const int h = handle_;
  switch (t) {
    case TRIGSEQ_GEN_DEFAULT:
      err = VornXTrigGenDefaultSet(h);
      break;
    case TRIGSEQ_GEN_GET:
      err = VornXTrigGenGet(h, gen, value);
      break;
    case TRIGSEQ_GEN_SET:
      err = VornXTrigGenSet(h, gen, *value);
      break;
    case TRIGSEQ_DEFAULT:
      err = VornXTrigDefaultSet(h);
      break;
    case TRIGSEQ_TRAN_DEFAULT:
      err = VornXTrigTranDefaultSet(h, line);
      break;
    case TRIGSEQ_COND_GET:
      err = VornXTrigCondGet(h, line, cond, expression);
      break;
    case TRIGSEQ_COND_SET:
      // The expression arrives through a pointer to the text pointer because the GET task fills
      // that same parameter; here it is only read.
      err = VornXTrigCondSet(h, line, cond, *expression);
      break;
    case TRIGSEQ_TRAN_GET:
      err = VornXTrigTranGet(h, line, tran, value);
      break;
    case TRIGSEQ_TRAN_SET:
      err = VornXTrigTranSet(h, line, tran, *value);
      break;
    case TRIGSEQ_PROG:
      err = VornXTrigProg(h);
      break;
    case TRIGSEQ_LINES_GET:
      err = VornXTrigMaxNumLinesGet(h, value);
      break;
    case TRIGSEQ_LINES_SET:
      err = VornXTrigMaxNumLinesSet(h, *value);
      break;
  }
  return err.unbound();
}

// The write-only counterpart of TrigSeqControl, working on the same trigger sequencer: input comes
// by value and nothing is read back, so there is no place for an answer. SEQ_PROG makes the same
// call as TRIGSEQ_PROG.
ErrorClass Hwclass::SequencerControl(vx_sequencerprogtype task, vx_trigtrantype tran,
                                     vx_trigcondtype cond, uint32_t term, const char* expression,
                                     uint32_t value, uint32_t line) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  const int h = handle_;
  switch (static_cast<int>(task)) {
    case SEQ_DEFAULT:
      err = VornXTrigDefaultSet(h);
      break;
    case SEQ_TRAN_DEFAULT:
      err = VornXTrigTranDefaultSet(h, line);
      break;
    case SEQ_TRAN_SET:
      err = VornXTrigTranSet(h, line, tran, value);
      break;
    case SEQ_COND_SET:
      err = VornXTrigCondSet(h, line, cond, expression);
      break;
    case SEQ_PATTERN_PROG:
      // For this task term selects the pattern and expression is its text; line, tran and cond are
      // ignored.
      err = VornXPattProg(h, static_cast<vx_patttype>(term), expression);
      break;
    case SEQ_GEN_SET:
      // The property is fixed, so this task can set no other generic property; TRIGSEQ_GEN_SET
      // takes the property as an argument.
      err = VornXTrigGenSet(h, VX_TRIGGEN_FBA, value);
      break;
    case SEQ_PROG:
      err = VornXTrigProg(h);
      break;
    default:
      return text_error(kWrongSequencer);
  }
  return err.unbound();
}

// Takes the same task codes as SequencerControl but sends them to the sequencer of one performance
// counter, so every call needs counter except the pattern one. A code added to the enumeration
// needs a case in both switches.
ErrorClass Hwclass::SeqPerfCntControl(vx_sequencerprogtype task, uint32_t counter,
                                      vx_perftrantype tran, vx_perfcondtype cond, uint32_t term,
                                      const char* expression, uint32_t value, uint32_t line) {
  ErrorClass err;
  if (!opened(err)) return err.unbound();
  const int h = handle_;
  switch (static_cast<int>(task)) {
    case SEQ_DEFAULT:
      err = VornXPerfDefaultSet(h, counter);
      break;
    case SEQ_TRAN_DEFAULT:
      err = VornXPerfTranDefaultSet(h, counter, line);
      break;
    case SEQ_TRAN_SET:
      err = VornXPerfTranSet(h, counter, line, tran, value);
      break;
    case SEQ_COND_SET:
      err = VornXPerfCondSet(h, counter, line, cond, expression);
      break;
    case SEQ_PATTERN_PROG:
      // The patterns are not tied to a counter: this is the same call as in SequencerControl, so
      // either path changes the same pattern.
      err = VornXPattProg(h, static_cast<vx_patttype>(term), expression);
      break;
    case SEQ_GEN_SET:
      err = VornXPerfGenSet(h, counter, VX_PERFGEN_FBA, value);
      break;
    case SEQ_PROG:
      // The same call as P_CTRRUN of PerformanceControl.
      err = VornXPerfProg(h, counter);
      break;
    default:
      return text_error(kWrongPerfCounter);
  }
  return err.unbound();
}
