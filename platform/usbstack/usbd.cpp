/*
 * Packs and unpacks interface-information records held as plain bytes, and walks a raw
 * configuration descriptor to find interfaces and build a select-configuration request from them.
 * The request builder relies on the walker to check its offsets, then sizes each record by the
 * endpoint count and fills it through the same accessors the bus driver uses. The one piece of
 * shared state is the driver interface version.
 */
#include <atomic>
#include <cstring>

#include "platform/usbstack/usb.h"
#include "platform/usbstack/usbsim.h"

namespace {

constexpr uint32_t kUsbdTag = pool_tag("USBD");
// Atomic because bus worker threads read it while a request is performed, and the setter may run
// on another thread.
std::atomic<uint32_t> usbdi_version{kUsbSimDefaultUsbdiVersion};

}  // namespace

USBD_INTERFACE_INFORMATION usbd_interface_head(std::span<const uint8_t> record) {
  USBD_INTERFACE_INFORMATION head;
  std::memcpy(&head, record.data(), sizeof head);
  return head;
}

void usbd_set_interface_head(std::span<uint8_t> record, const USBD_INTERFACE_INFORMATION& head) {
  std::memcpy(record.data(), &head, sizeof head);
}

USBD_PIPE_INFORMATION usbd_pipe(std::span<const uint8_t> record, uint32_t pipe) {
  USBD_PIPE_INFORMATION info;
  // The length of a record with that many pipes is also the offset of the pipe after them: pipe 2
  // starts at 16 + 2 * 20 = 56.
  std::memcpy(&info, record.data() + usbd_interface_length(pipe), sizeof info);
  return info;
}

void usbd_set_pipe(std::span<uint8_t> record, uint32_t pipe, const USBD_PIPE_INFORMATION& info) {
  std::memcpy(record.data() + usbd_interface_length(pipe), &info, sizeof info);
}

UsbInterfaceDescriptor usb_interface_descriptor(std::span<const uint8_t> configuration,
                                                size_t offset) {
  const uint8_t* d = configuration.data() + offset;
  return {d[2], d[3], d[4], d[5], d[6], d[7]};
}

uint32_t USBD_GetUSBDIVersion() { return usbdi_version; }

void usbsim_set_usbdi_version(uint32_t version) { usbdi_version = version; }

std::optional<size_t> USBD_ParseConfigurationDescriptorEx(std::span<const uint8_t> configuration,
                                                          size_t start, int number, int alternate,
                                                          int interface_class, int subclass,
                                                          int protocol) {
  auto matches = [](int wanted, uint8_t value) { return wanted < 0 || wanted == value; };
  size_t at = start;
  while (at + 2 <= configuration.size()) {
    const uint8_t length = configuration[at];
    // A length below 2 could not cover its own header, and a zero would keep the walk in place for
    // good.
    if (length < 2 || at + length > configuration.size()) break;
    if (configuration[at + 1] == USB_INTERFACE_DESCRIPTOR_TYPE && length >= 9) {
      const UsbInterfaceDescriptor d = usb_interface_descriptor(configuration, at);
      if (matches(number, d.InterfaceNumber) && matches(alternate, d.AlternateSetting) &&
          matches(interface_class, d.InterfaceClass) && matches(subclass, d.InterfaceSubClass) &&
          matches(protocol, d.InterfaceProtocol))
        return at;
    }
    at += length;
  }
  return std::nullopt;
}

PoolPtr<URB> USBD_CreateConfigurationRequestEx(std::span<const uint8_t> configuration,
                                               std::span<const size_t> interfaces) {
  for (size_t offset : interfaces) {
    // With every field a wildcard, the walk returns the offset itself just when an interface
    // descriptor starts there; otherwise it gives a later one or nothing, and both differ.
    if (USBD_ParseConfigurationDescriptorEx(configuration, offset, -1, -1, -1, -1, -1) != offset)
      return nullptr;
  }
  PoolPtr<URB> urb = pool_new<URB>(kUsbdTag);
  if (!urb) return nullptr;
  for (size_t offset : interfaces) {
    const UsbInterfaceDescriptor d = usb_interface_descriptor(configuration, offset);
    const size_t at = urb->Interface.size();
    urb->Interface.resize(at + usbd_interface_length(d.NumEndpoints));
    // Taken after the resize, which may move the bytes.
    std::span<uint8_t> record(urb->Interface.data() + at, usbd_interface_length(d.NumEndpoints));
    USBD_INTERFACE_INFORMATION head{};
    head.Length = static_cast<uint16_t>(record.size());
    head.InterfaceNumber = d.InterfaceNumber;
    head.AlternateSetting = d.AlternateSetting;
    head.NumberOfPipes = d.NumEndpoints;
    usbd_set_interface_head(record, head);
    for (uint32_t p = 0; p < d.NumEndpoints; ++p) usbd_set_pipe(record, p, {});
  }
  urb->Length = static_cast<uint16_t>(urb_select_configuration_length(urb->Interface.size()));
  urb->Function = URB_FUNCTION_SELECT_CONFIGURATION;
  // Borrowed, so the caller's descriptor bytes must outlive the request.
  urb->ConfigurationDescriptor = configuration.data();
  return urb;
}
