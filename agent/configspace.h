// Configuration space through configuration mechanism #1 (ports 0xCF8 and
// 0xCFC) driven by the driver's port I/O, and the sizing of one BAR.
#pragma once

#include <cstdint>

#include "agent/driverclient.h"

namespace fsiagent {

class ConfigSpace {
 public:
  explicit ConfigSpace(DriverClient& driver) : driver_(driver) {}

  // A read whose port access fails answers all ones of its width.
  uint32_t ConfigRead32(uint16_t id, uint8_t offset);
  uint16_t ConfigRead16(uint16_t id, uint8_t offset);
  uint8_t ConfigRead8(uint16_t id, uint8_t offset);
  void ConfigWrite32(uint16_t id, uint8_t offset, uint32_t value);

  // One BAR as sizing finds it.
  struct Bar {
    bool present = false;                     // implemented and its space decoded
    uint32_t flags = 0;                       // the BAR's low type bits
    uint32_t start = 0, end = 0;              // inclusive
    uint32_t start_upper = 0, end_upper = 0;  // of a 64-bit BAR
    int slots = 1;                            // BAR slots used
  };
  // Sizes the BAR in `slot` of `slots` (0x10 + 4 * slot) of the function
  // whose command register is `command`. Decoding is switched off while
  // all ones sit in the register; a BAR whose space is not decoded is
  // left alone; a 64-bit BAR in the last slot has no upper half.
  Bar SizeBar(uint16_t id, uint16_t command, int slot, int slots);

 private:
  uint32_t access(uint16_t id, uint8_t offset, uint32_t operation, uint32_t data, uint32_t failed);
  // The register's value, and what it reads after all ones were written.
  void probe(uint16_t id, uint8_t offset, uint32_t& orig, uint32_t& mask);

  DriverClient& driver_;
};

}  // namespace fsiagent
