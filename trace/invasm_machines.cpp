/*
 * Decodes conventional PCI traffic line by line with small state machines. evaluate_machines()
 * runs them in number order: each copies its state into last[], writes texts chosen by last[] into
 * the described line's row, and computes its next state from the evaluated line. A machine reading
 * last[] of a lower-numbered one sees the state from before this step, while last[] of a
 * higher-numbered one is a step older, so the numbering is part of the logic. Phase, command,
 * width, direction and termination are decided here; the remaining machines go to rule_machine().
 */
#include "trace/invasm_machines.h"

#include <array>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "hwlayer/bus_commands.h"
#include "trace/invasm_rules.h"
#include "trace/lister_rows.h"

namespace ia {

const char* const kMachineNames[kMachines] = {
    "F_LAST",  "S_LAST",   "MAIN",     "SYNCED",  "L_CMD",    "OP_TYPE",  "R64_LAST", "RULE_G1",
    "RULE_G2", "RULE_G3",  "RULE_G4",  "ERROR_G", "L_RDWR",   "T_TYPE",   "RULE_A1",  "RULE_A2",
    "ERROR_A", "RULE_B14", "RULE_B5",  "ERROR_B", "RULE_C1",  "RULE_C24", "ERROR_C",  "RULE_D1",
    "RULE_D2", "RULE_D3",  "ERROR_D",  "RULE_E1", "RULE_E2",  "RULE_E3",  "ERROR_E",  "RULE_F13",
    "RULE_H1", "PERR_OK1", "PERR_OK2", "RULE_H2", "AD0_LAST", "AD1_LAST", "RULE_H4",  "RULE_H5",
    "RULE_H6", "L_BE",     "RULE_H7",  "ERROR_H", "EXPECTED",
};

void InvasmStep::text(int field, const char* t) const { row->append(t, field); }

void InvasmStep::textf(int field, const char* format, ...) const {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  row->append(buffer, field);
}

// XOR of AD and C/BE# keeps the parity of their combined count of ones, so one popcount is enough:
// AD 7 with C/BE# 6 gives 1, odd just as 3 + 2 ones are, and PAR must then be 1. A mismatch is
// written, counted and flagged in bit 31 of the line flags.
void InvasmStep::parity(uint32_t ad, uint32_t cbe, uint32_t par, int width) const {
  InvasmChecks& c = *checks;
  if ((width == 64 && !c.wide) || (c.error_mask & 0x80000000u) || c.suppress) return;
  const bool odd = std::popcount(ad ^ (cbe & 0xF)) & 1;
  if (odd == (par != 0)) return;
  textf(fParity, "PARITY%s ERROR", width == 64 ? "64" : "");
  ++c.parity;
  if (c.line_flags) *c.line_flags |= 0x80000000u;
}

namespace {

// The command state of each C/BE# code in an address phase.
consteval std::array<long, kBusCommandCount> command_states() {
  std::array<long, kBusCommandCount> states{};
  for (int code = 0; code < kBusCommandCount; ++code)
    states[code] = StateValue(kPciCommands[code].state);
  return states;
}
constexpr auto kCommands = command_states();

// Writes bits 3 to 0 and drops higher ones, so 10 gives 1010. As byte enables are low active, a 0
// marks a byte that takes part.
std::string digits(uint32_t value) {
  std::string s;
  for (int bit = 3; bit >= 0; --bit) s += (value >> bit) & 1 ? '1' : '0';
  return s;
}

// Takes the most significant byte first. Control codes, blank, double quote, percent sign and
// codes above 126 become dots, so 0x41422500 gives AB and two dots.
std::string ascii_word(uint32_t word) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned char c = (word >> shift) & 0xFF;
    const bool shown = c == 33 || c == 35 || c == 36 || (c >= 38 && c <= 126);
    s += shown ? static_cast<char>(c) : '.';
  }
  return s;
}

void data32(const InvasmStep& s) {
  const BusLine& d = *s.desc;
  s.text(fAdTxt, "D =");
  s.textf(fData, "%08lx", static_cast<unsigned long>(d.sig[kAd]));
  s.text(fBeTxt, "BE =");
  s.text(fByteEn, digits(d.sig[kCbe]).c_str());
  s.text(fAscii, ("ASCII = " + ascii_word(d.sig[kAd])).c_str());
}

// PAR follows the AD and C/BE# values it covers by one clock, so it is read from the line after
// the described one.
void parity32(const InvasmStep& s) {
  s.parity(s.desc->sig[kAd], s.desc->sig[kCbe], s.after->sig[kPar], 32);
}

void parity64(const InvasmStep& s) {
  s.parity(s.desc->sig[kAdHi], s.desc->sig[kCbeHi], s.after->sig[kPar64], 64);
}

// The texts belong to the state in last[]; the next state follows from the bus phase, with FRAME#
// high marking the last transfer. Transfer rows get no text here, because their layout depends on
// the width that width_machine() tracks.
long main_machine(const InvasmStep& s) {
  const BusLine& d = *s.desc;
  switch (s.last[kMain]) {
    case ADDR_PH:
    case DAC:
      if (d.low(kReq64)) {
        s.text(fSignals, "REQ64#");
        parity64(s);
      }
      parity32(s);
      break;
    case WAIT:
      // No target answers a special cycle with TRDY#, so its wait line is shown as data instead of
      // as a wait.
      if (s.last[kLCmd] != SP_CYCLE) {
        const bool i = !d.low(kIrdy), t = !d.low(kTrdy);
        s.textf(fWaits, "WAIT (%s%s%s)", i ? "no IRDY#" : "", i && t ? ", " : "",
                t ? "no TRDY#" : "");
      } else {
        data32(s);
        parity32(s);
      }
      break;
    case IDLE:
      s.text(fIdle, "IDLE");
      break;
    case DEVSEL_NOT_RDY:
      s.textf(fWaits, "WAIT (no DEVSEL#%s)", d.low(kIrdy) ? "" : ", no IRDY#");
      break;
    case M_ERROR:
      s.text(fIdle, "Inverse Assembler out of sync");
      break;
    default:
      break;
  }
  switch (s.phase) {
    case 1:
      return IDLE;
    case 2:
      return DAC;
    case 3:
    case 4:
      return ADDR_PH;
    case 7:
      return WAIT;
    case 8:
      return s.high(kFrame) ? L_TRANSFER : TRANSFER;
    case 10:
      return DEVSEL_NOT_RDY;
    default:
      return M_ERROR;
  }
}

// A trace may begin inside a transaction. If FRAME# or IRDY# is low on the first line, the next
// step marks that line as doubtful; from then on the machine stays in sync.
long synced_machine(const InvasmStep& s) {
  switch (s.last[kSynced]) {
    case S_NO_SYNC:
      return s.low(kFrame) || s.low(kIrdy) ? S_PROP_SYNC : S_IN_SYNC;
    case S_PROP_SYNC:
      if (s.last[kMain] != MSTART) s.text(fIdle, "sync?");
      return S_IN_SYNC;
    default:
      return S_IN_SYNC;
  }
}

// The listers' text of a command state; null for the reserved commands.
const char* command_name(long command) {
  for (int code = 0; code < kBusCommandCount; ++code)
    if (kCommands[code] == command) return kPciCommands[code].lister;
  return nullptr;
}

void command_texts(const InvasmStep& s) {
  const long command = s.last[kLCmd];
  // The command state lasts through the transaction, so the bus phase limits these texts to the
  // address line.
  const long phase = command == DUAL_ADDR_CYCLE ? DAC : ADDR_PH;
  if (s.last[kMain] != phase || command == CMD_IDLE) return;
  const BusLine& d = *s.desc;
  const unsigned long ad = d.sig[kAd];
  switch (command) {
    case INT_ACK:
    case SP_CYCLE:
      s.text(fCommands, command_name(command));
      return;
    case DUAL_ADDR_CYCLE:
      s.text(fCommands, command_name(command));
      s.text(fAdTxt, "LO-A =");
      s.textf(fAddress, "%08lx", ad);
      return;
    case CMD_ERROR:
      s.text(fIdle, "Inverse Assembler out of sync");
      return;
    case RSVD_CMD:
      // Only C/BE#[3:0]: the label may carry more bits than the command decode uses.
      s.textf(fCommands, "Reserved %-3x", static_cast<unsigned>(d.sig[kCbe] & 0xF));
      report_rule(s, rH3);
      break;
    default:
      s.text(fCommands, command_name(command));
      break;
  }
  s.text(fAdTxt, "A =");
  s.textf(fAddress, "%08lx", ad);
  if (command == CONFIG_READ || command == CONFIG_WRITE) {
    // AD 0x00010841 gives REG = 40 and TYPE = 1. IDSEL, tested next, is active high, unlike the
    // signals that low() tests.
    s.textf(fMisc, "REG = %02lx  TYPE = %1lx", ad & 0xFC, ad & 3);
    if (d.sig[kIdsel] != 0) s.text(fSignals, "IDSEL");
  }
}

// A command is held while FRAME# was low on the line before or IRDY# is low now. After a dual
// address command the next line must be the second address phase, with FRAME# low, IRDY# high and
// a different command, or the state becomes CMD_ERROR. A new address phase overrides the held
// command.
long command_machine(const InvasmStep& s) {
  command_texts(s);
  long next = CMD_IDLE;
  const long command = s.last[kLCmd];
  if (command == DUAL_ADDR_CYCLE) {
    if (s.low(kFrame) && s.high(kIrdy)) {
      next = s.cbe() == kDualAddressCommand ? CMD_ERROR : kCommands[s.cbe()];
    } else {
      next = CMD_ERROR;
    }
  } else if (command != CMD_IDLE && command != CMD_ERROR) {
    if (s.frame_was_low() || s.low(kIrdy)) next = command;
  }
  return s.ap() ? kCommands[s.cbe()] : next;
}

void width_texts(const InvasmStep& s) {
  if (s.last[kMain] != TRANSFER && s.last[kMain] != L_TRANSFER) return;
  const BusLine& d = *s.desc;
  const unsigned long hi = d.sig[kAdHi], lo = d.sig[kAd];
  const std::string be_hi = digits(d.sig[kCbeHi]), be_lo = digits(d.sig[kCbe]);
  const std::string ascii = "ASCII = " + ascii_word(d.sig[kAdHi]) + " " + ascii_word(d.sig[kAd]);
  switch (s.last[kOpType]) {
    // The width is not settled in this state, so the upper half gets a question mark and no parity
    // is checked.
    case OP_IDLE:
      s.text(fAdTxt, "D =");
      s.textf(fData, "%08lx? %08lx", hi, lo);
      s.text(fBeTxt, "BE =");
      s.textf(fByteEn, "%s? %s", be_hi.c_str(), be_lo.c_str());
      s.text(fAscii, ascii.c_str());
      break;
    case OP_32ACK:
    case OP_64R32A:
      data32(s);
      parity32(s);
      break;
    case OP_64ACK:
      s.text(fAdTxt, "D =");
      s.textf(fData, "%08lx %08lx", hi, lo);
      s.text(fBeTxt, "BE =");
      s.textf(fByteEn, "%s %s", be_hi.c_str(), be_lo.c_str());
      s.text(fAscii, ascii.c_str());
      parity32(s);
      parity64(s);
      break;
    default:
      break;
  }
}

// REQ64# on the line where FRAME# falls picks a 32-bit or 64-bit request. DEVSEL# low then settles
// the width: for a 64-bit request, ACK64# low gives OP_64ACK and high gives OP_64R32A. The settled
// width holds until DEVSEL# rises, the bus goes idle or a new request starts.
long width_machine(const InvasmStep& s) {
  width_texts(s);
  const bool fwh = !s.frame_was_low();
  const bool f_hi = s.high(kFrame), i_hi = s.high(kIrdy), d_hi = s.high(kDevsel);
  const bool r64_lo = s.low(kReq64);
  const bool new32 = fwh && !f_hi && !r64_lo && d_hi;
  const bool new64 = fwh && !f_hi && r64_lo && d_hi;
  switch (s.last[kOpType]) {
    case OP_IDLE:
      return new32 ? OP_32REQ : new64 ? OP_64REQ : OP_IDLE;
    case OP_32REQ: {
      const bool end = (fwh && i_hi && (f_hi || r64_lo)) || !d_hi;
      if (!end) return OP_32REQ;
      if ((f_hi && i_hi) || d_hi) return new64 ? OP_64REQ : OP_IDLE;
      return OP_32ACK;
    }
    case OP_64REQ: {
      const bool end = (fwh && i_hi && (f_hi || !r64_lo)) || !d_hi;
      if (new32) return OP_32REQ;
      if (!end) return OP_64REQ;
      if (!(f_hi && i_hi) && !d_hi) return s.low(kAck64) ? OP_64ACK : OP_64R32A;
      return OP_IDLE;
    }
    default:
      if (new32) return OP_32REQ;
      if (new64) return OP_64REQ;
      if ((fwh && i_hi) || d_hi) return OP_IDLE;
      return s.last[kOpType];
  }
}

long direction_of(uint32_t cbe, long otherwise) {
  switch (cbe) {
    case 2:
    case 6:
    case 10:
    case 12:
    case 14:
      return READ;
    case 3:
    case 7:
    case 11:
    case 15:
      return WRITE;
    default:
      return otherwise;
  }
}

// The direction is held while the transaction runs. A dual address command carries none, so
// RDWR_DAC takes it from the second address phase one line later.
long direction_machine(const InvasmStep& s) {
  long next = RDWR_IDLE;
  const long was = s.last[kLRdWr];
  if (was == READ || was == WRITE) {
    if (s.frame_was_low() || s.low(kIrdy)) next = was;
  } else if (was == RDWR_DAC && s.frame_was_low() && s.low(kFrame)) {
    next = direction_of(s.cbe(), RDWR_IDLE);
  }
  if (s.ap1()) next = s.cbe() == kDualAddressCommand ? RDWR_DAC : direction_of(s.cbe(), next);
  return next;
}

const char* termination_name(long state) {
  switch (state) {
    case T_ABORT:
      return "-TARGET ABORT";
    case M_ABORT:
      return "-MASTER ABORT";
    case DISCONNECT_A:
      return "-DISCONNECT A";
    case DISCONNECT_B:
      return "-DISCONNECT B";
    case DISCONNECT_C:
      return "-DISCONNECT 1/2";
    case RETRY:
      return "-RETRY";
    default:
      return nullptr;
  }
}

// TRDY_ACT records that TRDY# has been seen, which separates two cases with equal signals: STOP#
// without TRDY# is a retry from NORMAL but DISCONNECT_C from TRDY_ACT. STOP# together with TRDY#
// is DISCONNECT_B when IRDY# is low and DISCONNECT_A when it is high.
long termination_next(const InvasmStep& s) {
  const bool d = s.low(kDevsel), t = s.low(kTrdy), st = s.low(kStop), i = s.low(kIrdy);
  const bool f_hi = s.high(kFrame), i_hi = !i;
  // A master abort: no target had claimed the transaction, and the bus now goes idle or a new
  // frame starts at once.
  const bool ma =
      s.last[kMain] == DEVSEL_NOT_RDY && ((f_hi && i_hi) || (!s.frame_was_low() && !f_hi));
  const long was = s.last[kTType];
  switch (was) {
    case NORMAL:
      if (d && t && !st) return TRDY_ACT;
      if (!d && st && !ma) return T_ABORT;
      if (ma) return M_ABORT;
      if (d && t && st) return i ? DISCONNECT_B : DISCONNECT_A;
      if (d && st && !t) return RETRY;
      return NORMAL;
    case TRDY_ACT:
      if (d && !st) return TRDY_ACT;
      if (!d && st) return T_ABORT;
      if (d && st && t) return i ? DISCONNECT_B : DISCONNECT_A;
      if (d && st && !t) return DISCONNECT_C;
      return NORMAL;
    case T_ABORT:
      return !d && st ? T_ABORT : NORMAL;
    case M_ABORT:
      return NORMAL;
    case RETRY:
      return (f_hi && i_hi) || !d || !st ? NORMAL : RETRY;
    default:  // the three disconnects
      return (!s.frame_was_low() && f_hi) || !d || !st ? NORMAL : was;
  }
}

long termination_machine(const InvasmStep& s) {
  const BusLine& d = *s.desc;
  if (s.last[kTType] == NORMAL) {
    // No target claims a special cycle, so its message appears in the wait for DEVSEL#. AD
    // 0x12340001 gives MESSAGE = 0001 and DATA = 1234.
    if (s.last[kMain] == DEVSEL_NOT_RDY && s.last[kLCmd] == SP_CYCLE && d.low(kIrdy)) {
      s.textf(fMisc, "MESSAGE = %04lx  DATA = %04lx",
              static_cast<unsigned long>(d.sig[kAd] & 0xFFFF),
              static_cast<unsigned long>(d.sig[kAd] >> 16));
      parity32(s);
    }
  } else {
    s.text(fTermination, termination_name(s.last[kTType]));
  }
  const long next = termination_next(s);
  constexpr struct {
    int label;
    const char* name;
  } kSideBand[] = {
      {kReq, "REQ#"}, {kGnt, "GNT#"}, {kLock, "LOCK#"}, {kSerr, "SERR#"}, {kPerr, "PERR#"}};
  for (const auto& sb : kSideBand)
    if (d.low(sb.label)) s.text(fSignals, sb.name);
  return next;
}

}  // namespace

// Direction and termination are numbered behind the G rules, so they are tested apart from the
// leading block.
bool is_bus_machine(int machine) {
  return machine <= kR64Last || machine == kLRdWr || machine == kTType;
}

// The default branch stands for kTType, so a caller must ask is_bus_machine() first.
long bus_machine(int machine, const InvasmStep& s) {
  switch (machine) {
    case kFLast:
      return s.low(kFrame) ? FRAME_L : FRAME_H;
    case kSLast:
      return s.low(kStop) ? STOP_L : STOP_H;
    case kMain:
      return main_machine(s);
    case kSynced:
      return synced_machine(s);
    case kLCmd:
      return command_machine(s);
    case kOpType:
      return width_machine(s);
    case kR64Last:
      return s.low(kReq64) ? REQ64_L : REQ64_H;
    case kLRdWr:
      return direction_machine(s);
    default:
      return termination_machine(s);
  }
}

void evaluate_machines(InvasmStep& step, int from, int to) {
  for (int m = from; m < to; ++m) {
    step.last[m] = step.state[m];
    step.state[m] = is_bus_machine(m) ? bus_machine(m, step) : rule_machine(m, step);
    step.table[m] = step.state[m];
  }
}

}  // namespace ia
