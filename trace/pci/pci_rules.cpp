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
  for (int i = 0; i < kPciMachines; ++i) machines_[i] = kPciMachineTable[i].off;
  off_ = kAllMachines;
  target_waits_ = master_waits_ = 0;
}

void PciLister::read_signals(Signals& s, uint32_t line) {
  const uint32_t* words = cache_ ? cache_->line_words(line) : nullptr;
  const auto get = [&](int kind) { return words ? views_[kind].of(words) : signal(kind, line); };
  s.ad = get(B_SIG_AD32);
  s.ad_hi = get(B_SIG_AD64);
  s.cbe = get(B_SIG_CBE3_0);
  s.cbe_hi = get(B_SIG_CBE7_4);
  s.frame = get(B_SIG_FRAME);
  s.irdy = get(B_SIG_IRDY);
  s.trdy = get(B_SIG_TRDY);
  s.devsel = get(B_SIG_DEVSEL);
  s.stop = get(B_SIG_STOP);
  s.sdone = get(B_SIG_SDONE);
  s.sbo = get(B_SIG_SBO);
  s.req64 = get(B_SIG_REQ64);
  s.ack64 = get(B_SIG_ACK64);
  s.perr = get(B_SIG_PERR);
  s.state = get(B_SIG_BSTATE);
  s.command = get(B_SIG_BUSCMD);
  s.no64 = get(B_SIG_NO64);
  s.lock = get(B_SIG_LOCK);
  for (int n = 0; n < 4; ++n) s.interrupts[n] = get(B_SIG_INTA + n);
  s.gap = get(B_SIG_GAP) == 1;
}

void PciLister::sample_signals(uint32_t line) {
  // The line sampled before is this line's line before.
  const bool follows = line > 0 && sampled_ == static_cast<int64_t>(line) - 1;
  if (follows) before_ = now_;
  read_signals(now_, line);
  sampled_ = line;
  perr_ = now_.perr;
  state_ = now_.state;
  command_ = now_.command;
  no64_ = now_.no64;
  gap_ = now_.gap;
  if (line == 0) {
    before_ = Signals();
    address_before_ = valid_ = false;
  } else {
    if (!follows) read_signals(before_, line - 1);
    const bool gap_before = gap_mode_ && before_.gap;
    gap_ = gap_ || gap_before;
    address_before_ = address_state(before_.state);
    valid_ = !gap_ && before_.state != 0 && !gap_before;
  }
  if (gap_) reset_rules();
  // What the machines step on at this line, kept for the replays.
  InputSlot& slot = inputs_[line % kKeptInputs];
  slot.line = line;
  MachineInput& in = slot.in;
  in.frame = now_.frame;
  in.irdy = now_.irdy;
  in.trdy = now_.trdy;
  in.devsel = now_.devsel;
  in.stop = now_.stop;
  in.lock = now_.lock;
  in.state = now_.state;
  in.command = now_.command;
  in.cbe = now_.cbe;
  for (int n = 0; n < 4; ++n) in.interrupts[n] = now_.interrupts[n];
  in.frame_before = line > 0 ? before_.frame : 1;
  in.stop_before = line > 0 ? before_.stop : 1;
  in.reserved_order = false;
  slot.reserved_order = false;
  if (line > 0 && one_of(in.command, {6, 7, 12, 15})) {
    if (before_.state == B_STATE_ADDR) {
      slot.reserved_order = before_.ad & 1;
    } else if (before_.state == B_STATE_DAC_HI && line >= 2 && !before_.gap &&
               !(gap_mode_ && gap_at(line - 2))) {
      slot.reserved_order = signal(B_SIG_AD32, line - 2) & 1;
    }
  }
}

// `valid` is the listed line's: a replayed line is judged by it.
const MachineInput& PciLister::machine_input(uint32_t line, bool valid) {
  InputSlot& slot = inputs_[line % kKeptInputs];
  if (slot.line != line) {
    slot.line = line;
    slot.in = decode_input(line, &slot.reserved_order);
  }
  slot.in.reserved_order = valid && slot.reserved_order;
  return slot.in;
}

MachineInput PciLister::decode_input(uint32_t line, bool* reserved_order) {
  MachineInput in{};
  const uint32_t* words = cache_ ? cache_->line_words(line) : nullptr;
  const auto get = [&](int kind) { return words ? views_[kind].of(words) : signal(kind, line); };
  in.frame = get(B_SIG_FRAME);
  in.irdy = get(B_SIG_IRDY);
  in.trdy = get(B_SIG_TRDY);
  in.devsel = get(B_SIG_DEVSEL);
  in.stop = get(B_SIG_STOP);
  in.lock = get(B_SIG_LOCK);
  in.state = get(B_SIG_BSTATE);
  in.command = get(B_SIG_BUSCMD);
  in.cbe = get(B_SIG_CBE3_0);
  for (int n = 0; n < 4; ++n) in.interrupts[n] = get(B_SIG_INTA + n);
  // No line before the first: deasserted. The line before may take the
  // place of this line's page.
  in.frame_before = in.stop_before = 1;
  if (line > 0) {
    in.frame_before = signal(B_SIG_FRAME, line - 1);
    in.stop_before = signal(B_SIG_STOP, line - 1);
  }
  // The burst order is AD[1:0] of the address, the low address of a dual
  // address cycle two lines back.
  in.reserved_order = *reserved_order = false;
  if (one_of(in.command, {6, 7, 12, 15}) && line > 0) {
    const uint32_t before = state_at(line - 1);
    if (before == B_STATE_ADDR) {
      *reserved_order = signal(B_SIG_AD32, line - 1) & 1;
    } else if (before == B_STATE_DAC_HI && line >= 2 && !gap_at(line - 1) &&
               !(gap_mode_ && gap_at(line - 2))) {
      *reserved_order = signal(B_SIG_AD32, line - 2) & 1;
    }
  }
  return in;
}

// A search from the line after the last one's start ends where that one
// ended unless this line ends it.
bool PciLister::resync_line(uint32_t start, uint32_t wanted, Resync& last, uint32_t* at) {
  if (last.start != start) {
    const bool next = last.start >= 0 && last.start + 1 == start;
    const Resync before = last;
    last.start = start;
    last.found = false;
    for (uint32_t a = start;; --a) {
      // The sampled line and the one before it are at hand.
      const bool sampled = a == sampled_;
      const uint32_t state = sampled ? now_.state : state_at(a);
      if (state == 0 || (sampled ? now_.gap : gap_at(a))) break;
      if (state < 32 && (wanted & bit(state))) {
        last.found = true;
        last.at = a;
        // A start the machines can trust: the resynchronisation line
        // follows a gap or a line out of sync.
        last.broken = a > 0 && ((gap_mode_ && gap_at(a - 1)) || state_at(a - 1) == 0);
        break;
      }
      if (a == 0 || (gap_mode_ && (sampled ? before_.gap : gap_at(a - 1)))) break;
      if (next) {
        // Lines up to a - 1 were searched from there.
        last.found = before.found;
        last.at = before.at;
        last.broken = before.broken;
        break;
      }
    }
  }
  *at = last.at;
  return last.found;
}

void PciLister::forget_lines() {
  for (InputSlot& slot : inputs_) slot.line = -1;
  for (Resync& r : resync_) r = Resync();
  for (GroupRun& run : runs_) run.on = false;
  sampled_ = -1;
}

void PciLister::run_rules(uint32_t line, bool valid) {
  // Machines that are off start at the resynchronisation line of their
  // group and replay the lines since silently; running machines step on
  // this line only. The second group looks back from the first group's
  // line when there was one.
  uint32_t from = 0;
  for (int g = 0; g < 2; ++g) {
    const MachineGroup& group = kGroups[g];
    uint32_t at = 0, restarted = 0;
    const bool found =
        (off_ & group.mask) != 0 && resync_line(line - from, group.starts, resync_[g], &at);
    if (found) {
      restarted = off_ & group.mask & (resync_[g].broken ? ~0u : group.any_start);
      for (int i = group.first; i < group.end; ++i)
        if ((restarted >> i) & 1) machines_[i] = kPciMachineTable[i].start_state;
      off_ &= ~restarted;
    }
    step_group(g, line, valid, found ? line - at : 0, restarted);
    from = found ? line - at : 0;
  }
}

// Nothing steps while FRAME# after STOP# is off.
void PciLister::step_group(int g, uint32_t line, bool valid, uint32_t back, uint32_t restarted) {
  const MachineGroup& group = kGroups[g];
  GroupRun& run = runs_[g];
  LineSteps steps;
  // Steps the running machines of a mask; the reports of a replay go into the run's.
  const auto step = [&](uint32_t mask, const MachineInput& in, bool now) {
    mask &= ~off_;
    if (!mask) return;
    step_machines(machines_, mask, in, now, target_waits_, master_waits_, steps);
    off_ |= steps.off;
    for (int r = 0; r < steps.reported; ++r) report_rule(steps.rules[r].rule);
    if (!run.on) return;
    for (int r = 0; r < steps.replay_reported; ++r)
      if ((run.mask >> steps.replay_rules[r].machine) & 1)
        run.replayed.push_back(steps.replay_rules[r].rule);
  };
  constexpr uint32_t kWaits = 1u << kTargetWaitsMachine, kMasterWaits = 1u << kMasterWaitsMachine;
  if (restarted && !machine_off(kStopFrameMachine)) {
    const uint32_t first = line - back;
    if (run.on && run.first == first && run.mask == restarted && run.valid == valid &&
        run.next == line && (!(restarted & kWaits) || target_waits_ == run.target_waits) &&
        (!(restarted & kMasterWaits) || master_waits_ == run.master_waits)) {
      // The machines ran on every line since: the replay would end where they are.
      for (int i = group.first; i < group.end; ++i)
        if ((restarted >> i) & 1) machines_[i] = run.states[i];
      if (restarted & kWaits) target_waits_ = run.now_target_waits;
      if (restarted & kMasterWaits) master_waits_ = run.now_master_waits;
      for (PciRule r : run.replayed) report_rule(r);
    } else {
      run.on = true;
      run.first = first;
      run.mask = restarted;
      run.valid = valid;
      run.next = line;
      run.target_waits = target_waits_;
      run.master_waits = master_waits_;
      run.replayed.clear();
      for (uint32_t j = back; j > 0 && !machine_off(kStopFrameMachine); --j)
        step(restarted, machine_input(line - j, valid), false);
    }
  }
  if (machine_off(kStopFrameMachine) || (run.on && (run.next != line || run.valid != valid)))
    run.on = false;
  if (machine_off(kStopFrameMachine)) return;
  step(group.mask, machine_input(line, valid), true);
  if (!run.on) return;
  if (off_ & run.mask) {
    run.on = false;
    return;
  }
  for (int i = group.first; i < group.end; ++i) run.states[i] = machines_[i];
  run.now_target_waits = target_waits_;
  run.now_master_waits = master_waits_;
  run.next = line + 1;
}

void PciLister::check_line(uint32_t line) {
  const Signals &n = now_, &p = before_;
  const bool v = valid_;
  const uint32_t cmd = command_, st = state_;
  if (v && n.devsel == 0 && p.devsel == 1 && one_of(cmd, {1, 4, 5, 8, 9}))
    report_rule(kDevselOnReserved);
  if (v && n.trdy == 0 && n.devsel == 1) report_rule(kDevselBeforeTrdy);
  if (v && address_before_ && ((cmd & 3) == 2 || cmd == 12 || cmd == 0) && n.trdy == 0)
    report_rule(kReadTurnaround);
  if (v && p.trdy == 0 && p.devsel == 0 && p.irdy == 1 &&
      ((p.stop == 1 && (n.trdy == 1 || n.devsel == 1 || n.stop == 0)) ||
       (p.stop == 0 && (n.trdy == 1 || n.devsel == 1 || n.stop == 1))))
    report_rule(kTargetHoldsPhase);
  if (n.frame == 1 && n.req64 == 0) {
    report_rule(kReq64WithFrame);
  } else if (v && ((n.frame == 0 && p.req64 == 0 && n.req64 == 1) ||
                   (p.frame == 0 && p.req64 == 1 && n.req64 == 0))) {
    report_rule(kReq64WithFrame);
  }
  if (n.devsel == 1 && n.ack64 == 0) {
    report_rule(kAck64WithDevsel);
  } else if (v && ((n.devsel == 0 && p.ack64 == 0 && n.ack64 == 1) ||
                   (p.devsel == 0 && p.ack64 == 1 && n.ack64 == 0))) {
    report_rule(kAck64WithDevsel);
  }
  if (no64_ == 0 && address_before_ && (cmd < 6 || one_of(cmd, {8, 9, 10, 11, 13})))
    report_rule(kReq64Command);
  if (n.ack64 == 0 && no64_ == 1) report_rule(kAck64On32Bit);
  if (v && n.sdone == 0 && p.sdone == 1 && p.sbo == 0) report_rule(kSdoneAfterHit);
  if (v && n.sdone == 1 && n.sbo == 0 && p.sdone == 1 && p.sbo == 1) report_rule(kSboWithoutSdone);
  if (perr_ == 0 && line > 1 && v && !(gap_mode_ && gap_at(line - 2)) && state_at(line - 2) != 0) {
    const uint32_t s2 = state_at(line - 2);
    if (s2 == B_STATE_ADDR || cmd == 1 ||
        (one_of(cmd, {0, 2, 6, 10, 12, 14}) && signal(B_SIG_TRDY, line - 2) == 1) ||
        (one_of(cmd, {3, 7, 11, 14, 15}) && signal(B_SIG_IRDY, line - 2) == 1))
      report_rule(kPerrTiming);
  }
  // The parity of this line comes with the next one; the line past the end
  // reads a fixed value, not a parity.
  if ((st == B_STATE_DAC_LO || address_state(st)) && line + 1 < lines_ && !gap_at(line + 1)) {
    if (!parity_ok(n.ad, n.cbe, signal(B_SIG_PAR, line + 1))) report_rule(kAddressParity);
    if (!no64_ && !parity_ok(n.ad_hi, n.cbe_hi, signal(B_SIG_PAR64, line + 1)))
      report_rule(kAddressParity64);
  }
  if (v && n.irdy == 1 && p.frame == 1 && n.devsel == 1 && p.devsel == 1) {
    // An address phase two or three lines back, and no DEVSEL# since.
    auto unclaimed = [&](uint32_t at) { return !gap_at(at) && signal(B_SIG_DEVSEL, at) == 1; };
    auto unclaimed_address = [&](uint32_t at) {
      return unclaimed(at) && address_state(state_at(at));
    };
    if (address_before_ || (line > 1 && unclaimed_address(line - 2)) ||
        (line > 2 && unclaimed(line - 2) && unclaimed_address(line - 3)))
      report_rule(kEarlyMasterAbort);
  }
  if (v && (cmd == 2 || cmd == 3) && n.cbe != 15) {
    const uint32_t s1 = state_at(line - 1);
    if ((s1 == B_STATE_ADDR && io_enables_wrong(signal(B_SIG_AD32, line - 1), n.cbe)) ||
        (s1 == B_STATE_DAC_HI && line > 1 && !gap_at(line - 1) &&
         !(gap_mode_ && gap_at(line - 2)) && io_enables_wrong(signal(B_SIG_AD32, line - 2), n.cbe)))
      report_rule(kIoByteEnables);
  }
  if (v && address_state(st) && one_of(cmd, {4, 5, 8, 9})) report_rule(kReservedCommand);
  if (v && (st == B_STATE_DECODE || st == B_STATE_WAIT) && (p.frame == 0 || n.irdy == 0) &&
      (n.cbe != p.cbe || (no64_ == 0 && n.cbe_hi != p.cbe_hi)) &&
      !address_state(state_at(line - 1)))
    report_rule(kByteEnablesStable);
  if (v && address_before_ && cmd == kWriteInvalidate && signal(B_SIG_BURST, line) != 0)
    report_rule(kInvalidateLinear);
  // The low address of a dual address cycle is on the line before.
  if (address_state(st) && n.cbe == kWriteInvalidate) {
    const uint32_t low = st == B_STATE_DAC_HI && line > 0 ? signal(B_SIG_AD32, line - 1) : n.ad;
    if (((low >> 2) & (cache_line_ / 4 - 1)) != 0) report_rule(kInvalidateAligned);
  }
  if (st == B_STATE_DAC_HI) {
    if (n.ad == 0) report_rule(kUpperAddressZero);
    if (n.cbe == kDualAddressCommand) report_rule(kDualAddressTwice);
    if (v && n.req64 == 0) {
      if (n.ad_hi != n.ad || p.ad_hi != n.ad) report_rule(kDualUpperAddress64);
      if (n.cbe_hi != n.cbe || p.cbe_hi != n.cbe) report_rule(kDualCommand64);
    }
  }
}

void PciLister::check_parity(uint32_t line) {
  const bool wide = !no64_;
  if (signal(B_SIG_PROTERR, line) == 1 && line > 1 && state_at(line - 2) == B_STATE_DATA &&
      perr_ == 1 && !gap_at(line) && valid_ && !(gap_mode_ && gap_at(line - 2))) {
    if (!parity_ok(signal(B_SIG_AD32, line - 1), before_.cbe, signal(B_SIG_PAR, line)))
      report_rule(kReportedParity);
    if (wide && !parity_ok(before_.ad_hi, before_.cbe_hi, signal(B_SIG_PAR64, line)))
      report_rule(kReportedParity64);
  }
  if (state_ == B_STATE_DATA && line + 1 < lines_ && !gap_at(line + 1)) {
    if (!parity_ok(now_.ad, now_.cbe, signal(B_SIG_PAR, line + 1))) report_rule(kDataParity);
    if (wide && !parity_ok(now_.ad_hi, now_.cbe_hi, signal(B_SIG_PAR64, line + 1)))
      report_rule(kDataParity64);
  }
}

void PciLister::check_rules(uint32_t line) {
  sample_signals(line);
  run_rules(line, valid_);
  check_line(line);
  check_parity(line);
}
