// One step per rule machine: the state after a line, and the rules the
// line breaks.
#include "trace/pci/pci_machines.h"

#include <bit>
#include <iterator>
#include <utility>

namespace {

// Checks that a master which has asserted IRDY# holds its signals until the data phase ends;
// asserted is 0 here and in the other machines. With FRAME# and IRDY# asserted, TRDY# values of 1,
// 1, 0 go from idle to MW_WAIT, stay there and return to idle without a report. MW_ERROR is
// handled like idle, so the line after a report is judged afresh.
int master_wait(int state, MachineStep& s) {
  const MachineInput& in = s.in;
  const uint32_t F = in[kFrameIn], I = in[kIrdyIn], T = in[kTrdyIn], D = in[kDevselIn],
                 Sp = in[kStopBeforeIn];
  switch (state) {
    case MW_IDLE:
    case MW_ERROR:
      return I == 0 && T == 1 ? (F == 1 ? MW_LAST_WAIT : MW_WAIT) : MW_IDLE;
    case MW_WAIT:
      if (I == 0 && F == 0 && T == 0) return MW_IDLE;
      // FRAME# may rise during the wait when STOP# was asserted on the line before or DEVSEL# is
      // deasserted; that leads to MW_LAST_WAIT. Releasing IRDY#, or raising FRAME# without either
      // reason, is reported.
      if (I == 1 || F == 0 || (Sp == 1 && D == 0)) {
        if (I == 0 && F == 0 && T == 1) return MW_WAIT;
        s.report(kMasterHoldsPhase);
        return MW_ERROR;
      }
      return MW_LAST_WAIT;
    case MW_LAST_WAIT:
      // The last phase ends with a transfer, or without one when IRDY# and DEVSEL# are both
      // deasserted, as after a master abort.
      if ((I == 1 && D == 1) || (I == 0 && T == 0 && F == 1)) return MW_IDLE;
      if (F == 1 && I == 0) return MW_LAST_WAIT;
      s.report(kMasterHoldsPhase);
      return MW_ERROR;
    default:
      return MW_OFF;
  }
}

// Follows LOCK# through its acquisition, its hold and its release. A lock is taken properly by way
// of LK_START, which needs LOCK# deasserted on the line where FRAME# falls; LOCK# seen asserted
// from LK_FREE has skipped that and is reported.
int lock(int state, MachineStep& s) {
  const MachineInput& in = s.in;
  const uint32_t F = in[kFrameIn], Fp = in[kFrameBeforeIn], I = in[kIrdyIn], T = in[kTrdyIn],
                 D = in[kDevselIn], S = in[kStopIn], Lk = in[kLockIn];
  const bool synced = !in[kOutOfSyncIn];
  // A transaction is over when the bus is idle or when FRAME# falls for the next one, so each
  // start also counts as an end. Tests on starts and ends in the states below depend on this
  // overlap.
  const bool ends = (F == 1 && I == 1) || (Fp == 1 && F == 0);
  const bool starts = Fp == 1 && F == 0;
  switch (state) {
    case LK_FREE:
      // Out of sync, the start of the lock may have gone unseen, so an asserted LOCK# is taken as
      // held by someone and not as a broken rule.
      if (!synced && Lk == 0) return LK_BUSY;
      if (synced && Lk == 0) {
        s.report(kLockAfterAddress);
        return LK_ERROR;
      }
      return Lk == 1 && synced && starts ? LK_START : LK_FREE;
    case LK_ERROR:
      return Lk == 1 ? LK_FREE : LK_BUSY;
    case LK_START:
      if (Lk == 1) return LK_FREE;
      if (!in.address_phase()) return LK_START;
      // The report does not change the path: the lock is still followed into the state that TRDY#
      // and STOP# select.
      if (in[kReadCommandIn]) s.report(kLockedRead);
      return T == 1 ? (S == 1 ? LK_LOCK_WAIT : LK_STOPPED) : LK_LOCKED;
    case LK_LOCKED:
      // The order matters. DEVSEL# deasserted with STOP# asserted is a target abort and goes
      // first, even when the transaction also ends on the line; the addressing case must come
      // before the plain end, which would otherwise take it and hide the report.
      if (Lk == 0 && D == 1 && S == 0) return LK_STOPPED;
      if (Lk == 0 && in.addressing() && ends) {
        s.report(kLockHeld);
        return LK_ERROR;
      }
      if (Lk == 0 && ends) return LK_BUSY;
      if (Lk == 1 && in.addressing() && starts) return LK_START;
      return Lk == 1 ? (starts ? LK_LOCKED : LK_FREE) : LK_LOCKED;
    case LK_LOCK_WAIT:
      if (Lk == 1) return starts ? LK_START : LK_FREE;
      // TRDY# is tested before STOP#, so a line with both asserted counts as a transfer and
      // establishes the lock.
      if (T == 0) return LK_LOCKED;
      if (S == 0) return LK_STOPPED;
      if (!in.addressing() || !ends) return LK_LOCK_WAIT;
      s.report(kLockHeld);
      return LK_ERROR;
    case LK_BUSY:
      if (synced && Lk == 1 && starts) return LK_LOCKED;
      return Lk == 1 ? LK_FREE : LK_BUSY;
    case LK_STOPPED:
      if (Lk == 1) return starts ? LK_START : LK_FREE;
      // After a stop or an abort LOCK# has until the end of the transaction to be released; still
      // asserted then, it is reported.
      if (!ends) return LK_STOPPED;
      s.report(kLockHeld);
      return LK_ERROR;
    default:
      return LK_OFF;
  }
}

// Once STOP# is asserted, the master must deassert FRAME# as soon as it has IRDY# asserted. The
// line that enters SF_STOPPED is not judged, so IRDY# asserted on that same line is no break. With
// FRAME# held asserted, IRDY# values of 1, 1, 0 from the line of STOP# on are reported on the
// third.
int stop_frame(int state, MachineStep& s) {
  const uint32_t F = s.in[kFrameIn], I = s.in[kIrdyIn], S = s.in[kStopIn];
  switch (state) {
    case SF_WATCH:
      return F == 0 && S == 0 ? SF_STOPPED : SF_WATCH;
    case SF_ERROR:
      // Reported on every line FRAME# stays asserted, replayed or not.
      s.report_in_replay(kFrameAfterStop);
      return F == 1 ? SF_WATCH : SF_ERROR;
    case SF_STOPPED:
      if (F == 1) return SF_WATCH;
      if (I == 1) return SF_STOPPED;
      s.report(kFrameAfterStop);
      return SF_ERROR;
    default:
      return SF_OFF;
  }
}

// Looks for a transaction that starts without an idle line before it. For FRAME# and IRDY# the
// pairs 0 1, 1 0, 0 1 lead through BB_BUSY and BB_LAST to the test on the third line; a pair 1 1
// in between returns to BB_IDLE and there is no test.
int back_to_back(int state, MachineStep& s) {
  const uint32_t F = s.in[kFrameIn], I = s.in[kIrdyIn];
  switch (state) {
    case BB_IDLE:
      return F == 0 ? BB_BUSY : BB_IDLE;
    case BB_BUSY:
      return F == 1 ? BB_LAST : BB_BUSY;
    case BB_LAST:
      if (F == 1 && I == 1) return BB_IDLE;
      if (I == 0) return BB_LAST;
      // Reported or not, the new transaction is under way, so the state is BB_BUSY either way.
      if (!s.in[kBackToBackCommandIn] && !s.in.addressing()) s.report(kFastBackToBack);
      return BB_BUSY;
    default:
      return BB_OFF;
  }
}

int irdy_frame(int state, MachineStep& s) {
  const uint32_t F = s.in[kFrameIn], I = s.in[kIrdyIn], T = s.in[kTrdyIn], S = s.in[kStopIn];
  switch (state) {
    case IF_IDLE:
      if (F == 1 && I == 1) return IF_IDLE;
      if (F == 0 && I == 0) {
        s.report(kIrdyWithFrame);
        return IF_RESYNC;
      }
      if (F == 0 && s.in[kDualCommandIn]) return IF_DUAL_ADDRESS;
      if (F == 1) {
        s.report(kIrdyWithoutTransaction);
        return IF_RESYNC;
      }
      return IF_FRAME;
    // A dual address cycle has a second address line, on which IRDY# must still be deasserted and
    // FRAME# asserted.
    case IF_DUAL_ADDRESS:
      if (I == 0) {
        s.report_in_replay(kIrdyInDualAddress);
        return IF_RESYNC;
      }
      if (F == 0) return IF_FRAME;
      s.report(kFrameWithoutIrdy);
      return IF_RESYNC;
    // Each report leads here. The state is picked up from the signals without a check, so one
    // break does not bring a second report on the next line.
    case IF_RESYNC:
      if (F == 0) return IF_FRAME;
      if (I == 1) return IF_IDLE;
      return T == 1 ? IF_LAST_WAIT : IF_LAST_DONE;
    case IF_FRAME:
      if (F == 0) return IF_FRAME;
      // FRAME# may be deasserted only while IRDY# is asserted, which marks the last data phase.
      if (I == 1) {
        s.report(kFrameWithoutIrdy);
        return IF_RESYNC;
      }
      return T != 0 ? IF_LAST_WAIT : IF_LAST_DONE;
    case IF_LAST_WAIT:
      if (I == 1) return F == 0 ? IF_FRAME : IF_IDLE;
      return T == 1 && S == 1 ? IF_LAST_WAIT : IF_LAST_DONE;
    case IF_LAST_DONE:
      if (I == 0) {
        s.report(kIrdyAfterLastPhase);
        return IF_RESYNC;
      }
      return F == 1 ? IF_IDLE : IF_FRAME;
    default:
      return IF_OFF;
  }
}

// STOP# needs DEVSEL# asserted with it or before it. After DS_CLAIMED, STOP# is accepted even if
// DEVSEL# goes away on the same line, which is how a target abort looks. Without a claim it is
// reported, and again on each following line until STOP# is released.
int devsel_stop(int state, MachineStep& s) {
  const uint32_t D = s.in[kDevselIn], S = s.in[kStopIn];
  switch (state) {
    case DS_IDLE:
      if (D == 0 && S == 1) return DS_CLAIMED;
      if (D == 1 && S == 0) {
        s.report(kDevselBeforeStop);
        return DS_ERROR;
      }
      return D == 0 && S == 0 ? DS_STOPPED : DS_IDLE;
    case DS_CLAIMED:
      return S == 0 ? DS_STOPPED : D == 1 ? DS_IDLE : DS_CLAIMED;
    case DS_ERROR:
      if (S == 1) return DS_IDLE;
      s.report(kDevselBeforeStop);
      return DS_ERROR;
    case DS_STOPPED:
      return S == 1 ? DS_IDLE : DS_STOPPED;
    default:
      return DS_OFF;
  }
}

int stop(int state, MachineStep& s) {
  const uint32_t F = s.in[kFrameIn], S = s.in[kStopIn];
  switch (state) {
    case ST_IDLE:
      return S == 1 ? ST_IDLE : F == 1 ? ST_STOP_LAST : ST_STOP;
    case ST_ERROR:
      s.report(kStopUntilFrame);
      return S == 1 ? ST_ERROR : F == 1 ? ST_STOP_LAST : ST_STOP;
    case ST_STOP:
      if (S == 1) {
        s.report(kStopUntilFrame);
        return ST_ERROR;
      }
      return F == 1 ? ST_STOP_LAST : ST_STOP;
    case ST_STOP_LAST:
      if (S == 1) return ST_IDLE;
      s.report(kStopUntilFrame);
      return ST_ERROR;
    default:
      return ST_OFF;
  }
}

// Once STOP# is asserted, the target may not change its mind about the data. The first line with
// STOP# picks the kind of stop from DEVSEL#, TRDY# and IRDY#, and each state then allows just the
// changes that fit that kind. Releasing STOP# ends the watch, except in STT_STOP_WAIT, where it is
// itself a break.
int stop_target(int state, MachineStep& s) {
  const uint32_t I = s.in[kIrdyIn], T = s.in[kTrdyIn], D = s.in[kDevselIn], S = s.in[kStopIn];
  switch (state) {
    case STT_IDLE:
      if (s.in[kOutOfSyncIn] || S == 1) return STT_IDLE;
      if (D == 1) return STT_ABORT;
      if (T == 1) return STT_STOP;
      return I == 1 ? STT_STOP_WAIT : STT_STOP_DATA;
    case STT_STOP:
      if (S == 1) return STT_IDLE;
      if (D == 1 && T == 1) return STT_ABORT;
      if (T == 1) return STT_STOP;
      // TRDY# is newly asserted here, although the stop began without an offer of data.
      s.report(kStopHoldsTarget);
      return STT_ERROR;
    case STT_ABORT:
      if (S == 1) return STT_IDLE;
      if (D == 1 && T == 1) return STT_ABORT;
      s.report(kStopHoldsTarget);
      return STT_ERROR;
    case STT_STOP_DATA:
      if (S == 1) return STT_IDLE;
      if (D == 1 && T == 1) return STT_ABORT;
      return T == 1 ? STT_STOP : STT_STOP_DATA;
    case STT_ERROR:
      if (S == 1) return STT_IDLE;
      // Reported on every line STOP# stays asserted, replayed or not.
      s.report_in_replay(kStopHoldsTarget);
      return STT_ERROR;
    case STT_STOP_WAIT:
      // TRDY# was offered with the stop but IRDY# has not yet come, so the target must hold
      // DEVSEL#, TRDY# and STOP# until the transfer.
      if (D == 1 || T == 1 || S == 1) {
        s.report(kStopHoldsTarget);
        return STT_ERROR;
      }
      return I == 1 ? STT_STOP_WAIT : STT_STOP_DATA;
    default:
      return STT_OFF;
  }
}

// A burst with a reserved address order may transfer just one data phase. BO_TRANSFERRED is
// entered on the first transfer without STOP#, and TRDY# asserted on a line after it is reported.
// A first transfer with STOP# asserted needs no watch and leads back to idle. BO_ERROR returns to
// idle without looking at its line.
int burst_order(int state, MachineStep& s) {
  const uint32_t F = s.in[kFrameIn], I = s.in[kIrdyIn], T = s.in[kTrdyIn], S = s.in[kStopIn];
  switch (state) {
    case BO_IDLE:
      if (!s.in[kReservedOrderIn]) return BO_IDLE;
      if (F == 0 && I == 0 && T == 0 && S == 1) return BO_TRANSFERRED;
      return S == 1 ? BO_RESERVED : BO_IDLE;
    case BO_ERROR:
      return BO_IDLE;
    case BO_RESERVED:
      if ((I == 1 || T == 1 || S == 1) && F == 0)
        return I == 0 && T == 0 && S == 1 ? BO_TRANSFERRED : BO_RESERVED;
      return BO_IDLE;
    case BO_TRANSFERRED:
      if (T == 1) return F == 1 && (S == 0 || I == 1) ? BO_IDLE : BO_TRANSFERRED;
      s.report(kReservedBurstOrder);
      return BO_ERROR;
    default:
      return BO_OFF;
  }
}

// Counts the clocks from the address phase, or from the last data phase,
// to the next data phase: the first within 16 clocks, later ones within 8.
int target_waits(int state, MachineStep& s) {
  const uint32_t F = s.in[kFrameIn], I = s.in[kIrdyIn], T = s.in[kTrdyIn], S = s.in[kStopIn];
  uint8_t& waits = s.target_waits;
  // STOP# asserted or an idle bus ends the wait, and is tested before the count in the states that
  // count.
  const bool ended = S == 0 || (I == 1 && F == 1);
  switch (state) {
    case TW_START:
      if (ended) return TW_IDLE;
      if (s.in.address_phase()) return waits = 1, TW_COUNTING;
      return T == 1 ? TW_WAITING : TW_DATA;
    case TW_IDLE:
      // From idle the address line is not counted. The line after it gets 1, so while TRDY# stays
      // deasserted the fifteenth gets 15 and the sixteenth is reported.
      if (s.in.address_phase() || S != 1) return TW_IDLE;
      if (T == 0) return TW_DATA;
      return waits = 1, TW_COUNTING;
    case TW_DATA:
      if (ended) return TW_IDLE;
      if (s.in.address_phase()) return waits = 1, TW_COUNTING;
      if (T != 1) return TW_DATA;
      // Later phases share the limit of the first by starting higher: the first waiting line gets
      // 9, the seventh 15, and the eighth is reported.
      return waits = 9, TW_COUNTING;
    case TW_COUNTING:
      if (ended) return TW_IDLE;
      if (s.in.address_phase()) return waits = 0, TW_COUNTING;
      if (T == 0) return TW_DATA;
      // The test before the increment keeps the count at 15 or less, which fits the four bits it
      // is packed into. After the report TW_START leads to TW_WAITING, which does not count, so
      // one long wait is reported once.
      if (waits > 14) {
        s.report(kTargetLatency);
        return TW_START;
      }
      return ++waits, TW_COUNTING;
    case TW_WAITING:
      if (ended) return TW_IDLE;
      if (s.in.address_phase()) return waits = 0, TW_COUNTING;
      return T == 1 ? TW_WAITING : TW_DATA;
    default:
      return TW_OFF;
  }
}

// Counts the clocks the master keeps IRDY# deasserted in a data phase.
int master_waits(int state, MachineStep& s) {
  const uint32_t F = s.in[kFrameIn], I = s.in[kIrdyIn];
  const bool address = s.in[kAddressIn];
  uint8_t& waits = s.master_waits;
  switch (state) {
    case MS_ERROR:
    case MS_WAITING:
      // The rest of a wait that was reported, or whose beginning was not seen, is followed without
      // a count until IRDY# is asserted or FRAME# is released.
      return F == 1 ? MS_IDLE : I == 1 ? MS_WAITING : MS_READY;
    case MS_IDLE:
      if (address && I == 1) return waits = 1, MS_COUNTING;
      return !address || I == 1 || F == 1 ? MS_WAITING : MS_READY;
    case MS_COUNTING:
      if (F == 1) return MS_IDLE;
      if (I == 0) return MS_READY;
      // The line that starts the count has 1 and the eighth has 8; a ninth line with IRDY# still
      // deasserted is reported.
      if (waits < 8) return ++waits, MS_COUNTING;
      s.report(kMasterLatency);
      return MS_ERROR;
    case MS_READY:
      if (I == 1) return waits = 1, MS_COUNTING;
      return F == 1 ? MS_IDLE : MS_READY;
    default:
      return MS_OFF;
  }
}

// Each interrupt has two states, asserted and then acknowledged: INTC#, n = 2, uses IR_INTA + 4
// and IR_INTA + 5. One interrupt is followed at a time, the lowest first, and others are not
// looked at until it is released.
int interrupt(int state, MachineStep& s) {
  if (state == IR_IDLE) {
    for (int n = 0; n < 4; ++n)
      if (s.in[MachineSignal(kIntAIn + n)] == 0) return IR_INTA + 2 * n;
    return IR_IDLE;
  }
  if (state < IR_INTA || state >= IR_OFF) return IR_OFF;
  const int n = (state - IR_INTA) / 2;
  const bool asserted = (state - IR_INTA) % 2 == 0;
  // The acknowledge is tested before the release, so an interrupt released on the very line of its
  // acknowledge is not reported.
  if (asserted && s.in[kIntAckIn]) return state + 1;
  if (s.in[MachineSignal(kIntAIn + n)] == 1) {
    if (asserted) s.report(kInterruptHeld);
    return IR_IDLE;
  }
  return state;
}

// Checks when DEVSEL# may be asserted, held and released by the target.
int devsel(int state, MachineStep& s) {
  const MachineInput& in = s.in;
  const uint32_t F = in[kFrameIn], Fp = in[kFrameBeforeIn], I = in[kIrdyIn], T = in[kTrdyIn],
                 D = in[kDevselIn], S = in[kStopIn];
  // Judges a line with DEVSEL# asserted when no claim is being followed. FRAME# must have been
  // asserted on the line before too, since a target cannot answer in the address phase itself.
  // With FRAME# already released, IRDY# must be asserted, and TRDY# and STOP# tell how far the
  // last phase has come.
  const auto claimed = [&] {
    if (F == 0 && Fp == 0 && !in[kDualLowIn]) return DV_CLAIMED;
    if (F == 1 && I == 0 && T == 1) return S == 1 ? DV_LAST_WAIT : DV_STOPPED;
    if (F == 1 && I == 0 && T == 0) return DV_DONE;
    s.report(kDevselWithoutFrame);
    return DV_ERROR;
  };
  switch (state) {
    case DV_IDLE:
    case DV_ERROR:
      return D == 1 ? DV_IDLE : claimed();
    case DV_CLAIMED:
      // Releasing DEVSEL# together with an asserted STOP# is a target abort and is allowed;
      // without STOP# the claim was dropped too early.
      if (D == 1 && S == 0) return DV_IDLE;
      if (D == 1) {
        s.report(kDevselHeld);
        return DV_ERROR;
      }
      if (F == 0) return DV_CLAIMED;
      if (S == 0) return DV_STOPPED;
      return T == 1 ? DV_LAST_WAIT : DV_DONE;
    case DV_DONE:
    case DV_STOPPED:
      // After the last transfer or a stop the target has one line to release DEVSEL#.
      if (D == 1) return DV_IDLE;
      s.report(kTargetReleases);
      return DV_ERROR;
    case DV_LAST_WAIT:
      if (D == 1 && S == 1) {
        s.report(kDevselHeld);
        return DV_ERROR;
      }
      if (I != 1) return T == 0 ? DV_DONE : S == 1 ? DV_LAST_WAIT : DV_STOPPED;
      return DV_IDLE;
    default:
      return DV_IDLE;
  }
}

}  // namespace

// The control signals the machines read most.
constexpr uint32_t kF = signal_bits({kFrameIn}), kI = signal_bits({kIrdyIn}),
                   kT = signal_bits({kTrdyIn}), kD = signal_bits({kDevselIn}),
                   kS = signal_bits({kStopIn});
// The reads of a table row must cover what its step function looks at: here the four interrupt
// lines, which are numbered in sequence from kIntAIn, and the acknowledge. MachineStepper gathers
// these masks for its sets of machines.
constexpr uint32_t kInterruptSignals =
    signal_bits({kIntAIn, MachineSignal(kIntAIn + 1), MachineSignal(kIntAIn + 2),
                 MachineSignal(kIntAIn + 3), kIntAckIn});
// clang-format off
constexpr PciMachineRow kPciMachineTable[kPciMachines] = {
    {MW_OFF,  MW_IDLE,  kAtBreak,     kF | kI | kT | kD | signal_bits({kStopBeforeIn}), master_wait},
    {LK_OFF,  LK_FREE,  kAtBreak,     kF | kI | kT | kD | kS | kAddressingSignals |
                                      signal_bits({kFrameBeforeIn, kLockIn, kOutOfSyncIn, kReadCommandIn}),
                                      lock},
    {SF_OFF,  SF_WATCH, kAtAnyStart,  kF | kI | kS, stop_frame},
    {BB_OFF,  BB_IDLE,  kAtAnyStart,  kF | kI | kAddressingSignals | signal_bits({kBackToBackCommandIn}),
                                      back_to_back},
    {IF_OFF,  IF_IDLE,  kAtAnyStart,  kF | kI | kT | kS | signal_bits({kDualCommandIn}), irdy_frame},
    {DS_OFF,  DS_IDLE,  kAtAnyStart,  kD | kS, devsel_stop},
    {ST_OFF,  ST_IDLE,  kAtAnyStart,  kF | kS, stop},
    {STT_OFF, STT_IDLE, kAtAnyStart,  kI | kT | kD | kS | signal_bits({kOutOfSyncIn}), stop_target},
    {BO_OFF,  BO_IDLE,  kAtAnyStart,  kF | kI | kT | kS | signal_bits({kReservedOrderIn}), burst_order},
    {TW_OFF,  TW_IDLE,  kAtAnyStart,  kF | kI | kT | kS | kAddressPhaseSignals, target_waits},
    {MS_OFF,  MS_IDLE,  kAtAnyStart,  kF | kI | signal_bits({kAddressIn}), master_waits},
    {IR_OFF,  IR_IDLE,  kAtIdle,      kInterruptSignals, interrupt},
    {DV_OFF,  DV_IDLE,  kAtIdleBreak, kF | kI | kT | kD | kS | signal_bits({kFrameBeforeIn, kDualLowIn}),
                                      devsel},
};
// clang-format on

namespace {

template <int I>
void step_one(int* states, uint32_t mask, const MachineInput& in, bool now, uint8_t& target_waits,
              uint8_t& master_waits, LineSteps& out) {
  constexpr PciMachineRow row = kPciMachineTable[I];
  if (!((mask >> I) & 1) || states[I] == row.off) return;
  // Nothing after the first group steps once FRAME# after STOP# is off.
  if (I >= kInterruptMachine && ((mask >> kStopFrameMachine) & 1) &&
      states[kStopFrameMachine] == SF_OFF)
    return;
  MachineStep s{in, now, target_waits, master_waits};
  states[I] = row.step(states[I], s);
  if (states[I] == row.off) out.off |= 1u << I;
  for (int r = 0; r < s.reported; ++r) out.rules[out.reported++] = {s.rules[r], I};
  for (int r = 0; r < s.replay_reported; ++r)
    out.replay_rules[out.replay_reported++] = {s.replay_rules[r], I};
}

// The comma fold runs the machines in ascending order. step_one needs this: a later machine looks
// at the state that the machine for FRAME# after STOP# has reached on this same line.
template <int... I>
void step_each(std::integer_sequence<int, I...>, int* states, uint32_t mask, const MachineInput& in,
               bool now, uint8_t& target_waits, uint8_t& master_waits, LineSteps& out) {
  (step_one<I>(states, mask, in, now, target_waits, master_waits, out), ...);
}

// Unpacks the states and wait counts, steps the machines of the mask and packs them again. States
// outside the mask go back as they came. Of the reports in out, just those below the two counts
// are valid, as older entries are not cleared.
void step_machines(PciMachineStates& packed, uint32_t mask, const MachineInput& in, bool now,
                   LineSteps& out) {
  int states[kPciMachines];
  for (int i = 0; i < kPciMachines; ++i) states[i] = packed.of(i);
  uint8_t target_waits = (packed.bits >> PciMachineStates::kTargetWaitsAt) & 0xF;
  uint8_t master_waits = (packed.bits >> PciMachineStates::kMasterWaitsAt) & 0xF;
  out.reported = out.replay_reported = 0;
  out.off = 0;
  step_each(std::make_integer_sequence<int, kPciMachines>(), states, mask, in, now, target_waits,
            master_waits, out);
  for (int i = 0; i < kPciMachines; ++i) packed.set(i, states[i]);
  // A count stays below 16.
  const uint64_t waits = (uint64_t{target_waits} << PciMachineStates::kTargetWaitsAt) |
                         (uint64_t{master_waits} << PciMachineStates::kMasterWaitsAt);
  // Both count fields are cleared first; the old bits would otherwise mix with the new counts.
  packed.bits = (packed.bits & ~PciMachineStates::waits_of_machines(kAllMachines)) | waits;
}

}  // namespace

// A state of each machine from its table row.
constexpr uint64_t states_from_rows(int PciMachineRow::*state) {
  PciMachineStates s;
  for (int i = 0; i < kPciMachines; ++i) s.set(i, kPciMachineTable[i].*state);
  return s.bits;
}

// Derived from the table at compile time, so a changed row changes these words with it.
constexpr uint64_t PciMachineStates::kOff = states_from_rows(&PciMachineRow::off);
constexpr uint64_t PciMachineStates::kStarts = states_from_rows(&PciMachineRow::start_state);

// Works out the state bits and the signals read for each set of machines in advance. The mask is
// split into a low and a high part with a table each, since a single table for 13 machines would
// need 8192 entries.
MachineStepper::MachineStepper() : buckets_(new Bucket[size_t{1} << kBucketBits]) {
  const auto stepped = [](uint32_t mask) {
    Stepped s;
    s.states = PciMachineStates::of_machines(mask);
    for (int m = 0; m < kPciMachines; ++m)
      if ((mask >> m) & 1) s.reads |= kPciMachineTable[m].reads;
    return s;
  };
  for (uint32_t m = 0; m <= kLowMachines; ++m) low_[m] = stepped(m);
  for (uint32_t m = 0; m < std::size(high_); ++m) high_[m] = stepped(m << kLowMachineCount);
}

// Takes the fields from the low end in the order in which keep put them there; the two must change
// together. A report is the rule times 16 plus the machine: rule 5 of machine 11 is 91, which
// splits again into 5 and 11.
void MachineStepper::Entry::give(LineSteps& out) const {
  uint64_t r = outcome;
  const auto take = [&](int bits) {
    const uint64_t v = r & ((uint64_t{1} << bits) - 1);
    r >>= bits;
    return static_cast<int>(v);
  };
  out.off = static_cast<uint32_t>(take(kOffBits));
  out.reported = take(kCountBits);
  out.replay_reported = take(kCountBits);
  for (int n = 0; n < out.reported; ++n) {
    const int v = take(kReportBits);
    out.rules[n] = {PciRule(v >> 4), v & 0xF};
  }
  for (int n = 0; n < out.replay_reported; ++n) {
    const int v = take(kReportBits);
    out.replay_rules[n] = {PciRule(v >> 4), v & 0xF};
  }
}

// Packs the result of a step into one word. More than kKept reports of either sort do not fit;
// false is then returned with outcome unchanged, and the step is not remembered.
bool MachineStepper::Entry::keep(const LineSteps& steps) {
  if (steps.reported > kKept || steps.replay_reported > kKept) return false;
  uint64_t r = 0;
  int at = 0;
  const auto put = [&](uint64_t v, int bits) {
    r |= v << at;
    at += bits;
  };
  put(steps.off, kOffBits);
  put(static_cast<uint64_t>(steps.reported), kCountBits);
  put(static_cast<uint64_t>(steps.replay_reported), kCountBits);
  const auto report = [&](const LineSteps::Report& p) {
    put(static_cast<uint64_t>(p.rule) << 4 | static_cast<uint64_t>(p.machine), kReportBits);
  };
  for (int n = 0; n < steps.reported; ++n) report(steps.rules[n]);
  for (int n = 0; n < steps.replay_reported; ++n) report(steps.replay_rules[n]);
  outcome = r;
  return true;
}

// Does the step in full and remembers it in the bucket. The states before it come in as `before`,
// because `states` is overwritten by the step. True means that the caller has something to act on:
// a report or a machine turned off.
bool MachineStepper::step_anew(PciMachineStates& states, uint32_t mask, const MachineInput& in,
                               bool now, uint64_t input, uint64_t before, Entry* bucket,
                               LineSteps& out) {
  step_machines(states, mask, in, now, out);
  // The newest step first.
  Entry e;
  e.states = before;
  e.input = input;
  // Just the bits of the stepped machines are kept, since the others had no part in this step.
  e.after = states.bits & PciMachineStates::of_machines(mask);
  if (e.keep(out)) {
    // Moves from the back so that no entry is overwritten before it is copied; the oldest one
    // drops out. A step that could not be packed leaves the bucket as it was.
    for (int w = kWays - 1; w > 0; --w) bucket[w] = bucket[w - 1];
    bucket[0] = e;
  }
  return out.off != 0 || out.reported != 0 || out.replay_reported != 0;
}
