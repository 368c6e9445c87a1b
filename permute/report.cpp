/*
 * Writes the report from top to bottom into the context's text, through one ReportText that also
 * gathers the errors. The general part comes first, then one section for each group in use, each
 * taking its settings from the context and its figures from the finished results. Sections return
 * nothing: failures are noted in ReportText, and report_write returns its code at the end.
 */
#include "permute/report.h"

#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

#include "permute/report_block.h"
#include "permute/report_bytecount.h"
#include "permute/report_table.h"
#include "permute/zqt_ids.h"
#include "platform/hostclock/hostclock.h"

namespace zqt {

namespace {

std::string generated_on() {
  const std::time_t now = HostClock::Get().Now();
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream os;
  os.imbue(std::locale::classic());  // English month names
  os << "Report generated on " << std::put_time(&local, "%d-%b-%Y, %H:%M:%S h") << "\n";
  return os.str();
}

void hardware(ReportText& out, int handle) {
  out.heading("Hardware Properties");
  const char* product = nullptr;
  vx_porttype port{};
  out.fail(VornXGetProductstringFromHandle(handle, &product));
  out.fail(VornXGetPortFromHandle(handle, &port));
  // After a failure product and port cannot be relied on, so the section stops below its heading.
  // A successful call with a null product still prints, with empty text.
  if (out.code() != VX_OK) return;
  out.property("HW Type", nullptr, product ? product : "");
  out.property("Connection", nullptr, port == VX_PORT_OFFLINE ? "Offline" : "Online");
}

// Bits 0 and 3, a mask of 9, give "HW Groups G0, G3". The separator starts empty and becomes a
// comma after the first hit; a mask of 0 leaves just the prefix.
std::string hw_groups(uint32_t bits) {
  std::string s = "HW Groups ";
  const char* separator = "";
  for (uint32_t bit = 0; bit < 32; ++bit)
    if (bits >> bit & 1) s += separator + ("G" + std::to_string(bit)), separator = ", ";
  return s;
}

void list_groups(ReportText& out, ZqtGroup& group, const ZqtBehPlan& plan) {
  for (uint32_t i = 0; i < plan.group_count; ++i) {
    const ZqtListGroup& g = plan.groups[i];
    const std::string name = "Group " + std::to_string(i), prime = "R = " + std::to_string(g.prime);
    out.put("\n");
    out.property(name.c_str(), hw_groups(g.bits).c_str(), prime.c_str());
    for (uint32_t m = 0; m < g.member_count; ++m) {
      const ZqtValueList& list = *g.members[m]->list;
      out.putf("\t%-13s: ", list.param->shortname);
      if (list.count > 1)
        out.putf("permutated, %u values = ", list.count);
      else
        out.put("fix = ");
      out.list_text(list, &group.list_text);
    }
    // A prime of 7 with a period of 8 prints "not covered."; a prime of 8 or more would print
    // "covered.".
    out.property(nullptr, nullptr, g.prime < g.period ? "not covered." : "covered.");
  }
}

void part_section(ReportText& out, ZqtGroup& group, const ZqtBehPlan& plan, uint32_t contents) {
  out.title(group.var_info.name);
  out.group(group.settings);
  out.heading("Variation Information");
  list_groups(out, group, plan);
  out.group(plan.results);
  perm_table(out, group.var_info.name, plan.slots, plan.slot_count, plan.permutations, contents);
}

void section_end(ReportText& out) {
  out.put("\n");
  out.rule('-', kReportWidth);
}

}  // namespace

vx_errtype report_write(ZqtContext& c, ZqtResults& r) {
  uint32_t contents = 0, cardapi = 0;
  // Both options are read before the text is reset, so a failure here leaves the previous report
  // as it was.
  if (vx_errtype rc = settings_get(c.report, VXZQT_REPORT_CONTENTS, &contents)) return rc;
  if (vx_errtype rc = settings_get(c.report, VXZQT_REPORT_CARDAPI, &cardapi)) return rc;
  if (vx_errtype rc = text_reset(c.text)) return rc;
  ReportText out(c.text, cardapi == 1);
  out.title("PCI-X Protocol Permutator & Randomizer");
  out.put(generated_on().c_str());
  out.rule('-', kReportWidth);
  hardware(out, c.handle);
  out.group(c.generic);
  out.group(c.report);
  section_end(out);
  if (group_used(c, kRIBlk)) {
    block_section(out, c.groups[kRIBlk], r.block, contents);
    section_end(out);
  }
  for (ZqtGroupIndex part : {kRI, kRT, kCI, kCT}) {
    if (!group_used(c, part)) continue;
    ZqtBehPlan& plan = part_plan(r, part);
    part_section(out, c.groups[part], plan, contents);
    ZqtListSlot* bytes = nullptr;
    // A failed lookup is no error of the report: a card whose byte count is not variable has no
    // such list, and the statistics are left out.
    if (part == kRI && group_slot(c.groups[kRI], plan.slots, VX_RIBEH_BYTECOUNT, &bytes) == VX_OK)
      bytecount_section(out, *bytes);
    section_end(out);
  }
  out.put("<End of ZQT Report>\n");
  return out.code();
}

}  // namespace zqt
