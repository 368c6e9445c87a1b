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
// The machines that resynchronise at an idle line step after the others.
constexpr int kSecondGroup = kInterruptMachine;
constexpr uint32_t kAllMachines = (1u << kPciMachines) - 1;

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
  const b_param_infotype* p = nullptr;
  if (VornParamInfoGet(card_->handle(), B_PARAM_OBSRULES, static_cast<uint32_t>(n), 0, &p,
                       B_ID_SEARCH) != B_OK ||
      !p)
    return;
  row_->append(p->name, kRulesB);
  row_->append(p->description, kRulesC);
}

void PciLister::reset_rules() {
  for (int i = 0; i < kPciMachines; ++i) machines_[i] = kPciMachineTable[i].off;
  target_waits_ = master_waits_ = 0;
}

void PciLister::sample_signals(uint32_t line) {
  auto read = [&](Signals& s, uint32_t at) {
    s.ad_hi = signal(B_SIG_AD64, at);
    s.cbe = signal(B_SIG_CBE3_0, at);
    s.cbe_hi = signal(B_SIG_CBE7_4, at);
    s.frame = signal(B_SIG_FRAME, at);
    s.irdy = signal(B_SIG_IRDY, at);
    s.trdy = signal(B_SIG_TRDY, at);
    s.devsel = signal(B_SIG_DEVSEL, at);
    s.stop = signal(B_SIG_STOP, at);
    s.sdone = signal(B_SIG_SDONE, at);
    s.sbo = signal(B_SIG_SBO, at);
    s.req64 = signal(B_SIG_REQ64, at);
    s.ack64 = signal(B_SIG_ACK64, at);
  };
  read(now_, line);
  now_.ad = signal(B_SIG_AD32, line);
  perr_ = signal(B_SIG_PERR, line);
  state_ = state_at(line);
  command_ = signal(B_SIG_BUSCMD, line);
  no64_ = signal(B_SIG_NO64, line);
  gap_ = gap_at(line);
  if (line == 0) {
    before_ = Signals();
    address_before_ = valid_ = false;
  } else {
    read(before_, line - 1);
    const bool gap_before = gap_mode_ && gap_at(line - 1);
    const uint32_t state_before = state_at(line - 1);
    gap_ = gap_ || gap_before;
    address_before_ = address_state(state_before);
    valid_ = !gap_ && state_before != 0 && !gap_before;
  }
  if (gap_) reset_rules();
}

// `valid` is the listed line's: a replayed line is judged by it.
MachineInput PciLister::machine_input(uint32_t line, bool valid) {
  MachineInput in{};
  in.frame = signal(B_SIG_FRAME, line);
  in.irdy = signal(B_SIG_IRDY, line);
  in.trdy = signal(B_SIG_TRDY, line);
  in.devsel = signal(B_SIG_DEVSEL, line);
  in.stop = signal(B_SIG_STOP, line);
  in.lock = signal(B_SIG_LOCK, line);
  in.state = state_at(line);
  in.command = signal(B_SIG_BUSCMD, line);
  in.cbe = signal(B_SIG_CBE3_0, line);
  for (int n = 0; n < 4; ++n) in.interrupts[n] = signal(B_SIG_INTA + n, line);
  // No line before the first: deasserted.
  in.frame_before = in.stop_before = 1;
  if (line > 0) {
    in.frame_before = signal(B_SIG_FRAME, line - 1);
    in.stop_before = signal(B_SIG_STOP, line - 1);
  }
  // The burst order is AD[1:0] of the address, the low address of a dual
  // address cycle two lines back.
  in.reserved_order = false;
  if (valid && one_of(in.command, {6, 7, 12, 15}) && line > 0) {
    const uint32_t before = state_at(line - 1);
    if (before == B_STATE_ADDR) {
      in.reserved_order = signal(B_SIG_AD32, line - 1) & 1;
    } else if (before == B_STATE_DAC_HI && line >= 2 && !gap_at(line - 1) &&
               !(gap_mode_ && gap_at(line - 2))) {
      in.reserved_order = signal(B_SIG_AD32, line - 2) & 1;
    }
  }
  return in;
}

bool PciLister::resync_line(uint32_t line, uint32_t from, uint32_t wanted, uint32_t* found,
                            uint32_t* ended) {
  for (uint32_t k = from;; ++k) {
    *ended = std::min(k, line);
    if (k > line) return false;
    const uint32_t at = line - k;
    const uint32_t state = state_at(at);
    if (state == 0 || gap_at(at)) return false;
    if (state < 32 && (wanted & bit(state))) {
      *found = k;
      return true;
    }
    if (k < line && gap_mode_ && gap_at(at - 1)) return false;
  }
}

bool PciLister::machine_off(int machine) const {
  return machines_[machine] == kPciMachineTable[machine].off;
}

void PciLister::step_machines(const MachineInput& in, bool now, uint32_t mask, int first, int end) {
  for (int i = first; i < end; ++i) {
    if (!((mask >> i) & 1) || machine_off(i)) continue;
    MachineStep s{in, now, target_waits_, master_waits_};
    machines_[i] = kPciMachineTable[i].step(machines_[i], s);
    for (int r = 0; r < s.reported; ++r) report_rule(s.rules[r]);
  }
}

void PciLister::run_rules(uint32_t line, bool valid) {
  // A start the machines can trust: the resynchronisation line follows a
  // gap or a line out of sync.
  auto after_break = [&](uint32_t k) {
    if (k >= line) return false;
    const uint32_t before = line - k - 1;
    return (gap_mode_ && gap_at(before)) || state_at(before) == 0;
  };
  // Machines that are off start at the resynchronisation line of their
  // group and replay the lines since silently; running machines step on
  // this line only. Nothing steps while FRAME# after STOP# is off.
  struct Resync {
    bool found = false;
    uint32_t k = 0;          // lines back to the resynchronisation line
    uint32_t restarted = 0;  // a bit per machine
  };
  auto resync = [&](int first, int end, uint32_t from, uint32_t wanted) {
    Resync r;
    bool any_off = false;
    for (int i = first; i < end; ++i) any_off = any_off || machine_off(i);
    uint32_t ended = 0;
    if (!any_off || !resync_line(line, from, wanted, &r.k, &ended)) return Resync{};
    r.found = true;
    const bool broken = after_break(r.k);
    for (int i = first; i < end; ++i) {
      const PciMachineRow& row = kPciMachineTable[i];
      const bool at_break = row.start == kAtBreak || row.start == kAtIdleBreak;
      if (!machine_off(i) || (at_break && !broken)) continue;
      machines_[i] = row.start_state;
      r.restarted |= 1u << i;
    }
    return r;
  };
  auto replay = [&](int first, int end, const Resync& r) {
    for (uint32_t j = (r.restarted ? r.k : 0) + 1; j-- > 0 && !machine_off(kStopFrameMachine);)
      step_machines(machine_input(line - j, valid), j == 0, j == 0 ? kAllMachines : r.restarted,
                    first, end);
  };
  const Resync first = resync(0, kSecondGroup, 0, kFirstGroupStart);
  replay(0, kSecondGroup, first);
  // The second group looks back from the first group's line when there was one.
  replay(kSecondGroup, kPciMachines,
         resync(kSecondGroup, kPciMachines, first.found ? first.k : 0, kSecondGroupStart));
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
