/*
 * Checks a conventional PCI bus against a table of 31 protocol rules, using small state machines
 * that each cover one rule or a family of them. rule_machine() packs the evaluated line into a Sig
 * and passes it to the machine's function, which returns the next state. A violation first puts
 * the machine into an error state; the following step finds that state in last[] and calls
 * report_rule(), so the text lands on the described line. Some machines just keep history for
 * others, such as the previous byte enables, and summary() condenses a group's error states into
 * one flag.
 */
#include "trace/invasm_rules.h"

#include <initializer_list>

#include "hwlayer/bus_commands.h"

namespace ia {

// The texts cite the bus standard's sections; two end with a blank.
const RuleInfo kRuleTable[kRules] = {
    {"A1", kRuleA1, fRulesA + 0,
     "Whenever STOP# is asserted, the master must deassert FRAME# as soon as IRDY# can be "
     "asserted. (PCI Spec. Appendix C rule 12e)"},
    {"A2", kRuleA2, fRulesA + 0,
     "Fast Back-To-Back is only allowed after a WRITE transaction or a Master abort. (PCI Spec. "
     "Sect. 3.4.2. Fast Back-to-Back Transaction)"},
    {"B1", kRuleB14, fRulesA + 1,
     "IRDY# must not be asserted on the same clock edge that FRAME# is asserted, but one or more "
     "clocks later. (PCI Spec. Sect. 3.3.1. Read Transaction - see timing diagram)"},
    {"B2", kRuleB14, fRulesA + 1,
     "FRAME# can not be deasserted unless IRDY# is asserted. IRDY# must always be asserted on the "
     "first clock edge that FRAME# is deasserted. (PCI Spec. Appendix C rule 8c)"},
    {"B3", kRuleB14, fRulesA + 1,
     "IRDY# must be deasserted after last transfer or when FRAME# is high and STOP was asserted. "
     "(PCI Spec. Sect.3.3.3.1. and 3.3.3.2.1, Rule 1)"},
    {"B4", kRuleB14, fRulesA + 1,
     "A transaction starts when FRAME# is sampled asserted for the first time - IRDY# must not go "
     "low when FRAME# is high. (PCI Spec. Appendix C rule 7)"},
    {"B5", kRuleB5, fRulesA + 1,
     "Once a master has asserted IRDY#, it cannot change IRDY# or FRAME# until current data phase "
     "completes. Especially when FRAME# has been deasserted, it cannot be reasserted during the "
     "same transaction. (PCI Spec. Appendix C rules 8b and 8c) "},
    {"C1", kRuleC1, fRulesA + 2,
     "DEVSEL# must not be asserted during special cycle or if a reserved command was used. (PCI "
     "Spec. Sect. 3.7.2. Special Cycle and Sect. 3.1.1. Command Definition) "},
    {"C2", kRuleC24, fRulesA + 2,
     "DEVSEL# must not be asserted when FRAME# is high or was sampled high on last clock edge. "
     "(PCI Spec. Sect.3.3.1. Read Transaction - see timing diagram)"},
    {"C3", kRuleC24, fRulesA + 2,
     "Once DEVSEL# has been asserted, it cannot be deasserted until the last data phase has "
     "completed, except to signal target-abort. (PCI Spec. Appendix C rule 35)"},
    {"C4", kRuleC24, fRulesA + 2,
     "If not already deasserted, TRDY#, STOP# and DEVSEL# must be deasserted the clock following "
     "the completion of the last data phase and must be tri-stated the next clock. (PCI Spec. "
     "Appendix C, rule 12f)"},
    {"D1", kRuleD1, fRulesA + 3,
     "A target must assert DEVSEL# (claim the transaction) before it is allowed to issue any other "
     "target response (TRDY#). (PCI Spec. Appendix C rule 34)"},
    {"D2", kRuleD2, fRulesA + 3,
     "TRDY# must not go low the first clock after assertion of FRAME# in a read transaction (a "
     "turnaround cycle is necessary). (PCI Spec. Sect. 3.3.1. Read Transaction - see timing "
     "diagram)"},
    {"D3", kRuleD3, fRulesA + 3,
     "Once a target has asserted TRDY#, it cannot change DEVSEL#, TRDY#, STOP# until current data "
     "phase completes. (PCI Spec. Appendix C rule 12d)"},
    {"E1", kRuleE1, fRulesA + 4,
     "DEVSEL# must be asserted with or prior to the edge at which the target enables its outputs "
     "(STOP#). (PCI Spec. Appendix C rule 34)"},
    {"E2", kRuleE2, fRulesA + 4,
     "Once asserted, STOP# must remain asserted until FRAME# is deasserted; whereupon, STOP# must "
     "be deasserted. (PCI Spec. Appendix C rule 12c)"},
    {"E3", kRuleE3, fRulesA + 4,
     "Once a target has asserted STOP#, it cannot change DEVSEL#, TRDY#, STOP# until current data "
     "phase completes. (PCI Spec. Appendix C rule 12d)"},
    {"F1", kRuleF13, fRulesA + 5,
     "LOCK# must be asserted the clock following the (first) address phase and kept asserted to "
     "maintain control. (PCI Spec. Appendix C rule 32e)"},
    {"F2", kRuleF13, fRulesA + 5,
     "The first transaction of a locked access must be a READ. (PCI Spec. Appendix C rule 32d)"},
    {"F3", kRuleF13, fRulesA + 5,
     "LOCK# must be released if RETRY is signaled before a data phase has completed and lock has "
     "not been established or whenever an access is terminated by target-abort or master-abort. "
     "(PCI Spec. Appendix C rules 32f and 32g)"},
    {"G1", kRuleG1, fRulesA + 6,
     "REQ64# mirrors FRAME# in a 64 bit transaction. REQ64# may only be asserted when FRAME# is "
     "asserted. Once asserted, it must stay low as long as FRAME#. (PCI Spec. Sect. 3.10. 64-Bit "
     "Bus Extension)"},
    {"G2", kRuleG2, fRulesA + 6,
     "ACK64# mirrors DEVSEL# in a 64 bit transaction. ACK64# may only be asserted when DEVSEL# is "
     "asserted. Once asserted, it must stay low as long as DEVSEL#. (PCI Spec. Sect. 3.10. 64-Bit "
     "Bus Extension)"},
    {"G3", kRuleG3, fRulesA + 6,
     "REQ64# must not be used with special cycle or interrupt acknowledge command. Only memory "
     "commands support 64 bit data transfers (no config commands, no IO commands). (PCI Spec. "
     "Sect. 3.10. 64-Bit Bus Extension)"},
    {"G4", kRuleG4, fRulesA + 6,
     "ACK64# may only be asserted, when REQ64# was asserted before (ACK64 is a response to "
     "REQ64#). (PCI Spec. Sect. 3.10. 64-Bit Bus Extension)"},
    {"H1", kRuleH1, fRulesA + 7,
     "The earliest a master can terminate a transaction with master-abort is 4 clocks after entire "
     "address phase. (PCI Spec. Sect. 3.3.3.1. Master Initiated Termination and Sect. 3.10.1. "
     "64-bit Addressing on PCI)"},
    {"H2", kRuleH2, fRulesA + 7,
     "PERR# may never be asserted two clocks after address phase (or earlier in a transaction) or "
     "during a special cycle. During WRITE, PERR# may be asserted two clocks after IRDY#, during "
     "READ, PERR# may be asserted two clocks after TRDY#. (PCI Spec. Sect. 3.8.2. Error "
     "Reporting)"},
    {"H3", kLCmd, fRulesA + 7,
     "Reserved commands are reserved for future use. (PCI Spec. Sect. 3.1.1. Command Definition)"},
    {"H4", kRuleH4, fRulesA + 7,
     "Only certain combinations of AD[1:0] and C/BE#[3:0] are allowed during IO transfers. (PCI "
     "Spec. Sect. 3.2.2. Addressing)"},
    {"H5", kRuleH5, fRulesA + 7,
     "Targets are required to complete the initial data phase of a transaction within 16 clocks, "
     "subsequent data phases within 8 clocks. (PCI Spec. Appendix C, rules 25 and 26)"},
    {"H6", kRuleH6, fRulesA + 7,
     "A master is required to assert its IRDY# within 8 clocks for any given data phase, initial "
     "or subsequent. (PCI Spec. Appendix C, rule 27)"},
    {"H7", kRuleH7, fRulesA + 7,
     "A master must keep the byte enables stable during the complete data phase. (PCI Spec. "
     "Appendix C, rule 3b)"},
};

// The rule number is at once the index into kRuleTable, the bit in the error mask and the bit in
// the line flags. The 31 rows take bits 0 to 30, since bit 31 belongs to parity; H4, in row 27, is
// masked by bit 27. A masked or suppressed rule is neither flagged, written nor counted, but its
// machine keeps running.
void report_rule(const InvasmStep& s, int rule) {
  // While the last main state is MSTART, no bus phase has been decoded that a report could
  // describe.
  if (s.last[kMain] == MSTART) return;
  InvasmChecks& c = *s.checks;
  if (((c.error_mask >> rule) & 1) || c.suppress) return;
  if (c.line_flags) *c.line_flags |= 1u << rule;
  const RuleInfo& r = kRuleTable[rule];
  s.textf(r.column, "ERROR %s: %s", r.name, r.text);
  ++c.rules;
}

namespace {

// Error states of the rule machines.
constexpr long G_ERR = 1, A1_ERR = 2, A2_ERR = 4, B1_ERR = 8, B2_ERR = 9, B3_ERR = 10, B4_ERR = 11,
               B5_ERR = 3, C1_ERR = 1, C2_ERR = 5, C3_ERR = 6, C4_ERR = 7, D1_ERR = 1, D2_ERR = 2,
               D3_ERR = 4, E1_ERR = 4, E2_ERR = 2, E3_ERR = 4, F1_ERR = 8, F2_ERR = 9, F3_ERR = 12,
               H1_ERR = 8, H2_ERR = 1, H4_ERR = 1, H5_ERR = 19, H6_ERR = 14, H7_ERR = 3;

// Signals of the evaluated line by their short names; l = low, h = high.
struct Sig {
  // The members come from the evaluated line, except that fwl is FRAME# of the line before and ap1
  // combines the two.
  explicit Sig(const InvasmStep& s)
      : fl(s.low(kFrame)),
        il(s.low(kIrdy)),
        tl(s.low(kTrdy)),
        dl(s.low(kDevsel)),
        sl(s.low(kStop)),
        ll(s.low(kLock)),
        r64l(s.low(kReq64)),
        a64l(s.low(kAck64)),
        perrl(s.low(kPerr)),
        fwl(s.frame_was_low()),
        ap1(s.ap1()),
        cbe(s.cbe()),
        ad(s.now->sig[kAd]) {}
  bool fl, il, tl, dl, sl, ll, r64l, a64l, perrl, fwl, ap1;
  uint32_t cbe, ad;
  bool fh() const { return !fl; }
  bool ih() const { return !il; }
  bool th() const { return !tl; }
  bool dh() const { return !dl; }
  bool sh() const { return !sl; }
  bool lh() const { return !ll; }
};

// Each line is judged afresh, so a lasting violation is reported line after line. The rule number
// is derived from the machine number, so rG1 to rG4 must keep the order of kRuleG1 to kRuleG4.
long group_g(int machine, const InvasmStep& s, const Sig& g) {
  const long was = s.last[machine];
  const long width = s.last[kOpType];
  bool err = false;
  switch (machine) {
    case kRuleG1: {
      const bool r64_was_low = s.last[kR64Last] == REQ64_L;
      // REQ64# must fall and rise with FRAME#: it may not be low while FRAME# is high, rise while
      // FRAME# stays low, or fall later than FRAME# did.
      err = (!g.fwl && r64_was_low) || (g.fh() && g.r64l) || (g.fl && r64_was_low && !g.r64l) ||
            (g.fwl && !r64_was_low && g.r64l);
      break;
    }
    case kRuleG2:
      // ACK64# is wrong without DEVSEL# and in a transfer already settled as 32 bits. In one
      // settled as 64 bits it must stay low as long as DEVSEL# does.
      err = (g.dh() && g.a64l) || (width == OP_64R32A && g.a64l) ||
            (width == OP_64ACK && g.dl && !g.a64l);
      break;
    case kRuleG3: {
      const uint32_t c = g.cbe;
      // Codes 0 to 3 are interrupt acknowledge, special cycle and the two I/O commands; 10 and 11
      // are the configuration commands.
      err = g.ap1 && g.r64l && (c <= 3 || c == 10 || c == 11);
      break;
    }
    default:
      // The width state remembers that the request came without REQ64#, which may have changed
      // since.
      err = (width == OP_32REQ || width == OP_32ACK) && g.a64l;
      break;
  }
  if (was == G_ERR) report_rule(s, rG1 + (machine - kRuleG1));
  return err ? G_ERR : 0;
}

// STOP# low with FRAME# low arms the check. From the next line on, FRAME# may stay low while IRDY#
// is high, but both low is the violation, repeated until FRAME# rises.
long rule_a1(const InvasmStep& s, const Sig& g) {
  constexpr long SLEEP = 0, STOP = 1;
  switch (s.last[kRuleA1]) {
    case SLEEP:
      return g.sl && g.fl ? STOP : SLEEP;
    case STOP:
      if (g.fh()) return SLEEP;
      return g.ih() ? STOP : A1_ERR;
    default:
      report_rule(s, rA1);
      return g.fh() ? SLEEP : A1_ERR;
  }
}

// LAST covers the lines after FRAME# rose. FRAME# falling again there with IRDY# high is a fast
// back-to-back start. last[kLRdWr] still holds the direction of the finished transaction: WRITE is
// allowed, and READ is a violation unless the line before was still waiting for DEVSEL#, the sign
// of a master abort.
long rule_a2(const InvasmStep& s, const Sig& g) {
  constexpr long IDLE_ = 0, BBUSY = 1, LAST = 2;
  switch (s.last[kRuleA2]) {
    case IDLE_:
      return g.fl ? BBUSY : IDLE_;
    case BBUSY:
      return g.fl ? BBUSY : LAST;
    case LAST:
      if (g.ih() && g.fh()) return IDLE_;
      if (g.ih() && g.fl && s.last[kLRdWr] == WRITE) return BBUSY;
      if (g.il) return LAST;
      if (g.ih() && g.fl && s.last[kMain] != DEVSEL_NOT_RDY && s.last[kLRdWr] == READ)
        return A2_ERR;
      return IDLE_;
    default:
      report_rule(s, rA2);
      return IDLE_;
  }
}

// Follows FRAME# and IRDY# through a transaction: IDL when idle, F while FRAME# is low, L for a
// last data phase still open and LTR once it has ended. An error state, or a value not listed such
// as 0, re-enters through start(), which picks the state from the current signals.
long rule_b14(const InvasmStep& s, const Sig& g) {
  constexpr long IDL = 1, F = 2, L = 3, LTR = 4;
  auto start = [&] {
    if (g.fh() && g.ih()) return IDL;
    if (g.fl) return F;
    return g.th() ? L : LTR;
  };
  const long was = s.last[kRuleB14];
  switch (was) {
    case IDL:
      // IRDY# low on an idle bus breaks B4 if FRAME# is still high, and B1 if FRAME# falls on the
      // same line.
      if (g.fh()) return g.ih() ? IDL : B4_ERR;
      return g.ih() ? F : B1_ERR;
    case F:
      if (g.fl) return F;
      if (g.il) return g.th() ? L : LTR;
      return B2_ERR;
    case L:
      if (g.fh() && g.ih()) return IDL;
      if (g.fl && g.ih()) return F;
      return g.th() && g.sh() ? L : LTR;
    case LTR:
      // The last data phase has ended, so IRDY# must be high on this line.
      if (g.ih()) return g.fh() ? IDL : F;
      return B3_ERR;
    case B1_ERR:
    case B2_ERR:
    case B3_ERR:
    case B4_ERR:
      // Relies on B1_ERR to B4_ERR being consecutive and in step with the rule numbers: state 10
      // is B1_ERR plus 2 and so reports B3.
      report_rule(s, rB1 + static_cast<int>(was - B1_ERR));
      return start();
    default:
      return start();
  }
}

// In FI and I, IRDY# is low and the data phase is still open, with FRAME# low in FI and high in I.
// The master must hold both signals meanwhile. From FI, FRAME# may rise without an error if STOP#
// was low on the line before or DEVSEL# is high. State B5 means that nothing has to be held.
long rule_b5(const InvasmStep& s, const Sig& g) {
  constexpr long B5 = 0, FI = 1, I = 2;
  auto start = [&] {
    if (g.ih() || g.tl) return B5;
    return g.fl ? FI : I;
  };
  const bool stop_was_low = s.last[kSLast] == STOP_L;
  switch (s.last[kRuleB5]) {
    case FI:
      if (g.il && g.fl) return g.tl ? B5 : FI;
      if (g.il && g.fh() && (stop_was_low || g.dh())) return I;
      if ((g.ih() || g.fh()) && !stop_was_low && g.dl) return B5_ERR;
      return B5;
    case I:
      // With no target claiming the transaction, or with STOP# low, the master may release IRDY#
      // before a transfer.
      if (g.ih() && (g.dh() || g.sl)) return B5;
      if (g.il && g.fh() && g.th() && !(g.dh() && g.sh())) return I;
      if ((g.il && g.fl) || (g.ih() && g.dl && g.sh())) return B5_ERR;
      return B5;
    case B5_ERR:
      report_rule(s, rB5);
      return start();
    default:
      return start();
  }
}

// The command comes from last[kLCmd], the one in force on the line before. While DEVSEL# stays low
// the error state is kept and reported again on each line.
long rule_c1(const InvasmStep& s, const Sig& g) {
  if (s.last[kRuleC1] == C1_ERR) {
    report_rule(s, rC1);
    return g.dl ? C1_ERR : 0;
  }
  const long cmd = s.last[kLCmd];
  return g.dl && (cmd == SP_CYCLE || cmd == RSVD_CMD) ? C1_ERR : 0;
}

// ND is without DEVSEL#, D has it while FRAME# is low. After FRAME# rises, L is a last data phase
// still open, while LS and LTR are one that STOP# or TRDY# has ended, so DEVSEL# must be high on
// the next line.
long rule_c24(const InvasmStep& s, const Sig& g) {
  constexpr long ND = 0, D = 1, L = 2, LS = 3, LTR = 4;
  auto start = [&] {
    if (g.dh()) return ND;
    if (g.fl && g.fwl) return D;
    if (g.fh() && g.il) return g.tl ? LTR : g.sh() ? L : LS;
    // DEVSEL# is low on an idle bus or already on the line where FRAME# falls.
    if (g.ih() && (g.fh() || !g.fwl)) return C2_ERR;
    return ND;
  };
  const long was = s.last[kRuleC24];
  switch (was) {
    case D:
      // DEVSEL# may rise early if STOP# is low on the same line, which signals a target abort.
      if (g.dh()) return g.sl ? ND : C3_ERR;
      if (g.fl) return D;
      if (g.sl) return LS;
      return g.th() ? L : LTR;
    case L:
      if (g.dh()) return g.sl ? ND : C3_ERR;
      if (g.il) return g.tl ? LTR : g.sh() ? L : LS;
      return ND;
    case LS:
    case LTR:
      return g.dh() ? ND : C4_ERR;
    case C2_ERR:
    case C3_ERR:
    case C4_ERR:
      // C2_ERR to C4_ERR are 5 to 7, in step with the rule numbers, so state 6 reports C3.
      report_rule(s, rC2 + static_cast<int>(was - C2_ERR));
      return start();
    default:
      return start();
  }
}

long rule_d1(const InvasmStep& s, const Sig& g) {
  if (s.last[kRuleD1] == D1_ERR) {
    report_rule(s, rD1);
    return 0;
  }
  return g.dh() && g.tl ? D1_ERR : 0;
}

// D2_F lasts for the one line after FRAME# fell, when last[kLRdWr] already holds the direction
// taken from the address line. After a dual address command it is RDWR_DAC there, so that line
// raises no error.
long rule_d2(const InvasmStep& s, const Sig& g) {
  constexpr long D2 = 0, D2_F = 1;
  switch (s.last[kRuleD2]) {
    case D2:
      return g.ap1 ? D2_F : D2;
    case D2_F:
      return s.last[kLRdWr] == READ && g.tl ? D2_ERR : D2;
    default:
      report_rule(s, rD2);
      return D2;
  }
}

// TD and TDS stand for a target that has TRDY# low while IRDY# is still high, without and with
// STOP#. TRDY#, DEVSEL# and STOP# must then keep their levels. The change test comes before the
// IRDY# test, so the line that completes the data phase is checked too.
long rule_d3(const InvasmStep& s, const Sig& g) {
  constexpr long D3 = 0, TD = 1, TDS = 2;
  auto start = [&] {
    if (!(g.tl && g.dl)) return D3;
    if (g.il) return D3;
    return g.sh() ? TD : TDS;
  };
  switch (s.last[kRuleD3]) {
    case TD:
      if (g.th() || g.dh() || g.sl) return D3_ERR;
      return g.il ? D3 : TD;
    case TDS:
      if (g.th() || g.dh() || g.sh()) return D3_ERR;
      return g.il ? D3 : TDS;
    case D3_ERR:
      report_rule(s, rD3);
      return start();
    default:
      return start();
  }
}

// E1_D remembers DEVSEL# from the line before, which lets a target abort pass: STOP# falling as
// DEVSEL# rises is accepted from E1_D, but STOP# low with DEVSEL# high is an error straight from
// E1.
long rule_e1(const InvasmStep& s, const Sig& g) {
  constexpr long E1 = 0, E1_D = 1, E1_S = 2;
  switch (s.last[kRuleE1]) {
    case E1:
      if (g.sh()) return g.dh() ? E1 : E1_D;
      return g.dl ? E1_S : E1_ERR;
    case E1_D:
      if (g.sh()) return g.dh() ? E1 : E1_D;
      return E1_S;
    case E1_S:
      return g.sh() ? E1 : E1_S;
    default:
      report_rule(s, rE1);
      return g.sh() ? E1 : E1_ERR;
  }
}

// STOP# low with FRAME# high is accepted for one line. If STOP# is still low on the next, the
// error state is entered and reported until STOP# rises.
long rule_e2(const InvasmStep& s, const Sig& g) {
  constexpr long E2 = 0, SNF = 1;
  switch (s.last[kRuleE2]) {
    case E2:
      return g.sl && g.fh() ? SNF : E2;
    case SNF:
      return g.sh() ? E2 : E2_ERR;
    default:
      report_rule(s, rE2);
      return g.sh() ? E2 : E2_ERR;
  }
}

// The states record what was low together with STOP#: S neither signal, SD DEVSEL#, SDT both
// DEVSEL# and TRDY#. While STOP# stays low, the one change accepted is TRDY# rising, from SDT to
// SD. An error is kept and reported until STOP# rises.
long rule_e3(const InvasmStep& s, const Sig& g) {
  constexpr long E3 = 0, S = 1, SD = 2, SDT = 3;
  if (g.sh()) {
    if (s.last[kRuleE3] == E3_ERR) report_rule(s, rE3);
    return E3;
  }
  switch (s.last[kRuleE3]) {
    case E3:
      if (g.dh()) return S;
      return g.th() ? SD : SDT;
    case S:
      return g.dh() && g.th() ? S : E3_ERR;
    case SD:
      return g.dl && g.th() ? SD : E3_ERR;
    case SDT:
      if (g.dh()) return E3_ERR;
      return g.th() ? SD : SDT;
    default:
      report_rule(s, rE3);
      return E3_ERR;
  }
}

// FREE_SENSE follows the fall of FRAME#; LOCK# low there takes the lock and must belong to a read,
// or F2 is due. LOCK_NTR is a lock with no TRDY# seen yet, LOCK_TR one where TRDY# came, and
// R_LOCK one that must be given up because STOP# ended the access. LOCK# low straight from FREE is
// F1.
long rule_f13(const InvasmStep& s, const Sig& g) {
  constexpr long FREE = 0, FREE_SENSE = 4, LOCK_NTR = 2, LOCK_TR = 1, R_LOCK = 6;
  auto after_error = [&] {
    if (g.lh()) return FREE;
    return g.th() ? LOCK_NTR : LOCK_TR;
  };
  const long main = s.last[kMain], dir = s.last[kLRdWr];
  // A master abort: the bus goes idle while the line before was still waiting for DEVSEL#.
  const bool ma3 = main == DEVSEL_NOT_RDY && g.fh() && g.ih();
  const long was = s.last[kRuleF13];
  switch (was) {
    case FREE:
      if (g.lh()) return g.ap1 ? FREE_SENSE : FREE;
      return F1_ERR;
    case FREE_SENSE:
      if (g.lh()) return FREE;
      if (main != ADDR_PH) return FREE_SENSE;
      if (dir == READ) return g.th() ? LOCK_NTR : LOCK_TR;
      return dir == WRITE ? F2_ERR : FREE;
    case LOCK_TR:
      if (g.lh() && g.fh() && g.ih()) return FREE;
      // LOCK# high with FRAME# low and IRDY# high is the address phase of the owner's next locked
      // access, where LOCK# is let go for a clock, so the lock is kept.
      if ((g.ll && (g.dl || g.sh()) && !ma3) || (g.lh() && g.fl && g.ih())) return LOCK_TR;
      if (g.ll && g.dh() && g.sl) return R_LOCK;
      return g.ll && ma3 ? F3_ERR : FREE;
    case LOCK_NTR:
      if (g.lh()) return FREE;
      if (g.th() && g.sh() && !ma3) return LOCK_NTR;
      if (g.tl) return LOCK_TR;
      if (g.sl) return R_LOCK;
      return ma3 ? F3_ERR : FREE;
    case R_LOCK:
      if (g.lh()) return FREE;
      // LOCK# may stay low until the bus is idle; from then on it is F3.
      return g.fl || g.il ? R_LOCK : F3_ERR;
    default:
      report_rule(s, was == F1_ERR ? rF1 : was == F2_ERR ? rF2 : rF3);
      return after_error();
  }
}

long rule_h1(const InvasmStep& s, const Sig& g) {
  constexpr long IDLE_ = 0, H1_4 = 4;
  const long was = s.last[kRuleH1];
  const bool addr = s.last[kMain] == ADDR_PH;
  if (was == IDLE_) return addr && g.dh() ? 1 : IDLE_;
  if (was == H1_ERR) {
    report_rule(s, rH1);
    return addr ? 1 : IDLE_;
  }
  const bool abort = g.dh() && !g.fwl && g.ih();
  if (was == H1_4) {
    if (abort) return IDLE_;
    return g.dh() ? H1_4 : IDLE_;
  }
  if (g.dh() && (g.fwl || g.il)) return was + 1;
  return abort ? H1_ERR : IDLE_;
}

// A two-stage delay for rule_h2(): kPerrOk1 notes whether TRDY# was low in a read or IRDY# in a
// write, and kPerrOk2 repeats that note one line later.
long rule_perr(int machine, const InvasmStep& s, const Sig& g) {
  if (machine == kPerrOk2) return s.last[kPerrOk1] == 1 ? 1 : 0;
  const long dir = s.last[kLRdWr];
  return (dir == READ && g.tl) || (dir == WRITE && g.il) ? 1 : 0;
}

long rule_h2(const InvasmStep& s, const Sig& g) {
  if (s.last[kRuleH2] == H2_ERR) report_rule(s, rH2);
  return s.last[kPerrOk2] == 0 && g.perrl ? H2_ERR : 0;
}

// The low address bits of an I/O transaction: AD0_LAST, AD1_LAST.
long rule_io_bits(int machine, const InvasmStep& s, const Sig& g) {
  constexpr long NIO = 0, L = 1, H = 2;
  long next = s.last[machine];
  // The bit is kept until the bus is free, because AD carries data after the address line. It is
  // stored as 1 or 2 so that 0 can mean no I/O transaction.
  if (next != NIO && !g.fwl && g.ih()) next = NIO;
  if (!g.fwl && g.fl && (g.cbe == 2 || g.cbe == 3)) {
    const uint32_t bit = machine == kAd0Last ? g.ad & 1 : (g.ad >> 1) & 1;
    next = bit ? H : L;
  }
  return next;
}

// Byte enables are low active, and the lowest enabled byte must be the addressed one. Address bits
// 10 allow 3 (0011) and 11 (1011); 1 (0001) would also enable byte 1, below the address, and is an
// error. With 15 no byte is enabled, so it passes for any address.
long rule_h4(const InvasmStep& s, const Sig& g) {
  constexpr long L = 1, H = 2;
  if (s.last[kRuleH4] == H4_ERR) report_rule(s, rH4);
  const long a1 = s.last[kAd1Last], a0 = s.last[kAd0Last];
  const uint32_t c = g.cbe;
  bool bad = false;
  if (a1 == L && a0 == L) bad = c & 1;
  if (a1 == L && a0 == H) bad = c != 1 && c != 5 && c != 9 && c != 13;
  if (a1 == H && a0 == L) bad = c != 3 && c != 11;
  if (a1 == H && a0 == H) bad = c != 7;
  return g.il && c != 15 && bad ? H4_ERR : 0;
}

long rule_h5(const InvasmStep& s, const Sig& g) {
  constexpr long IDLE_ = 0, WAIT01 = 2, WAIT15 = 16, TR = 18, ERR2 = 20;
  const long was = s.last[kRuleH5];
  const bool addr = s.last[kMain] == ADDR_PH;
  if (was == IDLE_) {
    if (!addr || g.sl) return IDLE_;
    return g.th() ? WAIT01 : TR;
  }
  if (was == H5_ERR) report_rule(s, rH5);
  if (g.sl || (g.fh() && g.ih())) return IDLE_;
  if (addr && g.th()) return WAIT01;
  if (g.tl) return TR;
  if (was == WAIT15) return g.dl ? H5_ERR : IDLE_;
  if (was == TR) return WAIT01 + 8;
  // ERR2 keeps a late target from being reported again for the same data phase.
  if (was == H5_ERR || was == ERR2) return ERR2;
  return was + 1;
}

long rule_h6(const InvasmStep& s, const Sig& g) {
  constexpr long IDLE_ = 0, DAC_ = 1, WAIT01 = 2, WAIT07 = 8, ADDR = 12, TR = 13, ERR2 = 15;
  const long was = s.last[kRuleH6];
  switch (was) {
    case IDLE_:
      if (!g.ap1) return IDLE_;
      return g.cbe == kDualAddressCommand ? DAC_ : ADDR;
    case DAC_:
      return ADDR;
    case ADDR:
      return g.ih() ? WAIT01 : TR;
    case TR:
      if (g.il) return TR;
      if (g.fh()) return IDLE_;
      // FRAME# low on both lines means a further data phase. If it has just fallen, this is the
      // address phase of a new transaction with no idle line before it.
      if (g.fwl) return WAIT01;
      return g.cbe == kDualAddressCommand ? DAC_ : ADDR;
    case H6_ERR:
    case ERR2:
      // Reported once; ERR2 then waits silently for IRDY# to fall or FRAME# to rise.
      if (was == H6_ERR) report_rule(s, rH6);
      if (g.il) return TR;
      return g.fh() ? IDLE_ : ERR2;
    default:  // the waits
      if (g.il) return TR;
      if (g.fh()) return IDLE_;
      return was == WAIT07 ? H6_ERR : was + 1;
  }
}

// Compares C/BE# with the line before, which kLBe keeps, while a data phase is waiting. Entering
// from IDLE_ makes no comparison, because on the address line the same wires carry the command.
long rule_h7(const InvasmStep& s, const Sig& g) {
  constexpr long IDLE_ = 0, WAIT_ = 1, WAIT_L = 2;
  const long main = s.last[kMain];
  const bool waiting = (main == WAIT || main == DEVSEL_NOT_RDY) && (g.fl || g.il);
  const bool changed = static_cast<long>(g.cbe) != s.last[kLBe];
  const long was = s.last[kRuleH7];
  if (was == H7_ERR) report_rule(s, rH7);
  if (was == IDLE_) {
    if (!waiting && main != ADDR_PH) return IDLE_;
    return g.fl ? WAIT_ : WAIT_L;
  }
  if (!waiting) return IDLE_;
  switch (was) {
    case WAIT_:
      if (changed) return H7_ERR;
      return g.fl ? WAIT_ : WAIT_L;
    case WAIT_L:
      if (!changed) return WAIT_L;
      // FRAME# low after it had been high starts a new transaction, so the change is its command
      // and not a byte enable.
      return g.fl ? WAIT_ : H7_ERR;
    default:
      return changed ? H7_ERR : WAIT_;
  }
}

bool in(long state, std::initializer_list<long> errors) {
  for (long e : errors)
    if (state == e) return true;
  return false;
}

// 1 when a rule of the group is due for the described line.
long summary(int machine, const InvasmStep& s) {
  // These are the same last[] error states that the rule machines report from, so the flag is
  // raised in the same step as their texts. It ignores the error mask and suppress, so a masked
  // rule still raises it.
  const long* l = s.last;
  switch (machine) {
    case kErrorG:
      return l[kRuleG1] == G_ERR || l[kRuleG2] == G_ERR || l[kRuleG3] == G_ERR ||
             l[kRuleG4] == G_ERR;
    case kErrorA:
      return l[kRuleA1] == A1_ERR || l[kRuleA2] == A2_ERR;
    case kErrorB:
      return in(l[kRuleB14], {B1_ERR, B2_ERR, B3_ERR, B4_ERR}) || l[kRuleB5] == B5_ERR;
    case kErrorC:
      return l[kRuleC1] == C1_ERR || in(l[kRuleC24], {C2_ERR, C3_ERR, C4_ERR});
    case kErrorD:
      return l[kRuleD1] == D1_ERR || l[kRuleD2] == D2_ERR || l[kRuleD3] == D3_ERR;
    case kErrorE:
      return l[kRuleE1] == E1_ERR || l[kRuleE2] == E2_ERR || l[kRuleE3] == E3_ERR;
    default:
      // H3 has no machine of its own; a reserved command in its address phase stands for it, the
      // same condition under which command_machine() reports it.
      return l[kRuleH1] == H1_ERR || l[kRuleH2] == H2_ERR ||
             (l[kLCmd] == RSVD_CMD && l[kMain] == ADDR_PH) || l[kRuleH4] == H4_ERR ||
             l[kRuleH5] == H5_ERR || l[kRuleH6] == H6_ERR || l[kRuleH7] == H7_ERR;
  }
}

}  // namespace

long rule_machine(int machine, const InvasmStep& s) {
  const Sig g(s);
  switch (machine) {
    case kRuleG1:
    case kRuleG2:
    case kRuleG3:
    case kRuleG4:
      return group_g(machine, s, g);
    case kRuleA1:
      return rule_a1(s, g);
    case kRuleA2:
      return rule_a2(s, g);
    case kRuleB14:
      return rule_b14(s, g);
    case kRuleB5:
      return rule_b5(s, g);
    case kRuleC1:
      return rule_c1(s, g);
    case kRuleC24:
      return rule_c24(s, g);
    case kRuleD1:
      return rule_d1(s, g);
    case kRuleD2:
      return rule_d2(s, g);
    case kRuleD3:
      return rule_d3(s, g);
    case kRuleE1:
      return rule_e1(s, g);
    case kRuleE2:
      return rule_e2(s, g);
    case kRuleE3:
      return rule_e3(s, g);
    case kRuleF13:
      return rule_f13(s, g);
    case kRuleH1:
      return rule_h1(s, g);
    case kPerrOk1:
    case kPerrOk2:
      return rule_perr(machine, s, g);
    case kRuleH2:
      return rule_h2(s, g);
    case kAd0Last:
    case kAd1Last:
      return rule_io_bits(machine, s, g);
    case kRuleH4:
      return rule_h4(s, g);
    case kRuleH5:
      return rule_h5(s, g);
    case kRuleH6:
      return rule_h6(s, g);
    case kLBe:
      // The state is the raw C/BE# value, which rule_h7() finds in last[] on the next line.
      return g.cbe;
    case kRuleH7:
      return rule_h7(s, g);
    // What remains are the group flags, from kErrorG to kErrorH.
    default:
      return summary(machine, s);
  }
}

}  // namespace ia
