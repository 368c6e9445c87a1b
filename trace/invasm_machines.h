// The state machines that decode a conventional PCI bus line by line: their
// tables, what one evaluation step sees, and the bus phase and command
// machines. The protocol rule machines are in invasm_rules.h.
#pragma once

#include <cstdint>

#include "trace/invasm_states.h"

class Fld_Array;

namespace ia {

// Labels the inverse assembler reads, in the order of its label table.
enum Label : int {
  kFrame,
  kIrdy,
  kTrdy,
  kCbe,
  kDevsel,
  kStop,
  kLock,
  kPerr,
  kSerr,
  kIdsel,
  kCbeHi,
  kAdHi,
  kPar64,
  kAd,
  kPar,
  kReq,
  kBstate,
  kGnt,
  kAck64,
  kReq64,
  kLabels
};

// Machines in evaluation order.
enum Machine : int {
  kFLast,
  kSLast,
  kMain,
  kSynced,
  kLCmd,
  kOpType,
  kR64Last,
  kRuleG1,
  kRuleG2,
  kRuleG3,
  kRuleG4,
  kErrorG,
  kLRdWr,
  kTType,
  kRuleA1,
  kRuleA2,
  kErrorA,
  kRuleB14,
  kRuleB5,
  kErrorB,
  kRuleC1,
  kRuleC24,
  kErrorC,
  kRuleD1,
  kRuleD2,
  kRuleD3,
  kErrorD,
  kRuleE1,
  kRuleE2,
  kRuleE3,
  kErrorE,
  kRuleF13,
  kRuleH1,
  kPerrOk1,
  kPerrOk2,
  kRuleH2,
  kAd0Last,
  kAd1Last,
  kRuleH4,
  kRuleH5,
  kRuleH6,
  kLBe,
  kRuleH7,
  kErrorH,
  kExpected,
  kMachines
};
// The first set evaluates machines below this one, the second set the rest
// up to "EXPECTED", which is never evaluated.
constexpr int kSecondSet = kRuleD1;

// Lister fields of a bus-cycle row that the machines write.
enum Field : int {
  fLineNo = 0,
  fActive = 1,
  fIdle = 2,
  fCommands = 3,
  fDataError = 4,
  fAdTxt = 5,
  fAddress = 6,
  fData = 7,
  fAscii = 8,
  fBeTxt = 9,
  fByteEn = 10,
  fExpData = 11,
  fExpHiData = 12,
  fWaits = 13,
  fTermination = 14,
  fMisc = 15,
  fSignals = 16,
  fExpError = 19,
  fParity = 20,
  fRulesA = 21,
  fTransName = 29,
  fMarker = 30,
  fXref = 34,
  kFields = 35
};

extern const char* const kMachineNames[kMachines];

// Label values of one trace line.
struct BusLine {
  uint32_t sig[kLabels] = {};
  bool low(int label) const { return sig[label] == 0; }
};

// Counters and switches of one run that the checks use.
struct InvasmChecks {
  uint32_t error_mask = 0;         // bit n masks rule n, bit 31 the parity checks
  int suppress = 0;                // no rule or parity report at all
  bool wide = true;                // the 64-bit labels are all there
  uint32_t* line_flags = nullptr;  // of the described line; null when it has no row
  long rules = 0;
  long parity = 0;
};

// What one evaluation step sees and where its texts go.
struct InvasmStep {
  const BusLine* now;    // the evaluated line
  const BusLine* desc;   // the described line
  const BusLine* after;  // the line after the described one (parity bits)
  uint32_t phase;        // bus phase of the evaluated line
  long* state;           // current states
  long* last;            // last states
  long* table;           // state table entry of the evaluated row
  Fld_Array* row;        // row of the described line
  InvasmChecks* checks;

  // Signals of the evaluated line; low is asserted.
  bool low(int label) const { return now->low(label); }
  bool high(int label) const { return !now->low(label); }
  uint32_t cbe() const { return now->sig[kCbe] & 0xF; }
  bool frame_was_low() const { return last[kFLast] == FRAME_L; }
  // A new address phase.
  bool ap() const { return !frame_was_low() && low(kFrame) && high(kIrdy); }
  // FRAME# falls, whatever IRDY# does.
  bool ap1() const { return !frame_was_low() && low(kFrame); }

  void text(int field, const char* t) const;
  void textf(int field, const char* format, ...) const __attribute__((format(printf, 3, 4)));
  // Even parity over AD, C/BE# and PAR; width 32 or 64.
  void parity(uint32_t ad, uint32_t cbe, uint32_t par, int width) const;
};

// Evaluates machines [from, to) for one line: each takes its state as its
// last state, writes its texts for the described line and moves on.
void evaluate_machines(InvasmStep& step, int from, int to);

// One bus machine's texts and next state (machines of this file only).
long bus_machine(int machine, const InvasmStep& step);
bool is_bus_machine(int machine);

}  // namespace ia
