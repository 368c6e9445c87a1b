// Run control of the exerciser; status 47 shows its state.
#include "platform/cardapix/src/sim.h"

using namespace cardapix;

namespace {

// Common body of stop, break and reset, which differ only in the function name they pass on to
// on_card. It acts whatever the state was, so stopping twice does no harm.
vx_errtype stop(const char* fn, int h) {
  return on_card(fn, h, [](Card& c) {
    c.exerciser_state = VX_STAT_TEST_STOPPED;
    c.exerciser.reads = 0;
    return VX_OK;
  });
}

}  // namespace

vx_errtype VornXExerciserRun(int h) {
  return on_card("VornXExerciserRun", h, [](Card& c) {
    // The requester runs before the state changes, so it still sees the state from before this
    // call.
    run_requester(c);
    c.exerciser_state = VX_STAT_TEST_RUNNING;
    c.exerciser.reads = kRunReads;
    return VX_OK;
  });
}

vx_errtype VornXExerciserStop(int h) { return stop("VornXExerciserStop", h); }

vx_errtype VornXExerciserBreak(int h) { return stop("VornXExerciserBreak", h); }

vx_errtype VornXExerciserReset(int h) { return stop("VornXExerciserReset", h); }

vx_errtype VornXExerciserPause(int h) {
  return on_card("VornXExerciserPause", h, [](Card& c) {
    // Only a running exerciser can be paused. A stopped one stays stopped, so a later continue
    // cannot start it.
    if (c.exerciser.running()) c.exerciser_state = VX_STAT_TEST_WAITING;
    return VX_OK;
  });
}

vx_errtype VornXExerciserContinue(int h) {
  return on_card("VornXExerciserContinue", h, [](Card& c) {
    // Continue resumes only from the paused state and does not set the read count anew, unlike a
    // run.
    if (c.exerciser_state == VX_STAT_TEST_WAITING) c.exerciser_state = VX_STAT_TEST_RUNNING;
    return VX_OK;
  });
}

vx_errtype VornXExerciserClear(int h) {
  return on_card("VornXExerciserClear", h, [](Card& c) {
    // Erasing an entry, rather than storing 0, makes status_value fall back to the default of the
    // item. Both ends of the range are included.
    for (int item = VX_STAT_CMP_FAIL; item <= VX_STAT_ERR_WRPAR64; ++item) c.status.erase(item);
    for (int item : {VX_STAT_IABORT, VX_STAT_TABORT, VX_STAT_SPLITFAIL}) c.status.erase(item);
    return VX_OK;
  });
}
