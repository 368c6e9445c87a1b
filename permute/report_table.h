// The permutation table of the report: the values every permuted list
// takes at permutations 1, 2, ... as far as the Contents setting allows.
#pragma once

#include <cstdint>

#include "permute/engine.h"
#include "permute/report_text.h"

namespace zqt {

// name = the group's variation table name; contents 0 prints the heading
// only.
void perm_table(ReportText& out, const char* name, const ZqtListSlot* slots, uint32_t count,
                uint32_t permutations, uint32_t contents);

}  // namespace zqt
