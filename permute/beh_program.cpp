/*
 * Writes the computed plan of one behaviour part to the card. A table of card calls hides which of
 * the four parts is meant, so a single routine serves them all. It reads the first permutation,
 * clears the part's memory, writes the lines of every list group and finally sets the repeat
 * lengths. The order matters, since clearing later would wipe the lines, and an early return can
 * leave the part half programmed.
 */
#include "permute/beh_program.h"

#include "permute/zqt_ids.h"

namespace zqt {

namespace {

// The card calls of one behaviour part.
struct PartCalls {
  vx_errtype (*clear)(int handle);
  vx_errtype (*line)(int handle, uint32_t line, uint32_t prop, uint32_t value);
  vx_errtype (*generic)(int handle, uint32_t prop, uint32_t value);
  uint32_t first_group_prop;  // generic line count of behaviour group 0
};

const PartCalls& part_calls(ZqtGroupIndex part) {
  // The rows must stay in the order of the ZqtGroupIndex values from kRI on, because part_calls
  // picks a row by that distance. The lambdas capture nothing, so they convert to the plain
  // function pointers of PartCalls.
  static const PartCalls kCalls[] = {
      {VornXRIBehMemInit,
       [](int h, uint32_t l, uint32_t p, uint32_t v) {
         return VornXRIBehSet(h, l, static_cast<vx_ribehtype>(p), v);
       },
       [](int h, uint32_t p, uint32_t v) {
         return VornXRIGenSet(h, static_cast<vx_rigentype>(p), v);
       },
       VX_RIGEN_NUMBEHG0},
      {VornXRTBehMemInit,
       [](int h, uint32_t l, uint32_t p, uint32_t v) {
         return VornXRTBehSet(h, l, static_cast<vx_rtbehtype>(p), v);
       },
       [](int h, uint32_t p, uint32_t v) {
         return VornXRTGenSet(h, static_cast<vx_rtgentype>(p), v);
       },
       VX_RTGEN_NUMBEHG0},
      {VornXCIBehMemInit,
       [](int h, uint32_t l, uint32_t p, uint32_t v) {
         return VornXCIBehSet(h, l, static_cast<vx_cibehtype>(p), v);
       },
       [](int h, uint32_t p, uint32_t v) {
         return VornXCIGenSet(h, static_cast<vx_cigentype>(p), v);
       },
       VX_CIGEN_NUMBEHG0},
      {VornXCTBehMemInit,
       [](int h, uint32_t l, uint32_t p, uint32_t v) {
         return VornXCTBehSet(h, l, static_cast<vx_ctbehtype>(p), v);
       },
       [](int h, uint32_t p, uint32_t v) {
         return VornXCTGenSet(h, static_cast<vx_ctgentype>(p), v);
       },
       VX_CTGEN_NUMBEHG0},
  };
  return kCalls[part - kRI];
}

}  // namespace

vx_errtype beh_program(int handle, ZqtGroupIndex part, const ZqtGroup& group,
                       const ZqtBehPlan& plan) {
  const PartCalls& card = part_calls(part);
  uint32_t first = 0;
  if (vx_errtype rc = settings_get(group.settings, VXZQT_BEHPERM_FIRSTPERM, &first)) return rc;
  if (vx_errtype rc = card.clear(handle)) return rc;
  for (uint32_t g = 0; g < plan.group_count; ++g) {
    const ZqtListGroup& lg = plan.groups[g];
    for (uint32_t j = 0; j < lg.prime; ++j)
      for (uint32_t m = 0; m < lg.member_count; ++m) {
        const ZqtListSlot& slot = *lg.members[m];
        if (vx_errtype rc =
                card.line(handle, j, slot.list->param->propid, slot_value(slot, first + j)))
          return rc;
      }
  }
  // Each set bit names a behaviour group that repeats with this list group's prime. Bits 0b101
  // with prime 7 set the first and third line count to 7.
  for (uint32_t g = 0; g < plan.group_count; ++g)
    for (uint32_t bit = 0; bit < 32; ++bit)
      if (plan.groups[g].bits >> bit & 1)
        if (vx_errtype rc = card.generic(handle, card.first_group_prop + bit, plan.groups[g].prime))
          return rc;
  return VX_OK;
}

}  // namespace zqt
