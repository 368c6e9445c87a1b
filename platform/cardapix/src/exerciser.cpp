// Run control of the exerciser; status 47 shows its state.
#include "platform/cardapix/src/sim.h"

using namespace cardapix;

namespace {

vx_errtype enter_state(const char* fn, int h, uint32_t state, uint32_t reads) {
  return on_card(fn, h, [&](Card& c) {
    c.exerciser_state = state;
    c.exerciser.reads = reads;
    return VX_OK;
  });
}

vx_errtype stop(const char* fn, int h) { return enter_state(fn, h, VX_STAT_TEST_STOPPED, 0); }

}  // namespace

vx_errtype VornXExerciserRun(int h) {
  return enter_state("VornXExerciserRun", h, VX_STAT_TEST_RUNNING, kRunReads);
}

vx_errtype VornXExerciserStop(int h) { return stop("VornXExerciserStop", h); }

vx_errtype VornXExerciserBreak(int h) { return stop("VornXExerciserBreak", h); }

vx_errtype VornXExerciserReset(int h) { return stop("VornXExerciserReset", h); }

vx_errtype VornXExerciserPause(int h) {
  return on_card("VornXExerciserPause", h, [](Card& c) {
    if (c.exerciser.running()) c.exerciser_state = VX_STAT_TEST_WAITING;
    return VX_OK;
  });
}

vx_errtype VornXExerciserContinue(int h) {
  return on_card("VornXExerciserContinue", h, [](Card& c) {
    if (c.exerciser_state == VX_STAT_TEST_WAITING) c.exerciser_state = VX_STAT_TEST_RUNNING;
    return VX_OK;
  });
}

vx_errtype VornXExerciserClear(int h) {
  return on_card("VornXExerciserClear", h, [](Card& c) {
    for (int item = VX_STAT_CMP_FAIL; item <= VX_STAT_ERR_WRPAR64; ++item) c.status.erase(item);
    for (int item : {VX_STAT_IABORT, VX_STAT_TABORT, VX_STAT_SPLITFAIL}) c.status.erase(item);
    return VX_OK;
  });
}
