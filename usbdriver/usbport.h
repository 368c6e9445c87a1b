// usbport: the function driver of the PCI-X card's USB host interface. User
// mode opens a device by its link name and drives it with the control codes
// below; the driver publishes the devices it serves in the registry device
// map. Records are little-endian with the layouts given by the structs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ntkernel/ntio.h"

// The driver's entry point: registers its routines and creates the device map.
NTSTATUS DriverEntry(DRIVER_OBJECT* driver);

// Devices: instance n (0-7) is "\Device\usbport-n", opened through
// "\DosDevices\usbport-n"; exclusive, one handle at a time.
constexpr int kUsbPortMaxInstances = 8;
inline std::string usbport_device_name(unsigned instance) {
  return "\\Device\\usbport-" + std::to_string(instance);
}
inline std::string usbport_link_name(unsigned instance) {
  return "\\DosDevices\\usbport-" + std::to_string(instance);
}

// Registry device map (volatile keys). The count key holds "DeviceCount",
// the started devices; each started device has a key with "Vendor",
// "Device", "Serial" (its USB strings 1-3) and "Number" (its instance).
constexpr char kUsbPortDeviceMap[] = "\\Registry\\Machine\\Hardware\\DeviceMap\\Marvole_T4481";
inline std::string usbport_count_key() { return std::string(kUsbPortDeviceMap) + "\\MvlT4481"; }
inline std::string usbport_device_key(unsigned instance) {
  return usbport_count_key() + "_" + std::to_string(instance);
}
constexpr char kUsbPortDeviceCountValue[] = "DeviceCount";
constexpr char kUsbPortVendorValue[] = "Vendor";
constexpr char kUsbPortDeviceValue[] = "Device";
constexpr char kUsbPortSerialValue[] = "Serial";
constexpr char kUsbPortNumberValue[] = "Number";

constexpr uint32_t usbport_code(uint32_t function, uint32_t method) {
  return CTL_CODE(FILE_DEVICE_UNKNOWN, function, method, FILE_ANY_ACCESS);
}

// clang-format off
constexpr uint32_t IOCTL_USBPORT_GET_PIPE_INFO                = usbport_code(0x800, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_GET_DEVICE_DESCRIPTOR        = usbport_code(0x801, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_GET_CONFIGURATION_DESCRIPTOR = usbport_code(0x802, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_VENDOR_REQUEST               = usbport_code(0x805, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_NO_OPERATION                 = usbport_code(0x806, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_DOWNLOAD_512                 = usbport_code(0x807, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_RESET_DEVICE                 = usbport_code(0x80C, METHOD_IN_DIRECT);
constexpr uint32_t IOCTL_USBPORT_RESET_PIPE                   = usbport_code(0x80D, METHOD_IN_DIRECT);
constexpr uint32_t IOCTL_USBPORT_ABORT_PIPE                   = usbport_code(0x80F, METHOD_IN_DIRECT);
constexpr uint32_t IOCTL_USBPORT_SET_INTERFACE                = usbport_code(0x810, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_GET_STRING_DESCRIPTOR        = usbport_code(0x811, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_BULK_READ                    = usbport_code(0x813, METHOD_OUT_DIRECT);
constexpr uint32_t IOCTL_USBPORT_BULK_WRITE                   = usbport_code(0x814, METHOD_IN_DIRECT);
constexpr uint32_t IOCTL_USBPORT_GET_FRAME_NUMBER             = usbport_code(0x815, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_VENDOR_OR_CLASS_REQUEST      = usbport_code(0x816, METHOD_IN_DIRECT);
constexpr uint32_t IOCTL_USBPORT_GET_LAST_USB_STATUS          = usbport_code(0x817, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_ISO_READ                     = usbport_code(0x819, METHOD_OUT_DIRECT);
constexpr uint32_t IOCTL_USBPORT_ISO_WRITE                    = usbport_code(0x81A, METHOD_IN_DIRECT);
constexpr uint32_t IOCTL_USBPORT_DOWNLOAD_64                  = usbport_code(0x81B, METHOD_IN_DIRECT);
constexpr uint32_t IOCTL_USBPORT_GET_DRIVER_VERSION           = usbport_code(0x81D, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_START_ISO_STREAM             = usbport_code(0x81E, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_STOP_ISO_STREAM              = usbport_code(0x81F, METHOD_BUFFERED);
constexpr uint32_t IOCTL_USBPORT_READ_ISO_STREAM              = usbport_code(0x820, METHOD_OUT_DIRECT);
constexpr uint32_t IOCTL_USBPORT_SET_FEATURE                  = usbport_code(0x821, METHOD_BUFFERED);
// clang-format on

// Input of IOCTL_USBPORT_VENDOR_REQUEST.
struct UsbPortVendorRequest {
  uint8_t request;
  uint8_t reserved;
  uint16_t value;
  uint16_t index;
  uint16_t length;    // bytes of the data stage
  uint8_t direction;  // non-zero: device to host
  uint8_t data;       // the byte sent host to device when length is 1
};
static_assert(sizeof(UsbPortVendorRequest) == 10);

// Input of IOCTL_USBPORT_VENDOR_OR_CLASS_REQUEST (exactly these 10 bytes).
struct UsbPortVendorOrClassRequest {
  uint8_t direction;     // non-zero: device to host
  uint8_t request_type;  // 1 class, 2 vendor
  uint8_t recipient;     // 0 device, 1 interface, 2 endpoint, 3 other
  uint8_t reserved1;
  uint8_t request;
  uint8_t reserved2;
  uint16_t value;
  uint16_t index;
};
static_assert(sizeof(UsbPortVendorOrClassRequest) == 10);

// Input of the isochronous codes.
struct UsbPortIsoControl {
  uint32_t pipe;                 // index into the interface's pipes
  uint32_t packet_size;          // bytes per packet
  uint32_t packet_count;         // packets of the transfer; ring capacity; packets wanted
  uint32_t packets_per_request;  // packets one USB request carries
  uint32_t request_count;        // USB requests kept in flight
};
static_assert(sizeof(UsbPortIsoControl) == 20);

// Behind isochronous data, one per packet.
struct UsbPortIsoPacket {
  uint32_t offset;  // of the packet in its request's buffer
  uint32_t length;  // bytes received on a device-to-host pipe
  uint32_t status;  // its USB status
};
static_assert(sizeof(UsbPortIsoPacket) == 12);

struct UsbPortDriverVersion {
  uint16_t major;
  uint16_t minor;
  uint16_t build;
};
static_assert(sizeof(UsbPortDriverVersion) == 6);
constexpr UsbPortDriverVersion kUsbPortDriverVersion = {1, 1, 0};

// The largest transfer on any pipe.
constexpr uint32_t kUsbPortMaxTransferSize = 0x20000;
// The downloads: the device's RAM-load vendor request, whose 16-bit value
// is the address, so that an image reaches at most this far.
constexpr uint8_t kUsbPortRamLoadRequest = 0xA0;
constexpr uint32_t kUsbPortRamSize = 0x10000;
