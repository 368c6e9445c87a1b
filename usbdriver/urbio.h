// The USB request layer: each USB operation is one request block handed
// to the bus driver and waited for, in the calling thread.
#pragma once

#include <cstdint>

#include "usbdriver/devext.h"
#include "usbdriver/usbport.h"

// A read's outcome and the bytes it brought (0 on failure).
struct UsbRead {
  NTSTATUS status = STATUS_SUCCESS;
  uint32_t bytes = 0;
};

// Submits the block and waits for it. A USB status that failed becomes
// the device's last failed USB status, and fails the request with
// STATUS_UNSUCCESSFUL even when the bus driver answered success.
NTSTATUS submit_urb(DeviceExtension& dev, URB& urb);

UsbRead read_descriptor(DeviceExtension& dev, uint8_t* buffer, uint32_t length, uint8_t type,
                        uint8_t index, uint16_t language);
// Device to host, the data lands in buffer; host to device, a buffer of
// its own carries the record's data byte (length 1) or the bytes 0, 1, 2...
UsbRead vendor_request(DeviceExtension& dev, const UsbPortVendorRequest& record, uint8_t* buffer);
NTSTATUS vendor_or_class_request(DeviceExtension& dev, const UsbPortVendorOrClassRequest& record,
                                 uint8_t* data, uint32_t length, uintptr_t* transferred);
NTSTATUS bulk_transfer(DeviceExtension& dev, const USBD_PIPE_INFORMATION& pipe, uint8_t* data,
                       uint32_t length, uintptr_t* transferred);
NTSTATUS reset_pipe(DeviceExtension& dev, USBD_PIPE_HANDLE pipe);
NTSTATUS abort_pipe(DeviceExtension& dev, USBD_PIPE_HANDLE pipe);
NTSTATUS reset_port(DeviceExtension& dev);
// The bus's current frame number, 0 when it cannot be read.
uint32_t frame_number(DeviceExtension& dev);
NTSTATUS set_feature(DeviceExtension& dev, uint16_t selector, uint16_t index);
// Writes data into the device's RAM from address start in pieces of the
// given size with the RAM-load request; stops at the first piece that
// fails. The caller keeps start + length within the RAM.
NTSTATUS download(DeviceExtension& dev, uint16_t start, const uint8_t* data, size_t length,
                  size_t piece);

// Configuration: the start sequence's USB part (device descriptor, the
// configuration with its first interface), another alternate setting, and
// unconfiguring at stop.
NTSTATUS configure_device(DeviceExtension& dev);
NTSTATUS select_interface(DeviceExtension& dev, uint8_t number, uint8_t alternate);
NTSTATUS unconfigure_device(DeviceExtension& dev);
