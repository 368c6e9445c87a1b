// The rule machines of the decoded-label lister's protocol checker: the
// card's rules by name, each machine's named states, what a machine steps
// on, and the table of machines in the order they step.
#pragma once

#include <cstdint>

#include "hwlayer/bus_commands.h"
#include "platform/cardapia/b_trace.h"

// An address phase that carries the command: a single address or the
// second of a dual address cycle.
constexpr bool address_state(uint32_t s) { return s == B_STATE_ADDR || s == B_STATE_DAC_HI; }

// The card's protocol rules the checker reports; the card holds the name
// and the description of each under its number.
enum PciRule : int {
  kFrameAfterStop = 0,
  kFastBackToBack = 1,
  kIrdyWithFrame = 2,
  kFrameWithoutIrdy = 3,
  kIrdyAfterLastPhase = 4,
  kIrdyWithoutTransaction = 5,
  kMasterHoldsPhase = 6,
  kDevselOnReserved = 7,
  kDevselWithoutFrame = 8,
  kDevselHeld = 9,
  kTargetReleases = 10,
  kDevselBeforeTrdy = 11,
  kReadTurnaround = 12,
  kTargetHoldsPhase = 13,
  kDevselBeforeStop = 14,
  kStopUntilFrame = 15,
  kStopHoldsTarget = 16,
  kLockAfterAddress = 17,
  kLockedRead = 18,
  kLockHeld = 19,
  kSdoneAfterHit = 20,
  kSboWithoutSdone = 21,
  kPerrTiming = 22,
  kAddressParity = 23,
  kReportedParity = 24,
  kReq64WithFrame = 25,
  kAck64WithDevsel = 26,
  kReq64Command = 27,
  kAck64On32Bit = 28,
  kDataParity = 32,
  kAddressParity64 = 33,
  kReportedParity64 = 34,
  kDataParity64 = 35,
  kEarlyMasterAbort = 36,
  kIoByteEnables = 37,
  kUpperAddressZero = 38,
  kReservedCommand = 39,
  kDualAddressTwice = 40,
  kByteEnablesStable = 41,
  kInterruptHeld = 42,
  kReservedBurstOrder = 43,
  kDualUpperAddress64 = 46,
  kDualCommand64 = 47,
  kInvalidateLinear = 48,
  kInvalidateAligned = 49,
  kTargetLatency = 50,
  kMasterLatency = 51,
  kIrdyInDualAddress = 52,
};

// The machines in the order they step on a line: the reports of one line
// follow that order.
enum PciMachine : int {
  kMasterWaitMachine,   // the master keeps IRDY# and FRAME# while a data phase waits
  kLockMachine,         // LOCK#
  kStopFrameMachine,    // FRAME# after STOP#
  kBackToBackMachine,   // fast back-to-back
  kIrdyFrameMachine,    // IRDY# against FRAME#
  kDevselStopMachine,   // DEVSEL# with STOP#
  kStopMachine,         // STOP# until FRAME# is deasserted
  kStopTargetMachine,   // TRDY# and DEVSEL# while STOP# is asserted
  kBurstOrderMachine,   // a burst in a reserved order ends after its first data phase
  kTargetWaitsMachine,  // the target's wait states
  kMasterWaitsMachine,  // the master's wait states
  kInterruptMachine,    // an interrupt stays asserted until it is acknowledged
  kDevselMachine,       // DEVSEL# from the address phase to the end of the transaction
  kPciMachines
};
constexpr uint32_t kAllMachines = (1u << kPciMachines) - 1;

// The states of each machine; _OFF is the state it keeps until it is
// resynchronised.
enum MasterWaitState : int { MW_IDLE, MW_ERROR, MW_WAIT, MW_LAST_WAIT, MW_OFF };
enum LockState : int {
  LK_FREE,
  LK_ERROR,
  LK_START,
  LK_LOCKED,
  LK_LOCK_WAIT,
  LK_BUSY,
  LK_STOPPED,
  LK_OFF
};
enum StopFrameState : int { SF_WATCH, SF_ERROR, SF_STOPPED, SF_OFF };
enum BackToBackState : int { BB_IDLE, BB_BUSY, BB_LAST, BB_OFF };
enum IrdyFrameState : int {
  IF_IDLE,
  IF_DUAL_ADDRESS,
  IF_RESYNC,
  IF_FRAME,
  IF_LAST_WAIT,
  IF_LAST_DONE,
  IF_OFF
};
enum DevselStopState : int { DS_OFF, DS_IDLE, DS_CLAIMED, DS_ERROR = 4, DS_STOPPED };
enum StopState : int { ST_OFF, ST_IDLE, ST_ERROR, ST_STOP, ST_STOP_LAST };
enum StopTargetState : int {
  STT_IDLE,
  STT_STOP,
  STT_ABORT,
  STT_STOP_DATA,
  STT_ERROR,
  STT_STOP_WAIT,
  STT_OFF
};
enum BurstOrderState : int { BO_IDLE, BO_ERROR, BO_RESERVED, BO_TRANSFERRED, BO_OFF };
enum TargetWaitsState : int { TW_OFF, TW_START, TW_IDLE, TW_DATA, TW_COUNTING, TW_WAITING };
enum MasterWaitsState : int { MS_OFF, MS_ERROR, MS_IDLE, MS_COUNTING, MS_READY, MS_WAITING };
// Interrupt line n asserted: IR_INTA + 2n; acknowledged: IR_INTA + 2n + 1.
enum InterruptState : int { IR_IDLE, IR_INTA, IR_OFF = 9 };
enum DevselState : int { DV_IDLE, DV_CLAIMED, DV_ERROR, DV_DONE, DV_LAST_WAIT, DV_STOPPED, DV_OFF };

// The signals a machine steps on, of one line and the line before it;
// control signals 0 when asserted.
struct MachineInput {
  uint32_t frame, frame_before, irdy, trdy, devsel, stop, stop_before, lock;
  uint32_t state, command, cbe;
  uint32_t interrupts[4];
  // A memory burst in the reserved burst order starts on this line.
  bool reserved_order;
};

// One step of one machine. Reports of a replayed line are dropped, except
// those the machine makes in replay too.
struct MachineStep {
  const MachineInput& in;
  bool now;  // the listed line; false while a restarted machine replays the lines before it
  uint8_t& target_waits;
  uint8_t& master_waits;
  PciRule rules[2] = {};
  int reported = 0;
  // The reports the same step would make in replay.
  PciRule replay_rules[2] = {};
  int replay_reported = 0;

  void report(PciRule rule) {
    if (now) add(rule);
  }
  void report_in_replay(PciRule rule) {
    if (replay_reported < 2) replay_rules[replay_reported++] = rule;
    add(rule);
  }

 private:
  void add(PciRule rule) {
    if (reported < 2) rules[reported++] = rule;
  }
};

// Where a machine starts when it is resynchronised.
enum MachineStart : int {
  kAtAnyStart,  // idle, dual address or address line
  kAtBreak,     // such a line that follows a gap or a line out of sync
  kAtIdle,      // an idle line
  kAtIdleBreak  // an idle line that follows a gap or a line out of sync
};

struct PciMachineRow {
  int off;
  int start_state;
  MachineStart start;
  int (*step)(int state, MachineStep& s);
};

extern const PciMachineRow kPciMachineTable[kPciMachines];

// The steps of the machines on one line: their reports in step order, the
// reports the same steps would make in replay, and the machines that
// turned off.
struct LineSteps {
  struct Report {
    PciRule rule;
    int machine;
  };
  Report rules[2 * kPciMachines];
  int reported = 0;
  Report replay_rules[2 * kPciMachines];
  int replay_reported = 0;
  uint32_t off = 0;  // a bit per machine
};

// Steps each machine of `mask` (a bit per machine) that is not off, in the
// table's order.
void step_machines(int* states, uint32_t mask, const MachineInput& in, bool now,
                   uint8_t& target_waits, uint8_t& master_waits, LineSteps& out);
