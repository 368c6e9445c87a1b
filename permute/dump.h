// The text of every setting and list of a context.
#pragma once

#include "permute/context.h"

namespace zqt {

// Rewrites the context's text; a text that cannot grow stays short.
void dump_write(ZqtContext& context);

}  // namespace zqt
