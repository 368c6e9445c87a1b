// The protocol rules of the conventional PCI bus that the inverse assembler
// checks, with their texts, and the machines that watch them.
#pragma once

#include <cstdint>

#include "trace/invasm_machines.h"

namespace ia {

// Rule numbers: the bit of a rule in the error mask and the line error flags.
enum Rule : int {
  rA1,
  rA2,
  rB1,
  rB2,
  rB3,
  rB4,
  rB5,
  rC1,
  rC2,
  rC3,
  rC4,
  rD1,
  rD2,
  rD3,
  rE1,
  rE2,
  rE3,
  rF1,
  rF2,
  rF3,
  rG1,
  rG2,
  rG3,
  rG4,
  rH1,
  rH2,
  rH3,
  rH4,
  rH5,
  rH6,
  rH7,
  kRules
};

struct RuleInfo {
  const char* name;  // "A1" .. "H7"
  int machine;       // the machine that reports it
  int column;        // lister field of its group
  const char* text;
};
extern const RuleInfo kRuleTable[kRules];

// Reports a rule on the described line, unless that line is the start of the
// run, the rule is masked or the checks are suppressed.
void report_rule(const InvasmStep& step, int rule);

// One rule machine's reports and next state.
long rule_machine(int machine, const InvasmStep& step);

}  // namespace ia
