/*
 * Turns calls on the PCI driver into results plus console messages. Each operation that sends a
 * request first goes through ensure_open, then builds a request record, hands it to the driver and
 * prints the failure text if it is refused. Only the opening is done under open_lock_; the
 * requests themselves run outside it. Allocation and freeing belong together: the first hides a
 * skip byte in front of the address it returns, and the second reads it back to find the block.
 */
#include "agent/driverclient.h"

#include <algorithm>

namespace fsiagent {

namespace {

// Allocations are aligned to this many bytes; the byte before the returned
// address holds the skip from the block start, less one.
constexpr uint32_t kAlignment = 128;

}  // namespace

// A failed open is not remembered, so the next operation tries again and prints its own message.
bool DriverClient::ensure_open() {
  std::lock_guard guard(open_lock_);
  if (open_) return true;
  std::string error;
  open_ = driver_.open(error);
  if (!open_) PrintLastError("CreateFile failed: %s\n", error);
  return open_;
}

void DriverClient::PrintLastError(const char* format, const std::string& text) {
  console_.print(format, text.c_str());
}

uintptr_t DriverClient::DriverMapPhysical(uint32_t address_low, uint32_t address_high,
                                          uint32_t length, uint32_t bus, uint32_t space) {
  if (!ensure_open()) return 0;
  std::string text, error;
  if (!driver_.version(text, error)) {
    console_.print("\n ************* Reading the version string failed. ************* \n\n");
    return 0;
  }
  // The min keeps resize from growing a shorter text.
  text.resize(std::min(text.size(), pcidrv::kVersionBytes));
  console_.print("The driver \"pcidrv2k[_64].sys\"was made: %s.\n", text.c_str());
  pcidrv::MapRequest request;
  request.bus = bus;
  request.address_low = address_low;
  request.address_high = address_high;
  request.space = space;
  request.length = length;
  // Success is judged by the status alone and the result of map is ignored, so the reply starts
  // zeroed instead of holding stray values.
  pcidrv::MapReply reply{};
  driver_.map(request, reply, error);
  if (reply.status == pcidrv::kMapped) return reply.mapped;
  console_.print("\n\nMap Physical Memory Failed.\n");
  console_.print("  Trying to map from %08x %08x for 0x%x bytes, bus %d, mem/io %d\n", address_high,
                 address_low, length, static_cast<int>(bus), static_cast<int>(space));
  console_.print("  Extended Error Codes (please report to TQ): %x, %x\n", reply.status,
                 reply.extended);
  return 0;
}

void DriverClient::DriverUnmap(uintptr_t mapped) {
  if (!ensure_open()) return;
  std::string error;
  if (!driver_.unmap(mapped, error))
    PrintLastError("DeviceIoControl failed (UNMAP_USER_PHYSICAL_MEMORY):\n%s\n", error);
}

int DriverClient::DriverAllocate(uint32_t size, uintptr_t& virtual_address, uint64_t& physical) {
  if (!ensure_open()) return -1;
  std::string error;
  pcidrv::PhysicalMemoryRecord block;
  block.length = size + kAlignment;
  // The sum above may have wrapped. This test comes first, so a wrapped length is not sent to the
  // driver.
  if (size > UINT32_MAX - kAlignment || !driver_.allocate(block, error)) {
    PrintLastError("DeviceIoControl (IOCTL_VORN_NTMEM_ALLOC_PHYSICAL_MEMORY) failed:\n%s\n",
                   size > UINT32_MAX - kAlignment ? "The parameter is incorrect." : error);
    return -1;
  }
  // The skip is always 1 to 128, which leaves room for the byte in front and lets skip - 1 fit in
  // it. A block at 0x20000010 gives 0x20000080, skip 0x70, stored 0x6F; one already aligned skips
  // the full 128.
  physical = (block.physical + kAlignment) & ~uint64_t{kAlignment - 1};
  const auto skip = static_cast<uint32_t>(physical - block.physical);
  virtual_address = block.virtual_address + skip;
  *reinterpret_cast<uint8_t*>(virtual_address - 1) = static_cast<uint8_t>(skip - 1);
  return 0;
}

int DriverClient::DriverFree(uintptr_t virtual_address) {
  if (!ensure_open()) return -1;
  pcidrv::PhysicalMemoryRecord block;
  // Undoes the skip: the stored byte plus one is the distance back to the block start, so only an
  // address from DriverAllocate may come in here.
  block.virtual_address =
      virtual_address - *reinterpret_cast<const uint8_t*>(virtual_address - 1) - 1;
  std::string error;
  if (!driver_.free(block, error)) {
    PrintLastError("DeviceIoControl (FREE_PHYSICAL_MEMORY) failed:\n%s\n", error);
    return -1;
  }
  return 0;
}

int DriverClient::DriverPortIo(uint32_t operation, uint32_t port, uint32_t& data) {
  // A device that cannot be opened fails the access too.
  if (!ensure_open()) return -1;
  pcidrv::PortIoRequest request{operation, port, data};
  std::string error;
  if (!driver_.port_io(request, error)) {
    PrintLastError("DeviceIoControl failed (IO_ACCESS):\n%s\n", error);
    return -1;
  }
  data = request.data;
  return 0;
}

}  // namespace fsiagent
