// The rule machines of the decoded-label lister's protocol checker: the
// card's rules by name, each machine's named states, what a machine steps
// on, and the table of machines in the order they step.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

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

// The signals a machine steps on, a bit each: the control signals of a line
// (0 when asserted) in the order of the lister's line flags, two of the
// line before, and what the line's bus state, command and C/BE# say.
enum MachineSignal : int {
  kFrameIn,
  kIrdyIn,
  kTrdyIn,
  kDevselIn,
  kStopIn,
  kLockIn,
  kIntAIn,  // to kIntAIn + 3: INTD#
  kFrameBeforeIn = kIntAIn + 4,
  kStopBeforeIn,
  kOutOfSyncIn,
  kDualLowIn,            // the first address phase of a dual address cycle
  kAddressIn,            // a single address phase
  kDualHighIn,           // the second address phase of a dual address cycle
  kDecodeIn,             // the decode wait
  kReadCommandIn,        // a command that must not start a locked access
  kBackToBackCommandIn,  // a command that may follow fast back-to-back
  kIntAckIn,             // the interrupt acknowledge command
  kDualCommandIn,        // C/BE# carries the dual address command
  kReservedOrderIn,      // a memory burst in the reserved burst order starts on this line
  kInputBits
};

constexpr uint32_t signal_bits(std::initializer_list<MachineSignal> signals) {
  uint32_t b = 0;
  for (MachineSignal s : signals) b |= 1u << s;
  return b;
}
// An address phase that carries the command.
constexpr uint32_t kAddressPhaseSignals = signal_bits({kAddressIn, kDualHighIn});
// The address phases and the decode wait after them.
constexpr uint32_t kAddressingSignals = kAddressPhaseSignals | signal_bits({kDecodeIn});

struct MachineInput {
  uint32_t bits = 0;

  uint32_t operator[](MachineSignal s) const { return (bits >> s) & 1; }
  void set(MachineSignal s, bool on) { bits = (bits & ~(1u << s)) | (uint32_t{on} << s); }
  bool address_phase() const { return bits & kAddressPhaseSignals; }
  bool addressing() const { return bits & kAddressingSignals; }
  // The bits of a line's bus state, command and C/BE#.
  static uint32_t of_line(uint32_t state, uint32_t command, uint32_t cbe);
};

constexpr uint32_t signal_bit(MachineSignal s) { return 1u << s; }
constexpr uint32_t kStateSignals[16] = {signal_bit(kOutOfSyncIn), 0,
                                        signal_bit(kDualLowIn),   signal_bit(kAddressIn),
                                        signal_bit(kDualHighIn),  signal_bit(kDecodeIn)};
// Reads and the interrupt acknowledge must not start a locked access; writes,
// the special cycle and the multiple read may follow fast back-to-back.
constexpr uint32_t command_signals(uint32_t c) {
  return ((c & 3) == 2 || c == 12 || c == 0 ? signal_bit(kReadCommandIn) : 0) |
         ((c & 3) == 3 || c == 1 || c == 12 ? signal_bit(kBackToBackCommandIn) : 0) |
         (c == 0 ? signal_bit(kIntAckIn) : 0);
}
constexpr uint32_t kCommandSignals[16] = {
    command_signals(0),  command_signals(1),  command_signals(2),  command_signals(3),
    command_signals(4),  command_signals(5),  command_signals(6),  command_signals(7),
    command_signals(8),  command_signals(9),  command_signals(10), command_signals(11),
    command_signals(12), command_signals(13), command_signals(14), command_signals(15)};

inline uint32_t MachineInput::of_line(uint32_t state, uint32_t command, uint32_t cbe) {
  return (state < 16 ? kStateSignals[state] : 0) | (command < 16 ? kCommandSignals[command] : 0) |
         uint32_t{cbe == kDualAddressCommand} << kDualCommandIn;
}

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
  uint32_t reads;  // the signals the step reads, a bit each
  int (*step)(int state, MachineStep& s);
};

extern const PciMachineRow kPciMachineTable[kPciMachines];

// The states of all machines, four bits each in table order, and the wait
// counts of the target's and the master's wait machines after them.
struct PciMachineStates {
  static constexpr int kBits = 4;
  static constexpr int kTargetWaitsAt = kBits * kPciMachines;
  static constexpr int kMasterWaitsAt = kTargetWaitsAt + kBits;
  uint64_t bits = 0;

  int of(int machine) const { return static_cast<int>((bits >> (kBits * machine)) & 0xF); }
  constexpr void set(int machine, int state) {
    bits = (bits & ~(uint64_t{0xF} << (kBits * machine))) |
           (uint64_t(state & 0xF) << (kBits * machine));
  }
  // Every machine off, both wait counts 0.
  static PciMachineStates off() {
    PciMachineStates s;
    s.bits = kOff;
    return s;
  }
  // The machines of a mask (a bit per machine) in their start states.
  void start(uint32_t mask) {
    const uint64_t m = states_of_machines(mask);
    bits = (bits & ~m) | (kStarts & m);
  }
  // The bits of the states of the machines of a mask (a bit per machine).
  static uint64_t states_of_machines(uint32_t mask) {
    return kStateBits[mask & 0xFF] | kStateBits[(mask >> 8) & 0xFF] << (8 * kBits);
  }
  static uint64_t waits_of_machines(uint32_t mask) {
    return (uint64_t{(mask >> kTargetWaitsMachine) & 1} * 0xF << kTargetWaitsAt) |
           (uint64_t{(mask >> kMasterWaitsMachine) & 1} * 0xF << kMasterWaitsAt);
  }
  // Their states and the wait count of each wait machine among them.
  static uint64_t of_machines(uint32_t mask) {
    return states_of_machines(mask) | waits_of_machines(mask);
  }

 private:
  static const uint64_t kOff;
  // Every machine in its start state.
  static const uint64_t kStarts;
  // The states of eight machines, from the bits of a byte of a mask.
  static constexpr auto kStateBits = [] {
    std::array<uint64_t, 256> bits{};
    for (uint32_t m = 0; m < 256; ++m)
      for (int i = 0; i < 8; ++i)
        if ((m >> i) & 1) bits[m] |= uint64_t{0xF} << (kBits * i);
    return bits;
  }();
};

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

// Steps each machine of a mask (a bit per machine) that is not off, in the
// table's order. The machines step alike on the same states and input:
// a step seen before is looked up instead.
class MachineStepper {
 public:
  MachineStepper();
  // False when no machine reported or turned off; else `out` holds what
  // they did.
  bool step(PciMachineStates& states, uint32_t mask, const MachineInput& in, bool now,
            LineSteps& out) {
    const Stepped& low = low_[mask & kLowMachines];
    const Stepped& high = high_[mask >> kLowMachineCount];
    // Signals no stepped machine reads are left out: fewer steps to keep.
    const uint64_t input = (in.bits & (low.reads | high.reads)) | uint64_t{now} << kInputBits |
                           uint64_t{mask} << kMaskAt;
    const uint64_t stepped = low.states | high.states;
    const uint64_t before = states.bits & stepped;
    const uint64_t hash = (before ^ input * 0xC2B2AE3D27D4EB4Fu) * 0x9E3779B97F4A7C15u;
    Entry* bucket = buckets_[hash >> (64 - kBucketBits)].ways;
    for (int w = 0; w < kWays; ++w) {
      const Entry& e = bucket[w];
      if (e.states == before && e.input == input) {
        states.bits = (states.bits & ~stepped) | e.after;
        if (e.outcome == 0) return false;
        e.give(out);
        return true;
      }
    }
    return step_anew(states, mask, in, now, input, before, bucket, out);
  }

 private:
  static constexpr int kMaskAt = kInputBits + 1;
  // A step seen before: its key is the stepped machines' states, the input
  // they read, `now` and the mask; one that made more than two reports of a
  // kind is not kept.
  struct Entry {
    uint64_t states = 0;
    uint64_t input = ~uint64_t{0};  // none yet
    uint64_t after = 0;
    // The machines that turned off, the report counts and the reports (a
    // rule and a machine each); 0 for none.
    uint64_t outcome = 0;
    static constexpr int kKept = 2;
    static constexpr int kReportBits = 10, kOffBits = 16, kCountBits = 2;
    void give(LineSteps& out) const;
    bool keep(const LineSteps& steps);
  };
  bool step_anew(PciMachineStates& states, uint32_t mask, const MachineInput& in, bool now,
                 uint64_t input, uint64_t before, Entry* bucket, LineSteps& out);
  // Buckets of two steps, each in one cache line.
  static constexpr int kWays = 2, kBucketBits = 12;
  struct alignas(64) Bucket {
    Entry ways[kWays];
  };
  static_assert(sizeof(Bucket) == 64);
  std::unique_ptr<Bucket[]> buckets_;
  // The signals the machines of a mask read and the bits of their states
  // (PciMachineStates::of_machines), from its low and its high bits.
  struct Stepped {
    uint64_t states = 0;
    uint32_t reads = 0;
  };
  static constexpr int kLowMachineCount = 7;
  static constexpr uint32_t kLowMachines = (1u << kLowMachineCount) - 1;
  Stepped low_[1u << kLowMachineCount];
  Stepped high_[1u << (kPciMachines - kLowMachineCount)];
};
