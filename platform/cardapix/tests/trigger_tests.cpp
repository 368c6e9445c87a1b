// The analyzer's trigger sequencer watching the simulated bus.
#include <string>

#include "platform/cardapix/tests/fixture.h"

namespace {

class Trigger : public CardTest {
 protected:
  // One transition from state 0 to state 0 triggering on `trig`, as the
  // validation driver programs the trace memory; err0 set to `err0` and
  // bus0 to a low trigger I/O line 0.
  static void program(int h, const char* trig, const char* err0) {
    ASSERT_EQ(VornXPattProg(h, VX_PATT_ERR0, err0), VX_OK);
    ASSERT_EQ(VornXPattProg(h, VX_PATT_BUS0, "trigio0 == 0"), VX_OK);
    ASSERT_EQ(VornXTrigDefaultSet(h), VX_OK);
    ASSERT_EQ(VornXTrigGenDefaultSet(h), VX_OK);
    ASSERT_EQ(VornXTrigTranCondDefaultSet(h, 0), VX_OK);
    ASSERT_EQ(VornXTrigCondSet(h, 0, VX_TRIGCOND_X, "1"), VX_OK);
    ASSERT_EQ(VornXTrigCondSet(h, 0, VX_TRIGCOND_TRIG, trig), VX_OK);
    ASSERT_EQ(VornXTrigCondSet(h, 0, VX_TRIGCOND_SQ, "1"), VX_OK);
    ASSERT_EQ(VornXTrigProg(h), VX_OK);
    ASSERT_EQ(VornXTraceWrite(h, VX_TRACE_TRIG_HISTORY, 0x20), VX_OK);
  }
  // Starts a capture: its first trigger status read finds it filling its
  // history, whatever the condition.
  static void start(int h) {
    ASSERT_EQ(VornXTraceRun(h), VX_OK);
    EXPECT_EQ(status(h, VX_STAT_TRC_TRIGGER), 0u) << "the first read after the start";
  }
};

TEST_F(Trigger, ACaptureTriggersOnTheErrorsItsConditionNames) {
  enum Event { kNone, kProtocol, kCompare, kSplit };
  struct Case {
    const char* trig;
    const char* err0;
    Event event;
    bool triggers;
  };
  const Case cases[] = {
      {"err0", "proterr|dcomperr|spliterr", kProtocol, true},
      {"err0", "proterr|dcomperr|spliterr", kCompare, true},
      {"err0", "proterr|dcomperr|spliterr", kSplit, true},
      {"err0", "proterr|dcomperr|spliterr", kNone, false},
      {"err0", "dcomperr|spliterr", kProtocol, false},
      {"err0", "", kProtocol, false},
      {"err0 | bus0", "spliterr", kNone, false},  // trigger I/O line 0 stays high
      {"0", "proterr", kProtocol, false},
      {"1", "0", kNone, true},
      {"bstate==8", "0", kNone, true},
      {"xact_cmd==11", "0", kNone, false},  // the bus carries no configuration write
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.trig) + " / " + c.err0;
    cardsim_reset();
    const int h = open_offline();
    program(h, c.trig, c.err0);
    start(h);
    const bool clean = status(h, VX_STAT_TRC_TRIGGER) != 0;
    if (c.event == kProtocol) {
      ASSERT_EQ(cardsim_obs_violate(h, 12, false), VX_OK);
    }
    if (c.event == kCompare) {
      ASSERT_EQ(cardsim_status_set(h, VX_STAT_CMP_FAIL, 1), VX_OK);
    }
    if (c.event == kSplit) {
      ASSERT_EQ(cardsim_status_set(h, VX_STAT_SPLITFAIL, 1), VX_OK);
    }
    EXPECT_EQ(clean, c.triggers && c.event == kNone) << what;
    EXPECT_EQ(status(h, VX_STAT_TRC_TRIGGER) != 0, c.triggers) << what;
  }
}

TEST_F(Trigger, TheTraceShowsTheErrorAndARestartWatchesAgain) {
  const int h = open_offline();
  program(h, "err0", "proterr|dcomperr|spliterr");
  start(h);
  ASSERT_EQ(cardsim_obs_violate(h, 12, true), VX_OK);
  ASSERT_EQ(status(h, VX_STAT_TRC_TRIGGER), 1u);
  ASSERT_EQ(VornXTraceStop(h), VX_OK);
  EXPECT_EQ(status(h, VX_STAT_TRC_RUNNING), 0u);
  const uint32_t lines = status(h, VX_STAT_TRC_LINES);
  const uint32_t trigger = status(h, VX_STAT_TRC_TRIGPOS);
  EXPECT_EQ(lines, VX_TRACE_DEPTH);
  EXPECT_EQ(trigger, lines - 1 - 0x20);
  const std::vector<uint32_t> around = read_trace(h, trigger - 1, 2);
  EXPECT_EQ(label(&around[0], VX_SIG_proterr), 0u);
  EXPECT_EQ(label(&around[4], VX_SIG_proterr), 1u) << "the trigger line";
  EXPECT_EQ(label(&around[4], VX_SIG_dcomperr), 0u);

  // Capturing again, the card triggers again on the rule the bus goes on breaking.
  start(h);
  ASSERT_EQ(cardsim_obs_error_clear(h), VX_OK);
  EXPECT_EQ(status(h, VX_STAT_TRC_TRIGGER), 0u);
  ASSERT_EQ(cardsim_obs_violate(h, 12, true), VX_OK);
  EXPECT_EQ(status(h, VX_STAT_TRC_TRIGGER), 1u);
  // A masked rule is no error for the trigger.
  start(h);
  ASSERT_EQ(VornXObsMaskSet(h, 12, 1), VX_OK);
  ASSERT_EQ(VornXObsProg(h), VX_OK);
  EXPECT_EQ(status(h, VX_STAT_TRC_TRIGGER), 0u);
}

// The maximum-completion-time watch: a transaction start loads counter A, every clock
// without a data phase counts it down, its end of count triggers.
TEST_F(Trigger, TheCompletionTimeWatchTriggersOnAnErrorNotOnTheHealthyBus) {
  const int h = open_offline();
  ASSERT_EQ(VornXPattProg(h, VX_PATT_OBS0, "bstate==8"), VX_OK);
  ASSERT_EQ(VornXPattProg(h, VX_PATT_OBS1,
                          "(xact_cmd==6||xact_cmd==7||xact_cmd==12||xact_cmd==14||xact_cmd==15) "
                          "&& (bstate==3 || bstate==2)"),
            VX_OK);
  ASSERT_EQ(VornXPattProg(h, VX_PATT_ERR0, "proterr|dcomperr|spliterr"), VX_OK);
  struct Tran {
    uint32_t from, to;
    const char *x, *trig, *load, *dec;
  };
  const Tran trans[] = {
      {0, 0, "!obs1", "err0", "0", "0"},
      {0, 1, "obs1", "err0", "1", "0"},
      {1, 0, "obs0", "err0 || tc_fba", "0", "0"},
      {1, 1, "!obs0", "err0 || tc_fba", "0", "1"},
  };
  for (uint32_t preload : {660u, 3u}) {
    ASSERT_EQ(VornXTrigDefaultSet(h), VX_OK);
    ASSERT_EQ(VornXTrigGenDefaultSet(h), VX_OK);
    ASSERT_EQ(VornXTrigGenSet(h, VX_TRIGGEN_FBA, preload), VX_OK);
    for (uint32_t t = 0; t < 4; ++t) {
      ASSERT_EQ(VornXTrigTranCondDefaultSet(h, t), VX_OK);
      ASSERT_EQ(VornXTrigTranSet(h, t, VX_TRIGTRAN_STATE, trans[t].from), VX_OK);
      ASSERT_EQ(VornXTrigTranSet(h, t, VX_TRIGTRAN_NEXTSTATE, trans[t].to), VX_OK);
      ASSERT_EQ(VornXTrigCondSet(h, t, VX_TRIGCOND_X, trans[t].x), VX_OK);
      ASSERT_EQ(VornXTrigCondSet(h, t, VX_TRIGCOND_TRIG, trans[t].trig), VX_OK);
      ASSERT_EQ(VornXTrigCondSet(h, t, VX_TRIGCOND_SQ, "1"), VX_OK);
      ASSERT_EQ(VornXTrigCondSet(h, t, VX_TRIGCOND_FBALOAD, trans[t].load), VX_OK);
      ASSERT_EQ(VornXTrigCondSet(h, t, VX_TRIGCOND_FBADEC, trans[t].dec), VX_OK);
    }
    ASSERT_EQ(VornXTrigProg(h), VX_OK);
    start(h);
    // 10 us at 66 MHz are never reached; 3 clocks are, by the split read waiting for its data.
    EXPECT_EQ(status(h, VX_STAT_TRC_TRIGGER), preload == 3 ? 1u : 0u) << preload;
  }
  start(h);
  ASSERT_EQ(cardsim_status_set(h, VX_STAT_CMP_FAIL, 1), VX_OK);
  EXPECT_EQ(status(h, VX_STAT_TRC_TRIGGER), 1u) << "err0 in either state";
}

// Polled as a program polls a running capture (running, then triggered), a capture triggers
// only when its condition holds, and ends only once it has triggered.
TEST_F(Trigger, ACaptureEndsAfterItsTriggerAndRunsOnWithoutOne) {
  struct Case {
    const char* trig;
    int errorAt;    // the poll from which the card sees a compare error; -1 never
    int triggerAt;  // the first poll that finds it triggered; -1 never
  };
  const Case cases[] = {{"0", 2, -1}, {"err0", -1, -1}, {"err0", 6, 6}, {"1", -1, 1}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.trig) + " error at " + std::to_string(c.errorAt);
    cardsim_reset();
    const int h = open_offline();
    program(h, c.trig, "dcomperr");
    ASSERT_EQ(VornXTraceRun(h), VX_OK);
    int triggered = -1, ended = -1;
    for (int poll = 0; poll < 20; ++poll) {
      if (poll == c.errorAt) {
        ASSERT_EQ(cardsim_status_set(h, VX_STAT_CMP_FAIL, 1), VX_OK);
      }
      const bool running = status(h, VX_STAT_TRC_RUNNING) != 0;
      if (status(h, VX_STAT_TRC_TRIGGER) != 0 && triggered < 0) triggered = poll;
      if (!running && ended < 0) ended = poll;
    }
    EXPECT_EQ(triggered, c.triggerAt) << what;
    if (c.triggerAt < 0) {
      EXPECT_EQ(ended, -1) << what;
    } else {
      EXPECT_GT(ended, triggered) << what;
    }
  }
}

TEST_F(Trigger, ATestCanMeetTheConditionOfARunningCapture) {
  const int h = open_offline();
  program(h, "0", "0");
  EXPECT_EQ(cardsim_trace_trigger(h), VX_ERR_BAD_ARGUMENT) << "no capture runs";
  start(h);
  EXPECT_EQ(status(h, VX_STAT_TRC_TRIGGER), 0u);
  ASSERT_EQ(cardsim_trace_trigger(h), VX_OK);
  EXPECT_EQ(status(h, VX_STAT_TRC_TRIGGER), 1u);
  EXPECT_EQ(status(h, VX_STAT_TRC_RUNNING), 1u) << "the capture goes on after its trigger";
  EXPECT_EQ(cardsim_trace_trigger(VX_NO_HANDLE), VX_ERR_INVALID_HANDLE);
}

}  // namespace
