// Protocol observer rules (group 28): one per rule, bit number = index.
#include "platform/cardapix/tables/table.h"

namespace cardapix {

namespace {

constexpr uint32_t kAll = VX_RULEFLAG_QUANDREL | VX_RULEFLAG_MODE1 | VX_RULEFLAG_MODE2;
// ECC exists only in mode 2 on Orvel boards.
constexpr uint32_t kOrvelOnly = VX_RULEFLAG_MODE2;

constexpr vx_param_infotype rule(const char* name, const char* text, uint32_t bit, uint32_t flags) {
  return param(name, text, name, bit, 0, 1, 0, nullptr, flags, bit);
}

constexpr vx_param_infotype kRules[] = {
    rule("INITIATOR_0", "Initiator rule 0", 0, kAll),
    rule("INITIATOR_1", "Initiator rule 1", 1, kAll),
    rule("INITIATOR_2", "Initiator rule 2", 2, kAll),
    rule("INITIATOR_3", "Initiator rule 3", 3, kAll),
    rule("TARGET_0", "Target rule 0", 4, kAll),
    rule("TARGET_1", "Target rule 1", 5, kAll),
    rule("TARGET_2", "Target rule 2", 6, kAll),
    rule("TARGET_3", "Target rule 3", 7, kAll),
    rule("TARGET_4", "Target rule 4", 8, kAll),
    rule("TARGET_5", "Target rule 5", 9, kAll),
    rule("TARGET_6", "Target rule 6", 10, kAll),
    rule("FRAME_0", "FRAME# rule 0", 11, kAll),
    rule("FRAME_1", "FRAME# rule 1", 12, kAll),
    rule("IRDY_0", "IRDY# rule 0", 13, kAll),
    rule("IRDY_1", "IRDY# rule 1", 14, kAll),
    rule("IRDY_2", "IRDY# rule 2", 15, kAll),
    rule("IRDY_3", "IRDY# rule 3", 16, kAll),
    rule("TRDY_0", "TRDY# rule 0", 17, kAll),
    rule("TRDY_1", "TRDY# rule 1", 18, kAll),
    rule("DEVSEL_0", "DEVSEL# rule 0", 19, kAll),
    rule("DEVSEL_1", "DEVSEL# rule 1", 20, kAll),
    rule("DEVSEL_2", "DEVSEL# rule 2", 21, kAll),
    rule("DEVSEL_3", "DEVSEL# rule 3", 22, kAll),
    rule("DEVSEL_4", "DEVSEL# rule 4", 23, kAll),
    rule("STOP_0", "STOP# rule 0", 24, kAll),
    rule("LAT_0", "Latency rule 0", 25, kAll),
    rule("LAT_1", "Latency rule 1", 26, kAll),
    rule("W64_0", "64-bit extension rule 0", 27, kAll),
    rule("W64_1", "64-bit extension rule 1", 28, kAll),
    rule("W64_2", "64-bit extension rule 2", 29, kAll),
    rule("W64_3", "64-bit extension rule 3", 30, kAll),
    rule("W64_4", "64-bit extension rule 4", 31, kAll),
    rule("PAR_0", "Parity rule 0", 32, kAll),
    rule("PAR_1", "Parity rule 1", 33, kAll),
    rule("PAR_2", "Parity rule 2", 34, kAll),
    rule("PAR_3", "Parity rule 3", 35, kAll),
    rule("PAR_4", "Parity rule 4", 36, kAll),
    rule("PAR_5", "Parity rule 5", 37, kAll),
    rule("PAR_6", "Parity rule 6", 38, kAll),
    rule("SEM_0", "Semantics rule 0", 39, kAll),
    rule("SEM_1", "Semantics rule 1", 40, kAll),
    rule("SEM_2", "Semantics rule 2", 41, kAll),
    rule("SEM_3", "Semantics rule 3", 42, kAll),
    rule("SEM_4", "Semantics rule 4", 43, kAll),
    rule("SEM_5", "Semantics rule 5", 44, kAll),
    rule("SEM_6", "Semantics rule 6", 45, kAll),
    rule("SEM_7", "Semantics rule 7", 46, kAll),
    rule("SEM_8", "Semantics rule 8", 47, kAll),
    rule("SEM_9", "Semantics rule 9", 48, kAll),
    rule("SEM_10", "Semantics rule 10", 49, kAll),
    rule("SEM_11", "Semantics rule 11", 50, kAll),
    rule("SEM_12", "Semantics rule 12", 51, kAll),
    rule("SEM_13", "Semantics rule 13", 52, kAll),
    rule("ECC_0", "ECC rule 0", 53, kOrvelOnly),
    rule("ECC_1", "ECC rule 1", 54, kOrvelOnly),
    rule("ECC_2", "ECC rule 2", 55, kOrvelOnly),
    rule("ECC_3", "ECC rule 3", 56, kOrvelOnly),
};

}  // namespace

const GroupTable kObsRuleGroup = group(VX_PARAM_OBSRULES, "Observer Rules", 1, kRules);

}  // namespace cardapix
