// Data memory (group 18): no parameters, only its size and alignment.
#include "platform/cardapix/tables/table.h"

namespace cardapix {

const GroupTable kDataMemGroup = {
    VX_PARAM_DATA_MEM, {"Data Memory", 0x20000, 0, 0, 0x7}, nullptr};

}  // namespace cardapix
