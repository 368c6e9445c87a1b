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

ErrorClass Hwclass::PerformanceControl(vx_perfcntprogtype task, uint32_t counter, uint32_t second,
                                       uint32_t* out) {
  ErrorClass err = implicit_open();
  if (err.Error()) return err;
  uint32_t scratch = 0;
  if (!out) out = &scratch;
  *out = 0;
  if (HwIsOffline()) *out = static_cast<uint32_t>(std::rand() % 300) + second * 300 + 1;
  err.SetHandle(handle_);
  switch (static_cast<int>(task)) {
    case 0:
      err = VornXPerfProg(handle_, counter);
      break;
    case 3:
      err = VornXPerfCtrRead(handle_, counter, static_cast<vx_perfctrtype>(second), out);
      break;
    case 4:
      return text_error(kNotAvailable);
    case 6:
      err = VornXPerfGenSet(handle_, counter, VX_PERFGEN_CTRAMODE, second);
      break;
    default:
      return text_error(kWrongPerformance);
  }
  return err;
}

ErrorClass Hwclass::TrigSeqControl(vx_trigseqprogtype task, vx_triggentype gen,
                                   vx_trigtrantype tran, vx_trigcondtype cond, uint32_t line,
                                   const char** expression, uint32_t* value) {
  ErrorClass err = implicit_open();
  if (err.Error()) return err;
  const int t = static_cast<int>(task);
  if (t < 0 || t > 11) return text_error(kWrongSequencer);
  const bool needs_value = t == 1 || t == 2 || t == 7 || t == 8 || t == 10 || t == 11;
  if ((needs_value && !value) || ((t == 5 || t == 6) && !expression)) return text_error(kNoAddress);
  err.SetHandle(handle_);
  const int h = handle_;
  switch (t) {
    case 0:
      err = VornXTrigGenDefaultSet(h);
      break;
    case 1:
      err = VornXTrigGenGet(h, gen, value);
      break;
    case 2:
      err = VornXTrigGenSet(h, gen, *value);
      break;
    case 3:
      err = VornXTrigDefaultSet(h);
      break;
    case 4:
      err = VornXTrigTranDefaultSet(h, line);
      break;
    case 5:
      err = VornXTrigCondGet(h, line, cond, expression);
      break;
    case 6:
      err = VornXTrigCondSet(h, line, cond, *expression);
      break;
    case 7:
      err = VornXTrigTranGet(h, line, tran, value);
      break;
    case 8:
      err = VornXTrigTranSet(h, line, tran, *value);
      break;
    case 9:
      err = VornXTrigProg(h);
      break;
    case 10:
      err = VornXTrigMaxNumLinesGet(h, value);
      break;
    case 11:
      err = VornXTrigMaxNumLinesSet(h, *value);
      break;
  }
  return err;
}

ErrorClass Hwclass::SequencerControl(vx_sequencerprogtype task, vx_trigtrantype tran,
                                     vx_trigcondtype cond, uint32_t term, const char* expression,
                                     uint32_t value, uint32_t line) {
  ErrorClass err = implicit_open();
  if (err.Error()) return err;
  err.SetHandle(handle_);
  const int h = handle_;
  switch (static_cast<int>(task)) {
    case 0:
      err = VornXTrigDefaultSet(h);
      break;
    case 1:
      err = VornXTrigTranDefaultSet(h, line);
      break;
    case 2:
      err = VornXTrigTranSet(h, line, tran, value);
      break;
    case 3:
      err = VornXTrigCondSet(h, line, cond, expression);
      break;
    case 4:
      err = VornXPattProg(h, static_cast<vx_patttype>(term), expression);
      break;
    case 5:
      err = VornXTrigGenSet(h, VX_TRIGGEN_FBA, value);
      break;
    case 6:
      err = VornXTrigProg(h);
      break;
    default:
      return text_error(kWrongSequencer);
  }
  return err;
}

ErrorClass Hwclass::SeqPerfCntControl(vx_sequencerprogtype task, uint32_t counter,
                                      vx_perftrantype tran, vx_perfcondtype cond, uint32_t term,
                                      const char* expression, uint32_t value, uint32_t line) {
  ErrorClass err = implicit_open();
  if (err.Error()) return err;
  err.SetHandle(handle_);
  const int h = handle_;
  switch (static_cast<int>(task)) {
    case 0:
      err = VornXPerfDefaultSet(h, counter);
      break;
    case 1:
      err = VornXPerfTranDefaultSet(h, counter, line);
      break;
    case 2:
      err = VornXPerfTranSet(h, counter, line, tran, value);
      break;
    case 3:
      err = VornXPerfCondSet(h, counter, line, cond, expression);
      break;
    case 4:
      err = VornXPattProg(h, static_cast<vx_patttype>(term), expression);
      break;
    case 5:
      err = VornXPerfGenSet(h, counter, VX_PERFGEN_FBA, value);
      break;
    case 6:
      err = VornXPerfProg(h, counter);
      break;
    default:
      return text_error(kWrongPerfCounter);
  }
  return err;
}
