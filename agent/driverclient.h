// The agent's client of the PCI kernel driver: one device, opened on first
// use and kept open, and its operations with their console messages.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "agent/console.h"
#include "platform/pcidrv/pcidrv.h"

namespace fsiagent {

class DriverClient {
 public:
  DriverClient(pcidrv::Driver& driver, Console& console) : driver_(driver), console_(console) {}

  // Mapped address, 0 on failure.
  uintptr_t DriverMapPhysical(uint32_t address_low, uint32_t address_high, uint32_t length,
                              uint32_t bus, uint32_t space);
  void DriverUnmap(uintptr_t mapped);
  // A block of at least `size` bytes whose physical address is a multiple
  // of 128; 0 or -1.
  int DriverAllocate(uint32_t size, uintptr_t& virtual_address, uint64_t& physical);
  // Frees a block by the address DriverAllocate returned; 0 or -1.
  int DriverFree(uintptr_t virtual_address);
  // 0 with data read (or written), -1 on failure (data unchanged).
  int DriverPortIo(uint32_t operation, uint32_t port, uint32_t& data);

  // Dword access to a mapped memory range.
  uint32_t read_mapped(uintptr_t address) { return driver_.read_mapped(address); }
  void write_mapped(uintptr_t address, uint32_t value) { driver_.write_mapped(address, value); }

 private:
  bool ensure_open();
  // The format with the system's text for the failure as its one argument.
  void PrintLastError(const char* format, const std::string& text);

  pcidrv::Driver& driver_;
  Console& console_;
  std::mutex open_lock_;
  bool open_ = false;
};

}  // namespace fsiagent
