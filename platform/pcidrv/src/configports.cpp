/*
 * Turns port requests into configuration register accesses: a dword written to the address port
 * stays latched, and each later data-port request uses it as its target. The register source
 * supplies the values; the default mapped-memory accessors sit here too.
 */
#include "platform/pcidrv/configports.h"

namespace pcidrv {

uint32_t Driver::read_mapped(uintptr_t address) {
  return *reinterpret_cast<volatile uint32_t*>(address);
}

void Driver::write_mapped(uintptr_t address, uint32_t value) {
  *reinterpret_cast<volatile uint32_t*>(address) = value;
}

bool ConfigPorts::handle(PortIoRequest& request) {
  if (request.port == kConfigAddressPort) {
    if (request.operation == kWriteDword)
      address_ = request.data;
    else if (request.operation == kReadDword)
      request.data = address_;
    return true;
  }
  if (request.port < kConfigDataPort || request.port > kConfigDataPort + 3) return false;
  // The distance from 0xCFC picks the byte lane: a byte read at 0xCFE shifts by 16 and yields bits
  // 16-23 of the register.
  const uint32_t shift = (request.port - kConfigDataPort) * 8;
  const uint16_t id = static_cast<uint16_t>(address_ >> 8);
  const uint8_t offset = static_cast<uint8_t>(address_ & 0xFC);
  const bool enabled = (address_ & kConfigEnable) != 0;
  uint32_t dword = 0xFFFFFFFFu;
  if (enabled && !config_read(id, offset, dword)) dword = 0xFFFFFFFFu;
  switch (request.operation) {
    case kReadByte:
      request.data = (dword >> shift) & 0xFF;
      break;
    case kReadWord:
      request.data = (dword >> shift) & 0xFFFF;
      break;
    case kReadDword:
      request.data = dword;
      break;
    case kWriteDword:
      if (enabled) config_write(id, offset, request.data);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace pcidrv
