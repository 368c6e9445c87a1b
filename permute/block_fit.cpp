/*
 * Lays blocks into an address region, kept as a doubly linked chain that starts as one gap
 * covering everything. blk_fit walks the permutation numbers and lets a Fitter put each block into
 * the gap that wastes the fewest bytes, splitting that gap. With ADB limitation, blocks in a bad
 * position are recorded as skipped, and gaps in a bad position are merged or marked at the end.
 * blk_fit_results then only counts nodes, so it has to run after blk_fit and before
 * blk_chain_free.
 */
#include "permute/block_fit.h"

#include <numeric>

#include "permute/memory.h"
#include "permute/zqt_ids.h"

namespace zqt {

namespace {

// Keeps the offset of an address within its 128-byte stretch.
constexpr uint32_t kLow7 = 0x7F;
constexpr uint32_t kMergedClass = 2;

struct Block {
  uint32_t perm, align, size, byten;
};

// Returns null when memory is short. The size fits 32 bits because every piece is cut from a
// region whose own size does.
ZqtBlockNode* new_node(uint32_t perm, uint64_t start, uint64_t size, uint32_t byten, uint32_t adb) {
  ZqtBlockNode* n = alloc_array<ZqtBlockNode>(1);
  if (n) *n = ZqtBlockNode{perm, start, static_cast<uint32_t>(size), byten, adb, nullptr, nullptr};
  return n;
}

// Links node after at; a null at links it first.
void link_after(ZqtBlkPlan& plan, ZqtBlockNode* at, ZqtBlockNode* node) {
  // The old successor has to be read before at->next is overwritten, or the rest of the chain
  // would be lost. At either end of the chain, the plan's first or last pointer takes the place of
  // the missing neighbour's.
  node->prev = at;
  node->next = at ? at->next : plan.first;
  (node->next ? node->next->prev : plan.last) = node;
  (at ? at->next : plan.first) = node;
}

void unlink_free(ZqtBlkPlan& plan, ZqtBlockNode* node) {
  (node->prev ? node->prev->next : plan.first) = node->next;
  (node->next ? node->next->prev : plan.last) = node->prev;
  free_array(node);
}

// perm alone is not enough, as a lane filler has perm 0 too and is told apart by its byte enables.
bool free_gap(const ZqtBlockNode& n) { return n.perm == 0 && n.byten == 0; }

class Fitter {
 public:
  Fitter(const ZqtFitParams& params, ZqtBlkPlan& plan)
      : params_(params), plan_(plan), lines_(params.lines) {
    if (params.fill_gaps && lines_ > 0) --lines_;  // the starting gap takes a line
  }

  uint32_t lines() const { return lines_; }
  // Placements, and placements and skipped nodes, so far.
  uint64_t placed() const { return placed_; }
  uint64_t changes() const { return changes_; }

  // Returns VX_OK also when the block finds no place or too few lines are left. The walk then just
  // goes on with the next permutation.
  vx_errtype place(const Block& b) {
    // Odd blocks fill from the low end, even ones from the high end.
    const bool forward = b.perm & 1;
    ZqtBlockNode *low = nullptr, *high = nullptr;
    uint32_t low_skip = 0, high_skip = 0;
    for (ZqtBlockNode* n = forward ? plan_.first : plan_.last; n; n = forward ? n->next : n->prev) {
      if (!free_gap(*n)) continue;
      // k is the number of bytes to skip from the low end to reach the alignment: start 0x1010
      // with align 0x20 gives 0x10. h does the same from the high end. If the lowest aligned
      // position fits, the highest one does too, so one size check serves both. It is done in 64
      // bits so that the sum cannot wrap.
      const uint32_t k = static_cast<uint32_t>(b.align - n->start) & kLow7;
      if (uint64_t{k} + b.size > n->size) continue;
      const uint32_t h = static_cast<uint32_t>(n->start + n->size - b.size - b.align) & kLow7;
      // The strict comparison keeps the first gap met among equals, which is the lowest address
      // for odd blocks and the highest for even ones.
      if (!low || k < low_skip) low = n, low_skip = k;
      if (!high || h < high_skip) high = n, high_skip = h;
    }
    if (!low) return VX_OK;
    const bool take_low = low_skip < high_skip || (low_skip == high_skip && forward);
    ZqtBlockNode* gap = take_low ? low : high;
    const uint64_t start =
        take_low ? low->start + low_skip : high->start + high->size - high_skip - b.size;
    const uint64_t before = start - gap->start;
    const uint64_t after = gap->size - before - b.size;
    // With filled gaps every node takes a line, and the block takes over the one its gap already
    // had. Only the extra nodes cost: an exact fit with all lanes costs 0, while a block in the
    // middle of a gap costs 2, as one line becomes three.
    const uint32_t cost = params_.fill_gaps ? (before > 0) + (after > 0) + (b.byten != 0) : 1;
    if (lines_ < cost) return VX_OK;
    if (params_.adb)
      if (const uint32_t adb = adb_class(start, b.size)) {
        // A skipped block takes neither lines nor space, so the gap stays free. It still counts as
        // a change, which keeps the walk going while permutations are being added to the chain as
        // skipped.
        ZqtBlockNode* skipped = new_node(b.perm, start, b.size, b.byten, adb);
        if (!skipped) return VX_ERR_NO_MEMORY;
        link_after(plan_, gap, skipped);
        ++changes_;
        return VX_OK;
      }
    lines_ -= cost;
    ++placed_, ++changes_;
    return split(gap, start, before, after, b);
  }

 private:
  // The gap becomes: the part before (when not empty), the block, its lane
  // filler (when the block leaves lanes out) and the part after.
  vx_errtype split(ZqtBlockNode* gap, uint64_t start, uint64_t before, uint64_t after,
                   const Block& b) {
    // All nodes are made before the chain is touched, so running out of memory leaves it as it
    // was. The filler covers the same addresses with the other lanes: byte enables 0x3 give 0xC.
    ZqtBlockNode* nodes[3] = {new_node(b.perm, start, b.size, b.byten, 0),
                              b.byten ? new_node(0, start, b.size, ~b.byten & 0xF, 0) : nullptr,
                              after ? new_node(0, start + b.size, after, 0, 0) : nullptr};
    const bool wanted[3] = {true, b.byten != 0, after > 0};
    bool ok = true;
    for (int i = 0; i < 3; ++i) ok = ok && (!wanted[i] || nodes[i]);
    if (!ok) {
      for (ZqtBlockNode*& n : nodes) free_array(n);
      return VX_ERR_NO_MEMORY;
    }
    ZqtBlockNode* at = gap;
    for (ZqtBlockNode* n : nodes)
      if (n) link_after(plan_, at, n), at = n;
    // The old gap node lives on as the part before the block. It can only be removed now, because
    // the new nodes were linked behind it.
    if (before)
      gap->size = static_cast<uint32_t>(before);
    else
      unlink_free(plan_, gap);
    return VX_OK;
  }

  const ZqtFitParams& params_;
  ZqtBlkPlan& plan_;
  uint32_t lines_;
  uint64_t placed_ = 0, changes_ = 0;
};

// Permutations after which the block values and the walk direction repeat.
uint64_t block_period(const ZqtListSlot* const (&slots)[3]) {
  // Builds the least common multiple: periods 3, 4 and 5 take 2 to 6, 12 and 60. On overflow the
  // largest value is returned, which in effect turns off the stop after an idle period.
  uint64_t period = 2;  // odd and even walk different ways
  for (const ZqtListSlot* s : slots) {
    if (s->period == 0) continue;
    const uint64_t step = period / std::gcd(period, uint64_t{s->period});
    if (step > UINT64_MAX / s->period) return UINT64_MAX;
    period = step * s->period;
  }
  return period;
}

// Whether some gap is at least as large as the smallest block could be.
bool room_left(const ZqtBlkPlan& plan, const ZqtListSlot& bytes) {
  const ZqtValueList& list = *bytes.list;
  uint32_t smallest = list.values[0];
  // With period 0 only the first value counts. The list must not be empty, which blk_plan_compute
  // checks.
  for (uint32_t i = 1; bytes.period && i < list.count; ++i)
    if (list.values[i] < smallest) smallest = list.values[i];
  for (const ZqtBlockNode* n = plan.first; n; n = n->next)
    if (free_gap(*n) && n->size >= smallest) return true;
  return false;
}

// Gaps in ADB class 2 swallow a neighbour (which is then skipped); gaps of
// the other classes stay marked as unusable.
vx_errtype adb_merge(ZqtBlkPlan& plan) {
  for (ZqtBlockNode* n = plan.first; n; n = n->next) {
    if (n->perm != 0 || n->adb != 0) continue;
    n->adb = adb_class(n->start, n->size);
    if (n->adb != kMergedClass) continue;
    const bool back = n->prev != nullptr;
    ZqtBlockNode* neighbour = back ? n->prev : n->next;
    if (!neighbour) return VX_ERR_ADB_LIMIT;
    // Nodes with the neighbour's start address, such as a block and its lane filler, are given up
    // together. The gap then takes over their range and returns to class 0, so it counts as usable
    // again.
    for (ZqtBlockNode* m = neighbour; m && m->start == neighbour->start;
         m = back ? m->prev : m->next)
      m->adb = kMergedClass;
    n->size += neighbour->size;
    if (neighbour->start < n->start) n->start = neighbour->start;
    n->adb = 0;
  }
  return VX_OK;
}

}  // namespace

uint32_t adb_class(uint64_t start, uint32_t size) {
  // Offsets of the start and the end within 128 bytes. Start 124 with size 6 ends at 130, so d is
  // 2 and the class is 1. An end exactly on a boundary gives d 0, which is harmless by itself.
  // Class 3 must be tested last, since its c > 112 also covers starts of the classes before it.
  const uint32_t c = start & kLow7, d = (start + size) & kLow7;
  const bool ends_early = d >= 1 && d <= 8;
  if (c >= 120 && ends_early) return 1;
  if ((c >= 104 && c <= 111 && ends_early) || (c >= 116 && c <= 119 && d >= 1 && d <= 4)) return 2;
  if (c > 112 || d > 112) return 3;
  return 0;
}

vx_errtype blk_fit(const ZqtFitParams& params, const ZqtGroup& group, ZqtBlkPlan& plan) {
  if (params.adb && adb_class(params.region, params.region_size) == 3) return VX_ERR_ADB_LIMIT;
  ZqtBlockNode* region = new_node(0, params.region, params.region_size, 0, 0);
  if (!region) return VX_ERR_NO_MEMORY;
  link_after(plan, nullptr, region);
  ZqtListSlot *align = nullptr, *bytes = nullptr, *byten = nullptr;
  if (vx_errtype rc = group_slot(group, plan.slots, VXZQT_RIBLK_ALIGN, &align)) return rc;
  if (vx_errtype rc = group_slot(group, plan.slots, VXZQT_RIBLK_NUMBYTES, &bytes)) return rc;
  if (vx_errtype rc = group_slot(group, plan.slots, VXZQT_RIBLK_BYTEN, &byten)) return rc;
  Fitter fitter(params, plan);
  // Placing depends only on the free gaps, the lines left and the block
  // values, so the walk may end early without changing the outcome: once no
  // gap can take any block, or once a whole period left the chain alone.
  const uint64_t period = block_period({align, bytes, byten});
  uint64_t placed = 0, changes = 0, idle = 0;
  bool room = room_left(plan, *bytes);
  // A 64-bit counter ends the loop even when permutations is the largest 32-bit value. Numbers
  // must start at 1 or above, because perm 0 marks a gap.
  for (uint64_t perm = params.first; room && perm <= plan.permutations; ++perm) {
    const uint32_t p = static_cast<uint32_t>(perm);
    const Block b{p, slot_value(*align, p), slot_value(*bytes, p), slot_value(*byten, p)};
    if (vx_errtype rc = fitter.place(b)) return rc;
    if (fitter.lines() == 0) break;
    // Only a placed block changes the gaps, so only then is the search for room repeated.
    if (fitter.placed() != placed) {
      placed = fitter.placed();
      room = room_left(plan, *bytes);
    }
    if (fitter.changes() != changes) {
      changes = fitter.changes();
      idle = 0;
    } else if (++idle >= period) {
      break;
    }
  }
  return params.adb ? adb_merge(plan) : VX_OK;
}

void blk_fit_results(ZqtBlkPlan& plan, bool fill_gaps, uint32_t passes) {
  uint32_t last = 0, blocks = 0, gaps = 0, skipped = 0;
  for (const ZqtBlockNode* n = plan.first; n; n = n->next) {
    // Class nodes are sorted out first: skipped blocks are counted, unusable gaps are not. The
    // last permutation needs a maximum because the chain is ordered by address. Five blocks and
    // three filled gaps in two passes give an actual size of 16.
    if (n->adb) {
      skipped += n->perm != 0;
    } else if (n->perm) {
      ++blocks;
      if (n->perm > last) last = n->perm;
    } else {
      ++gaps;
    }
  }
  settings_put(plan.results, VXZQT_RIBLKRES_LASTPERM, last);
  settings_put(plan.results, VXZQT_RIBLKRES_ACTUALSIZE, (blocks + (fill_gaps ? gaps : 0)) * passes);
  settings_put(plan.results, VXZQT_RIBLKRES_NUMGAPS, gaps);
  settings_put(plan.results, VXZQT_RIBLKRES_NUMSKIPPED, skipped);
}

void blk_chain_free(ZqtBlkPlan& plan) {
  while (plan.first) unlink_free(plan, plan.first);
}

}  // namespace zqt
