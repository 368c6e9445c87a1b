/*
 * Answers questions about a handle's computed results and programs them into the card. The entry
 * points run a callback inside with_results, which supplies the context and the results. Part
 * queries share one helper that picks the part's plan by group index, while block results and gaps
 * are read from the block plan.
 */
#include "permute/zqt_results.h"

#include <initializer_list>

#include "permute/beh_program.h"
#include "permute/block_program.h"
#include "permute/results.h"

using namespace zqt;

namespace {

// A nonzero code returns at once, so groups later in the order are not touched.
vx_errtype program(ZqtContext& c, ZqtResults& r) {
  if (group_used(c, kRIBlk))
    if (vx_errtype rc = blk_program(c.handle, c.groups[kRIBlk], r.block)) return rc;
  for (ZqtGroupIndex part : {kRI, kRT, kCI, kCT})
    if (group_used(c, part))
      if (vx_errtype rc = beh_program(c.handle, part, c.groups[part], part_plan(r, part)))
        return rc;
  return VX_OK;
}

vx_errtype part_result(int handle, ZqtGroupIndex part, uint32_t id, uint32_t* value) {
  return with_results(handle, [&](ZqtContext&, ZqtResults& r) {
    return settings_get(part_plan(r, part).results, id, value);
  });
}

vx_errtype gap_field(const ZqtBlockNode& gap, uint32_t field, uint32_t* value) {
  switch (field) {
    case VXZQT_GAP_START_LO:
      *value = static_cast<uint32_t>(gap.start);
      return VX_OK;
    // The start address is handed out in two 32-bit halves: 0x120000000 gives 0x20000000 as the
    // low field and 1 here.
    case VXZQT_GAP_START_HI:
      *value = static_cast<uint32_t>(gap.start >> 32);
      return VX_OK;
    case VXZQT_GAP_BUSCMD:
      *value = 0;
      return VX_OK;
    case VXZQT_GAP_BYTEN:
      *value = gap.byten;
      return VX_OK;
    case VXZQT_GAP_SIZE:
      *value = gap.size;
      return VX_OK;
    default:
      return VX_ERR_BAD_ARGUMENT;
  }
}

}  // namespace

vx_errtype VornXZqtProg(int handle) { return with_results(handle, program); }

vx_errtype VornXZqtRIBehResultGet(int handle, uint32_t id, uint32_t* value) {
  return part_result(handle, kRI, id, value);
}
vx_errtype VornXZqtRTBehResultGet(int handle, uint32_t id, uint32_t* value) {
  return part_result(handle, kRT, id, value);
}
vx_errtype VornXZqtCIBehResultGet(int handle, uint32_t id, uint32_t* value) {
  return part_result(handle, kCI, id, value);
}
vx_errtype VornXZqtCTBehResultGet(int handle, uint32_t id, uint32_t* value) {
  return part_result(handle, kCT, id, value);
}

vx_errtype VornXZqtRIBlkResultGet(int handle, uint32_t id, uint32_t* value) {
  return with_results(
      handle, [&](ZqtContext&, ZqtResults& r) { return settings_get(r.block.results, id, value); });
}

vx_errtype VornXZqtRIBlkGapGet(int handle, uint32_t index, uint32_t field, uint32_t* value) {
  return with_results(handle, [&](ZqtContext&, ZqtResults& r) {
    if (!value) return VX_ERR_NO_OUTPUT_POINTER;
    uint32_t count = 0;
    // The list mixes placed blocks, which have perm set, with gaps. Just the gaps are counted: for
    // block, gap, block, gap, index 1 gives the fourth node.
    for (const ZqtBlockNode* n = r.block.first; n; n = n->next) {
      if (n->perm) continue;
      if (count++ == index) return gap_field(*n, field, value);
    }
    // After the walk count is the number of gaps, so the error carries the highest valid index and
    // the one asked for: 1 and 5 for two gaps, or -1 as the highest when there are none.
    VornXLastErrorAllParamsSet(handle, 0, 0, 0, static_cast<int>(count) - 1,
                               static_cast<int>(index));
    return VX_ERR_GAP_INDEX;
  });
}
