// The RI block section of the report: block settings, lists, the fitted
// blocks in address order, the blocks skipped for the ADB limitation, the
// results and the permutation table.
#pragma once

#include <cstdint>

#include "permute/block_plan.h"
#include "permute/report_text.h"

namespace zqt {

void block_section(ReportText& out, ZqtGroup& group, ZqtBlkPlan& plan, uint32_t contents);

}  // namespace zqt
