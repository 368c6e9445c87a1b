// A simulated PCI machine behind the driver interface, for tests: a topology
// of functions (configuration headers, BARs with their sizes, bridges)
// reached through configuration mechanism #1, memory and I/O ranges that
// map and answer, a contiguous-memory allocator with made-up physical
// addresses, stuck bits for data errors and failures of every request.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/pcidrv/configports.h"
#include "platform/pcidrv/pcidrv.h"

namespace pcidrv {

// BAR type bits.
constexpr uint32_t kBarIo = 0x1;
constexpr uint32_t kBarBelow1M = 0x2;
constexpr uint32_t kBar64 = 0x4;
constexpr uint32_t kBarPrefetch = 0x8;

// Requests of the driver, for failures.
enum class Request { open, version, map, unmap, port_io, allocate, free };

class SimMachine : public Driver, private ConfigPorts {
 public:
  SimMachine();
  ~SimMachine() override;

  // ---- topology ----
  // A function with its ids and header type (bit 7: multi-function); I/O
  // and memory decoding enabled.
  void add_function(uint16_t id, uint16_t vendor, uint16_t device, uint8_t header_type = 0);
  // A BAR in slot `slot` (a 64-bit one also takes the next slot) decoding
  // `size` bytes (a power of two) at `base`; flags are the BAR type bits.
  void set_bar(uint16_t id, int slot, uint64_t base, uint64_t size, uint32_t flags = 0);
  // Any configuration dword (command register, bridge registers, ...).
  void set_config(uint16_t id, uint8_t offset, uint32_t value);
  uint32_t config(uint16_t id, uint8_t offset) const;
  // Configuration dword writes so far: (id, offset, value).
  std::vector<std::array<uint32_t, 3>> config_writes() const;

  // ---- ranges behind BARs ----
  // Memory at a physical address, `size` bytes, zero at start.
  void add_memory(uint64_t physical, uint32_t size);
  // Ports from `port` on, `size` bytes.
  void add_ports(uint32_t port, uint32_t size);
  // Bits of the dword at a physical address (or port) that read as `value`
  // whatever was written there.
  void stick(uint64_t address, uint32_t mask, uint32_t value);
  // Mappings in place.
  size_t mappings() const;

  // ---- allocator ----
  // Physical address of the next block (default 0x10000010).
  void set_next_physical(uint64_t physical);
  size_t blocks() const;

  // ---- failures ----
  // The next request of the kind fails with the text (always: every one).
  void fail(Request request, const std::string& text, bool always = false);
  // Map replies carry this status and extended code instead of success.
  void set_map_status(uint32_t status, uint32_t extended);
  int opens() const;

  // ---- Driver ----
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
  struct Function;
  struct Range;
  bool config_read(uint16_t id, uint8_t offset, uint32_t& value) override;
  void config_write(uint16_t id, uint8_t offset, uint32_t value) override;
  bool failing(Request request, std::string& error);
  Range* memory_at(uintptr_t address, uint64_t& physical);
  Range* ports_at(uint32_t port);
  uint32_t stuck(uint64_t address, uint32_t value) const;

  mutable std::recursive_mutex lock_;
  std::map<uint16_t, std::unique_ptr<Function>> functions_;
  std::vector<std::unique_ptr<Range>> memory_, ports_;
  std::map<uint64_t, std::pair<uint32_t, uint32_t>> stuck_;  // mask, value
  std::map<uintptr_t, uint32_t> mappings_;                   // address, length
  std::map<uintptr_t, std::unique_ptr<Range>> blocks_;       // by virtual address
  uint64_t next_physical_ = 0x10000010;
  std::map<Request, std::pair<std::string, bool>> failures_;
  std::optional<std::pair<uint32_t, uint32_t>> map_status_;
  std::vector<std::array<uint32_t, 3>> writes_;
  int opens_ = 0;
};

}  // namespace pcidrv
