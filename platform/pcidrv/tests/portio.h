// Configuration dwords through ports 0xCF8/0xCFC, as the agent reaches them.
#pragma once

#include <string>

#include "platform/pcidrv/configports.h"

namespace pcidrv::test {

// Wraps Driver::port_io so that a test reaches a configuration register in one call: the address
// goes to the address port first, then the data port is read or written, and last the address port
// is set back to 0, which drops the enable bit.
inline uint32_t port(Driver& d, PortOp op, uint32_t number, uint32_t data = 0) {
  PortIoRequest r{op, number, data};
  std::string error;
  return d.port_io(r, error) ? r.data : 0xDEADBEEFu;
}

inline uint32_t cfg_read(Driver& d, uint16_t id, uint8_t offset, PortOp op = kReadDword) {
  port(d, kWriteDword, kConfigAddressPort, kConfigEnable | uint32_t{id} << 8 | (offset & 0xFC));
  // The low two offset bits move into the port number: offset 0x03 selects dword 0 and reads port
  // 0xCFF.
  const uint32_t v = port(d, op, kConfigDataPort + (offset & 3));
  port(d, kWriteDword, kConfigAddressPort, 0);
  return v;
}

inline void cfg_write(Driver& d, uint16_t id, uint8_t offset, uint32_t value) {
  port(d, kWriteDword, kConfigAddressPort, kConfigEnable | uint32_t{id} << 8 | offset);
  port(d, kWriteDword, kConfigDataPort, value);
  port(d, kWriteDword, kConfigAddressPort, 0);
}

}  // namespace pcidrv::test
