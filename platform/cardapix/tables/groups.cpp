/*
 * Resolves a group id to its description and parameter table, and finds one parameter in such a
 * table by position or by id. The trace group is made to fit the deep and mode2 arguments; the
 * other groups come from a fixed list and ignore both. An unknown id gives two null pointers,
 * whereas a group without parameters, such as the data memory, has a description and a null table.
 */
#include "platform/cardapix/tables/table.h"

namespace cardapix {

namespace {

const GroupTable* find_group(int id) {
  static const GroupTable* const kGroups[] = {
      &kExerciserGroup, &kBoardGroup,   &kRIGenGroup,        &kCTGenGroup,
      &kCIGenGroup,     &kRTGenGroup,   &kRIBlockGroup,      &kCTBehGroup,
      &kRIBehGroup,     &kCIBehGroup,   &kRTBehGroup,        &kDecoderGroup,
      &kDecoderCountGroup, &kDecoderPropGroup, &kDataMemGroup, &kTraceSignalGroup,
      &kObsRuleGroup, &kConfRegGroup, &kCTSplitGroup, &kPatternGroup, &kTrigGenGroup,
      &kTrigTranGroup, &kTrigCondGroup, &kTraceProgGroup, &kPerfGenGroup, &kPerfTranGroup,
      &kPerfCondGroup,
  };
  for (const GroupTable* g : kGroups)
    if (g->id == id) return g;
  return nullptr;
}

}  // namespace

GroupView group_view(int id, bool deep, bool mode2) {
  if (id == VX_PARAM_TRACE) return {trace_info(deep, mode2), kTraceLabels};
  const GroupTable* g = find_group(id);
  return g ? GroupView{&g->info, g->params} : GroupView{nullptr, nullptr};
}

const vx_param_infotype* search(const vx_param_infotype* table, uint32_t count, uint32_t key,
                                uint32_t mode) {
  if (!table) return nullptr;
  // The index counts from 0, so with 9 rows 8 is the last valid key and 9 gives null.
  if (mode == VX_INDEX_SEARCH) return key < count ? &table[key] : nullptr;
  if (mode == VX_ID_SEARCH)
    for (uint32_t i = 0; i < count; ++i)
      if (table[i].propid == key) return &table[i];
  return nullptr;
}

}  // namespace cardapix
