// Configuring the USB device: at start, on a request for another
// alternate setting, and at stop.
#include <array>

#include "usbdriver/urbio.h"

namespace {

// At start the configuration descriptor is read with this much to spare.
constexpr uint32_t kStartSlack = 16;
// An interface selection reads this much first, and all of it when the
// descriptor is longer.
constexpr uint32_t kSelectFirstRead = 265;

// The length is stored low byte first: bytes 0x20 0x01 at offsets 2 and 3 give 0x0120, or 288. At
// least four bytes must have been read before this is called.
uint16_t total_length(const uint8_t* configuration) {
  return static_cast<uint16_t>(configuration[2] | configuration[3] << 8);
}

// The pipe count comes from the record's head, so the head must be written before this runs. Each
// pipe is a copy: it has to be put back, and its other fields stay as they were.
void set_max_transfer(std::span<uint8_t> record) {
  const uint32_t pipes = usbd_interface_head(record).NumberOfPipes;
  for (uint32_t i = 0; i < pipes; ++i) {
    USBD_PIPE_INFORMATION pipe = usbd_pipe(record, i);
    pipe.MaximumTransferSize = kUsbPortMaxTransferSize;
    usbd_set_pipe(record, i, pipe);
  }
}

UsbRead read_configuration(DeviceExtension& dev, const PoolBuffer& buffer, uint32_t length) {
  return read_descriptor(dev, buffer.data(), length, USB_CONFIGURATION_DESCRIPTOR_TYPE, 0, 0);
}

// The stack has closed the pipes of the interface selected before, so
// without a copy of the new one the device has no pipes.
NTSTATUS keep_interface(DeviceExtension& dev, const URB& urb) {
  std::shared_ptr<const InterfaceInfo> info = InterfaceInfo::copy_of(urb.Interface);
  dev.set_interface_info(info);
  return info ? STATUS_SUCCESS : STATUS_NO_MEMORY;
}

}  // namespace

// Reads the device descriptor, then the configuration descriptor twice, first its head to learn
// the length and then the whole, and selects the configuration with its first interface. Each
// failure returns at once and leaves what earlier steps stored.
NTSTATUS configure_device(DeviceExtension& dev) {
  PoolBuffer device(NonPagedPool, kUsbDeviceDescriptorLength, kUsbPortTag);
  if (!device) return STATUS_NO_MEMORY;
  UsbRead read = read_descriptor(dev, device.data(), kUsbDeviceDescriptorLength,
                                 USB_DEVICE_DESCRIPTOR_TYPE, 0, 0);
  if (!NT_SUCCESS(read.status)) return read.status;
  dev.device_descriptor = std::move(device);

  PoolBuffer head(NonPagedPool, kUsbConfigurationDescriptorLength, kUsbPortTag);
  if (!head) return STATUS_NO_MEMORY;
  read = read_configuration(dev, head, kUsbConfigurationDescriptorLength);
  if (!NT_SUCCESS(read.status)) return read.status;
  // A shorter answer may not reach the length field that total_length reads next.
  if (read.bytes < kUsbConfigurationDescriptorLength) return STATUS_UNSUCCESSFUL;
  // The sum is 32 bits wide, so even the largest total, 65535, gives 65551 and does not wrap.
  const uint32_t length = total_length(head.data()) + kStartSlack;
  PoolBuffer whole(NonPagedPool, length, kUsbPortTag);
  if (!whole) return STATUS_NO_MEMORY;
  read = read_configuration(dev, whole, length);
  if (!NT_SUCCESS(read.status)) return read.status;
  // Covers the bytes that came back, not the length asked for, so the unused slack is never
  // parsed.
  const std::span<const uint8_t> configuration(whole.data(), read.bytes);

  // A criterion of -1 matches anything, so this finds the first interface descriptor, whatever its
  // number or class.
  const std::optional<size_t> first =
      USBD_ParseConfigurationDescriptorEx(configuration, 0, -1, -1, -1, -1, -1);
  if (!first) return STATUS_UNSUCCESSFUL;
  const std::array<size_t, 1> interfaces = {*first};
  PoolPtr<URB> urb = USBD_CreateConfigurationRequestEx(configuration, interfaces);
  if (!urb) return STATUS_NO_MEMORY;
  // Must come before the submit, since the stack reads the limits from the request.
  set_max_transfer(urb->Interface);
  const NTSTATUS status = submit_urb(dev, *urb);
  if (!NT_SUCCESS(status)) return status;
  // select_interface needs this handle for its own request, so a configuration must have been
  // selected before it can work.
  dev.configuration = urb->ConfigurationHandle;
  return keep_interface(dev, *urb);
}

// Finds the wanted setting in a freshly read configuration descriptor and builds the request by
// hand from its endpoint count. The interface information is replaced only after the stack has
// accepted the selection; an earlier failure leaves the old one in place.
NTSTATUS select_interface(DeviceExtension& dev, uint8_t number, uint8_t alternate) {
  PoolBuffer buffer(NonPagedPool, kSelectFirstRead, kUsbPortTag);
  if (!buffer) return STATUS_UNSUCCESSFUL;
  UsbRead read = read_configuration(dev, buffer, kSelectFirstRead);
  // The byte count is tested first, so total_length does not look at bytes that were not read.
  if (!NT_SUCCESS(read.status) || read.bytes < kUsbConfigurationDescriptorLength ||
      total_length(buffer.data()) < kUsbConfigurationDescriptorLength)
    return STATUS_UNSUCCESSFUL;
  const uint32_t total = total_length(buffer.data());
  // A total of 265 fits the first read; 266 takes a new buffer and a second read from the start.
  if (total > buffer.size()) {
    buffer = PoolBuffer(NonPagedPool, total, kUsbPortTag);
    if (!buffer) return STATUS_UNSUCCESSFUL;
    read = read_configuration(dev, buffer, total);
    if (!NT_SUCCESS(read.status)) return STATUS_UNSUCCESSFUL;
  }
  // Holds for either read: a total of 200 with 120 bytes returned is refused, because the span
  // below would take in 80 bytes that never arrived.
  if (total > read.bytes) return STATUS_UNSUCCESSFUL;
  const std::span<const uint8_t> configuration(buffer.data(), total);

  const std::optional<size_t> at =
      USBD_ParseConfigurationDescriptorEx(configuration, 0, number, alternate, -1, -1, -1);
  if (!at) return STATUS_UNSUCCESSFUL;
  const uint8_t pipes = usb_interface_descriptor(configuration, *at).NumEndpoints;
  PoolPtr<URB> urb = pool_new<URB>(kUsbPortTag);
  if (!urb) return STATUS_NO_MEMORY;
  urb->Function = URB_FUNCTION_SELECT_INTERFACE;
  urb->Length = urb_select_interface_length(pipes);
  urb->ConfigurationHandle = dev.configuration;
  // The record must have its full size, head and pipes, before anything is written into it, and
  // head.Length repeats that size.
  urb->Interface.resize(usbd_interface_length(pipes));
  USBD_INTERFACE_INFORMATION head{};
  head.Length = static_cast<uint16_t>(urb->Interface.size());
  head.InterfaceNumber = number;
  head.AlternateSetting = alternate;
  head.NumberOfPipes = pipes;
  usbd_set_interface_head(urb->Interface, head);
  // Each pipe starts from zeros, so set_max_transfer then has a defined record to change.
  for (uint32_t i = 0; i < pipes; ++i) usbd_set_pipe(urb->Interface, i, {});
  set_max_transfer(urb->Interface);
  const NTSTATUS status = submit_urb(dev, *urb);
  if (!NT_SUCCESS(status)) return status;
  return keep_interface(dev, *urb);
}

// The request carries no configuration to select, which puts the device back into its unconfigured
// state.
NTSTATUS unconfigure_device(DeviceExtension& dev) {
  PoolPtr<URB> urb = pool_new<URB>(kUsbPortTag);
  if (!urb) return STATUS_NO_MEMORY;
  urb->Function = URB_FUNCTION_SELECT_CONFIGURATION;
  urb->Length = kUrbUnconfigureLength;
  const NTSTATUS status = submit_urb(dev, *urb);
  // Cleared even when the submit failed, so find_pipe answers STATUS_UNSUCCESSFUL until an
  // interface is selected again. Without memory for the request, nothing is cleared.
  dev.configuration = 0;
  dev.set_interface_info(nullptr);
  return status;
}
