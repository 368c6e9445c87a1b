// Protocol observer rules (group 28): one per rule, bit number = index.
#include <array>
#include <cstddef>
#include <utility>

#include "platform/cardapix/tables/table.h"

namespace cardapix {

namespace {

// The flags say where a rule exists. Rules marked kAll carry all three flags, the ECC rules below
// just one.
constexpr uint32_t kAll = VX_RULEFLAG_QUANDREL | VX_RULEFLAG_MODE1 | VX_RULEFLAG_MODE2;
// ECC exists only in mode 2 on Orvel boards.
constexpr uint32_t kOrvelOnly = VX_RULEFLAG_MODE2;

// A rule: name, short text, bit, the modes it exists in, and what a
// violation of it is.
struct Rule {
  // The part that callers see through the parameter table. Its groupbits field holds the rule's
  // bit, which ties it to the violation text.
  vx_param_infotype desc;
  // Kept beside the descriptor and not in it, so it is reached through obs_rule_violation() and
  // not through the group's table.
  const char* violation;
};

// The bit goes in twice, as the parameter id and as groupbits, and the name serves as both the
// first and the third text. PAR_0 thus becomes parameter 32 with groupbits 32, a range of 0 to 1
// and a default of 0.
constexpr Rule rule(const char* name, const char* text, uint32_t bit, uint32_t flags, const char* violation) {
  return {param(name, text, name, bit, 0, 1, 0, nullptr, flags, bit), violation};
}

// The rows stand in bit order without gaps, from 0 to 56, so a search by index and a search by id
// give the same row: key 32 finds PAR_0 either way. A new rule belongs at the end with the next
// number; one put in the middle would shift the index of every later row away from its bit. The
// bits run past 31, so a set of all rules does not fit in one 32-bit word: PAR_0 is the first that
// needs a second.
constexpr Rule kRuleTable[] = {
    rule("INITIATOR_0", "Initiator rule 0", 0, kAll, "FRAME# asserted while the bus was not idle"),
    rule("INITIATOR_1", "Initiator rule 1", 1, kAll, "IRDY# not asserted on the second clock after the attribute phase"),
    rule("INITIATOR_2", "Initiator rule 2", 2, kAll, "IRDY# deasserted before the end of the transaction"),
    rule("INITIATOR_3", "Initiator rule 3", 3, kAll, "Burst ended on a data phase the byte count does not allow"),
    rule("TARGET_0", "Target rule 0", 4, kAll, "DEVSEL# asserted later than decode speed C"),
    rule("TARGET_1", "Target rule 1", 5, kAll, "TRDY# asserted without DEVSEL#"),
    rule("TARGET_2", "Target rule 2", 6, kAll, "STOP# asserted without DEVSEL#"),
    rule("TARGET_3", "Target rule 3", 7, kAll, "DEVSEL# changed before the end of the transaction"),
    rule("TARGET_4", "Target rule 4", 8, kAll, "Target wait states not an even number of clocks"),
    rule("TARGET_5", "Target rule 5", 9, kAll, "Split response to a command that cannot be split"),
    rule("TARGET_6", "Target rule 6", 10, kAll, "Target disconnected off an allowable disconnect boundary"),
    rule("FRAME_0", "FRAME# rule 0", 11, kAll, "FRAME# deasserted before the last data phase"),
    rule("FRAME_1", "FRAME# rule 1", 12, kAll, "FRAME# asserted again without an idle clock between transactions"),
    rule("IRDY_0", "IRDY# rule 0", 13, kAll, "IRDY# asserted without a preceding FRAME#"),
    rule("IRDY_1", "IRDY# rule 1", 14, kAll, "IRDY# deasserted during a data phase"),
    rule("IRDY_2", "IRDY# rule 2", 15, kAll, "IRDY# still asserted after the last data phase"),
    rule("IRDY_3", "IRDY# rule 3", 16, kAll, "IRDY# asserted during the address or attribute phase"),
    rule("TRDY_0", "TRDY# rule 0", 17, kAll, "TRDY# asserted during the address or attribute phase"),
    rule("TRDY_1", "TRDY# rule 1", 18, kAll, "TRDY# deasserted during a burst without a disconnect"),
    rule("DEVSEL_0", "DEVSEL# rule 0", 19, kAll, "DEVSEL# not asserted within the decode time"),
    rule("DEVSEL_1", "DEVSEL# rule 1", 20, kAll, "DEVSEL# deasserted before the last data phase"),
    rule("DEVSEL_2", "DEVSEL# rule 2", 21, kAll, "DEVSEL# asserted by more than one target"),
    rule("DEVSEL_3", "DEVSEL# rule 3", 22, kAll, "DEVSEL# asserted on an idle bus"),
    rule("DEVSEL_4", "DEVSEL# rule 4", 23, kAll, "DEVSEL# still asserted one clock after the transaction ended"),
    rule("STOP_0", "STOP# rule 0", 24, kAll, "STOP# deasserted before FRAME#"),
    rule("LAT_0", "Latency rule 0", 25, kAll, "Target initial latency above 16 clocks"),
    rule("LAT_1", "Latency rule 1", 26, kAll, "Target subsequent latency above 8 clocks"),
    rule("W64_0", "64-bit extension rule 0", 27, kAll, "ACK64# asserted without REQ64#"),
    rule("W64_1", "64-bit extension rule 1", 28, kAll, "REQ64# does not follow FRAME#"),
    rule("W64_2", "64-bit extension rule 2", 29, kAll, "ACK64# does not follow DEVSEL#"),
    rule("W64_3", "64-bit extension rule 3", 30, kAll, "64-bit transfer on a command that allows 32 bits only"),
    rule("W64_4", "64-bit extension rule 4", 31, kAll, "Upper byte enables active on a 32-bit transfer"),
    rule("PAR_0", "Parity rule 0", 32, kAll, "Parity error on AD[31:0] in an address phase"),
    rule("PAR_1", "Parity rule 1", 33, kAll, "Parity error on AD[31:0] in a data phase"),
    rule("PAR_2", "Parity rule 2", 34, kAll, "Parity error on AD[63:32]"),
    rule("PAR_3", "Parity rule 3", 35, kAll, "PERR# asserted without a data parity error"),
    rule("PAR_4", "Parity rule 4", 36, kAll, "PERR# not asserted two clocks after a data parity error"),
    rule("PAR_5", "Parity rule 5", 37, kAll, "SERR# asserted for longer than one clock"),
    rule("PAR_6", "Parity rule 6", 38, kAll, "PAR or PAR64 not driven one clock after the phase it covers"),
    rule("SEM_0", "Semantics rule 0", 39, kAll, "Reserved bus command"),
    rule("SEM_1", "Semantics rule 1", 40, kAll, "Byte count 0 in the attribute phase"),
    rule("SEM_2", "Semantics rule 2", 41, kAll, "Memory Read DWORD with a byte count above 4"),
    rule("SEM_3", "Semantics rule 3", 42, kAll, "I/O command whose byte enables do not match AD[1:0]"),
    rule("SEM_4", "Semantics rule 4", 43, kAll, "Configuration command without IDSEL"),
    rule("SEM_5", "Semantics rule 5", 44, kAll, "Burst crosses a 4 KB address boundary"),
    rule("SEM_6", "Semantics rule 6", 45, kAll, "Split Completion for an unknown requester or tag"),
    rule("SEM_7", "Semantics rule 7", 46, kAll, "Split Completion byte count does not match the request"),
    rule("SEM_8", "Semantics rule 8", 47, kAll, "Split Completion message of a reserved message class"),
    rule("SEM_9", "Semantics rule 9", 48, kAll, "Tag used again while its earlier sequence is pending"),
    rule("SEM_10", "Semantics rule 10", 49, kAll, "Relaxed ordering on a configuration or I/O command"),
    rule("SEM_11", "Semantics rule 11", 50, kAll, "No snoop on a command other than a memory command"),
    rule("SEM_12", "Semantics rule 12", 51, kAll, "Dual address cycle with an upper address of 0"),
    rule("SEM_13", "Semantics rule 13", 52, kAll, "Locked transaction on a PCI-X bus"),
    rule("ECC_0", "ECC rule 0", 53, kOrvelOnly, "Correctable ECC error in an address phase"),
    rule("ECC_1", "ECC rule 1", 54, kOrvelOnly, "Correctable ECC error in a data phase"),
    rule("ECC_2", "ECC rule 2", 55, kOrvelOnly, "Uncorrectable ECC error"),
    rule("ECC_3", "ECC rule 3", 56, kOrvelOnly, "ECC check bits not driven in mode 2"),
};

// Now 57, one more than the highest bit. Counting the table itself keeps the descriptor array and
// the group's parameter count in step with it.
constexpr uint32_t kRuleCount = sizeof(kRuleTable) / sizeof(kRuleTable[0]);

// Copies the descriptors out of the rules into an array of their own. This is needed because
// search() steps through a table of consecutive vx_param_infotype entries, while in kRuleTable a
// violation pointer stands between one descriptor and the next.
template <std::size_t... I>
constexpr std::array<vx_param_infotype, kRuleCount> descriptors(std::index_sequence<I...>) {
  // The pack expands to kRuleTable[0].desc, kRuleTable[1].desc and so on. A sequence shorter than
  // kRuleCount would still compile and leave the last entries zeroed, so the caller has to pass
  // the full length.
  return {kRuleTable[I].desc...};
}

// Built at compile time and kept for the whole run of the program, so the pointer that the group
// below takes from it stays valid and does not depend on the order in which files are initialised.
constexpr std::array<vx_param_infotype, kRuleCount> kRules = descriptors(std::make_index_sequence<kRuleCount>());

}  // namespace

// Filled in field by field because the descriptors are in a std::array and not in a plain array
// like the other tables. The group has one line and kRuleCount parameters.
const GroupTable kObsRuleGroup = {VX_PARAM_OBSRULES, {"Observer Rules", 1, kRuleCount, 0, 0}, kRules.data()};

// Turns the bit of a rule into its violation text. It compares groupbits and does not use the bit
// as an index, so it would still find the right text if the rows were reordered. Bit 53 gives the
// text of ECC_0. The result is a string literal that the caller must not free.
const char* obs_rule_violation(uint32_t bit) {
  for (const Rule& r : kRuleTable)
    if (r.desc.groupbits == bit) return r.violation;
  // Reached for a bit of 57 or more, so a caller has to expect null before it prints the text.
  return nullptr;
}

}  // namespace cardapix
