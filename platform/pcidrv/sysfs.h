// The real machine's PCI topology, read-only, from sysfs: every function of
// PCI domain 0 with its configuration header and the BAR ranges the kernel
// assigned. Configuration accesses through ports 0xCF8/0xCFC are answered
// from a copy of each header; a write changes only the copy, and a BAR
// written with all ones reads back its size mask from the kernel's range,
// so the address-map check runs without touching the hardware. Mapping,
// other port I/O and memory blocks answer a clear error.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pcidrv/configports.h"
#include "platform/pcidrv/pcidrv.h"

namespace pcidrv {

// One BAR range as the kernel assigned it.
struct SysfsBar {
  int slot = 0;
  uint64_t start = 0;
  uint64_t end = 0;  // inclusive
  bool io = false;
};

struct SysfsFunction {
  uint16_t id = 0;  // bus << 8 | device << 3 | function
  uint16_t vendor = 0;
  uint16_t device = 0;
  std::vector<uint8_t> header;  // as much of the configuration space as was readable
  std::vector<SysfsBar> bars;
};

class LinuxPciSource : public Driver, private ConfigPorts {
 public:
  explicit LinuxPciSource(std::string root = "/sys/bus/pci/devices");

  // The functions read by open(), in id order.
  std::vector<SysfsFunction> functions() const;

  bool open(std::string& error) override;
  bool version(std::string& text, std::string& error) override;
  bool map(const MapRequest& request, MapReply& reply, std::string& error) override;
  bool unmap(uintptr_t mapped, std::string& error) override;
  bool port_io(PortIoRequest& request, std::string& error) override;
  bool allocate(PhysicalMemoryRecord& block, std::string& error) override;
  bool free(const PhysicalMemoryRecord& block, std::string& error) override;
  uint32_t read_mapped(uintptr_t address) override;
  void write_mapped(uintptr_t address, uint32_t value) override;

 private:
  struct Copy {
    SysfsFunction function;
    std::array<uint32_t, 64> config{};
    std::array<uint32_t, 6> size_mask{};  // what a BAR written with all ones reads
    std::array<bool, 6> sizing{};
    int slots = 0;  // BAR slots of its header type
  };
  bool config_read(uint16_t id, uint8_t offset, uint32_t& value) override;
  void config_write(uint16_t id, uint8_t offset, uint32_t value) override;

  std::string root_;
  mutable std::mutex lock_;
  std::map<uint16_t, Copy> copies_;
};

}  // namespace pcidrv
