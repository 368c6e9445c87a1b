// Configuration registers (group 16) and split conditions (group 17).
#include "platform/cardapix/tables/table.h"

namespace cardapix {

namespace {

constexpr vx_param_infotype kConfReg[] = {
    param("Value", "value", "config.value", 0, 0, kMax, 0),
    param("Write Mask", "mask", "config.mask", 1, 0, kMax, 0),
};

constexpr vx_param_infotype kCTSplit[] = {
    param("Address Mask Hi", "addrmaskhi", "AddrMaskHi", VX_CTSPLIT_ADDRMASK_HI, 0, kMax, 0),
    param("Address Mask Lo", "addrmasklo", "AddrMaskLo", VX_CTSPLIT_ADDRMASK_LO, 0, kMax, 0),
    param("Address Value Hi", "addrvalhi", "AddrValHi", VX_CTSPLIT_ADDRVAL_HI, 0, kMax, 0),
    param("Address Value Lo", "addrvallo", "AddrValLo", VX_CTSPLIT_ADDRVAL_LO, 0, kMax, 0),
    param("Commands", "cmds", "Cmds", VX_CTSPLIT_CMDS, 0, 0xFFFF, 0),
    param("Decoders", "dec", "Dec", VX_CTSPLIT_DEC, 0, 0xFF, 0),
    param("Queue", "queue", "Queue", VX_CTSPLIT_QUEUE, 0, 3, 0),
};

}  // namespace

// One line per 32-bit register of the 256-byte configuration space.
const GroupTable kConfRegGroup = group(VX_PARAM_CONFREG, "Configuration Registers", 64, kConfReg);
const GroupTable kCTSplitGroup = group(VX_PARAM_CTSPLIT, "Split Conditions", 4, kCTSplit);

}  // namespace cardapix
