// The tables the library registers for a context: generic and report
// settings, and for the RI block group and the four behaviour parts their
// settings and variation tables (partly copied from the card's own
// descriptors); and the result tables of a computation.
#pragma once

#include <cstdint>

#include "permute/context.h"

namespace zqt {

// Builds every table of an empty context and sets every setting and list
// to its default.
vx_errtype context_build(ZqtContext& context);

// The context's table of group id 34-45; false for any other id.
bool context_table(const ZqtContext& context, int group, const vx_generic_infotype** info,
                   const vx_param_infotype** params);

// The result table of a group (kRIBlk, kRI, kRT, kCI, kCT): descriptor and
// parameters; the values are left to the computation.
vx_errtype result_table_build(ZqtGroupIndex group, ZqtSettings& results);

}  // namespace zqt
