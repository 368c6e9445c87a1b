/*
 * Turns the nodes of a fitted block plan into lines of the card's block memory. blk_program reads
 * the settings, puts the nodes in order and has one LineWriter make one or two passes over them,
 * taking varied values from the plan's slots. The passes share the bus command slot: its list
 * pointer is switched to the read commands before the second pass and put back at the end. The
 * first failing call ends the work and leaves the block count as it was.
 */
#include "permute/block_program.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "permute/zqt_ids.h"

namespace zqt {

namespace {

constexpr uint32_t kBlockProgramWriteThenRead = 3, kReadCompare = 2;
// Rounds an address down to a multiple of eight: 0x217 becomes 0x210.
constexpr uint32_t kLowBitsCleared = ~7u;

// Commands 2 and 6 need the completion flag where they start or end a run.
bool needs_completion(uint32_t command) { return command == 2 || command == 6; }

struct LineSettings {
  uint32_t int_addr, lo, hi, resource, direction, fill_gaps, start_offset;
};

vx_errtype read_settings(const ZqtSettings& s, LineSettings& l) {
  const std::pair<uint32_t, uint32_t*> wanted[] = {
      {VXZQT_RIBLKPERM_INTADDR, &l.int_addr},        {VXZQT_RIBLKPERM_BUSADDR_LO, &l.lo},
      {VXZQT_RIBLKPERM_BUSADDR_HI, &l.hi},           {VXZQT_RIBLKPERM_RESOURCE, &l.resource},
      {VXZQT_RIBLKPERM_DIRECTION, &l.direction},     {VXZQT_RIBLKPERM_FILLGAPS, &l.fill_gaps},
      {VXZQT_RIBLKPERM_STARTOFFSET, &l.start_offset}};
  for (const auto& [id, value] : wanted)
    if (vx_errtype rc = settings_get(s, id, value)) return rc;
  return VX_OK;
}

// Blocks by ascending permutation number, then gaps by descending start;
// equal keys keep chain order.
std::vector<const ZqtBlockNode*> lines_of(const ZqtBlkPlan& plan, bool fill_gaps) {
  // Permutation number 0 marks a gap. Nodes with adb set go into neither list and so get no line.
  std::vector<const ZqtBlockNode*> blocks, gaps;
  for (const ZqtBlockNode* n = plan.first; n; n = n->next)
    if (!n->adb) (n->perm ? blocks : gaps).push_back(n);
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const ZqtBlockNode* a, const ZqtBlockNode* b) { return a->perm < b->perm; });
  std::stable_sort(gaps.begin(), gaps.end(), [](const ZqtBlockNode* a, const ZqtBlockNode* b) {
    return a->start > b->start;
  });
  if (fill_gaps) blocks.insert(blocks.end(), gaps.begin(), gaps.end());
  return blocks;
}

class LineWriter {
 public:
  LineWriter(int handle, const LineSettings& s, const ZqtBlkPlan& plan, const ZqtListSlot* cmd)
      : h_(handle), s_(s), plan_(plan), cmd_(cmd) {}

  // One pass over the lines from first_line on.
  vx_errtype pass(const std::vector<const ZqtBlockNode*>& nodes, uint32_t first_line,
                  uint32_t compare) {
    // Gaps have no permutation number, so they borrow the command of permutation 1. It is looked
    // up once per pass, after the caller has chosen the command list, so gaps in the second pass
    // get a read command.
    const uint32_t gap_cmd = cmd_ ? slot_value(*cmd_, 1) : 0;
    uint32_t completion = 1, previous = 0;
    for (size_t j = 0; j < nodes.size(); ++j) {
      const ZqtBlockNode& n = *nodes[j];
      const uint32_t line = first_line + static_cast<uint32_t>(j);
      // The defaults go in before any other property of the line, so the values set below come
      // last.
      if (vx_errtype rc = VornXRIBlockDefaultSet(h_, line)) return rc;
      // Unsigned arithmetic modulo 2^32 keeps the distance from the window's low address right
      // even when the window crosses a 4 GB boundary. With start 0x10000014, lo 0x10000000 and
      // int_addr 0x200 the sum is 0x214, cleared to 0x210.
      const uint32_t int_addr =
          (static_cast<uint32_t>(n.start) - s_.lo + s_.int_addr) & kLowBitsCleared;
      if (vx_errtype rc = set(line, VX_RIBLK_INTADDR, int_addr)) return rc;
      if (vx_errtype rc = set(line, VX_RIBLK_RESOURCE, s_.resource)) return rc;
      if (vx_errtype rc = set(line, VX_RIBLK_DATACMP, compare)) return rc;
      if (n.perm) {
        for (uint32_t i = 0; i < plan_.slot_count; ++i)
          if (vx_errtype rc =
                  set(line, plan_.slots[i].list->param->propid, slot_value(plan_.slots[i], n.perm)))
            return rc;
      } else if (vx_errtype rc = set(line, VX_RIBLK_BUSCMD, gap_cmd)) {
        return rc;
      }
      // Address, size and byte enables come from the node and are written after the slots, so they
      // win over a slot with the same property.
      if (vx_errtype rc = set(line, VX_RIBLK_BUSADDR_LO, static_cast<uint32_t>(n.start))) return rc;
      if (vx_errtype rc = set(line, VX_RIBLK_BUSADDR_HI, static_cast<uint32_t>(n.start >> 32)))
        return rc;
      if (vx_errtype rc = set(line, VX_RIBLK_NUMBYTES, n.size)) return rc;
      if (vx_errtype rc = set(line, VX_RIBLK_BYTEN, n.byten)) return rc;
      // The command is read back from the line, so the test below works on what the line holds,
      // whether or not the plan has a command slot.
      uint32_t command = 0;
      if (vx_errtype rc = VornXRIBlockGet(h_, line, VX_RIBLK_BUSCMD, &command)) return rc;
      // The flag is set on the first line of a pass and wherever the kind of command changes:
      // commands 6, 6, 7, 7, 2 give 1, 0, 1, 0, 1.
      if (j > 0 && needs_completion(command) != needs_completion(previous)) completion = 1;
      previous = command;
      if (vx_errtype rc = set(line, VX_RIBLK_COMPLETION, completion)) return rc;
      completion = 0;
    }
    return VX_OK;
  }

 private:
  vx_errtype set(uint32_t line, uint32_t prop, uint32_t value) {
    return VornXRIBlockSet(h_, line, static_cast<vx_riblktype>(prop), value);
  }

  int h_;
  const LineSettings& s_;
  const ZqtBlkPlan& plan_;
  const ZqtListSlot* cmd_;
};

}  // namespace

vx_errtype blk_program(int handle, const ZqtGroup& group, ZqtBlkPlan& plan) {
  LineSettings s{};
  if (vx_errtype rc = read_settings(group.settings, s)) return rc;
  // A group without a bus command parameter is no error: gaps then get command 0 and no list is
  // switched.
  ZqtListSlot* cmd = nullptr;
  if (group_slot(group, plan.slots, VXZQT_RIBLK_BUSCMD, &cmd) != VX_OK) cmd = nullptr;
  const std::vector<const ZqtBlockNode*> nodes = lines_of(plan, s.fill_gaps != 0);
  const uint32_t passes = s.direction == kBlockProgramWriteThenRead ? 2 : 1;
  LineWriter writer(handle, s, plan, cmd);
  vx_errtype rc = VX_OK;
  for (uint32_t pass = 0; pass < passes && rc == VX_OK; ++pass) {
    // The read pass reads what the write pass wrote, from the lines after it.
    if (pass == 1 && cmd) cmd->list = &plan.read_cmds;
    const uint32_t compare = s.direction == kReadCompare || pass == 1;
    rc = writer.pass(nodes, s.start_offset + pass * static_cast<uint32_t>(nodes.size()), compare);
  }
  // Runs after a failed pass too, because the plan belongs to the caller and must not keep
  // pointing at the read commands.
  if (cmd) cmd->list = &plan.slot_cmds;
  if (rc != VX_OK || nodes.empty()) return rc;
  return VornXRIGenSet(handle, VX_RIGEN_NUMBLK,
                       s.start_offset + passes * static_cast<uint32_t>(nodes.size()));
}

}  // namespace zqt
