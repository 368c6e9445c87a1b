// Configuration mechanism #1 on ports 0xCF8 (address) and 0xCFC-0xCFF
// (data), over a source of configuration registers. Both driver sources
// answer configuration accesses through it.
#pragma once

#include <cstdint>

#include "platform/pcidrv/pcidrv.h"

namespace pcidrv {

constexpr uint32_t kConfigAddressPort = 0xCF8;
constexpr uint32_t kConfigDataPort = 0xCFC;
constexpr uint32_t kConfigEnable = 0x80000000u;

class ConfigPorts {
 public:
  virtual ~ConfigPorts() = default;

  // True when the request named one of the configuration ports; it is then
  // carried out (a read of an absent function reads all ones).
  bool handle(PortIoRequest& request);

 protected:
  // Register access of the function id (bus << 8 | device << 3 | function)
  // at a dword-aligned offset; nothing when no function answers.
  virtual bool config_read(uint16_t id, uint8_t offset, uint32_t& value) = 0;
  virtual void config_write(uint16_t id, uint8_t offset, uint32_t value) = 0;

 private:
  uint32_t address_ = 0;
};

}  // namespace pcidrv
