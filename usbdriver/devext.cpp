/*
 * Copies the record of a selected interface, looks up pipes in that copy and counts requests in
 * progress. A lookup holds its own shared pointer, so a selection that swaps the copy meanwhile
 * does not disturb it. The count starts at one, and removal gives that one up, so the event is set
 * only once removal has begun.
 */
#include "usbdriver/devext.h"

#include <algorithm>

std::shared_ptr<const InterfaceInfo> InterfaceInfo::copy_of(std::span<const uint8_t> record) {
  if (record.size() < sizeof(USBD_INTERFACE_INFORMATION)) return nullptr;
  // The smaller of the two lengths keeps the copy inside the record.
  const size_t length = std::min<size_t>(usbd_interface_head(record).Length, record.size());
  PoolBuffer bytes(NonPagedPool, length, kUsbPortTag);
  if (!bytes) return nullptr;
  std::copy_n(record.begin(), length, bytes.data());
  auto info = std::make_shared<InterfaceInfo>();
  info->bytes_ = std::move(bytes);
  return info;
}

uint32_t InterfaceInfo::pipe_count() const {
  if (bytes_.size() < sizeof(USBD_INTERFACE_INFORMATION)) return 0;
  // A head that claims 4 pipes with room for 2 counts as 2.
  const uint32_t room = static_cast<uint32_t>((bytes_.size() - sizeof(USBD_INTERFACE_INFORMATION)) /
                                              sizeof(USBD_PIPE_INFORMATION));
  return std::min(usbd_interface_head(record()).NumberOfPipes, room);
}

bool take_reference(DeviceExtension& dev) {
  // Counted before the flag is read; the other way round, removal could finish between the two
  // steps.
  ++dev.pending;
  if (!dev.removing) return true;
  release_reference(dev);
  return false;
}

void release_reference(DeviceExtension& dev) {
  if (--dev.pending == 0) KeSetEvent(&dev.remove_event);
}

NTSTATUS find_pipe(const DeviceExtension& dev, uint32_t index, PipeUse use,
                   USBD_PIPE_INFORMATION* pipe) {
  const std::shared_ptr<const InterfaceInfo> info = dev.interface_info();
  if (!info) return STATUS_UNSUCCESSFUL;
  if (index >= info->pipe_count()) return STATUS_INVALID_PARAMETER;
  *pipe = info->pipe(index);
  if (use == PipeUse::Any) return STATUS_SUCCESS;
  const bool fits = use == PipeUse::Bulk ? pipe->PipeType == UsbdPipeTypeBulk ||
                                               pipe->PipeType == UsbdPipeTypeInterrupt
                                         : pipe->PipeType == UsbdPipeTypeIsochronous;
  if (!fits) return STATUS_INVALID_PARAMETER;
  return pipe->PipeHandle ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL;
}
