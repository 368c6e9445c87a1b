// Descriptor tables of the parameter groups: each group is data in its
// table file; groups.cpp indexes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/cardapix/cardapix.h"

namespace cardapix {

struct GroupTable {
  vx_paramtype id;
  vx_generic_infotype info;
  const vx_param_infotype* params;  // info.count entries
};

constexpr uint32_t kMax = 0xFFFFFFFFu;

// Name of a value in a list, or null.
constexpr const char* value_name(const vx_param_stringlisttype* list, uint32_t value) {
  for (; list && list->name; ++list)
    if (list->value == value) return list->name;
  return nullptr;
}

// One descriptor; its default name comes from its value names.
constexpr vx_param_infotype param(const char* longname, const char* shortname, const char* key,
                                  uint32_t id, uint32_t min, uint32_t max, uint32_t def,
                                  const vx_param_stringlisttype* names = nullptr,
                                  uint32_t flags = 0, uint32_t groupbits = 0) {
  return {longname, shortname, key,   min,   max,       def,
          value_name(names, def), flags, id, names, groupbits, 0};
}

// One text-valued descriptor with its default text.
constexpr vx_param_infotype text_param(const char* longname, const char* key, uint32_t id,
                                       const char* def) {
  return {longname, longname, key, 0, 0, 0, def, VX_PARAMFLAG_TEXT, id, nullptr, 0, 0};
}

template <uint32_t N>
constexpr GroupTable group(vx_paramtype id, const char* name, uint32_t size,
                           const vx_param_infotype (&params)[N]) {
  return {id, {name, size, N, 0, 0}, params};
}

// Value-name lists several groups share.
constexpr vx_param_stringlisttype kNoYes[] = {{"NO", 0}, {"YES", 1}, {nullptr, 0}};
constexpr vx_param_stringlisttype kOffOn[] = {{"OFF", 0}, {"ON", 1}, {nullptr, 0}};

// PCI-X bus commands.
constexpr vx_param_stringlisttype kBusCommands[] = {
    {"INTACK", 0},         {"SPECIAL", 1},       {"IO_READ", 2},
    {"IO_WRITE", 3},       {"RESERVED4", 4},     {"DEVID_MSG", 5},
    {"MEM_READDWORD", 6},  {"MEM_WRITE", 7},     {"ALIAS_MEM_READBLOCK", 8},
    {"ALIAS_MEM_WRITEBLOCK", 9}, {"CONFIG_READ", 10}, {"CONFIG_WRITE", 11},
    {"SPLIT", 12},         {"DAC", 13},          {"MEM_READBLOCK", 14},
    {"MEM_WRITEBLOCK", 15}, {nullptr, 0},
};
// The requester's bus commands: the names above (shown), then the spellings
// the command language and the validation driver's lists use; names that
// differ from the above only in case need no second entry.
constexpr vx_param_stringlisttype kCommandSpellings[] = {
    {"IntAck", 0},         {"IoRead", 2},        {"IoWrite", 3},
    {"DevIdMsg", 5},       {"MemReadDWord", 6},  {"MemWrite", 7},
    {"AliasMemReadBlock", 8}, {"AliasMemWriteBlock", 9}, {"ConfigRead", 10},
    {"ConfigWrite", 11},   {"MemReadBlock", 14}, {"MemWriteBlock", 15},
    {nullptr, 0},
};

// Two value-name lists as one, the first's end entry dropped.
template <size_t A, size_t B>
constexpr std::array<vx_param_stringlisttype, A + B - 1> joined(
    const vx_param_stringlisttype (&a)[A], const vx_param_stringlisttype (&b)[B]) {
  std::array<vx_param_stringlisttype, A + B - 1> out{};
  for (size_t i = 0; i + 1 < A; ++i) out[i] = a[i];
  for (size_t i = 0; i < B; ++i) out[A - 1 + i] = b[i];
  return out;
}
constexpr auto kRequesterCommands = joined(kBusCommands, kCommandSpellings);

constexpr vx_param_stringlisttype kCondStart[] = {
    {"NO", 0}, {"ONCE1", 2}, {"WAIT1", 3}, {"ONCE2", 4}, {"WAIT2", 5}, {nullptr, 0},
};

// Exerciser parts that trigger errors, interrupts and trigger outputs.
constexpr vx_param_stringlisttype kExeSources[] = {
    {"NONE", 0},  {"RIBLK", 1}, {"RIBEH", 2}, {"CTBEH", 3},
    {"CIBEH", 4}, {"RTBEH", 5}, {"DEC", 6},   {nullptr, 0},
};

// Responses of the target behaviours.
constexpr vx_param_stringlisttype kInitial[] = {
    {"ACCEPT", 0}, {"SINGLE", 1}, {"RETRY", 2}, {"TABORT", 3}, {nullptr, 0}};
constexpr vx_param_stringlisttype kSubseq[] = {
    {"ACCEPT", 0}, {"DISCONNECT", 1}, {"TABORT", 2}, {nullptr, 0}};

// Line depth of the exerciser memories.
constexpr uint32_t kMemoryLines = 256;

extern const GroupTable kExerciserGroup, kBoardGroup;
extern const GroupTable kRIGenGroup, kRIBlockGroup, kRIBehGroup;
extern const GroupTable kCTGenGroup, kCTBehGroup;
extern const GroupTable kCIGenGroup, kCIBehGroup;
extern const GroupTable kRTGenGroup, kRTBehGroup;
extern const GroupTable kDecoderGroup, kDecoderCountGroup, kDecoderPropGroup;
extern const GroupTable kDataMemGroup, kTraceSignalGroup, kObsRuleGroup;
// What a violation of an observer rule (by its bit) is; null for no rule.
const char* obs_rule_violation(uint32_t bit);
extern const GroupTable kConfRegGroup, kCTSplitGroup;

// The card's type-0 configuration header and its capabilities: the power-up
// value and writable mask of a register line (offset / 4); lines not listed
// are 0 and read-only.
constexpr uint32_t kConfRegValue = 0, kConfRegMask = 1;  // the properties of a line
struct ConfRegDefault {
  uint32_t offset;
  uint32_t value;
  uint32_t mask;
};
const ConfRegDefault* conf_reg_default(uint32_t line);
extern const GroupTable kPatternGroup, kTrigGenGroup, kTrigTranGroup, kTrigCondGroup;
extern const GroupTable kTraceProgGroup;
extern const GroupTable kPerfGenGroup, kPerfTranGroup, kPerfCondGroup;
// The trace labels group; its record depends on the board.
extern const vx_param_infotype* const kTraceLabels;
const vx_generic_infotype* trace_info(bool deep, bool mode2);

struct GroupView {
  const vx_generic_infotype* info;
  const vx_param_infotype* params;
};

// Group of an id as a board of that kind sees it; info null when unknown.
GroupView group_view(int id, bool deep, bool mode2);

// Descriptor by index (VX_INDEX_SEARCH) or id (VX_ID_SEARCH), or null.
const vx_param_infotype* search(const vx_param_infotype* table, uint32_t count, uint32_t key,
                                uint32_t mode);

}  // namespace cardapix
