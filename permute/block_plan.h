// The RI block plan: one block per permutation number, whose alignment,
// size, byte enables, command and attributes come from the RI block lists,
// fitted into one address region (block_fit.h).
#pragma once

#include <cstdint>

#include "permute/engine.h"
#include "permute/group.h"

namespace zqt {

// One node of the fitting chain, which covers the region in address order.
struct ZqtBlockNode {
  uint32_t perm;   // 0 for a gap
  uint64_t start;  // bus address
  uint32_t size;   // bytes
  uint32_t byten;  // a block's own, a lane filler's complement, else 0
  uint32_t adb;    // ADB class; non-zero marks a skipped block or unusable gap
  ZqtBlockNode* next;
  ZqtBlockNode* prev;
};

struct ZqtBlkPlan {
  const ZqtValueList* bus_cmd;  // the bus-command list as set, if any
  ZqtValueList slot_cmds;       // the commands the bus-command slot walks
  ZqtValueList read_cmds;       // write, read and compare: the read commands
  uint32_t slot_count;
  uint32_t permutations;
  ZqtSettings results;  // result_table_build(kRIBlk)
  ZqtListSlot* slots;
  ZqtBlockNode* first;
  ZqtBlockNode* last;
};

// Computes and fits the plan; adb is the generic ADB Limitation setting.
// plan.results must hold the RI block result table. The generator state
// is handed on.
vx_errtype blk_plan_compute(uint32_t algorithm, uint32_t& generator, uint32_t adb,
                            const ZqtGroup& group, ZqtBlkPlan& plan);
// Frees what compute made (the result table too).
void blk_plan_free(ZqtBlkPlan& plan);

}  // namespace zqt
