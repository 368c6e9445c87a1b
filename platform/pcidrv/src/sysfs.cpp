/*
 * Answers configuration accesses from a snapshot of the PCI functions that Linux lists in sysfs.
 * open reads each function's header and resource list into a copy, and port_io then reaches the
 * copies through config_read and config_write, so written values stay in memory and no device sees
 * them. BAR sizing is imitated with masks computed from the resource ranges. Requests that would
 * need real hardware access, such as mapping or contiguous memory, fail with an error text.
 */
#include "platform/pcidrv/sysfs.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pcidrv {

namespace {

constexpr const char* kReadOnly = "not available on the read-only Linux PCI source";
constexpr size_t kHeaderBytes = 256;
constexpr uint8_t kCommandOffset = 0x04;
constexpr uint8_t kSysfsBarOffset = 0x10;
constexpr uint64_t kResourceIo = 0x100;        // IORESOURCE_IO
constexpr uint64_t kResourceMem64 = 0x100000;  // IORESOURCE_MEM_64

// "0000:00:1f.3" -> id; false for another domain or another form.
bool parse_location(const std::string& name, uint16_t& id) {
  unsigned domain = 0, bus = 0, device = 0, function = 0;
  char end = 0;
  // Trailing text would fill `end` and raise the count to 5, so exactly 4 means the whole name
  // matched.
  if (std::sscanf(name.c_str(), "%x:%x:%x.%x%c", &domain, &bus, &device, &function, &end) != 4)
    return false;
  if (domain != 0 || bus > 0xFF || device > 0x1F || function > 7) return false;
  // For "0000:00:1f.3" this is 0x1F << 3 | 3, or 0xFB.
  id = static_cast<uint16_t>(bus << 8 | device << 3 | function);
  return true;
}

std::vector<uint8_t> read_header(const std::filesystem::path& file) {
  std::vector<uint8_t> bytes(kHeaderBytes);
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Keeps just what arrived: without privileges Linux usually gives only the first 64 bytes, and a
  // file that cannot be opened gives an empty vector.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// Lines of "start end flags"; one per resource, BARs first.
std::vector<std::array<uint64_t, 3>> read_resources(const std::filesystem::path& file) {
  std::vector<std::array<uint64_t, 3>> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::array<uint64_t, 3> r{};
    std::istringstream fields(line);
    fields >> std::hex >> r[0] >> r[1] >> r[2];
    // A line's position is its slot number, so reading stops at a malformed line; skipping it
    // would shift the later ones.
    if (!fields) break;
    lines.push_back(r);
  }
  return lines;
}

}  // namespace

LinuxPciSource::LinuxPciSource(std::string root) : root_(std::move(root)) {}

std::vector<SysfsFunction> LinuxPciSource::functions() const {
  std::lock_guard guard(lock_);
  std::vector<SysfsFunction> out;
  // The map is ordered by id, so functions come out by bus, then device, then function.
  for (const auto& [id, copy] : copies_) out.push_back(copy.function);
  return out;
}

bool LinuxPciSource::open(std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator dir(root_, ec);
  if (ec) {
    error = root_ + ": " + ec.message();
    return false;
  }
  // Filled without the lock while files are read, then moved in at the end. If the directory
  // cannot be opened, the earlier snapshot stays; a successful reopen discards values written to
  // the old copies.
  std::map<uint16_t, Copy> copies;
  for (const fs::directory_entry& entry : dir) {
    Copy copy;
    SysfsFunction& f = copy.function;
    if (!parse_location(entry.path().filename().string(), f.id)) continue;
    f.header = read_header(entry.path() / "config");
    // The standard header takes 0x40 bytes; a shorter read could not supply the type and BAR
    // registers used below.
    if (f.header.size() < 0x40) continue;
    std::memcpy(copy.config.data(), f.header.data(), f.header.size());
    f.vendor = static_cast<uint16_t>(copy.config[0]);
    f.device = static_cast<uint16_t>(copy.config[0] >> 16);
    const uint32_t type = (copy.config[3] >> 16) & 0x7F;
    // Normal functions have six BARs and bridges two; other header types are treated as having
    // none.
    const int slots = type == 0 ? 6 : type == 1 ? 2 : 0;
    copy.slots = slots;
    const auto resources = read_resources(entry.path() / "resource");
    for (int slot = 0; slot < slots && slot < static_cast<int>(resources.size()); ++slot) {
      const auto& [start, end, flags] = resources[slot];
      if (start == 0 && end == 0) continue;  // not assigned
      f.bars.push_back({slot, start, end, (flags & kResourceIo) != 0});
      // `end` is inclusive, so end - start is already the size minus one. Memory at
      // 0xF0000000-0xF0000FFF gives a low dword of 0xFFFFF000, and the BAR's own type bits are
      // then put back: type 0xC reads as 0xFFFFF00C.
      const uint64_t mask = ~(end - start);
      const uint32_t orig = copy.config[kSysfsBarOffset / 4 + slot];
      copy.size_mask[slot] = (static_cast<uint32_t>(mask) & ((orig & 1) ? ~0x3u : ~0xFu)) |
                             (orig & ((orig & 1) ? 0x3u : 0xFu));
      // The upper half has no range of its own and its resource line is zero, so the loop skips
      // that slot and this mask stays.
      if ((flags & kResourceMem64) && slot + 1 < slots)
        copy.size_mask[slot + 1] = static_cast<uint32_t>(mask >> 32);
    }
    copies[f.id] = std::move(copy);
  }
  std::lock_guard guard(lock_);
  copies_ = std::move(copies);
  return true;
}

bool LinuxPciSource::version(std::string& text, std::string&) {
  text = "linux sysfs";
  return true;
}

bool LinuxPciSource::map(const MapRequest&, MapReply&, std::string& error) {
  error = std::string("Mapping is ") + kReadOnly + ".";
  return false;
}

bool LinuxPciSource::unmap(uintptr_t, std::string& error) {
  error = std::string("Unmapping is ") + kReadOnly + ".";
  return false;
}

bool LinuxPciSource::port_io(PortIoRequest& request, std::string& error) {
  std::lock_guard guard(lock_);
  if (handle(request)) return true;
  error = std::string("Port I/O other than configuration mechanism #1 is ") + kReadOnly + ".";
  return false;
}

bool LinuxPciSource::allocate(PhysicalMemoryRecord&, std::string& error) {
  error = std::string("Contiguous memory is ") + kReadOnly + ".";
  return false;
}

bool LinuxPciSource::free(const PhysicalMemoryRecord&, std::string& error) {
  error = std::string("Contiguous memory is ") + kReadOnly + ".";
  return false;
}

// Nothing is ever mapped here, so there is no address to touch.
uint32_t LinuxPciSource::read_mapped(uintptr_t) { return 0xFFFFFFFFu; }
void LinuxPciSource::write_mapped(uintptr_t, uint32_t) {}

bool LinuxPciSource::config_read(uint16_t id, uint8_t offset, uint32_t& value) {
  auto it = copies_.find(id);
  if (it == copies_.end()) return false;
  const Copy& c = it->second;
  const int slot = (offset - kSysfsBarOffset) / 4;
  const bool bar = offset >= kSysfsBarOffset && slot < c.slots;
  // While a slot is being sized its mask is returned in place of the stored base.
  value = bar && c.sizing[slot] ? c.size_mask[slot] : c.config[offset / 4];
  return true;
}

void LinuxPciSource::config_write(uint16_t id, uint8_t offset, uint32_t value) {
  auto it = copies_.find(id);
  if (it == copies_.end()) return;
  Copy& c = it->second;
  const int slot = (offset - kSysfsBarOffset) / 4;
  const bool bar = offset >= kSysfsBarOffset && slot < c.slots;
  // All ones only marks the slot and leaves the stored base alone, so the address is not lost
  // during sizing.
  if (bar && value == 0xFFFFFFFFu) {
    c.sizing[slot] = true;
    return;
  }
  // Any other value, normally the old base written back, ends sizing, and reads show the stored
  // register again.
  if (bar) c.sizing[slot] = false;
  // The status half of the command dword is read-only or cleared by ones;
  // nothing here clears the kernel's status bits.
  if (offset / 4 == kCommandOffset / 4)
    value = (value & 0xFFFF) | (c.config[offset / 4] & ~0xFFFFu);
  c.config[offset / 4] = value;
}

}  // namespace pcidrv
