/*
 * Prints the RI block section from a finished plan, walking its linked nodes in list order. The
 * walk runs once, or twice for a test that writes and then reads, and once more for nodes marked
 * by adb if there are any. Nodes with perm 0 are fills and appear only with Fill Gaps on. The
 * command slot is pointed at another list during the read pass, so the plan is changed for a while
 * and put back before the permutation table is printed.
 */
#include "permute/report_block.h"

#include <cstdio>

#include "permute/report_table.h"
#include "permute/zqt_ids.h"

namespace zqt {

namespace {

constexpr uint32_t kReportWriteThenRead = 3;
constexpr uint32_t kReportLow7 = 0x7F;

// Either pointer is null when the group has no such list, and node_line then prints 0 or an empty
// command.
struct Slots {
  ZqtListSlot* cmd;
  ZqtListSlot* align;
};

void list_infos(ReportText& out, ZqtGroup& group, const ZqtBlkPlan& plan) {
  for (uint32_t i = 0; i < plan.slot_count; ++i) {
    const ZqtListSlot& slot = plan.slots[i];
    const vx_param_infotype& p = *slot.list->param;
    char period[24];
    std::snprintf(period, sizeof period, "R = %u", slot.period);
    out.put("\n");
    out.property(p.longname, out.define_name(p), period);
    if (slot.list->count > 1)
      out.putf("\t\tpermutated, %u values = ", slot.list->count);
    else
      out.put("\t\tfix = ");
    out.list_text(*slot.list, &group.list_text);
    // The slot runs on the plan's own slot_cmds, so the list that bus_cmd points to is shown as
    // well.
    if (slot.list == &plan.slot_cmds && plan.bus_cmd) {
      out.put("\t\toriginal list: ");
      out.list_text(*plan.bus_cmd, &group.list_text);
    }
    out.property(nullptr, nullptr, slot.period < slot.list->count ? "not covered." : "covered.");
  }
}

// Shows the low four bits, highest first: 5 gives "0101".
void binary4(uint32_t v, char (&out)[5]) {
  for (int i = 0; i < 4; ++i) out[i] = (v >> (3 - i) & 1) ? '1' : '0';
  out[4] = '\0';
}

void perm_text(const ZqtBlockNode& n, char (&out)[16]) {
  if (n.perm)
    std::snprintf(out, sizeof out, "%7u", n.perm);
  else
    std::snprintf(out, sizeof out, "fill");
}

void node_line(ReportText& out, const ZqtBlockNode& n, const Slots& s) {
  char perm[16], align[16], byten[5], number[16];
  perm_text(n, perm);
  // A fill has no permutation number, so its command is looked up under permutation 1.
  const uint32_t at = n.perm ? n.perm : 1;
  // A numbered block shows the alignment from its list. A fill shows in brackets the low seven
  // bits of its real start: 1085h gives 5.
  if (n.perm)
    std::snprintf(align, sizeof align, " %3u ", s.align ? slot_value(*s.align, n.perm) : 0);
  else
    std::snprintf(align, sizeof align, "(%3u)", static_cast<uint32_t>(n.start) & kReportLow7);
  binary4(n.byten, byten);
  const char* command = "";
  if (s.cmd) command = value_text(*s.cmd->list->param, slot_value(*s.cmd, at), number);
  // Addresses are cut to 32 bits and the end is inclusive: start 1000h with size 16 ends at 100fh.
  const uint32_t lo = static_cast<uint32_t>(n.start);
  out.putf("%7s | %08x\\h  %08x\\h  %6u  %9s  %s\\b  %s\n", perm, lo, lo + n.size - 1, n.size,
           align, byten, command);
}

// The blocks (and with Fill Gaps the gaps) in address order; returns
// whether any node is marked.
bool pass_lines(ReportText& out, const ZqtBlkPlan& plan, const Slots& s, bool fill_gaps) {
  bool marked = false;
  const ZqtBlockNode* previous = nullptr;
  for (const ZqtBlockNode* n = plan.first; n; n = n->next) {
    if (n->adb) {
      marked = true;
      continue;
    }
    if (!n->perm && !fill_gaps) continue;
    node_line(out, *n, s);
    if (fill_gaps && previous) {
      // Compares with the last printed node. If that one covers 100h to 11fh, a start of 130h
      // prints a gap, 110h an overlap and 120h nothing. Two nodes with the same start print no
      // overlap. The note stands below the later node's line.
      const uint64_t end = previous->start + previous->size;
      if (end < n->start)
        out.put("    ****** gap ******\n");
      else if (end > n->start && previous->start != n->start)
        out.put("    ****** overlap ******\n");
    }
    previous = n;
  }
  return marked;
}

void skipped_lines(ReportText& out, const ZqtBlkPlan& plan, bool fill_gaps) {
  out.heading("Blocks Skipped due to ADB Limitation");
  out.putf("%-7s | %-11s  %-10s  %6s %5s\n", "PermNum", "Start Align", "End Align", "Size",
           "Limit");
  out.rule('-', kReportWidth);
  for (const ZqtBlockNode* n = plan.first; n; n = n->next) {
    if (!n->adb || (!n->perm && !fill_gaps)) continue;
    char perm[16];
    perm_text(*n, perm);
    // Both ends are shown as offsets within 128 bytes: start 1075h with size 20 gives 75h and 8h,
    // so an end below the start shows a crossed boundary.
    const uint64_t end = n->start + n->size - 1;
    out.putf("%7s | %9x\\h  %8x\\h  %6u  ADB_%1u\n", perm,
             static_cast<uint32_t>(n->start) & kReportLow7,
             static_cast<uint32_t>(end) & kReportLow7, n->size, n->adb);
  }
}

void fitting_list(ReportText& out, const ZqtGroup& group, ZqtBlkPlan& plan) {
  uint32_t direction = 0, fill = 0;
  out.fail(settings_get(group.settings, VXZQT_RIBLKPERM_DIRECTION, &direction));
  out.fail(settings_get(group.settings, VXZQT_RIBLKPERM_FILLGAPS, &fill));
  Slots s{};
  // A missing list is not passed to out.fail; the column just falls back.
  if (group_slot(group, plan.slots, VXZQT_RIBLK_BUSCMD, &s.cmd) != VX_OK) s.cmd = nullptr;
  if (group_slot(group, plan.slots, VXZQT_RIBLK_ALIGN, &s.align) != VX_OK) s.align = nullptr;
  out.heading("RI Block Fitting List");
  const bool two_passes = direction == kReportWriteThenRead;
  if (two_passes) out.put("Write/Read/Compare Test\n");
  out.putf("%-7s | %-10s  %-10s  %6s  %-10s  %-6s  %s\n", "PermNum", "Start Addr", "End Addr",
           "Size", "Alignment", "Byten", "Command");
  out.rule('-', kReportWidth);
  bool marked = false;
  for (uint32_t pass = 0; pass < (two_passes ? 2u : 1u); ++pass) {
    if (two_passes) out.put(pass == 0 ? "Write Blocks:\n" : "Read Blocks:\n");
    if (pass == 1 && s.cmd) s.cmd->list = &plan.read_cmds;
    // The call stands left of the "or", so the read pass is printed even when the write pass has
    // already found a marked node.
    marked = pass_lines(out, plan, s, fill != 0) || marked;
  }
  // perm_table reads the same slots afterwards and would otherwise show the read commands.
  if (s.cmd) s.cmd->list = &plan.slot_cmds;
  if (marked) skipped_lines(out, plan, fill != 0);
}

}  // namespace

void block_section(ReportText& out, ZqtGroup& group, ZqtBlkPlan& plan, uint32_t contents) {
  out.title("Requester Initiator Block Variation");
  out.group(group.settings);
  out.heading("Variation Information");
  list_infos(out, group, plan);
  fitting_list(out, group, plan);
  out.group(plan.results);
  perm_table(out, group.var_info.name, plan.slots, plan.slot_count, plan.permutations, contents);
}

}  // namespace zqt
