/*
 * Keeps a PCI machine in ordinary process memory: setup calls describe functions, BARs and ranges,
 * and the driver requests are answered from them. port_io offers a request to the configuration
 * ports first, which call back into config_read and config_write, and then to the port ranges. map
 * hands out the host address of a range's words, so mapped accesses touch that memory directly and
 * read_mapped overlays the stuck bits. BAR registers and ranges are not linked: rewriting a BAR
 * does not move the range behind it. The private helpers take no lock and rely on the calling
 * request holding lock_.
 */
#include "platform/pcidrv/simmachine.h"

namespace pcidrv {

namespace {

constexpr uint8_t kBarOffset = 0x10;
constexpr int kMaxBars = 6;
constexpr uint32_t kCommandDecode = 0x3;  // I/O and memory space enabled

// The 0x7F mask drops the multi-function bit, so header type 0x81 still counts as a bridge with
// two BARs.
int bar_slots(uint32_t header_dword) { return ((header_dword >> 16) & 0x7F) == 1 ? 2 : kMaxBars; }

}  // namespace

// A slot that set_bar never filled has zero mask and type bits, so it reads zero even after all
// ones are written, just as an unimplemented BAR does.
struct SimMachine::Function {
  std::array<uint32_t, 64> config{};
  std::array<uint32_t, kMaxBars> bar_mask{};   // bits a BAR stores
  std::array<uint32_t, kMaxBars> bar_fixed{};  // its read-only type bits
};

struct SimMachine::Range {
  uint64_t base = 0;
  // Sized once before the range is stored and not resized later, because map and allocate hand out
  // the address of this buffer.
  std::vector<uint32_t> words;
  uint64_t bytes() const { return words.size() * 4; }
};

SimMachine::SimMachine() = default;
SimMachine::~SimMachine() = default;

void SimMachine::add_function(uint16_t id, uint16_t vendor, uint16_t device, uint8_t header_type) {
  std::lock_guard guard(lock_);
  auto f = std::make_unique<Function>();
  f->config[0] = uint32_t{device} << 16 | vendor;
  f->config[1] = kCommandDecode;
  f->config[3] = uint32_t{header_type} << 16;
  // Adding an id again replaces the whole function, including its BARs.
  functions_[id] = std::move(f);
}

void SimMachine::set_bar(uint16_t id, int slot, uint64_t base, uint64_t size, uint32_t flags) {
  std::lock_guard guard(lock_);
  auto it = functions_.find(id);
  if (it == functions_.end() || slot < 0 || slot >= kMaxBars || size == 0) return;
  Function& f = *it->second;
  const bool io = (flags & kBarIo) != 0;
  const uint32_t type = io ? flags & 0x3 : flags & 0xF;
  // For a power of two this leaves the address bits the BAR can store: 0x1000 gives ...FFFFF000.
  // An 8 GiB size leaves nothing in the low dword and 0xFFFFFFFE in the high one.
  const uint64_t decode = ~(size - 1);
  f.bar_fixed[slot] = type;
  f.bar_mask[slot] = static_cast<uint32_t>(decode) & (io ? ~0x3u : ~0xFu);
  f.config[kBarOffset / 4 + slot] = (static_cast<uint32_t>(base) & f.bar_mask[slot]) | type;
  // Both type bits are compared, so only the exact 64-bit code takes a second slot. The upper half
  // carries no type bits, and in the last slot it is dropped.
  if (!io && (flags & 0x6) == kBar64 && slot + 1 < kMaxBars) {
    f.bar_fixed[slot + 1] = 0;
    f.bar_mask[slot + 1] = static_cast<uint32_t>(decode >> 32);
    f.config[kBarOffset / 4 + slot + 1] = static_cast<uint32_t>(base >> 32);
  }
}

void SimMachine::set_config(uint16_t id, uint8_t offset, uint32_t value) {
  std::lock_guard guard(lock_);
  // Stores the value as given, past the BAR masks, and does not add it to the list of
  // configuration writes.
  if (auto it = functions_.find(id); it != functions_.end()) it->second->config[offset / 4] = value;
}

uint32_t SimMachine::config(uint16_t id, uint8_t offset) const {
  std::lock_guard guard(lock_);
  auto it = functions_.find(id);
  return it == functions_.end() ? 0xFFFFFFFFu : it->second->config[offset / 4];
}

std::vector<std::array<uint32_t, 3>> SimMachine::config_writes() const {
  std::lock_guard guard(lock_);
  return writes_;
}

bool SimMachine::config_read(uint16_t id, uint8_t offset, uint32_t& value) {
  auto it = functions_.find(id);
  if (it == functions_.end()) return false;
  value = it->second->config[offset / 4];
  return true;
}

void SimMachine::config_write(uint16_t id, uint8_t offset, uint32_t value) {
  // Recorded before the lookup, so writes aimed at absent functions are listed too.
  writes_.push_back({id, offset, value});
  auto it = functions_.find(id);
  if (it == functions_.end()) return;
  Function& f = *it->second;
  const int slot = (offset - kBarOffset) / 4;
  // The offset test is needed besides the slot test: offset 0x0C gives slot -1, which would pass
  // the upper bound alone.
  if (offset >= kBarOffset && slot < bar_slots(f.config[3])) {
    // With 0x1000 bytes and kBar64 | kBarPrefetch, writing 0xFFFFFFFF leaves 0xFFFFF00C, from
    // which a client derives the size.
    f.config[offset / 4] = (value & f.bar_mask[slot]) | f.bar_fixed[slot];
  } else {
    f.config[offset / 4] = value;
  }
}

void SimMachine::add_memory(uint64_t physical, uint32_t size) {
  std::lock_guard guard(lock_);
  auto r = std::make_unique<Range>();
  r->base = physical;
  // Rounds up to whole dwords, so 5 bytes become two words; the 64-bit sum keeps sizes near 4 GiB
  // from wrapping.
  r->words.assign((uint64_t{size} + 3) / 4, 0);
  memory_.push_back(std::move(r));
}

void SimMachine::add_ports(uint32_t port, uint32_t size) {
  std::lock_guard guard(lock_);
  auto r = std::make_unique<Range>();
  r->base = port;
  r->words.assign((uint64_t{size} + 3) / 4, 0);
  ports_.push_back(std::move(r));
}

void SimMachine::stick(uint64_t address, uint32_t mask, uint32_t value) {
  std::lock_guard guard(lock_);
  // Trimming the value to the mask matters because stuck() ORs it in: bits outside the mask would
  // otherwise be forced on. The lookup matches this exact address only.
  stuck_[address] = {mask, value & mask};
}

size_t SimMachine::mappings() const {
  std::lock_guard guard(lock_);
  return mappings_.size();
}

void SimMachine::set_next_physical(uint64_t physical) {
  std::lock_guard guard(lock_);
  next_physical_ = physical;
}

size_t SimMachine::blocks() const {
  std::lock_guard guard(lock_);
  return blocks_.size();
}

void SimMachine::fail(Request request, const std::string& text, bool always) {
  std::lock_guard guard(lock_);
  // One failure is held per request kind; a later call replaces it.
  failures_[request] = {text, always};
}

void SimMachine::set_map_status(uint32_t status, uint32_t extended) {
  std::lock_guard guard(lock_);
  map_status_ = {status, extended};
}

int SimMachine::opens() const {
  std::lock_guard guard(lock_);
  return opens_;
}

bool SimMachine::failing(Request request, std::string& error) {
  auto it = failures_.find(request);
  if (it == failures_.end()) return false;
  // The text is copied out before a one-time entry is erased, since the iterator is invalid
  // afterwards.
  error = it->second.first;
  if (!it->second.second) failures_.erase(it);
  return true;
}

bool SimMachine::open(std::string& error) {
  std::lock_guard guard(lock_);
  // Counts attempts, including those that then fail.
  ++opens_;
  return !failing(Request::open, error);
}

bool SimMachine::version(std::string& text, std::string& error) {
  std::lock_guard guard(lock_);
  if (failing(Request::version, error)) return false;
  text = "Dec 17 2026";
  return true;
}

SimMachine::Range* SimMachine::memory_at(uintptr_t address, uint64_t& physical) {
  // Searches the added ranges but not the allocated blocks, so stuck bits do not affect blocks.
  for (auto& r : memory_) {
    const auto start = reinterpret_cast<uintptr_t>(r->words.data());
    if (address >= start && address - start < r->bytes()) {
      physical = r->base + (address - start);
      return r.get();
    }
  }
  return nullptr;
}

SimMachine::Range* SimMachine::ports_at(uint32_t port) {
  for (auto& r : ports_)
    if (port >= r->base && port - r->base < r->bytes()) return r.get();
  return nullptr;
}

uint32_t SimMachine::stuck(uint64_t address, uint32_t value) const {
  auto it = stuck_.find(address);
  return it == stuck_.end() ? value : (value & ~it->second.first) | it->second.second;
}

bool SimMachine::map(const MapRequest& request, MapReply& reply, std::string& error) {
  std::lock_guard guard(lock_);
  if (failing(Request::map, error)) return false;
  const uint64_t address = uint64_t{request.address_high} << 32 | request.address_low;
  const auto& ranges = request.space == kIoSpace ? ports_ : memory_;
  for (auto& r : ranges) {
    // The whole request must lie inside a single range; the lower bound is tested first because
    // the subtraction is unsigned.
    if (request.length == 0 || address < r->base || address - r->base + request.length > r->bytes())
      continue;
    if (map_status_) break;
    reply.mapped = request.space == kIoSpace
                       ? static_cast<uintptr_t>(address)
                       : reinterpret_cast<uintptr_t>(r->words.data()) + (address - r->base);
    reply.status = kMapped;
    // Keyed by the returned address: mapping the same address again keeps one entry with the newer
    // length, and one unmap removes it.
    mappings_[reply.mapped] = request.length;
    return true;
  }
  // The request still answers true when nothing was mapped, so callers have to check the status. A
  // status from set_map_status applies whether or not a range matched.
  reply.status = map_status_ ? map_status_->first : 0;
  reply.extended = map_status_ ? map_status_->second : 0xC0000001u;
  return true;
}

bool SimMachine::unmap(uintptr_t mapped, std::string& error) {
  std::lock_guard guard(lock_);
  if (failing(Request::unmap, error)) return false;
  // Only the record of the mapping goes; the range and its contents stay for a later map.
  if (mappings_.erase(mapped) == 0) {
    error = "The parameter is incorrect.";
    return false;
  }
  return true;
}

bool SimMachine::port_io(PortIoRequest& request, std::string& error) {
  std::lock_guard guard(lock_);
  if (failing(Request::port_io, error)) return false;
  if (handle(request)) return true;
  Range* r = ports_at(request.port);
  if (request.operation == kWriteDword) {
    // A write that no range holds in full is dropped, yet the request succeeds.
    if (r && request.port - r->base + 4 <= r->bytes())
      r->words[(request.port - r->base) / 4] = request.data;
    return true;
  }
  // Ports nothing decodes read all ones.
  uint32_t dword = 0xFFFFFFFFu;
  if (r && request.port - r->base + 4 <= r->bytes())
    dword = stuck(request.port, r->words[(request.port - r->base) / 4]);
  if (request.operation == kReadByte) dword &= 0xFF;
  if (request.operation == kReadWord) dword &= 0xFFFF;
  request.data = dword;
  return true;
}

bool SimMachine::allocate(PhysicalMemoryRecord& block, std::string& error) {
  std::lock_guard guard(lock_);
  if (failing(Request::allocate, error)) return false;
  if (block.length == 0) {
    error = "The parameter is incorrect.";
    return false;
  }
  auto r = std::make_unique<Range>();
  r->base = next_physical_;
  r->words.assign((uint64_t{block.length} + 3) / 4, 0);
  block.physical = r->base;
  block.virtual_address = reinterpret_cast<uintptr_t>(r->words.data());
  // Advances by the length rounded up to 4 KiB, which keeps the offset within the page: after a
  // 0x20-byte block at 0x10000010 the next one is at 0x10001010.
  next_physical_ += (uint64_t{block.length} + 0xFFF) & ~uint64_t{0xFFF};
  blocks_[block.virtual_address] = std::move(r);
  return true;
}

bool SimMachine::free(const PhysicalMemoryRecord& block, std::string& error) {
  std::lock_guard guard(lock_);
  if (failing(Request::free, error)) return false;
  // The virtual address alone identifies the block; its other fields are ignored. Erasing the
  // entry releases the memory.
  if (blocks_.erase(block.virtual_address) == 0) {
    error = "The parameter is incorrect.";
    return false;
  }
  return true;
}

uint32_t SimMachine::read_mapped(uintptr_t address) {
  std::lock_guard guard(lock_);
  uint64_t physical = 0;
  // The address is dereferenced before the lookup, so it must lie in a live range or block.
  const uint32_t value = Driver::read_mapped(address);
  return memory_at(address, physical) ? stuck(physical, value) : value;
}

void SimMachine::write_mapped(uintptr_t address, uint32_t value) {
  std::lock_guard guard(lock_);
  // Stores the full value; stuck bits show only when it is read back.
  Driver::write_mapped(address, value);
}

}  // namespace pcidrv
