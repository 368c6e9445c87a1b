// The USB request layer.
#include "usbdriver/urbio.h"

#include <algorithm>

namespace {

// clang-format off
// URB functions of the vendor-or-class requests: [request type - 1][recipient].
constexpr uint16_t kVendorOrClassFunction[2][4] = {
  {URB_FUNCTION_CLASS_DEVICE,  URB_FUNCTION_CLASS_INTERFACE,  URB_FUNCTION_CLASS_ENDPOINT,  URB_FUNCTION_CLASS_OTHER},
  {URB_FUNCTION_VENDOR_DEVICE, URB_FUNCTION_VENDOR_INTERFACE, URB_FUNCTION_VENDOR_ENDPOINT, URB_FUNCTION_VENDOR_OTHER},
};
// clang-format on

// An internal device control to the lower device, waited for.
NTSTATUS call_lower(DeviceExtension& dev, uint32_t code, URB* urb) {
  // The event and the status block live on this stack, and the lower driver completes into them,
  // so the function must not return while the request is pending.
  KEVENT done;
  KeInitializeEvent(&done, NotificationEvent, false);
  IO_STATUS_BLOCK iosb;
  IRP* irp =
      IoBuildDeviceIoControlRequest(code, dev.lower, nullptr, 0, nullptr, 0, true, &done, &iosb);
  if (!irp) return STATUS_INSUFFICIENT_RESOURCES;
  // The next stack location is the one the lower driver will read as its own, so the block is
  // attached there before the call. It is null for a port reset.
  IoGetNextIrpStackLocation(irp)->Parameters.Others.Argument1 = urb;
  NTSTATUS status = IoCallDriver(dev.lower, irp);
  // Only a pending request needs the wait, and its final status is then in the status block;
  // otherwise the returned status is already final.
  if (status == STATUS_PENDING) {
    KeWaitForSingleObject(&done);
    status = iosb.Status;
  }
  return status;
}

// Gives null when the pool is exhausted, which each caller checks. The length must be the one that
// belongs to the function.
PoolPtr<URB> new_urb(uint16_t function, uint16_t length) {
  PoolPtr<URB> urb = pool_new<URB>(kUsbPortTag);
  if (urb) {
    urb->Function = function;
    urb->Length = length;
  }
  return urb;
}

uint16_t pipe_request_length() {
  // The interface version reported at run time decides which block length is sent.
  return USBD_GetUSBDIVersion() >= kUsbdiVersionLongPipeRequest ? kUrbPipeLength
                                                                : kUrbPipeLengthOld;
}

// Shared by reset and abort, which differ only in the function code. A failed allocation gives
// STATUS_INSUFFICIENT_RESOURCES here, while the transfer requests below give STATUS_NO_MEMORY.
NTSTATUS pipe_request(DeviceExtension& dev, uint16_t function, USBD_PIPE_HANDLE pipe) {
  PoolPtr<URB> urb = new_urb(function, pipe_request_length());
  if (!urb) return STATUS_INSUFFICIENT_RESOURCES;
  urb->PipeHandle = pipe;
  return submit_urb(dev, *urb);
}

}  // namespace

NTSTATUS submit_urb(DeviceExtension& dev, URB& urb) {
  NTSTATUS status = call_lower(dev, IOCTL_INTERNAL_USB_SUBMIT_URB, &urb);
  // The USB status is examined whatever the call returned. A failing call status is kept, and only
  // a success is replaced. A later success does not clear last_usb_status.
  if (!USBD_SUCCESS(urb.Status)) {
    dev.last_usb_status = urb.Status;
    if (NT_SUCCESS(status)) status = STATUS_UNSUCCESSFUL;
  }
  return status;
}

UsbRead read_descriptor(DeviceExtension& dev, uint8_t* buffer, uint32_t length, uint8_t type,
                        uint8_t index, uint16_t language) {
  PoolPtr<URB> urb = new_urb(URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE, kUrbControlLength);
  if (!urb) return {STATUS_NO_MEMORY, 0};
  urb->TransferBuffer = buffer;
  urb->TransferBufferLength = length;
  urb->DescriptorType = type;
  urb->DescriptorIndex = index;
  urb->LanguageId = language;
  const NTSTATUS status = submit_urb(dev, *urb);
  if (!NT_SUCCESS(status)) return {status, 0};
  // After the call the length field holds the bus driver's count. The cap keeps it within the
  // caller's buffer: with length 64, a count of 18 gives 18 and a count of 70 gives 64.
  return {status, std::min(urb->TransferBufferLength, length)};
}

// No capacity is passed, so for a device-to-host request the caller's buffer must hold
// record.length bytes.
UsbRead vendor_request(DeviceExtension& dev, const UsbPortVendorRequest& record, uint8_t* buffer) {
  PoolPtr<URB> urb = new_urb(URB_FUNCTION_VENDOR_DEVICE, kUrbControlLength);
  if (!urb) return {STATUS_NO_MEMORY, 0};
  urb->Request = record.request;
  urb->Value = record.value;
  urb->Index = record.index;
  urb->TransferBufferLength = record.length;
  // Declared outside the branch because the block points into it until submit_urb has returned.
  PoolBuffer sent;
  if (record.direction) {
    urb->TransferFlags = USBD_TRANSFER_DIRECTION_IN;
    urb->TransferBuffer = buffer;
  } else {
    sent = PoolBuffer(NonPagedPool, record.length, kUsbPortTag);
    if (!sent) return {STATUS_NO_MEMORY, 0};
    // The pattern repeats every 256 bytes: byte 255 is 255 and byte 256 is 0 again.
    for (size_t i = 0; i < sent.size(); ++i) sent.data()[i] = static_cast<uint8_t>(i);
    if (record.length == 1) sent.data()[0] = record.data;
    urb->TransferBuffer = sent.data();
  }
  const NTSTATUS status = submit_urb(dev, *urb);
  // A host-to-device request reports 0 bytes even when it succeeds, since nothing was put in the
  // caller's buffer.
  if (!NT_SUCCESS(status) || !record.direction) return {status, 0};
  return {status, std::min<uint32_t>(urb->TransferBufferLength, record.length)};
}

NTSTATUS vendor_or_class_request(DeviceExtension& dev, const UsbPortVendorOrClassRequest& record,
                                 uint8_t* data, uint32_t length, uintptr_t* transferred) {
  // These bounds keep the table lookup below in range. Type 2 with recipient 1 picks row 1, column
  // 1, the vendor request to an interface.
  if (record.request_type < 1 || record.request_type > 2 || record.recipient > 3)
    return STATUS_INVALID_PARAMETER;
  PoolPtr<URB> urb =
      new_urb(kVendorOrClassFunction[record.request_type - 1][record.recipient], kUrbControlLength);
  if (!urb) return STATUS_NO_MEMORY;
  urb->TransferFlags = USBD_SHORT_TRANSFER_OK | (record.direction ? USBD_TRANSFER_DIRECTION_IN : 0);
  urb->TransferBuffer = data;
  urb->TransferBufferLength = length;
  urb->Request = record.request;
  urb->Value = record.value;
  urb->Index = record.index;
  const NTSTATUS status = submit_urb(dev, *urb);
  // Written only on success, so the caller must set it beforehand if it reads it after a failure.
  if (NT_SUCCESS(status)) *transferred = std::min(urb->TransferBufferLength, length);
  return status;
}

NTSTATUS bulk_transfer(DeviceExtension& dev, const USBD_PIPE_INFORMATION& pipe, uint8_t* data,
                       uint32_t length, uintptr_t* transferred) {
  PoolPtr<URB> urb = new_urb(URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER, kUrbBulkLength);
  if (!urb) return STATUS_NO_MEMORY;
  urb->PipeHandle = pipe.PipeHandle;
  // The direction comes from the pipe's endpoint address, not from the caller, so the flag always
  // agrees with the pipe.
  urb->TransferFlags =
      USBD_SHORT_TRANSFER_OK |
      ((pipe.EndpointAddress & USB_ENDPOINT_DIRECTION_IN) ? USBD_TRANSFER_DIRECTION_IN : 0);
  urb->TransferBuffer = data;
  urb->TransferBufferLength = length;
  const NTSTATUS status = submit_urb(dev, *urb);
  if (NT_SUCCESS(status)) *transferred = std::min(urb->TransferBufferLength, length);
  return status;
}

NTSTATUS reset_pipe(DeviceExtension& dev, USBD_PIPE_HANDLE pipe) {
  return pipe_request(dev, URB_FUNCTION_RESET_PIPE, pipe);
}

NTSTATUS abort_pipe(DeviceExtension& dev, USBD_PIPE_HANDLE pipe) {
  return pipe_request(dev, URB_FUNCTION_ABORT_PIPE, pipe);
}

NTSTATUS reset_port(DeviceExtension& dev) {
  // Carries no request block and bypasses submit_urb, so it leaves last_usb_status alone.
  return call_lower(dev, IOCTL_INTERNAL_USB_RESET_PORT, nullptr);
}

uint32_t frame_number(DeviceExtension& dev) {
  PoolPtr<URB> urb = new_urb(URB_FUNCTION_GET_CURRENT_FRAME_NUMBER, kUrbFrameNumberLength);
  if (!urb) return 0;
  return NT_SUCCESS(submit_urb(dev, *urb)) ? urb->FrameNumber : 0;
}

NTSTATUS set_feature(DeviceExtension& dev, uint16_t selector, uint16_t index) {
  PoolPtr<URB> urb = new_urb(URB_FUNCTION_SET_FEATURE_TO_DEVICE, kUrbControlLength);
  if (!urb) return STATUS_NO_MEMORY;
  urb->FeatureSelector = selector;
  urb->Index = index;
  return submit_urb(dev, *urb);
}

NTSTATUS download(DeviceExtension& dev, uint16_t start, const uint8_t* data, size_t length,
                  size_t piece) {
  if (length == 0) return STATUS_SUCCESS;
  PoolPtr<URB> urb = new_urb(URB_FUNCTION_VENDOR_DEVICE, kUrbControlLength);
  if (!urb) return STATUS_NO_MEMORY;
  // One block serves all pieces, and piece must not be 0 or the loop would never advance. Start
  // 0x100, length 150 and piece 64 send 64, 64 and 22 bytes to 0x100, 0x140 and 0x180.
  for (size_t offset = 0; offset < length; offset += piece) {
    // The fields are set again for each piece because the block comes back with the previous
    // piece's results in it.
    urb->Status = USBD_STATUS_SUCCESS;
    urb->TransferFlags = 0;
    urb->Request = kUsbPortRamLoadRequest;
    // The address has 16 bits, so a sum past 0xFFFF would wrap to the start of the RAM.
    urb->Value = static_cast<uint16_t>(start + offset);
    urb->Index = 0;
    // The bus driver only reads a host-to-device buffer.
    urb->TransferBuffer = const_cast<uint8_t*>(data + offset);
    urb->TransferBufferLength = static_cast<uint32_t>(std::min(piece, length - offset));
    const NTSTATUS status = submit_urb(dev, *urb);
    // Pieces sent before the failure stay written in the device.
    if (!NT_SUCCESS(status)) return status;
  }
  return STATUS_SUCCESS;
}
