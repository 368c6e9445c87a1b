/*
 * Reaches PCI configuration space through the address and data ports and works out the range that
 * a BAR decodes. Reads and writes of all widths go through access, which selects a register anew
 * for each transfer. Sizing changes live registers for a moment, so the order of saving, probing
 * and restoring matters.
 */
#include "agent/configspace.h"

#include "platform/pcidrv/configports.h"

namespace fsiagent {

namespace {

constexpr uint8_t kCommand = 0x04;
constexpr uint16_t kIoEnable = 0x1;
constexpr uint16_t kMemoryEnable = 0x2;
constexpr uint8_t kBarOffset = 0x10;

}  // namespace

uint32_t ConfigSpace::access(uint16_t id, uint8_t offset, uint32_t operation, uint32_t data,
                             uint32_t failed) {
  // The address port takes whole dwords: ID 0x0229 with offset 0x3E selects 0x2293C, and the
  // offset's low two bits then move the data port by 2.
  uint32_t address = pcidrv::kConfigEnable | (((uint32_t{id} << 8) + offset) & ~3u);
  driver_.DriverPortIo(pcidrv::kWriteDword, pcidrv::kConfigAddressPort, address);
  const int rc = driver_.DriverPortIo(operation, pcidrv::kConfigDataPort + (offset & 3), data);
  uint32_t zero = 0;
  driver_.DriverPortIo(pcidrv::kWriteDword, pcidrv::kConfigAddressPort, zero);
  // The readers pass all ones as the failure value, the same answer an absent device gives, so a
  // scan passes over both.
  return rc == 0 ? data : failed;
}

uint32_t ConfigSpace::ConfigRead32(uint16_t id, uint8_t offset) {
  return access(id, offset, pcidrv::kReadDword, 0, 0xFFFFFFFFu);
}

uint16_t ConfigSpace::ConfigRead16(uint16_t id, uint8_t offset) {
  return static_cast<uint16_t>(access(id, offset, pcidrv::kReadWord, 0, 0xFFFF));
}

uint8_t ConfigSpace::ConfigRead8(uint16_t id, uint8_t offset) {
  return static_cast<uint8_t>(access(id, offset, pcidrv::kReadByte, 0, 0xFF));
}

void ConfigSpace::ConfigWrite32(uint16_t id, uint8_t offset, uint32_t value) {
  access(id, offset, pcidrv::kWriteDword, value, 0);
}

// Address bits below the BAR's size stay 0 when all ones are written, so the value read back shows
// the size. The original value is put back at the end.
void ConfigSpace::probe(uint16_t id, uint8_t offset, uint32_t& orig, uint32_t& mask) {
  orig = ConfigRead32(id, offset);
  ConfigWrite32(id, offset, 0xFFFFFFFFu);
  mask = ConfigRead32(id, offset);
  ConfigWrite32(id, offset, orig);
}

ConfigSpace::Bar ConfigSpace::SizeBar(uint16_t id, uint16_t command, int slot, int slots) {
  Bar bar;
  const auto offset = static_cast<uint8_t>(kBarOffset + 4 * slot);
  const uint32_t peek = ConfigRead32(id, offset);
  const bool io = (peek & 1) != 0;
  if (!(command & (io ? kIoEnable : kMemoryEnable))) return bar;
  // Decoding off while the register holds all ones; the status half of the
  // dword is written as 0, which leaves its write-one-to-clear bits alone.
  const uint32_t command_dword = command;
  ConfigWrite32(id, kCommand, command_dword & ~uint32_t{kIoEnable | kMemoryEnable});
  uint32_t orig = 0, mask = 0;
  probe(id, offset, orig, mask);
  // The last slot cannot start a pair, since the register after it is not a BAR.
  const bool wide = !io && (orig & 0x6) == 0x4 && slot + 1 < slots;
  uint32_t upper_orig = 0, upper_mask = 0;
  if (wide) probe(id, static_cast<uint8_t>(offset + 4), upper_orig, upper_mask);
  // Restored before the early returns below, so that none of them leaves decoding off.
  ConfigWrite32(id, kCommand, command_dword);

  if (io) {
    // A mask of 0xFFFFFF01 gives 0xFF, a range of 256 ports. 0xFFFF means that no port address bit
    // could be set, so the slot is unused.
    const uint32_t m = ~(mask & ~3u) & 0xFFFF;
    if (m == 0xFFFF) return bar;
    bar.start = orig & ~3u;
    bar.flags = orig & 3;
    bar.end = bar.start + m;
  } else {
    const uint32_t m = ~(mask & ~0xFu);
    const bool below_1m = (orig & 0x2) != 0;
    if (below_1m ? (m & 0xFFFFF) == 0xFFFFF : m == 0xFFFFFFFFu) return bar;
    bar.start = orig & ~0xFu;
    bar.flags = orig & 0xF;
    bar.end = bar.start + m;
    if (wide) {
      bar.start_upper = upper_orig;
      bar.end_upper = upper_orig + ~upper_mask;
      bar.slots = 2;
    }
  }
  bar.present = bar.end != 0;
  return bar;
}

}  // namespace fsiagent
