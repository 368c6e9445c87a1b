// Device-control requests: the control codes and their buffers.
#include <cstring>

#include "usbdriver/driver.h"
#include "usbdriver/iso.h"
#include "usbdriver/urbio.h"

namespace {

// One request being handled. For buffered codes the system buffer holds the
// input and receives the output; for direct codes the output is the
// caller's locked buffer.
struct Control {
  DeviceExtension& dev;
  IRP* irp;
  uint32_t in_length;
  uint32_t out_length;
  // Input and output share this memory, so a handler must copy its input out before it writes a
  // result.
  uint8_t* buffer;
  // Refers to the request's own Information field: what a handler stores here is the byte count
  // the caller gets.
  uintptr_t& info;

  // Null when the request carries no locked buffer or it cannot be mapped.
  uint8_t* locked() const {
    return irp->MdlAddress ? MmGetSystemAddressForMdlSafe(irp->MdlAddress) : nullptr;
  }
  // The input's record, when the input is at least that long.
  template <class T>
  bool input(T* record) const {
    // Longer input passes; a handler that wants an exact length compares in_length itself.
    if (in_length < sizeof(T)) return false;
    *record = record_at<T>(buffer);
    return true;
  }
  // Does not look at out_length, so the handler must have checked that the value fits.
  template <class T>
  void output(const T& value) {
    std::memcpy(buffer, &value, sizeof value);
    info = sizeof value;
  }
};

NTSTATUS get_pipe_info(Control& c) {
  // The shared pointer keeps the record alive through the copy, even if another request selects an
  // interface meanwhile.
  const std::shared_ptr<const InterfaceInfo> info = c.dev.interface_info();
  // With no interface selected this succeeds with zero bytes.
  if (!info) return STATUS_SUCCESS;
  const std::span<const uint8_t> record = info->record();
  // The record is given whole or not at all: 56 bytes do not go into a buffer of 40.
  if (c.out_length < record.size()) return STATUS_INVALID_PARAMETER;
  std::memcpy(c.buffer, record.data(), record.size());
  c.info = record.size();
  return STATUS_SUCCESS;
}

NTSTATUS get_device_descriptor(Control& c) {
  if (c.out_length < kUsbDeviceDescriptorLength) return STATUS_INVALID_PARAMETER;
  // Asks the device again; the descriptor stored at start is not used.
  const UsbRead read = read_descriptor(c.dev, c.buffer, kUsbDeviceDescriptorLength,
                                       USB_DEVICE_DESCRIPTOR_TYPE, 0, 0);
  c.info = read.bytes;
  return read.status;
}

// A small buffer is not refused. The read is limited to out_length, so a caller can fetch the head
// first, take the total length from it and ask again.
NTSTATUS get_configuration_descriptor(Control& c) {
  const UsbRead read =
      read_descriptor(c.dev, c.buffer, c.out_length, USB_CONFIGURATION_DESCRIPTOR_TYPE, 0, 0);
  c.info = read.bytes;
  return read.status;
}

NTSTATUS vendor(Control& c) {
  UsbPortVendorRequest record;
  // The record is a copy because vendor_request works on the same buffer the input came in.
  if (!c.input(&record)) return STATUS_INVALID_PARAMETER;
  if (record.direction && c.out_length < record.length) return STATUS_INVALID_PARAMETER;
  const UsbRead read = vendor_request(c.dev, record, c.buffer);
  c.info = read.bytes;
  return read.status;
}

NTSTATUS no_operation(Control&) { return STATUS_SUCCESS; }

NTSTATUS download_512(Control& c) {
  // The download starts at 0, so the length alone bounds it; download_64 has to add its start.
  if (c.in_length > kUsbPortRamSize) return STATUS_INVALID_PARAMETER;
  return download(c.dev, 0, c.buffer, c.in_length, 512);
}

NTSTATUS reset_device(Control& c) { return reset_port(c.dev); }

// The pipe named by the input's u32 index.
NTSTATUS input_pipe(const Control& c, PipeUse use, USBD_PIPE_INFORMATION* pipe) {
  uint32_t index;
  if (!c.input(&index)) return STATUS_INVALID_PARAMETER;
  return find_pipe(c.dev, index, use, pipe);
}

// PipeUse::Any skips the type test in find_pipe, so bulk, interrupt and isochronous pipes can all
// be named.
NTSTATUS reset_pipe_code(Control& c) {
  USBD_PIPE_INFORMATION pipe;
  const NTSTATUS status = input_pipe(c, PipeUse::Any, &pipe);
  return NT_SUCCESS(status) ? reset_pipe(c.dev, pipe.PipeHandle) : status;
}

NTSTATUS abort_pipe_code(Control& c) {
  USBD_PIPE_INFORMATION pipe;
  const NTSTATUS status = input_pipe(c, PipeUse::Any, &pipe);
  return NT_SUCCESS(status) ? abort_pipe(c.dev, pipe.PipeHandle) : status;
}

// The input is two bytes, interface number and then alternate setting. After success, pipe indexes
// refer to the newly selected interface.
NTSTATUS set_interface(Control& c) {
  struct {
    uint8_t number, alternate;
  } setting;
  if (!c.input(&setting)) return STATUS_INVALID_PARAMETER;
  return select_interface(c.dev, setting.number, setting.alternate);
}

NTSTATUS get_string_descriptor(Control& c) {
  // Four bytes without padding: input 02 00 09 04 asks for string 2 in language 0x0409.
  struct {
    uint8_t index, reserved;
    uint16_t language;
  } which;
  if (!c.input(&which) || c.out_length == 0) return STATUS_INVALID_PARAMETER;
  const UsbRead read = read_descriptor(c.dev, c.buffer, c.out_length, USB_STRING_DESCRIPTOR_TYPE,
                                       which.index, which.language);
  // The result is judged by the bytes that came, not by read.status.
  if (read.bytes == 0) return STATUS_UNSUCCESSFUL;
  c.info = read.bytes;
  return STATUS_SUCCESS;
}

// Serves the read and the write code alike. The code is not handed on, so the direction has to
// come from the pipe. find_pipe lets interrupt pipes through here as well.
NTSTATUS bulk(Control& c) {
  USBD_PIPE_INFORMATION pipe;
  const NTSTATUS status = input_pipe(c, PipeUse::Bulk, &pipe);
  if (!NT_SUCCESS(status)) return status;
  // A transfer above the pipe's limit is refused, not split.
  if (c.out_length > pipe.MaximumTransferSize) return STATUS_INVALID_PARAMETER;
  return bulk_transfer(c.dev, pipe, c.locked(), c.out_length, &c.info);
}

NTSTATUS get_frame_number(Control& c) {
  if (c.out_length < sizeof(uint32_t)) return STATUS_INVALID_PARAMETER;
  const uint32_t frame = frame_number(c.dev);
  // Frame number 0 stands for a failed query.
  if (frame == 0) return STATUS_UNSUCCESSFUL;
  c.output(frame);
  return STATUS_SUCCESS;
}

NTSTATUS vendor_or_class(Control& c) {
  UsbPortVendorOrClassRequest record;
  // The length must match exactly, since input alone would accept a longer record.
  if (c.in_length != sizeof record || !c.input(&record)) return STATUS_INVALID_PARAMETER;
  return vendor_or_class_request(c.dev, record, c.locked(), c.out_length, &c.info);
}

NTSTATUS get_last_usb_status(Control& c) {
  // A short buffer gets STATUS_UNSUCCESSFUL here and in get_driver_version, unlike
  // get_frame_number, which answers STATUS_INVALID_PARAMETER.
  if (c.out_length < sizeof(uint32_t)) return STATUS_UNSUCCESSFUL;
  // The plain value is loaded first, because output copies the bytes of whatever object it is
  // given.
  c.output(c.dev.last_usb_status.load());
  return STATUS_SUCCESS;
}

NTSTATUS iso(Control& c) {
  UsbPortIsoControl control;
  if (!c.input(&control)) return STATUS_INVALID_PARAMETER;
  return iso_transfer(c.dev, control, c.locked(), c.out_length);
}

// The input holds only the start address; the data to load comes in the locked buffer, so
// out_length is its size.
NTSTATUS download_64(Control& c) {
  uint16_t start;
  // The sum is taken in 64 bits: in 32, a start of 65535 with a length of 4294967295 would wrap to
  // 65534 and hide the overrun.
  if (c.in_length != sizeof start || !c.input(&start) || c.out_length == 0 ||
      uint64_t{start} + c.out_length > kUsbPortRamSize)
    return STATUS_INVALID_PARAMETER;
  return download(c.dev, start, c.locked(), c.out_length, 64);
}

NTSTATUS get_driver_version(Control& c) {
  if (c.out_length < sizeof(UsbPortDriverVersion)) return STATUS_UNSUCCESSFUL;
  c.output(kUsbPortDriverVersion);
  return STATUS_SUCCESS;
}

NTSTATUS start_stream(Control& c) {
  UsbPortIsoControl control;
  if (!c.input(&control)) return STATUS_INVALID_PARAMETER;
  return iso_stream_start(c.dev, control);
}

NTSTATUS stop_stream(Control& c) {
  iso_stream_stop(c.dev);
  return STATUS_SUCCESS;
}

NTSTATUS read_stream(Control& c) {
  UsbPortIsoControl control;
  // Unlike start_stream, this insists on the exact record length.
  if (c.in_length != sizeof control || !c.input(&control)) return STATUS_INVALID_PARAMETER;
  return iso_stream_read(c.dev, control, c.locked(), c.out_length, &c.info);
}

NTSTATUS set_feature_code(Control& c) {
  struct {
    uint16_t selector, index;
  } feature;
  if (c.in_length != sizeof feature || !c.input(&feature)) return STATUS_INVALID_PARAMETER;
  return set_feature(c.dev, feature.selector, feature.index);
}

// Pairs a control code with its handler. Codes must be distinct, because the dispatch loop does
// not stop at a match and would run both handlers.
struct Code {
  uint32_t code;
  NTSTATUS (*handle)(Control&);
};

// clang-format off
constexpr Code kCodes[] = {
  {IOCTL_USBPORT_GET_PIPE_INFO,                get_pipe_info},
  {IOCTL_USBPORT_GET_DEVICE_DESCRIPTOR,        get_device_descriptor},
  {IOCTL_USBPORT_GET_CONFIGURATION_DESCRIPTOR, get_configuration_descriptor},
  {IOCTL_USBPORT_VENDOR_REQUEST,               vendor},
  {IOCTL_USBPORT_NO_OPERATION,                 no_operation},
  {IOCTL_USBPORT_DOWNLOAD_512,                 download_512},
  {IOCTL_USBPORT_RESET_DEVICE,                 reset_device},
  {IOCTL_USBPORT_RESET_PIPE,                   reset_pipe_code},
  {IOCTL_USBPORT_ABORT_PIPE,                   abort_pipe_code},
  {IOCTL_USBPORT_SET_INTERFACE,                set_interface},
  {IOCTL_USBPORT_GET_STRING_DESCRIPTOR,        get_string_descriptor},
  {IOCTL_USBPORT_BULK_READ,                    bulk},
  {IOCTL_USBPORT_BULK_WRITE,                   bulk},
  {IOCTL_USBPORT_GET_FRAME_NUMBER,             get_frame_number},
  {IOCTL_USBPORT_VENDOR_OR_CLASS_REQUEST,      vendor_or_class},
  {IOCTL_USBPORT_GET_LAST_USB_STATUS,          get_last_usb_status},
  {IOCTL_USBPORT_ISO_READ,                     iso},
  {IOCTL_USBPORT_ISO_WRITE,                    iso},
  {IOCTL_USBPORT_DOWNLOAD_64,                  download_64},
  {IOCTL_USBPORT_GET_DRIVER_VERSION,           get_driver_version},
  {IOCTL_USBPORT_START_ISO_STREAM,             start_stream},
  {IOCTL_USBPORT_STOP_ISO_STREAM,              stop_stream},
  {IOCTL_USBPORT_READ_ISO_STREAM,              read_stream},
  {IOCTL_USBPORT_SET_FEATURE,                  set_feature_code},
};
// clang-format on

}  // namespace

// Runs the matching handler under a reference, so removal waits until it has returned, and then
// completes the request with its status.
NTSTATUS dispatch_device_control(DEVICE_OBJECT* device, IRP* irp) {
  DeviceExtension& dev = extension_of(device);
  // No release is due here: take_reference has already undone its own count when it refuses.
  if (!take_reference(dev)) return complete_request(irp, STATUS_DELETE_PENDING);
  irp->IoStatus = {};
  const IO_STACK_LOCATION* location = IoGetCurrentIrpStackLocation(irp);
  const auto& parameters = location->Parameters.DeviceIoControl;
  Control c{dev,
            irp,
            parameters.InputBufferLength,
            parameters.OutputBufferLength,
            irp->AssociatedIrp.SystemBuffer,
            irp->IoStatus.Information};
  // Stays the answer when no row matches the code.
  NTSTATUS status = STATUS_INVALID_PARAMETER;
  for (const Code& code : kCodes)
    if (code.code == parameters.IoControlCode) status = code.handle(c);
  // Handlers such as get_device_descriptor store a byte count even when the read failed; a failed
  // request must report none.
  if (!NT_SUCCESS(status)) irp->IoStatus.Information = 0;
  // From here on the device may be removed, so only the request is touched.
  release_reference(dev);
  return complete_request(irp, status);
}
