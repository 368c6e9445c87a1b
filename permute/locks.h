// The library's two process-wide locks, created when the library is loaded
// and destroyed when it is unloaded. Lock order: zqt_list_lock, then a
// context's own lock, then zqt_parser_lock.
#pragma once

#include "platform/cardapix/cardapix.h"

namespace zqt {

// Over the list of contexts.
extern vx_critsectype zqt_list_lock;
// Over the shared state of the value-list parser.
extern vx_critsectype zqt_parser_lock;

}  // namespace zqt
