// The driver's state per device and the helpers its parts share.
#pragma once

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>

#include "platform/ntkernel/ntio.h"
#include "platform/ntkernel/ntpool.h"
#include "platform/usbstack/usb.h"

constexpr uint32_t kUsbPortTag = pool_tag("Wdm ");

// A copy of the interface-information record the USB stack returned when
// the interface was selected. Shared: a request that found it keeps it
// alive while another selection replaces it.
class InterfaceInfo {
 public:
  // Null when the pool refuses.
  static std::shared_ptr<const InterfaceInfo> copy_of(std::span<const uint8_t> record);
  std::span<const uint8_t> record() const { return bytes_.span(); }
  uint32_t pipe_count() const;
  USBD_PIPE_INFORMATION pipe(uint32_t index) const { return usbd_pipe(record(), index); }

 private:
  PoolBuffer bytes_;
};

struct IsoStream;

struct DeviceExtension {
  DEVICE_OBJECT* self = nullptr;
  DEVICE_OBJECT* physical = nullptr;
  DEVICE_OBJECT* lower = nullptr;  // every request that goes down goes here
  uint16_t instance = 0;           // names the device and its link

  std::atomic<bool> started{false};
  std::atomic<int32_t> open_handles{0};
  bool counted = false;  // in the started-device count; PnP requests only
  PoolBuffer device_descriptor;
  std::atomic<USBD_CONFIGURATION_HANDLE> configuration{0};
  std::atomic<USBD_STATUS> last_usb_status{USBD_STATUS_SUCCESS};

  std::atomic<int32_t> pending{1};
  std::atomic<bool> removing{false};
  KEVENT remove_event;

  std::shared_ptr<const InterfaceInfo> interface_info() const {
    std::lock_guard guard(info_lock);
    return info;
  }
  void set_interface_info(std::shared_ptr<const InterfaceInfo> next) {
    std::lock_guard guard(info_lock);
    info = std::move(next);
  }

  // The running stream; set from its start until its last request ended.
  std::mutex stream_lock;
  std::shared_ptr<IsoStream> stream;

  // At removal: what the device owns goes. The extension itself is never
  // destroyed: its storage, with the counters that a request arriving
  // through a handle still open checks, goes with the device object.
  void release() {
    device_descriptor = PoolBuffer();
    set_interface_info(nullptr);
  }

 private:
  mutable std::mutex info_lock;
  std::shared_ptr<const InterfaceInfo> info;
};

inline DeviceExtension& extension_of(DEVICE_OBJECT* device) {
  return *static_cast<DeviceExtension*>(device->DeviceExtension);
}

// Requests in progress: false when the device is being removed.
bool take_reference(DeviceExtension& dev);
void release_reference(DeviceExtension& dev);

// The checks of the pipe codes, in order: interface information present
// (else STATUS_UNSUCCESSFUL), index below the pipe count (else
// STATUS_INVALID_PARAMETER); for a transfer, the pipe's type (else
// STATUS_INVALID_PARAMETER) and its handle (else STATUS_UNSUCCESSFUL).
enum class PipeUse { Any, Bulk, Isochronous };
NTSTATUS find_pipe(const DeviceExtension& dev, uint32_t index, PipeUse use,
                   USBD_PIPE_INFORMATION* pipe);

// A fixed-layout record from the start of a buffer.
template <class T>
T record_at(const uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}
