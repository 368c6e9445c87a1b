// The engine's protocol checker: the sampled signals of a line, the
// thirteen rule machines with their backward resynchronisation and silent
// replay, the per-line rules and the parity rules.
#include <algorithm>
#include <initializer_list>

#include "hwlayer/hwclass.h"
#include "platform/cardapia/cardapia.h"
#include "trace/lister_rows.h"
#include "trace/pci/pci_lister.h"
#include "trace/pci/pci_texts.h"

namespace {

enum Machine { M1, M2, M3, M4, M5, M6, M7, M8, M9, M10, M11, M12, M13 };

// The state each machine keeps until it is resynchronised.
constexpr int kOff[PciLister::kMachines] = {3, 3, 6, 4, 9, 4, 6, 0, 0, 6, 7, 0, 0};
constexpr Machine kFirstGroup[] = {M1, M2, M3, M4, M6, M8, M9, M10, M11, M12, M13};

constexpr uint32_t bit(uint32_t state) { return 1u << state; }
constexpr bool one_of(uint32_t value, std::initializer_list<uint32_t> set) {
  for (uint32_t v : set)
    if (v == value) return true;
  return false;
}
// Lines that resynchronise the machines: idle, dual address, address.
constexpr uint32_t kFirstGroupStart = bit(B_STATE_IDLE) | bit(B_STATE_DAC_LO) | bit(B_STATE_ADDR);
constexpr uint32_t kSecondGroupStart = bit(B_STATE_IDLE);
constexpr bool address_state(uint32_t s) { return s == B_STATE_ADDR || s == B_STATE_DAC_HI; }
constexpr uint32_t kDualAddressCommand = 13;
constexpr uint32_t kWriteInvalidate = 15;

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

void PciLister::report_rule(int n) {
  const b_param_infotype* p = nullptr;
  if (VornParamInfoGet(card_->handle(), B_PARAM_OBSRULES, static_cast<uint32_t>(n), 0, &p,
                       B_ID_SEARCH) != B_OK ||
      !p)
    return;
  row_->append(p->name, kRulesB);
  row_->append(p->description, kRulesC);
}

void PciLister::reset_rules() {
  std::copy(std::begin(kOff), std::end(kOff), machines_);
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

PciLister::MachineInput PciLister::machine_input(uint32_t line) {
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
  in.ad = signal(B_SIG_AD32, line);
  for (int n = 0; n < 4; ++n) in.interrupts[n] = signal(B_SIG_INTA + n, line);
  // No line before the first: deasserted.
  in.frame_before = in.stop_before = 1;
  if (line > 0) {
    in.frame_before = signal(B_SIG_FRAME, line - 1);
    in.stop_before = signal(B_SIG_STOP, line - 1);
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

void PciLister::run_rules(uint32_t line, bool valid) {
  int* m = machines_;
  // A start the machines can trust: the resynchronisation line follows a
  // gap or a line out of sync.
  auto after_break = [&](uint32_t k) {
    if (k >= line) return false;
    const uint32_t before = line - k - 1;
    return (gap_mode_ && gap_at(before)) || state_at(before) == 0;
  };
  constexpr uint32_t kAll = (1u << kMachines) - 1;
  // Machines that are off start at the resynchronisation line and replay
  // the lines since silently; running machines step on this line only.
  uint32_t restarted = 0, k = 0;
  bool resynced = false;
  if (std::any_of(std::begin(kFirstGroup), std::end(kFirstGroup),
                  [&](Machine i) { return m[i] == kOff[i]; })) {
    uint32_t found = 0, ended = 0;
    resynced = resync_line(line, 0, kFirstGroupStart, &found, &ended);
    if (resynced) {
      k = found;
      auto start = [&](Machine i, int state) {
        if (m[i] != kOff[i]) return;
        m[i] = state;
        restarted |= 1u << i;
      };
      for (Machine i : {M1, M2, M3, M6, M10}) start(i, 0);
      for (Machine i : {M8, M9}) start(i, 1);
      for (Machine i : {M12, M13}) start(i, 2);
      if (after_break(found)) {
        start(M4, 0);
        start(M11, 0);
      }
    }
  }
  // Nothing to replay when no machine started.
  for (uint32_t j = (restarted ? k : 0) + 1; j-- > 0 && m[M1] != kOff[M1];)
    step_first_group(machine_input(line - j), line - j, valid, j == 0, j == 0 ? kAll : restarted);

  // The second group starts at an idle line.
  restarted = 0;
  uint32_t start = 0;
  if (m[M5] == kOff[M5] || m[M7] == kOff[M7]) {
    uint32_t found = 0, ended = 0;
    if (resync_line(line, resynced ? k : 0, kSecondGroupStart, &found, &ended)) {
      start = found;
      if (m[M5] == kOff[M5]) {
        m[M5] = 0;
        restarted |= 1u << M5;
      }
      if (m[M7] == kOff[M7] && after_break(found)) {
        m[M7] = 0;
        restarted |= 1u << M7;
      }
    }
  }
  for (uint32_t j = (restarted ? start : 0) + 1; j-- > 0 && m[M1] != kOff[M1];) {
    const uint32_t mask = j == 0 ? kAll : restarted;
    const MachineInput in = machine_input(line - j);
    if ((mask >> M5) & 1) step_m5(in, j == 0);
    if (((mask >> M7) & 1) && m[M7] != kOff[M7]) step_m7(in, j == 0);
  }
}

void PciLister::step_first_group(const MachineInput& in, uint32_t line, bool valid, bool now,
                                 uint32_t mask) {
  int* m = machines_;
  auto runs = [&](Machine i) { return ((mask >> i) & 1) && m[i] != kOff[i]; };
  const uint32_t F = in.frame, Fp = in.frame_before, I = in.irdy, T = in.trdy, D = in.devsel,
                 S = in.stop, Sp = in.stop_before, Lk = in.lock, st = in.state, cmd = in.command;
  auto report = [&](int n) {
    if (now) report_rule(n);
  };
  auto to = [&](Machine i, int next, int n = -1) {
    if (n >= 0) report(n);
    m[i] = next;
  };

  {
    // M4: the master keeps IRDY# and FRAME# while a data phase waits.
    if (runs(M4)) switch (m[M4]) {
        case 0:
        case 1:
          to(M4, I == 0 && T == 1 ? (F == 1 ? 3 : 2) : 0);
          break;
        case 2:
          if (I == 0 && F == 0 && T == 0) {
            to(M4, 0);
          } else if (I == 1 || F == 0 || (Sp == 1 && D == 0)) {
            if (I == 0 && F == 0 && T == 1) {
              to(M4, 2);
            } else {
              to(M4, 1, 6);
            }
          } else {
            to(M4, 3);
          }
          break;
        case 3:
          if ((I == 1 && D == 1) || (I == 0 && T == 0 && F == 1)) {
            to(M4, 0);
          } else if (F == 1 && I == 0) {
            to(M4, 3);
          } else {
            to(M4, 1, 6);
          }
          break;
        default:
          to(M4, kOff[M4]);
      }
    // M11: LOCK#.
    const bool ends = (F == 1 && I == 1) || (Fp == 1 && F == 0);
    const bool starts = Fp == 1 && F == 0;
    const bool addressing = one_of(st, {3, 4, 5});
    if (runs(M11)) switch (m[M11]) {
        case 0:
          if (st == 0 && Lk == 0) {
            to(M11, 5);
          } else if (st != 0 && Lk == 0) {
            to(M11, 1, 17);
          } else if (Lk == 1 && st != 0 && starts) {
            to(M11, 2);
          } else {
            to(M11, 0);
          }
          break;
        case 1:
          to(M11, Lk == 1 ? 0 : 5);
          break;
        case 2: {
          if (Lk == 1) {
            to(M11, 0);
            break;
          }
          if (!address_state(st)) {
            to(M11, 2);
            break;
          }
          const int r = ((cmd & 3) == 2 || cmd == 12 || cmd == 0) ? 18 : -1;
          to(M11, T == 1 ? (S == 1 ? 4 : 6) : 3, r);
          break;
        }
        case 3:
          if (Lk == 0 && D == 1 && S == 0) {
            to(M11, 6);
          } else if (Lk == 0 && addressing && ends) {
            to(M11, 1, 19);
          } else if (Lk == 0 && ends) {
            to(M11, 5);
          } else if (Lk == 1 && addressing && starts) {
            to(M11, 2);
          } else {
            to(M11, Lk == 1 ? (starts ? 3 : 0) : 3);
          }
          break;
        case 4:
          if (Lk == 1 && starts) {
            to(M11, 2);
          } else if (Lk == 1) {
            to(M11, 0);
          } else if (T == 0) {
            to(M11, 3);
          } else if (S == 0) {
            to(M11, 6);
          } else if (!addressing || !ends) {
            to(M11, 4);
          } else {
            to(M11, 1, 19);
          }
          break;
        case 5:
          if (st != 0 && Lk == 1 && starts) {
            to(M11, 3);
          } else {
            to(M11, Lk == 1 ? 0 : 5);
          }
          break;
        case 6:
          if (Lk == 1 && starts) {
            to(M11, 2);
          } else if (Lk == 1) {
            to(M11, 0);
          } else if (!ends) {
            to(M11, 6);
          } else {
            to(M11, 1, 19);
          }
          break;
        default:
          to(M11, kOff[M11]);
      }
  }

  // M1: FRAME# after STOP#.
  if (runs(M1)) switch (m[M1]) {
      case 0:
        to(M1, F == 0 && S == 0 ? 2 : 0);
        break;
      case 1:
        report_rule(0);
        to(M1, F == 1 ? 0 : 1);
        break;
      case 2:
        if (F == 1) {
          to(M1, 0);
        } else if (I == 1) {
          to(M1, 2);
        } else {
          to(M1, 1, 0);
        }
        break;
      default:
        to(M1, kOff[M1]);
    }

  // M2: fast back-to-back.
  if (runs(M2)) switch (m[M2]) {
      case 0:
        to(M2, F == 0 ? 1 : 0);
        break;
      case 1:
        to(M2, F == 1 ? 2 : 1);
        break;
      case 2:
        if (F == 1 && I == 1) {
          to(M2, 0);
        } else if (I == 0) {
          to(M2, 2);
        } else if ((cmd & 3) == 3 || cmd == 1 || cmd == 12 || one_of(st, {3, 4, 5})) {
          to(M2, 1);
        } else {
          to(M2, 1, 1);
        }
        break;
      default:
        to(M2, kOff[M2]);
    }

  // M3: IRDY# against FRAME#.
  if (runs(M3)) switch (m[M3]) {
      case 0:
        if (F == 1 && I == 1) {
          to(M3, 0);
        } else if (F == 0 && I == 0) {
          to(M3, 2, 2);
        } else if (F == 0 && in.cbe == kDualAddressCommand) {
          to(M3, 1);
        } else if (F == 1) {
          to(M3, 2, 5);
        } else {
          to(M3, 3);
        }
        break;
      case 1:
        if (I == 0) {
          report_rule(52);
          to(M3, 2);
        } else if (F == 0) {
          to(M3, 3);
        } else {
          to(M3, 2, 3);
        }
        break;
      case 2:
        if (F == 0) {
          to(M3, 3);
        } else if (I == 1) {
          to(M3, 0);
        } else {
          to(M3, T == 1 ? 4 : 5);
        }
        break;
      case 3:
        if (F == 0) {
          to(M3, 3);
        } else if (I == 1) {
          to(M3, 2, 3);
        } else {
          to(M3, T != 0 ? 4 : 5);
        }
        break;
      case 4:
        if (I == 1 && F == 0) {
          to(M3, 3);
        } else if (I == 1) {
          to(M3, 0);
        } else {
          to(M3, T == 1 && S == 1 ? 4 : 5);
        }
        break;
      case 5:
        if (I == 0) {
          to(M3, 2, 4);
        } else {
          to(M3, F == 1 ? 0 : 3);
        }
        break;
      default:
        to(M3, kOff[M3]);
    }

  // M8: DEVSEL# with STOP#.
  if (runs(M8)) switch (m[M8]) {
      case 1:
        if (D == 0 && S == 1) {
          to(M8, 2);
        } else if (D == 1 && S == 0) {
          to(M8, 4, 14);
        } else if (D == 0 && S == 0) {
          to(M8, 5);
        } else {
          to(M8, 1);
        }
        break;
      case 2:
        to(M8, S == 0 ? 5 : D == 1 ? 1 : 2);
        break;
      case 3:
        to(M8, 0);
        break;
      case 4:
        if (S == 1) {
          to(M8, 1);
        } else {
          to(M8, 4, 14);
        }
        break;
      case 5:
        to(M8, S == 1 ? 1 : 5);
        break;
      default:
        to(M8, kOff[M8]);
    }

  // M9: STOP# until FRAME# is deasserted.
  if (runs(M9)) switch (m[M9]) {
      case 1:
        to(M9, S == 1 ? 1 : F == 1 ? 4 : 3);
        break;
      case 2:
        report(15);
        to(M9, S == 1 ? 2 : F == 1 ? 4 : 3);
        break;
      case 3:
        if (S == 1) {
          to(M9, 2, 15);
        } else {
          to(M9, F == 1 ? 4 : 3);
        }
        break;
      case 4:
        if (S == 0) {
          to(M9, 2, 15);
        } else {
          to(M9, 1);
        }
        break;
      default:
        to(M9, kOff[M9]);
    }

  // M10: TRDY# and DEVSEL# while STOP# is asserted.
  if (runs(M10)) switch (m[M10]) {
      case 0:
        if (st == 0 || S == 1) {
          to(M10, 0);
        } else if (D == 1) {
          to(M10, 2);
        } else if (T == 1) {
          to(M10, 1);
        } else {
          to(M10, I == 1 ? 5 : 3);
        }
        break;
      case 1:
        if (S == 1) {
          to(M10, 0);
        } else if (D == 1 && T == 1) {
          to(M10, 2);
        } else if (T == 0) {
          to(M10, 4, 16);
        } else {
          to(M10, 1);
        }
        break;
      case 2:
        if (S == 1) {
          to(M10, 0);
        } else if (D == 0 || T == 0) {
          to(M10, 4, 16);
        } else {
          to(M10, 2);
        }
        break;
      case 3:
        if (S == 1) {
          to(M10, 0);
        } else if (D == 1 && T == 1) {
          to(M10, 2);
        } else {
          to(M10, T == 1 ? 1 : 3);
        }
        break;
      case 4:
        if (S == 1) {
          to(M10, 0);
        } else {
          report_rule(16);
          to(M10, 4);
        }
        break;
      case 5:
        if (D == 1 || T == 1 || S == 1) {
          to(M10, 4, 16);
        } else {
          to(M10, I == 1 ? 5 : 3);
        }
        break;
      default:
        to(M10, kOff[M10]);
    }

  // M6: a burst in a reserved burst order ends after its first data phase.
  if (runs(M6)) switch (m[M6]) {
      case 0: {
        bool reserved_order = false;
        if (valid && one_of(cmd, {6, 7, 12, 15}) && line > 0) {
          const uint32_t before = state_at(line - 1);
          if (before == B_STATE_ADDR) {
            reserved_order = signal(B_SIG_AD32, line - 1) & 1;
          } else if (before == B_STATE_DAC_HI && line >= 2 && !gap_at(line - 1) &&
                     !(gap_mode_ && gap_at(line - 2))) {
            reserved_order = signal(B_SIG_AD32, line - 2) & 1;
          }
        }
        if (!reserved_order) {
          to(M6, 0);
        } else if (F == 0 && I == 0 && T == 0 && S == 1) {
          to(M6, 3);
        } else {
          to(M6, S == 1 ? 2 : 0);
        }
        break;
      }
      case 1:
        to(M6, 0);
        break;
      case 2:
        if ((I == 1 || T == 1 || S == 1) && F == 0) {
          to(M6, I == 0 && T == 0 && S == 1 ? 3 : 2);
        } else {
          to(M6, 0);
        }
        break;
      case 3:
        if (T == 1) {
          to(M6, F == 1 && (S == 0 || I == 1) ? 0 : 3);
        } else {
          to(M6, 1, 43);
        }
        break;
      default:
        to(M6, kOff[M6]);
    }

  // M12: the target's wait states.
  uint8_t& tc = target_waits_;
  if (runs(M12)) switch (m[M12]) {
      case 1:
        if (S == 0 || (I == 1 && F == 1)) {
          to(M12, 2);
        } else if (address_state(st)) {
          tc = 1, to(M12, 4);
        } else {
          to(M12, T == 1 ? 5 : 3);
        }
        break;
      case 2:
        if (!address_state(st) && S == 1) {
          if (T == 0) {
            to(M12, 3);
          } else {
            tc = 1, to(M12, 4);
          }
        } else {
          to(M12, 2);
        }
        break;
      case 3:
        if (S == 0 || (I == 1 && F == 1)) {
          to(M12, 2);
        } else if (address_state(st)) {
          tc = 1, to(M12, 4);
        } else if (T != 1) {
          to(M12, 3);
        } else {
          tc = 9, to(M12, 4);
        }
        break;
      case 4:
        if (S == 0 || (I == 1 && F == 1)) {
          to(M12, 2);
        } else if (address_state(st)) {
          tc = 0, to(M12, 4);
        } else if (T == 0) {
          to(M12, 3);
        } else if (tc > 14) {
          to(M12, 1, 50);
        } else {
          ++tc, to(M12, 4);
        }
        break;
      case 5:
        if (S == 0 || (I == 1 && F == 1)) {
          to(M12, 2);
        } else if (address_state(st)) {
          tc = 0, to(M12, 4);
        } else {
          to(M12, T == 1 ? 5 : 3);
        }
        break;
      default:
        to(M12, kOff[M12]);
    }

  // M13: the master's wait states.
  uint8_t& mc = master_waits_;
  if (runs(M13)) switch (m[M13]) {
      case 1:
        to(M13, F == 1 ? 2 : I == 1 ? 5 : 4);
        break;
      case 2:
        if (st == B_STATE_ADDR && I == 1) {
          mc = 1, to(M13, 3);
        } else {
          to(M13, st != B_STATE_ADDR || I == 1 || F == 1 ? 5 : 4);
        }
        break;
      case 3:
        if (F == 1) {
          to(M13, 2);
        } else if (I == 0) {
          to(M13, 4);
        } else if (mc < 8) {
          ++mc, to(M13, 3);
        } else {
          to(M13, 1, 51);
        }
        break;
      case 4:
        if (I == 1) {
          mc = 1, to(M13, 3);
        } else {
          to(M13, F == 1 ? 2 : 4);
        }
        break;
      case 5:
        to(M13, F == 1 ? 2 : I == 1 ? 5 : 4);
        break;
      default:
        to(M13, kOff[M13]);
    }
}

void PciLister::step_m5(const MachineInput& in, bool now) {
  // M5: an interrupt stays asserted until it is acknowledged; states 2n + 1
  // and 2n + 2 follow interrupt line n.
  int& s = machines_[M5];
  if (s == 0) {
    s = 0;
    for (int n = 0; n < 4; ++n) {
      if (in.interrupts[n] == 0) {
        s = 2 * n + 1;
        break;
      }
    }
    return;
  }
  if (s < 1 || s > 8) {
    s = kOff[M5];
    return;
  }
  const int n = (s - 1) / 2;
  if (s % 2 == 1) {
    if (in.command == 0) {
      s = s + 1;
    } else if (in.interrupts[n] == 1) {
      if (now) report_rule(42);
      s = 0;
    }
  } else if (in.interrupts[n] == 1) {
    s = 0;
  }
}

void PciLister::step_m7(const MachineInput& in, bool now) {
  // M7: DEVSEL# from the address phase to the end of the transaction.
  int& s = machines_[M7];
  const uint32_t F = in.frame, Fp = in.frame_before, I = in.irdy, T = in.trdy, D = in.devsel,
                 S = in.stop;
  auto to = [&](int next, int n = -1) {
    if (n >= 0 && now) report_rule(n);
    s = next;
  };
  auto claimed = [&] {
    if (F == 1 || Fp == 1 || in.state == B_STATE_DAC_LO) {
      if (F == 1 && I == 0 && T == 1 && S == 1) {
        to(4);
      } else if (F == 1 && I == 0 && T == 1 && S == 0) {
        to(5);
      } else if (F == 1 && I == 0 && T == 0) {
        to(3);
      } else {
        to(2, 8);
      }
    } else {
      to(1);
    }
  };
  switch (s) {
    case 0:
    case 2:
      if (D == 1) {
        to(0);
      } else {
        claimed();
      }
      break;
    case 1:
      if (D == 1 && S == 0) {
        to(0);
      } else if (D == 1) {
        to(2, 9);
      } else if (F == 0) {
        to(1);
      } else if (S == 0) {
        to(5);
      } else {
        to(T == 1 ? 4 : 3);
      }
      break;
    case 3:
    case 5:
      if (D == 1) {
        to(0);
      } else {
        to(2, 10);
      }
      break;
    case 4:
      if (D == 1 && S == 1) {
        to(2, 9);
      } else if (I != 1) {
        to(T == 0 ? 3 : S == 1 ? 4 : 5);
      } else {
        to(0);
      }
      break;
    default:
      to(0);
  }
}

void PciLister::check_line(uint32_t line) {
  const Signals &n = now_, &p = before_;
  const bool v = valid_;
  const uint32_t cmd = command_, st = state_;
  if (v && n.devsel == 0 && p.devsel == 1 && one_of(cmd, {1, 4, 5, 8, 9})) report_rule(7);
  if (v && n.trdy == 0 && n.devsel == 1) report_rule(11);
  if (v && address_before_ && ((cmd & 3) == 2 || cmd == 12 || cmd == 0) && n.trdy == 0)
    report_rule(12);
  if (v && p.trdy == 0 && p.devsel == 0 && p.irdy == 1 &&
      ((p.stop == 1 && (n.trdy == 1 || n.devsel == 1 || n.stop == 0)) ||
       (p.stop == 0 && (n.trdy == 1 || n.devsel == 1 || n.stop == 1))))
    report_rule(13);
  if (n.frame == 1 && n.req64 == 0) {
    report_rule(25);
  } else if (v && ((n.frame == 0 && p.req64 == 0 && n.req64 == 1) ||
                   (p.frame == 0 && p.req64 == 1 && n.req64 == 0))) {
    report_rule(25);
  }
  if (n.devsel == 1 && n.ack64 == 0) {
    report_rule(26);
  } else if (v && ((n.devsel == 0 && p.ack64 == 0 && n.ack64 == 1) ||
                   (p.devsel == 0 && p.ack64 == 1 && n.ack64 == 0))) {
    report_rule(26);
  }
  if (no64_ == 0 && address_before_ && (cmd < 6 || one_of(cmd, {8, 9, 10, 11, 13})))
    report_rule(27);
  if (n.ack64 == 0 && no64_ == 1) report_rule(28);
  if (v && n.sdone == 0 && p.sdone == 1 && p.sbo == 0) report_rule(20);
  if (v && n.sdone == 1 && n.sbo == 0 && p.sdone == 1 && p.sbo == 1) report_rule(21);
  if (perr_ == 0 && line > 1 && v && !(gap_mode_ && gap_at(line - 2)) && state_at(line - 2) != 0) {
    const uint32_t s2 = state_at(line - 2);
    if (s2 == B_STATE_ADDR || cmd == 1 ||
        (one_of(cmd, {0, 2, 6, 10, 12, 14}) && signal(B_SIG_TRDY, line - 2) == 1) ||
        (one_of(cmd, {3, 7, 11, 14, 15}) && signal(B_SIG_IRDY, line - 2) == 1))
      report_rule(22);
  }
  // The parity of this line comes with the next one; the line past the end
  // reads a fixed value, not a parity.
  if (one_of(st, {2, 3, 4}) && line + 1 < lines_ && !gap_at(line + 1)) {
    if (!parity_ok(n.ad, n.cbe, signal(B_SIG_PAR, line + 1))) report_rule(23);
    if (!no64_ && !parity_ok(n.ad_hi, n.cbe_hi, signal(B_SIG_PAR64, line + 1))) report_rule(33);
  }
  if (v && n.irdy == 1 && p.frame == 1 && n.devsel == 1 && p.devsel == 1) {
    // An address phase two or three lines back, and no DEVSEL# since.
    auto unclaimed = [&](uint32_t at) { return !gap_at(at) && signal(B_SIG_DEVSEL, at) == 1; };
    auto unclaimed_address = [&](uint32_t at) {
      return unclaimed(at) && address_state(state_at(at));
    };
    if (address_before_ || (line > 1 && unclaimed_address(line - 2)) ||
        (line > 2 && unclaimed(line - 2) && unclaimed_address(line - 3)))
      report_rule(36);
  }
  if (v && (cmd == 2 || cmd == 3) && n.cbe != 15) {
    const uint32_t s1 = state_at(line - 1);
    if ((s1 == B_STATE_ADDR && io_enables_wrong(signal(B_SIG_AD32, line - 1), n.cbe)) ||
        (s1 == B_STATE_DAC_HI && line > 1 && !gap_at(line - 1) &&
         !(gap_mode_ && gap_at(line - 2)) && io_enables_wrong(signal(B_SIG_AD32, line - 2), n.cbe)))
      report_rule(37);
  }
  if (v && address_state(st) && one_of(cmd, {4, 5, 8, 9})) report_rule(39);
  if (v && (st == B_STATE_DECODE || st == B_STATE_WAIT) && (p.frame == 0 || n.irdy == 0) &&
      (n.cbe != p.cbe || (no64_ == 0 && n.cbe_hi != p.cbe_hi)) &&
      !address_state(state_at(line - 1)))
    report_rule(41);
  if (v && address_before_ && cmd == kWriteInvalidate && signal(B_SIG_BURST, line) != 0)
    report_rule(48);
  // The low address of a dual address cycle is on the line before.
  if (address_state(st) && n.cbe == kWriteInvalidate) {
    const uint32_t low = st == B_STATE_DAC_HI && line > 0 ? signal(B_SIG_AD32, line - 1) : n.ad;
    if (((low >> 2) & (cache_line_ / 4 - 1)) != 0) report_rule(49);
  }
  if (st == B_STATE_DAC_HI) {
    if (n.ad == 0) report_rule(38);
    if (n.cbe == kDualAddressCommand) report_rule(40);
    if (v && n.req64 == 0) {
      if (n.ad_hi != n.ad || p.ad_hi != n.ad) report_rule(46);
      if (n.cbe_hi != n.cbe || p.cbe_hi != n.cbe) report_rule(47);
    }
  }
}

void PciLister::check_parity(uint32_t line) {
  const bool wide = !no64_;
  if (signal(B_SIG_PROTERR, line) == 1 && line > 1 && state_at(line - 2) == B_STATE_DATA &&
      perr_ == 1 && !gap_at(line) && valid_ && !(gap_mode_ && gap_at(line - 2))) {
    if (!parity_ok(signal(B_SIG_AD32, line - 1), before_.cbe, signal(B_SIG_PAR, line)))
      report_rule(24);
    if (wide && !parity_ok(before_.ad_hi, before_.cbe_hi, signal(B_SIG_PAR64, line)))
      report_rule(34);
  }
  if (state_ == B_STATE_DATA && line + 1 < lines_ && !gap_at(line + 1)) {
    if (!parity_ok(now_.ad, now_.cbe, signal(B_SIG_PAR, line + 1))) report_rule(32);
    if (wide && !parity_ok(now_.ad_hi, now_.cbe_hi, signal(B_SIG_PAR64, line + 1))) report_rule(35);
  }
}

void PciLister::check_rules(uint32_t line) {
  sample_signals(line);
  run_rules(line, valid_);
  check_line(line);
  check_parity(line);
}
