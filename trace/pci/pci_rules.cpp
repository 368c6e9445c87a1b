// The engine's protocol checker: the sampled signals of a line, the rule
// machines (trace/pci/pci_machines.h) with their backward
// resynchronisation and silent replay, the per-line rules and the parity
// rules.
#include <algorithm>
#include <initializer_list>

#include "hwlayer/hwclass.h"
#include "platform/cardapia/cardapia.h"
#include "trace/lister_rows.h"
#include "trace/pci/pci_lister.h"
#include "trace/pci/pci_machines.h"
#include "trace/pci/pci_texts.h"

namespace {

constexpr uint32_t bit(uint32_t state) { return 1u << state; }
constexpr bool one_of(uint32_t value, std::initializer_list<uint32_t> set) {
  for (uint32_t v : set)
    if (v == value) return true;
  return false;
}
// Lines that resynchronise the machines: idle, dual address, address.
constexpr uint32_t kFirstGroupStart = bit(B_STATE_IDLE) | bit(B_STATE_DAC_LO) | bit(B_STATE_ADDR);
constexpr uint32_t kSecondGroupStart = bit(B_STATE_IDLE);
constexpr uint32_t kWriteInvalidate = 15;
// The machines in two groups: those that resynchronise at an idle line
// step after the others.
struct MachineGroup {
  int first, end;
  uint32_t starts;     // the states of the resynchronisation line, a bit per state
  uint32_t mask;       // a bit per machine
  uint32_t any_start;  // the machines that start without a break before
};
MachineGroup group_of(int first, int end, uint32_t starts) {
  MachineGroup g{first, end, starts, 0, 0};
  for (int i = first; i < end; ++i) {
    const MachineStart start = kPciMachineTable[i].start;
    g.mask |= 1u << i;
    if (start != kAtBreak && start != kAtIdleBreak) g.any_start |= 1u << i;
  }
  return g;
}
const MachineGroup kGroups[2] = {group_of(0, kInterruptMachine, kFirstGroupStart),
                                 group_of(kInterruptMachine, kPciMachines, kSecondGroupStart)};

// A mismatch of an I/O access's byte enables with AD[1:0] of its address.
bool io_enables_wrong(uint32_t ad, uint32_t cbe) {
  switch (ad & 3) {
    case 0:
      return cbe & 1;
    case 1:
      return (cbe & 3) != 1;
    case 2:
      return (cbe & 7) != 3;
    default:
      return cbe != 7;
  }
}

}  // namespace

void PciLister::report_rule(PciRule n) {
  const b_param_infotype** kept = n >= 0 && n < kRuleTexts ? &rule_texts_[n] : nullptr;
  const b_param_infotype* p = kept ? *kept : nullptr;
  if (!p && (VornParamInfoGet(card_->handle(), B_PARAM_OBSRULES, static_cast<uint32_t>(n), 0, &p,
                              B_ID_SEARCH) != B_OK ||
             !p))
    return;
  if (kept) *kept = p;
  row_->append(p->name, kRulesB);
  row_->append(p->description, kRulesC);
}

void PciLister::reset_rules() {
  machines_ = PciMachineStates::off();
  off_ = kAllMachines;
}

inline void PciLister::sample_signals(uint32_t line) {
  now_ = decoded_.at(line);
  gap_ = now_.gap();
  if (line == 0) {
    before_ = LineFields();
    address_before_ = valid_ = false;
  } else {
    before_ = decoded_.at(line - 1);
    const bool gap_before = gap_mode_ && before_.gap();
    gap_ = gap_ || gap_before;
    address_before_ = address_state(before_.state);
    valid_ = !gap_ && before_.state != 0 && !gap_before;
  }
  if (gap_) reset_rules();
}

// The control signals of a line are the machines' first signals.
constexpr bool same_bit(LineFlag f, MachineSignal s) { return int{f} == int{s}; }
static_assert(same_bit(kFrameFlag, kFrameIn) && same_bit(kIrdyFlag, kIrdyIn) &&
              same_bit(kTrdyFlag, kTrdyIn) && same_bit(kDevselFlag, kDevselIn) &&
              same_bit(kStopFlag, kStopIn) && same_bit(kLockFlag, kLockIn) &&
              same_bit(kIntAFlag, kIntAIn) && kFrameBeforeIn == kIntAIn + 4);
constexpr uint32_t kLineSignals = (1u << kFrameBeforeIn) - 1;

MachineInput PciLister::machine_input(uint32_t line, bool valid) {
  const LineFields n = decoded_.at(line);
  return line == 0 ? input_of(n, nullptr, line, valid)
                   : input_of(n, &decoded_.at(line - 1), line, valid);
}

inline MachineInput PciLister::input_of(const LineFields& n, const LineFields* before,
                                        uint32_t line, bool valid) {
  MachineInput in;
  in.bits = (n.flags & kLineSignals) | MachineInput::of_line(n.state, n.command, n.cbe);
  // No line before the first: deasserted.
  if (!before) {
    in.set(kFrameBeforeIn, true);
    in.set(kStopBeforeIn, true);
    return in;
  }
  const LineFields& p = *before;
  in.bits |= p.frame() << kFrameBeforeIn | p.stop() << kStopBeforeIn;
  // The burst order is AD[1:0] of the address, the low address of a dual
  // address cycle two lines back.
  if (valid && one_of(n.command, {6, 7, 12, 15})) {
    if (p.state == B_STATE_ADDR) {
      in.set(kReservedOrderIn, p.ad & 1);
    } else if (p.state == B_STATE_DAC_HI && line >= 2 && !p.gap()) {
      const LineFields& low = decoded_.at(line - 2);
      in.set(kReservedOrderIn, !(gap_mode_ && low.gap()) && (low.ad & 1));
    }
  }
  return in;
}

// A start the machines can trust: the resynchronisation line follows a gap
// or a line out of sync.
inline void PciLister::found_at(uint32_t a, Resync& last) {
  last.found = true;
  last.at = a;
  last.broken = a > 0 && ((gap_mode_ && gap_at(a - 1)) || state_at(a - 1) == 0);
}

// A search from the line after the last one's start ends where that one
// ended unless this line ends it.
inline bool PciLister::resync_line(uint32_t start, uint32_t wanted, Resync& last, uint32_t* at) {
  if (last.start != start) {
    const LineFields& l = decoded_.at(start);
    const bool usable = l.state != 0 && !l.gap();
    if (usable && l.state < 32 && (wanted & bit(l.state))) {
      // The line itself: no search.
      last.start = start;
      found_at(start, last);
    } else if (usable && last.start >= 0 && last.start + 1 == start && start > 0 &&
               !(gap_mode_ && gap_at(start - 1))) {
      // Lines up to start - 1 were searched from there.
      last.start = start;
    } else {
      search_back(start, wanted, last);
    }
  }
  *at = last.at;
  return last.found;
}

void PciLister::search_back(uint32_t start, uint32_t wanted, Resync& last) {
  last.start = start;
  last.found = false;
  for (uint32_t a = start;; --a) {
    const LineFields& l = decoded_.at(a);
    if (l.state == 0 || l.gap()) break;
    if (l.state < 32 && (wanted & bit(l.state))) {
      found_at(a, last);
      break;
    }
    if (a == 0 || (gap_mode_ && gap_at(a - 1))) break;
  }
}

void PciLister::forget_lines() {
  decoded_.forget();
  for (Resync& r : resync_) r = Resync();
  for (GroupRun& run : runs_) run.on = false;
  quiet_next_ = 0;
}

inline void PciLister::run_rules(uint32_t line, bool valid) {
  // Machines that are off start at the resynchronisation line of their
  // group and replay the lines since silently; running machines step on
  // this line only. The second group looks back from the first group's
  // line when there was one.
  const MachineInput in = input_of(now_, line > 0 ? &before_ : nullptr, line, valid);
  if (!continues_quiet(line)) {
    uint32_t back[2] = {}, restarted[2] = {};
    uint32_t from = 0;
    for (int g = 0; g < 2; ++g) {
      const MachineGroup& group = kGroups[g];
      uint32_t at = 0;
      if ((off_ & group.mask) != 0 && resync_line(line - from, group.starts, resync_[g], &at)) {
        back[g] = line - at;
        restarted[g] = off_ & group.mask & (resync_[g].broken ? ~0u : group.any_start);
      }
      from = back[g];
    }
    // The second group's replay reports nothing and the first group's step
    // cannot turn FRAME# after STOP# off: both groups restart before one step.
    for (int g = 0; g < 2; ++g)
      if (restarted[g]) restart_group(g, line, valid, back[g], restarted[g]);
  }
  // The machines still off found no start they may take: at the next line
  // they find the same unless it is itself a start.
  quiet_next_ = line + 1;
  quiet_off_ = off_;
  step_all(line, valid, in);
}

// The line after a checked line, with the same machines off since their
// restarts there, that is no resynchronisation line and follows no gap:
// each group's search ends where it ended there, and no machine restarts.
inline bool PciLister::continues_quiet(uint32_t line) {
  const uint32_t st = now_.state;
  if (line == 0 || line != quiet_next_ || off_ != quiet_off_ || st == 0 || now_.gap() ||
      (st < 32 && (kFirstGroupStart & bit(st))) || (gap_mode_ && before_.gap()))
    return false;
  // What resync_line would keep of the searches.
  uint32_t start = line;
  for (int g = 0; g < 2; ++g) {
    if ((off_ & kGroups[g].mask) == 0) {
      start = line;
      continue;
    }
    Resync& last = resync_[g];
    last.start = start;
    start = last.found ? last.at : line;
  }
  return true;
}

// Nothing steps while FRAME# after STOP# is off.
inline void PciLister::restart_group(int g, uint32_t line, bool valid, uint32_t back,
                                     uint32_t restarted) {
  machines_.start(restarted);
  off_ &= ~restarted;
  if (machine_off(kStopFrameMachine)) return;
  GroupRun& run = runs_[g];
  const uint32_t first = line - back;
  const uint64_t waits = PciMachineStates::waits_of_machines(restarted);
  if (run.on && run.first == first && run.mask == restarted && run.valid == valid &&
      run.next == line && ((machines_.bits ^ run.restart.bits) & waits) == 0) {
    // The machines ran on every line since: the replay would end where they are.
    const uint64_t kept = PciMachineStates::of_machines(restarted);
    machines_.bits = (machines_.bits & ~kept) | (run.now.bits & kept);
    for (PciRule r : run.replayed) report_rule(r);
    return;
  }
  run.on = true;
  run.first = first;
  run.mask = restarted;
  run.valid = valid;
  run.next = line;
  run.restart = machines_;
  run.replayed.clear();
  if (back > 0) replay(run, line, valid, back, restarted);
}

void PciLister::replay(GroupRun& run, uint32_t line, bool valid, uint32_t back,
                       uint32_t restarted) {
  for (uint32_t j = back; j > 0 && !machine_off(kStopFrameMachine); --j)
    step(run, restarted, machine_input(line - j, valid), false);
}

// Both groups step in one step, the first group's machines before the second's.
inline void PciLister::step_all(uint32_t line, bool valid, const MachineInput& in) {
  for (GroupRun& run : runs_)
    if (run.on && (machine_off(kStopFrameMachine) || run.next != line || run.valid != valid))
      run.on = false;
  if (machine_off(kStopFrameMachine)) return;
  const uint32_t mask = kAllMachines & ~off_;
  if (mask && stepper_.step(machines_, mask, in, true, steps_)) {
    off_ |= steps_.off;
    for (int r = 0; r < steps_.reported; ++r) report_rule(steps_.rules[r].rule);
    for (int r = 0; r < steps_.replay_reported; ++r) {
      const LineSteps::Report& report = steps_.replay_rules[r];
      GroupRun& run = runs_[report.machine < kInterruptMachine ? 0 : 1];
      if (run.on && ((run.mask >> report.machine) & 1)) run.replayed.push_back(report.rule);
    }
  }
  for (int g = 0; g < 2; ++g) {
    GroupRun& run = runs_[g];
    if (!run.on) continue;
    // The second group did not step when the first turned FRAME# after STOP# off.
    if ((off_ & run.mask) || (g == 1 && machine_off(kStopFrameMachine))) {
      run.on = false;
      continue;
    }
    run.now = machines_;
    run.next = line + 1;
  }
}

inline void PciLister::step(GroupRun& run, uint32_t mask, const MachineInput& in, bool now) {
  mask &= ~off_;
  if (mask && stepper_.step(machines_, mask, in, now, steps_)) took_steps(run);
}

// The reports of a replay go into the run's.
void PciLister::took_steps(GroupRun& run) {
  off_ |= steps_.off;
  for (int r = 0; r < steps_.reported; ++r) report_rule(steps_.rules[r].rule);
  if (!run.on) return;
  for (int r = 0; r < steps_.replay_reported; ++r)
    if ((run.mask >> steps_.replay_rules[r].machine) & 1)
      run.replayed.push_back(steps_.replay_rules[r].rule);
}

void PciLister::check_line(uint32_t line) {
  const LineFields &n = now_, &p = before_;
  const bool v = valid_;
  const uint32_t cmd = n.command, st = n.state, no64 = n.no64();
  if (v && n.devsel() == 0 && p.devsel() == 1 && one_of(cmd, {1, 4, 5, 8, 9}))
    report_rule(kDevselOnReserved);
  if (v && n.trdy() == 0 && n.devsel() == 1) report_rule(kDevselBeforeTrdy);
  if (v && address_before_ && ((cmd & 3) == 2 || cmd == 12 || cmd == 0) && n.trdy() == 0)
    report_rule(kReadTurnaround);
  if (v && p.trdy() == 0 && p.devsel() == 0 && p.irdy() == 1 &&
      ((p.stop() == 1 && (n.trdy() == 1 || n.devsel() == 1 || n.stop() == 0)) ||
       (p.stop() == 0 && (n.trdy() == 1 || n.devsel() == 1 || n.stop() == 1))))
    report_rule(kTargetHoldsPhase);
  if (n.frame() == 1 && n.req64() == 0) {
    report_rule(kReq64WithFrame);
  } else if (v && ((n.frame() == 0 && p.req64() == 0 && n.req64() == 1) ||
                   (p.frame() == 0 && p.req64() == 1 && n.req64() == 0))) {
    report_rule(kReq64WithFrame);
  }
  if (n.devsel() == 1 && n.ack64() == 0) {
    report_rule(kAck64WithDevsel);
  } else if (v && ((n.devsel() == 0 && p.ack64() == 0 && n.ack64() == 1) ||
                   (p.devsel() == 0 && p.ack64() == 1 && n.ack64() == 0))) {
    report_rule(kAck64WithDevsel);
  }
  if (no64 == 0 && address_before_ && (cmd < 6 || one_of(cmd, {8, 9, 10, 11, 13})))
    report_rule(kReq64Command);
  if (n.ack64() == 0 && no64 == 1) report_rule(kAck64On32Bit);
  if (v && n.sdone() == 0 && p.sdone() == 1 && p.sbo() == 0) report_rule(kSdoneAfterHit);
  if (v && n.sdone() == 1 && n.sbo() == 0 && p.sdone() == 1 && p.sbo() == 1)
    report_rule(kSboWithoutSdone);
  if (n.perr() == 0 && line > 1 && v) {
    const LineFields& p2 = decoded_.at(line - 2);
    if (!(gap_mode_ && p2.gap()) && p2.state != 0 &&
        (p2.state == B_STATE_ADDR || cmd == 1 ||
         (one_of(cmd, {0, 2, 6, 10, 12, 14}) && p2.trdy() == 1) ||
         (one_of(cmd, {3, 7, 11, 14, 15}) && p2.irdy() == 1)))
      report_rule(kPerrTiming);
  }
  // The parity of this line comes with the next one; the line past the end
  // reads a fixed value, not a parity.
  if ((st == B_STATE_DAC_LO || address_state(st)) && line + 1 < lines_) {
    const LineFields& next = decoded_.at(line + 1);
    if (!next.gap()) {
      if (!parity_ok(n.ad, n.cbe, next.par())) report_rule(kAddressParity);
      if (!no64 && !parity_ok(n.ad_hi, n.cbe_hi, next.par64())) report_rule(kAddressParity64);
    }
  }
  if (v && n.irdy() == 1 && p.frame() == 1 && n.devsel() == 1 && p.devsel() == 1) {
    // An address phase two or three lines back, and no DEVSEL# since.
    auto unclaimed = [&](uint32_t at) {
      const LineFields& l = decoded_.at(at);
      return !l.gap() && l.devsel() == 1;
    };
    auto unclaimed_address = [&](uint32_t at) {
      return unclaimed(at) && address_state(state_at(at));
    };
    if (address_before_ || (line > 1 && unclaimed_address(line - 2)) ||
        (line > 2 && unclaimed(line - 2) && unclaimed_address(line - 3)))
      report_rule(kEarlyMasterAbort);
  }
  if (v && (cmd == 2 || cmd == 3) && n.cbe != 15) {
    if ((p.state == B_STATE_ADDR && io_enables_wrong(p.ad, n.cbe)) ||
        (p.state == B_STATE_DAC_HI && line > 1 && !p.gap() && !(gap_mode_ && gap_at(line - 2)) &&
         io_enables_wrong(decoded_.at(line - 2).ad, n.cbe)))
      report_rule(kIoByteEnables);
  }
  if (v && address_state(st) && one_of(cmd, {4, 5, 8, 9})) report_rule(kReservedCommand);
  if (v && (st == B_STATE_DECODE || st == B_STATE_WAIT) && (p.frame() == 0 || n.irdy() == 0) &&
      (n.cbe != p.cbe || (no64 == 0 && n.cbe_hi != p.cbe_hi)) && !address_state(p.state))
    report_rule(kByteEnablesStable);
  if (v && address_before_ && cmd == kWriteInvalidate && n.burst != 0)
    report_rule(kInvalidateLinear);
  // The low address of a dual address cycle is on the line before.
  if (address_state(st) && n.cbe == kWriteInvalidate) {
    const uint32_t low = st == B_STATE_DAC_HI && line > 0 ? p.ad : n.ad;
    if (((low >> 2) & (cache_line_ / 4 - 1)) != 0) report_rule(kInvalidateAligned);
  }
  if (st == B_STATE_DAC_HI) {
    if (n.ad == 0) report_rule(kUpperAddressZero);
    if (n.cbe == kDualAddressCommand) report_rule(kDualAddressTwice);
    if (v && n.req64() == 0) {
      if (n.ad_hi != n.ad || p.ad_hi != n.ad) report_rule(kDualUpperAddress64);
      if (n.cbe_hi != n.cbe || p.cbe_hi != n.cbe) report_rule(kDualCommand64);
    }
  }
}

inline void PciLister::check_parity(uint32_t line) {
  const LineFields &n = now_, &p = before_;
  const bool wide = !n.no64();
  if (n.prot_err() == 1 && line > 1 && n.perr() == 1 && !n.gap() && valid_) {
    const LineFields& p2 = decoded_.at(line - 2);
    if (p2.state == B_STATE_DATA && !(gap_mode_ && p2.gap())) {
      if (!parity_ok(p.ad, p.cbe, n.par())) report_rule(kReportedParity);
      if (wide && !parity_ok(p.ad_hi, p.cbe_hi, n.par64())) report_rule(kReportedParity64);
    }
  }
  if (n.state == B_STATE_DATA && line + 1 < lines_) {
    const LineFields& next = decoded_.at(line + 1);
    if (!next.gap()) {
      if (!parity_ok(n.ad, n.cbe, next.par())) report_rule(kDataParity);
      if (wide && !parity_ok(n.ad_hi, n.cbe_hi, next.par64())) report_rule(kDataParity64);
    }
  }
}

void PciLister::check_rules(uint32_t line) {
  sample_signals(line);
  run_rules(line, valid_);
  check_line(line);
  check_parity(line);
}
