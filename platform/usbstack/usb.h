// The USB stack beneath a USB function driver: descriptors, USB request
// blocks (URBs) and the records the bus driver fills, the internal device
// controls that carry them down, and the USBD helper routines.
//
// Record layouts are fixed and pointer-free: handles are 32-bit numbers, so
// the interface-information record is 16 bytes plus 20 per pipe wherever it
// goes, including out to user mode. URB lengths are the byte counts the bus
// driver checks (see the kUrb... constants); a request block whose length
// does not match its function is refused with USBD_STATUS_INVALID_PARAMETER.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/ntkernel/ntio.h"
#include "platform/ntkernel/ntpool.h"

using USBD_STATUS = uint32_t;
using USBD_PIPE_HANDLE = uint32_t;
using USBD_INTERFACE_HANDLE = uint32_t;
using USBD_CONFIGURATION_HANDLE = uint32_t;

// clang-format off
constexpr USBD_STATUS USBD_STATUS_SUCCESS              = 0x00000000;
constexpr USBD_STATUS USBD_STATUS_INVALID_URB_FUNCTION = 0x80000200;
constexpr USBD_STATUS USBD_STATUS_INVALID_PARAMETER    = 0x80000300;
constexpr USBD_STATUS USBD_STATUS_INVALID_PIPE_HANDLE  = 0x80000600;
constexpr USBD_STATUS USBD_STATUS_STALL_PID            = 0xC0000004;
constexpr USBD_STATUS USBD_STATUS_DEV_NOT_RESPONDING   = 0xC0000005;
constexpr USBD_STATUS USBD_STATUS_ISOCH_REQUEST_FAILED = 0xC0000B00;
constexpr USBD_STATUS USBD_STATUS_CANCELED             = 0xC0010000;
constexpr USBD_STATUS USBD_STATUS_ISO_NOT_ACCESSED     = 0xC0020000;

constexpr uint32_t IOCTL_INTERNAL_USB_SUBMIT_URB = CTL_CODE(0x22, 0, METHOD_NEITHER, FILE_ANY_ACCESS);
constexpr uint32_t IOCTL_INTERNAL_USB_RESET_PORT = CTL_CODE(0x22, 1, METHOD_NEITHER, FILE_ANY_ACCESS);

constexpr uint16_t URB_FUNCTION_SELECT_CONFIGURATION        = 0x0000;
constexpr uint16_t URB_FUNCTION_SELECT_INTERFACE            = 0x0001;
constexpr uint16_t URB_FUNCTION_ABORT_PIPE                  = 0x0002;
constexpr uint16_t URB_FUNCTION_GET_CURRENT_FRAME_NUMBER    = 0x0007;
constexpr uint16_t URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER  = 0x0009;
constexpr uint16_t URB_FUNCTION_ISOCH_TRANSFER              = 0x000A;
constexpr uint16_t URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE  = 0x000B;
constexpr uint16_t URB_FUNCTION_SET_FEATURE_TO_DEVICE       = 0x000D;
constexpr uint16_t URB_FUNCTION_VENDOR_DEVICE               = 0x0017;
constexpr uint16_t URB_FUNCTION_VENDOR_INTERFACE            = 0x0018;
constexpr uint16_t URB_FUNCTION_VENDOR_ENDPOINT             = 0x0019;
constexpr uint16_t URB_FUNCTION_CLASS_DEVICE                = 0x001A;
constexpr uint16_t URB_FUNCTION_CLASS_INTERFACE             = 0x001B;
constexpr uint16_t URB_FUNCTION_CLASS_ENDPOINT              = 0x001C;
constexpr uint16_t URB_FUNCTION_RESET_PIPE                  = 0x001E;
constexpr uint16_t URB_FUNCTION_CLASS_OTHER                 = 0x001F;
constexpr uint16_t URB_FUNCTION_VENDOR_OTHER                = 0x0020;

// Request block lengths.
constexpr uint16_t kUrbControlLength     = 80;  // descriptor, feature, vendor and class requests
constexpr uint16_t kUrbBulkLength        = 72;
constexpr uint16_t kUrbFrameNumberLength = 20;
constexpr uint16_t kUrbPipeLength        = 24;  // reset and abort pipe
constexpr uint16_t kUrbPipeLengthOld     = 20;  // the same below USBDI version 0x101
constexpr uint16_t kUrbUnconfigureLength = 60;  // select configuration without a descriptor
constexpr uint32_t kUsbdiVersionLongPipeRequest = 0x101;

constexpr uint32_t USBD_TRANSFER_DIRECTION_IN   = 1;  // device to host
constexpr uint32_t USBD_SHORT_TRANSFER_OK       = 2;
constexpr uint32_t USBD_START_ISO_TRANSFER_ASAP = 4;

constexpr uint32_t UsbdPipeTypeControl     = 0;
constexpr uint32_t UsbdPipeTypeIsochronous = 1;
constexpr uint32_t UsbdPipeTypeBulk        = 2;
constexpr uint32_t UsbdPipeTypeInterrupt   = 3;

constexpr uint8_t USB_DEVICE_DESCRIPTOR_TYPE        = 1;
constexpr uint8_t USB_CONFIGURATION_DESCRIPTOR_TYPE = 2;
constexpr uint8_t USB_STRING_DESCRIPTOR_TYPE        = 3;
constexpr uint8_t USB_INTERFACE_DESCRIPTOR_TYPE     = 4;
constexpr uint8_t USB_ENDPOINT_DESCRIPTOR_TYPE      = 5;
constexpr uint8_t USB_ENDPOINT_DIRECTION_IN         = 0x80;
constexpr size_t kUsbDeviceDescriptorLength        = 18;
constexpr size_t kUsbConfigurationDescriptorLength = 9;
// clang-format on

constexpr bool USBD_SUCCESS(USBD_STATUS status) { return static_cast<int32_t>(status) >= 0; }

constexpr uint16_t urb_select_interface_length(uint32_t pipes) {
  return static_cast<uint16_t>(36 + 20 * pipes);
}
constexpr uint64_t urb_isoch_length(uint64_t packets) { return (packets + 8) * 12; }
constexpr size_t urb_select_configuration_length(size_t interface_bytes) {
  return 24 + interface_bytes;
}

struct USBD_PIPE_INFORMATION {
  uint16_t MaximumPacketSize;
  uint8_t EndpointAddress;
  uint8_t Interval;
  uint32_t PipeType;
  USBD_PIPE_HANDLE PipeHandle;
  uint32_t MaximumTransferSize;
  uint32_t PipeFlags;
};
static_assert(sizeof(USBD_PIPE_INFORMATION) == 20);

// The head of an interface-information record; its pipes follow it.
struct USBD_INTERFACE_INFORMATION {
  uint16_t Length;  // 16 + 20 per pipe
  uint8_t InterfaceNumber;
  uint8_t AlternateSetting;
  uint8_t Class;
  uint8_t SubClass;
  uint8_t Protocol;
  uint8_t Reserved;
  USBD_INTERFACE_HANDLE InterfaceHandle;
  uint32_t NumberOfPipes;
};
static_assert(sizeof(USBD_INTERFACE_INFORMATION) == 16);

constexpr size_t usbd_interface_length(uint32_t pipes) {
  return sizeof(USBD_INTERFACE_INFORMATION) + sizeof(USBD_PIPE_INFORMATION) * size_t{pipes};
}

// Reading and writing records kept as bytes; the record must be long enough.
USBD_INTERFACE_INFORMATION usbd_interface_head(std::span<const uint8_t> record);
void usbd_set_interface_head(std::span<uint8_t> record, const USBD_INTERFACE_INFORMATION& head);
USBD_PIPE_INFORMATION usbd_pipe(std::span<const uint8_t> record, uint32_t pipe);
void usbd_set_pipe(std::span<uint8_t> record, uint32_t pipe, const USBD_PIPE_INFORMATION& info);

struct USBD_ISO_PACKET_DESCRIPTOR {
  uint32_t Offset;  // of the packet in the request's buffer
  uint32_t Length;  // bytes received, for a device-to-host pipe
  USBD_STATUS Status;
};
static_assert(sizeof(USBD_ISO_PACKET_DESCRIPTOR) == 12);

// One request block; the fields a function does not use stay as they are.
struct URB {
  uint16_t Length = 0;
  uint16_t Function = 0;
  USBD_STATUS Status = USBD_STATUS_SUCCESS;
  // Transfers.
  USBD_PIPE_HANDLE PipeHandle = 0;
  uint32_t TransferFlags = 0;
  uint32_t TransferBufferLength = 0;  // in: the buffer's length; out: bytes moved
  uint8_t* TransferBuffer = nullptr;
  // Control requests.
  uint8_t DescriptorType = 0;
  uint8_t DescriptorIndex = 0;
  uint16_t LanguageId = 0;
  uint8_t Request = 0;
  uint16_t Value = 0;
  uint16_t Index = 0;
  uint16_t FeatureSelector = 0;
  // Configuration and interface selection: the interface-information
  // records, filled by the bus driver.
  const uint8_t* ConfigurationDescriptor = nullptr;
  USBD_CONFIGURATION_HANDLE ConfigurationHandle = 0;
  std::vector<uint8_t> Interface;
  // Frame number.
  uint32_t FrameNumber = 0;
  // Isochronous transfers.
  uint32_t StartFrame = 0;
  uint32_t NumberOfPackets = 0;
  uint32_t ErrorCount = 0;
  std::vector<USBD_ISO_PACKET_DESCRIPTOR> IsoPacket;
};

// Parsed descriptors.
struct UsbInterfaceDescriptor {
  uint8_t InterfaceNumber = 0;
  uint8_t AlternateSetting = 0;
  uint8_t NumEndpoints = 0;
  uint8_t InterfaceClass = 0;
  uint8_t InterfaceSubClass = 0;
  uint8_t InterfaceProtocol = 0;
};
UsbInterfaceDescriptor usb_interface_descriptor(std::span<const uint8_t> configuration,
                                                size_t offset);

// The version of the USB driver interface the bus driver offers.
uint32_t USBD_GetUSBDIVersion();

// Offset of the first interface descriptor at or after start whose number,
// alternate setting, class, subclass and protocol match (-1 matches any).
// Walks descriptor by descriptor and stops at a broken length.
std::optional<size_t> USBD_ParseConfigurationDescriptorEx(std::span<const uint8_t> configuration,
                                                          size_t start, int number, int alternate,
                                                          int interface_class, int subclass,
                                                          int protocol);

// A select-configuration request for the interfaces at the given offsets,
// one pipe entry per endpoint each; null when the pool refuses or an offset
// names no interface descriptor. The caller frees it.
PoolPtr<URB> USBD_CreateConfigurationRequestEx(std::span<const uint8_t> configuration,
                                               std::span<const size_t> interfaces);
