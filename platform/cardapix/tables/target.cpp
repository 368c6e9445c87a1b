// Configuration registers (group 16) and split conditions (group 17).
#include "platform/cardapix/tables/table.h"

namespace cardapix {

namespace {

constexpr vx_param_infotype kConfReg[] = {
    param("Value", "value", "config.value", kConfRegValue, 0, kMax, 0),
    param("Write Mask", "mask", "config.mask", kConfRegMask, 0, kMax, 0),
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

// Memory BAR0 of 4 KB, I/O BAR1 of 256 bytes, prefetchable 64-bit memory
// BAR2/BAR3 of 1 MB; PCI-X (0x60), power management (0x78) and message
// signalled interrupt (0x80) capabilities. The IDs are the user's to set.
constexpr ConfRegDefault kConfHeader[] = {
    {0x04, 0x02B00000, 0x00000147},
    {0x08, 0x0B400001, 0x00000000},
    {0x0C, 0x00000000, 0x0000FFFF},
    {0x10, 0x00000000, 0xFFFFF000},
    {0x14, 0x00000001, 0xFFFFFF00},
    {0x18, 0x0000000C, 0xFFF00000},
    {0x1C, 0x00000000, 0xFFFFFFFF},
    {0x34, 0x00000060, 0x00000000},
    {0x3C, 0x00000100, 0x000000FF},
    {0x60, 0x00007807, 0x007F0000},
    {0x64, 0x00030000, 0x00000000},
    {0x78, 0x00038001, 0x00000000},
    {0x80, 0x00800005, 0x00710000},
    {0x84, 0x00000000, 0xFFFFFFFC},
    {0x88, 0x00000000, 0xFFFFFFFF},
    {0x8C, 0x00000000, 0x0000FFFF},
};

}  // namespace

const ConfRegDefault* conf_reg_default(uint32_t line) {
  for (const ConfRegDefault& r : kConfHeader)
    if (r.offset == line * 4) return &r;
  return nullptr;
}

// One line per 32-bit register of the 256-byte configuration space.
const GroupTable kConfRegGroup = group(VX_PARAM_CONFREG, "Configuration Registers", 64, kConfReg);
const GroupTable kCTSplitGroup = group(VX_PARAM_CTSPLIT, "Split Conditions", 4, kCTSplit);

}  // namespace cardapix
