// The card's protocol rules: the records of group B_PARAM_OBSRULES. The
// lister of the decoded generation shows the name and the description of
// each rule a trace line breaks.
#include "platform/cardapia/src/rules.h"

namespace cardapia {

namespace {

// An entry's place in kRuleTexts is its rule number, because the records are filled by index.
// Inserting or reordering entries would attach texts to the wrong rules: the entry at index 23 has
// to be "Rule 23". More entries than B_PROTOCOL_RULES do not compile, but fewer leave null names
// and descriptions at the end without an error, so the constant and the table must change
// together.
struct RuleText {
  // Both members point to string literals, which last for the whole run and are never freed.
  const char* name;
  const char* description;
};

// clang-format off
constexpr RuleText kRuleTexts[B_PROTOCOL_RULES] = {
    {"Rule 0",  "Whenever STOP# is asserted, the master must deassert FRAME# as soon as IRDY# can be asserted."},
    {"Rule 1",  "Fast back-to-back transactions are allowed only after a write transaction or a master abort."},
    {"Rule 2",  "IRDY# must not be asserted on the clock FRAME# is asserted, but one or more clocks later."},
    {"Rule 3",  "FRAME# must not be deasserted unless IRDY# is asserted."},
    {"Rule 4",  "IRDY# must be deasserted after the last data phase."},
    {"Rule 5",  "IRDY# must not be asserted while FRAME# is deasserted and no transaction is running."},
    {"Rule 6",  "Once IRDY# is asserted, the master must not change IRDY# or FRAME# until the data phase completes."},
    {"Rule 7",  "DEVSEL# must not be asserted during a special cycle or for a reserved command."},
    {"Rule 8",  "DEVSEL# must not be asserted when FRAME# is deasserted and was deasserted on the clock before."},
    {"Rule 9",  "Once DEVSEL# is asserted, it must stay asserted until the last data phase completes, except to signal target abort."},
    {"Rule 10", "TRDY#, STOP# and DEVSEL# must be deasserted the clock after the last data phase."},
    {"Rule 11", "A target must assert DEVSEL# before or with TRDY#."},
    {"Rule 12", "TRDY# must not be asserted on the first clock after the address phase of a read (turnaround cycle)."},
    {"Rule 13", "Once the target has asserted TRDY# or STOP#, it must not change DEVSEL#, TRDY# or STOP# until the data phase completes."},
    {"Rule 14", "A target must assert DEVSEL# before or with STOP#."},
    {"Rule 15", "Once asserted, STOP# must stay asserted until FRAME# is deasserted; then STOP# must be deasserted."},
    {"Rule 16", "While STOP# is asserted, the target must not assert TRDY# again or reassert DEVSEL# after a target abort."},
    {"Rule 17", "LOCK# must be asserted only the clock after the address phase of the first access of a locked operation."},
    {"Rule 18", "The first access of a locked operation must read memory; an interrupt acknowledge, I/O or configuration access must not be locked."},
    {"Rule 19", "LOCK# must stay asserted until the locked access has completed."},
    {"Rule 20", "SDONE must not be deasserted again after a snoop hit (HITM)."},
    {"Rule 21", "SBO# must not be asserted without SDONE."},
    {"Rule 22", "PERR# must be asserted only two clocks after a data phase, not for a special cycle or an address phase."},
    {"Rule 23", "PAR must give even parity over AD[31:0] and C/BE#[3:0] of the address phase."},
    {"Rule 24", "Parity error reported by the card: PAR does not give even parity over AD[31:0] and C/BE#[3:0]."},
    {"Rule 25", "REQ64# must be asserted and deasserted together with FRAME#."},
    {"Rule 26", "ACK64# must be asserted and deasserted together with DEVSEL#."},
    {"Rule 27", "A 64-bit transfer must not be requested for an I/O, configuration, special cycle or interrupt acknowledge command."},
    {"Rule 28", "ACK64# must not be asserted during a 32-bit transaction."},
    {"Rule 29", "A master must not start a transaction without GNT#."},
    {"Rule 30", "A master must deassert REQ# when its transaction has been retried."},
    {"Rule 31", "SERR# must be asserted for a single clock."},
    {"Rule 32", "PAR must give even parity over AD[31:0] and C/BE#[3:0] of the data phase."},
    {"Rule 33", "PAR64 must give even parity over AD[63:32] and C/BE#[7:4] of the address phase."},
    {"Rule 34", "Parity error reported by the card: PAR64 does not give even parity over AD[63:32] and C/BE#[7:4]."},
    {"Rule 35", "PAR64 must give even parity over AD[63:32] and C/BE#[7:4] of the data phase."},
    {"Rule 36", "A master must not signal a master abort before DEVSEL# could be asserted by a subtractive decoder."},
    {"Rule 37", "The byte enables of an I/O access must match AD[1:0] of its address."},
    {"Rule 38", "The upper address of a dual address cycle must not be 0."},
    {"Rule 39", "A reserved command must not be used."},
    {"Rule 40", "The second address phase of a dual address cycle must not carry the dual address command."},
    {"Rule 41", "C/BE# must not change while the data phase waits."},
    {"Rule 42", "An interrupt must stay asserted until it has been acknowledged."},
    {"Rule 43", "A burst with a reserved burst order must be disconnected after its first data phase."},
    {"Rule 44", "A special cycle must not be claimed with DEVSEL#."},
    {"Rule 45", "A configuration access must not be claimed without IDSEL."},
    {"Rule 46", "A 64-bit dual address cycle must carry the upper address on AD[63:32] in both address phases."},
    {"Rule 47", "A 64-bit dual address cycle must carry the command on C/BE#[7:4] in both address phases."},
    {"Rule 48", "Memory Write and Invalidate must use the linear burst order."},
    {"Rule 49", "Memory Write and Invalidate must start at a cache line boundary."},
    {"Rule 50", "A target must complete the first data phase within 16 clocks."},
    {"Rule 51", "A master must complete a data phase within 8 clocks of its start."},
    {"Rule 52", "IRDY# must not be asserted during the second address phase of a dual address cycle."},
};
// clang-format on

struct RuleRecords {
  // The count given here and the length of the array below come from the same constant, so a
  // caller who takes the count from the group and asks for the numbers below it stays within the
  // array.
  b_generic_infotype group{"Protocol rules", 0, B_PROTOCOL_RULES, 0, 0};
  // Filled by the constructor body, not by an initializer. No caller can see it half filled, since
  // records() hands the object out only after construction.
  b_param_infotype rules[B_PROTOCOL_RULES];
  RuleRecords() {
    // The number selects the texts and is also written into the record: rules[7] holds 7 and the
    // texts of "Rule 7". The other values are the same for all rules, so what tells two records
    // apart is the number and the two texts.
    for (uint32_t n = 0; n < B_PROTOCOL_RULES; ++n)
      rules[n] = {kRuleTexts[n].name, kRuleTexts[n].description, 0, 1, n, 0, 0, 0, 0, 0};
  }
};

// One object serves all callers, so asking twice for the same rule gives the same pointer, and
// callers may compare or keep it.
const RuleRecords& records() {
  // Built on the first call. The language makes this initialization safe against two threads
  // arriving together, and the object is const afterwards, so this code needs no lock of its own.
  static const RuleRecords r;
  return r;
}

}  // namespace

// Refers into the shared records, so the caller must not free it. If this is the first use, the
// call builds the rule records as well.
const b_generic_infotype& rule_group() { return records().group; }

// Numbers start at 0, so the number of rules is itself already out of range and gives null. A
// caller can therefore count upwards until null appears.
const b_param_infotype* rule_record(uint32_t number) {
  // One comparison is enough because the number is unsigned: a -1 passed in becomes 4294967295 and
  // fails it too. The pointer leads straight into the static array, which never moves.
  return number < B_PROTOCOL_RULES ? &records().rules[number] : nullptr;
}

}  // namespace cardapia
