// The PCI kernel driver as its client sees it: one device, opened once, and
// its device-control requests with their records. Two sources stand behind
// it: a simulated PCI machine (simmachine.h) and a read-only view of the
// real machine's PCI topology (sysfs.h). Addresses are native width.
#pragma once

#include <cstdint>
#include <string>

namespace pcidrv {

// Bus interface type of every map request: the PCI bus.
constexpr uint32_t kPciBusInterface = 5;
// Map reply status of a range that was mapped.
constexpr uint32_t kMapped = 255;
// Bytes of the driver's version text.
constexpr size_t kVersionBytes = 13;

// Address spaces of a map request.
enum AddressSpace : uint32_t { kMemorySpace = 0, kIoSpace = 1 };

struct MapRequest {
  uint32_t interface_type = kPciBusInterface;
  uint32_t bus = 0;
  uint32_t address_low = 0;
  uint32_t address_high = 0;
  uint32_t space = kMemorySpace;
  uint32_t length = 0;
};

struct MapReply {
  uintptr_t mapped = 0;  // user-mode address for memory, port base for I/O
  uint32_t status = 0;   // kMapped when mapped
  uint32_t extended = 0;
};

// Port operations.
enum PortOp : uint32_t {
  kReadByte = 1,
  kReadWord = 2,
  kReadDword = 3,
  kWriteDword = 6,
};

struct PortIoRequest {
  uint32_t operation = kReadDword;
  uint32_t port = 0;
  uint32_t data = 0;  // the value to write, or the value read
};

// A block of physically contiguous memory.
struct PhysicalMemoryRecord {
  uint64_t physical = 0;
  uintptr_t virtual_address = 0;
  uint32_t length = 0;
};

// Every request answers true on success; on failure `error` holds the
// system's text for it.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual bool open(std::string& error) = 0;
  virtual bool version(std::string& text, std::string& error) = 0;
  virtual bool map(const MapRequest& request, MapReply& reply, std::string& error) = 0;
  virtual bool unmap(uintptr_t mapped, std::string& error) = 0;
  virtual bool port_io(PortIoRequest& request, std::string& error) = 0;
  virtual bool allocate(PhysicalMemoryRecord& block, std::string& error) = 0;
  virtual bool free(const PhysicalMemoryRecord& block, std::string& error) = 0;

  // Dword access to a mapped memory range: straight through the address.
  virtual uint32_t read_mapped(uintptr_t address);
  virtual void write_mapped(uintptr_t address, uint32_t value);
};

}  // namespace pcidrv
