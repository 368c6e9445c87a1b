// The rule machines against the signals their table rows say they read: the
// step cache leaves every other signal out of its key, so a machine that
// read one more would be given another input's step.
#include "trace/pci/pci_machines.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

struct Outcome {
  int state;
  uint8_t target_waits, master_waits;
  int reported, replay_reported;
  PciRule rules[2], replay_rules[2];

  bool operator==(const Outcome& o) const {
    if (state != o.state || target_waits != o.target_waits || master_waits != o.master_waits ||
        reported != o.reported || replay_reported != o.replay_reported)
      return false;
    for (int r = 0; r < reported; ++r)
      if (rules[r] != o.rules[r]) return false;
    for (int r = 0; r < replay_reported; ++r)
      if (replay_rules[r] != o.replay_rules[r]) return false;
    return true;
  }
};

Outcome step(const PciMachineRow& row, int state, uint32_t bits, bool now, uint8_t waits) {
  const MachineInput in{bits};
  Outcome o{0, waits, waits, 0, 0, {}, {}};
  MachineStep s{in, now, o.target_waits, o.master_waits};
  o.state = row.step(state, s);
  o.reported = s.reported;
  o.replay_reported = s.replay_reported;
  for (int r = 0; r < 2; ++r) {
    o.rules[r] = s.rules[r];
    o.replay_rules[r] = s.replay_rules[r];
  }
  return o;
}

TEST(PciMachines, StepsDependOnlyOnTheSignalsTheyRead) {
  std::mt19937 random(69);
  const uint32_t all = (1u << kInputBits) - 1;
  for (int m = 0; m < kPciMachines; ++m) {
    SCOPED_TRACE(m);
    const PciMachineRow& row = kPciMachineTable[m];
    EXPECT_NE(row.reads, 0u);
    EXPECT_EQ(row.reads & ~all, 0u);
    for (int state = 0; state <= 15; ++state) {
      for (int n = 0; n < 200; ++n) {
        const uint32_t bits = random() & all;
        const bool now = n % 2;
        const uint8_t waits = static_cast<uint8_t>(n % 16);
        const Outcome base = step(row, state, bits, now, waits);
        for (int b = 0; b < kInputBits; ++b) {
          if ((row.reads >> b) & 1) continue;
          ASSERT_TRUE(step(row, state, bits ^ (1u << b), now, waits) == base)
              << "state " << state << " input " << bits << " signal " << b;
        }
      }
    }
  }
}

// What a step of a mask did: the states after it, the reports in order and
// the machines that turned off.
struct Stepped {
  uint64_t states;
  std::vector<std::pair<PciRule, int>> reports, replay_reports;
  uint32_t off = 0;
  bool operator==(const Stepped&) const = default;
};

void take(MachineStepper& stepper, PciMachineStates& states, uint32_t mask, uint32_t bits,
          Stepped& into) {
  LineSteps out;
  if (stepper.step(states, mask, MachineInput{bits}, true, out)) {
    for (int r = 0; r < out.reported; ++r)
      into.reports.emplace_back(out.rules[r].rule, out.rules[r].machine);
    for (int r = 0; r < out.replay_reported; ++r)
      into.replay_reports.emplace_back(out.replay_rules[r].rule, out.replay_rules[r].machine);
    into.off |= out.off;
  }
  into.states = states.bits;
}

// The lister steps every machine in one step when none restarts: that is
// the first group's step and then, unless FRAME# after STOP# turned off,
// the second group's.
TEST(PciMachines, OneStepOfAllIsTheFirstGroupsStepThenTheSeconds) {
  std::mt19937 random(69);
  MachineStepper together, apart;
  const uint32_t first = (1u << kInterruptMachine) - 1, second = kAllMachines & ~first;
  int stop_frame_off = 0;
  for (int n = 0; n < 20000; ++n) {
    PciMachineStates start;
    for (int m = 0; m < kPciMachines; ++m) {
      const int off = kPciMachineTable[m].off;
      start.set(m, random() % 4 == 0 ? off : static_cast<int>(random() % (off + 1)));
    }
    start.bits |= (uint64_t{random() % 16} << PciMachineStates::kTargetWaitsAt) |
                  (uint64_t{random() % 16} << PciMachineStates::kMasterWaitsAt);
    const uint32_t bits = random() & ((1u << kInputBits) - 1);
    PciMachineStates a = start, b = start;
    Stepped one, two;
    take(together, a, kAllMachines, bits, one);
    take(apart, b, first, bits, two);
    if (b.of(kStopFrameMachine) != SF_OFF) {
      take(apart, b, second, bits, two);
    } else {
      ++stop_frame_off;
    }
    ASSERT_TRUE(one == two) << "states " << start.bits << " input " << bits;
  }
  EXPECT_GT(stop_frame_off, 0);
}

// The lister restarts both groups before it steps them on a line: the
// second group's replay must make no report, and no step may turn FRAME#
// after STOP# off, for the order of the reports and the steps to stay.
TEST(PciMachines, RestartsOfBothGroupsMayComeBeforeTheirStep) {
  std::mt19937 random(69);
  const PciMachineRow& stop_frame = kPciMachineTable[kStopFrameMachine];
  for (int n = 0; n < 5000; ++n) {
    const uint32_t bits = random() & ((1u << kInputBits) - 1);
    for (int state = 0; state <= 15; ++state) {
      for (int m = kInterruptMachine; m < kPciMachines; ++m) {
        const Outcome o = step(kPciMachineTable[m], state, bits, false, 3);
        ASSERT_EQ(o.reported + o.replay_reported, 0) << "machine " << m << " state " << state;
      }
      if (state < stop_frame.off) {
        ASSERT_NE(step(stop_frame, state, bits, true, 0).state, stop_frame.off) << state;
      }
    }
  }
}

}  // namespace
