// The byte-count section of the report: data phases of every byte count
// of the RI part's list, and how the running byte total walks the 128
// alignments of a 128-byte line.
#pragma once

#include "permute/engine.h"
#include "permute/report_text.h"

namespace zqt {

void bytecount_section(ReportText& out, const ZqtListSlot& bytes);

}  // namespace zqt
