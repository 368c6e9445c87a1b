// The driver's frame: entry, devices, Plug and Play and power, open and close.
#include "usbdriver/driver.h"

#include <mutex>
#include <new>

#include "usbdriver/devicemap.h"
#include "usbdriver/iso.h"
#include "usbdriver/urbio.h"

namespace {

constexpr uint16_t kStringLanguage = 0x0409;
// A string is read this far first, to learn its length.
constexpr uint32_t kStringProbe = 4;
constexpr uint8_t kVendorString = 1;
constexpr uint8_t kDeviceString = 2;
constexpr uint8_t kSerialString = 3;
constexpr char kNoInterfaceMessage[] = "USBPORT.SYS: Kabumm!!!\n";

// Driver-wide: the devices started and not yet removed, as published.
std::mutex count_lock;
int32_t started_devices = 0;

NTSTATUS change_count(int32_t by) {
  std::lock_guard guard(count_lock);
  started_devices += by;
  return devicemap_write_count(started_devices);
}

// The text of a string descriptor, without its header; empty when the
// device cannot give it.
struct UsbString {
  PoolBuffer descriptor;
  size_t length = 0;
  std::span<const uint8_t> text() const {
    return length ? std::span<const uint8_t>(descriptor.data() + 2, length)
                  : std::span<const uint8_t>();
  }
};

UsbString read_string(DeviceExtension& dev, uint8_t index) {
  UsbString out;
  PoolBuffer probe(NonPagedPool, kStringProbe, kUsbPortTag);
  if (!probe) return out;
  UsbRead read = read_descriptor(dev, probe.data(), kStringProbe, USB_STRING_DESCRIPTOR_TYPE, index,
                                 kStringLanguage);
  if (!NT_SUCCESS(read.status) || read.bytes < 1) return out;
  out.descriptor = PoolBuffer(NonPagedPool, probe.data()[0], kUsbPortTag);
  if (!out.descriptor) return out;
  read = read_descriptor(dev, out.descriptor.data(), probe.data()[0], USB_STRING_DESCRIPTOR_TYPE,
                         index, kStringLanguage);
  // UTF-16 text: whole characters behind the two-byte header.
  if (NT_SUCCESS(read.status) && read.bytes > 2) out.length = (read.bytes - 2) & ~size_t{1};
  return out;
}

NTSTATUS write_device_record(DeviceExtension& dev) {
  const UsbString vendor = read_string(dev, kVendorString);
  const UsbString device = read_string(dev, kDeviceString);
  const UsbString serial = read_string(dev, kSerialString);
  return devicemap_write_device(dev.instance, {vendor.text(), device.text(), serial.text()});
}

NTSTATUS start_sequence(DeviceExtension& dev) {
  const NTSTATUS configured = configure_device(dev);
  if (!NT_SUCCESS(configured)) return configured;
  const NTSTATUS status = write_device_record(dev);
  // A start after a stop does not count the device again.
  if (!dev.counted) {
    dev.counted = true;
    change_count(1);
  }
  return status;
}

NTSTATUS signal_event(DEVICE_OBJECT*, IRP*, void* context) {
  KeSetEvent(static_cast<KEVENT*>(context));
  return STATUS_MORE_PROCESSING_REQUIRED;
}

// Sends the request down and waits until the lower drivers are done with
// it; the request is then ours again.
NTSTATUS forward_and_wait(DeviceExtension& dev, IRP* irp) {
  KEVENT done;
  KeInitializeEvent(&done, NotificationEvent, false);
  IoCopyCurrentIrpStackLocationToNext(irp);
  IoSetCompletionRoutine(irp, signal_event, &done, true, true, true);
  if (IoCallDriver(dev.lower, irp) == STATUS_PENDING) KeWaitForSingleObject(&done);
  return irp->IoStatus.Status;
}

NTSTATUS pass_down(DeviceExtension& dev, IRP* irp) {
  IoSkipCurrentIrpStackLocation(irp);
  return IoCallDriver(dev.lower, irp);
}

template <class Each>
void for_each_pipe(DeviceExtension& dev, Each each) {
  const std::shared_ptr<const InterfaceInfo> info = dev.interface_info();
  for (uint32_t i = 0; info && i < info->pipe_count(); ++i) each(info->pipe(i).PipeHandle);
}

// Waits for every request in progress, then deletes the device.
NTSTATUS remove_device(DeviceExtension& dev, IRP* irp) {
  if (dev.counted) {
    dev.counted = false;
    change_count(-1);
  }
  devicemap_delete_device(dev.instance);
  dev.removing = true;
  // A running stream ends with its requests; none goes down after the abort.
  iso_stream_stop(dev);
  if (dev.interface_info())
    for_each_pipe(dev, [&](USBD_PIPE_HANDLE pipe) { abort_pipe(dev, pipe); });
  else
    DbgPrint(kNoInterfaceMessage);
  release_reference(dev);  // this request's
  release_reference(dev);  // the one the device started with
  KeWaitForSingleObject(&dev.remove_event);
  const NTSTATUS status = pass_down(dev, irp);

  dev.release();
  IoDeleteSymbolicLink(usbport_link_name(dev.instance));
  IoDetachDevice(dev.lower);
  IoDeleteDevice(dev.self);
  return status;
}

NTSTATUS dispatch_pnp(DEVICE_OBJECT* device, IRP* irp) {
  DeviceExtension& dev = extension_of(device);
  if (!take_reference(dev)) {
    irp->IoStatus.Information = 0;
    return complete_request(irp, STATUS_DELETE_PENDING);
  }
  IO_STACK_LOCATION* location = IoGetCurrentIrpStackLocation(irp);
  NTSTATUS status;
  switch (location->MinorFunction) {
    case IRP_MN_START_DEVICE:
      status = forward_and_wait(dev, irp);
      if (NT_SUCCESS(status)) {
        status = start_sequence(dev);
        irp->IoStatus.Information = 0;
        dev.started = NT_SUCCESS(status);
      }
      complete_request(irp, status);
      break;
    case IRP_MN_STOP_DEVICE:
      pass_down(dev, irp);
      // Stopped, the device takes no opens and has no pipes until it starts again.
      dev.started = false;
      status = unconfigure_device(dev);
      break;
    case IRP_MN_QUERY_CAPABILITIES: {
      DEVICE_CAPABILITIES* capabilities = location->Parameters.DeviceCapabilities.Capabilities;
      if (capabilities->Version >= 1) {
        status = forward_and_wait(dev, irp);
        if (NT_SUCCESS(status)) capabilities->SurpriseRemovalOK = true;
        complete_request(irp, status);
      } else {
        status = pass_down(dev, irp);
      }
      break;
    }
    case IRP_MN_SURPRISE_REMOVAL:
      for_each_pipe(dev, [&](USBD_PIPE_HANDLE pipe) { reset_pipe(dev, pipe); });
      status = pass_down(dev, irp);
      break;
    case IRP_MN_REMOVE_DEVICE:
      return remove_device(dev, irp);
    default:
      status = pass_down(dev, irp);
  }
  release_reference(dev);
  return status;
}

NTSTATUS dispatch_power(DEVICE_OBJECT* device, IRP* irp) {
  irp->IoStatus = {};
  IoCopyCurrentIrpStackLocationToNext(irp);
  PoStartNextPowerIrp(irp);
  // The request is not touched after it went down: one the lower driver
  // pended is marked so on its way back up.
  return PoCallDriver(extension_of(device).lower, irp);
}

NTSTATUS dispatch_create(DEVICE_OBJECT* device, IRP* irp) {
  DeviceExtension& dev = extension_of(device);
  if (!take_reference(dev)) return complete_request(irp, STATUS_DELETE_PENDING);
  NTSTATUS status = STATUS_UNSUCCESSFUL;
  if (dev.started) {
    ++dev.open_handles;
    status = STATUS_SUCCESS;
  }
  release_reference(dev);
  return complete_request(irp, status);
}

NTSTATUS dispatch_close(DEVICE_OBJECT* device, IRP* irp) {
  DeviceExtension& dev = extension_of(device);
  if (take_reference(dev)) {
    --dev.open_handles;
    release_reference(dev);
  }
  return complete_request(irp, STATUS_SUCCESS);
}

NTSTATUS add_device(DRIVER_OBJECT* driver, DEVICE_OBJECT* physical) {
  NTSTATUS status = STATUS_UNSUCCESSFUL;
  DEVICE_OBJECT* device = nullptr;
  uint16_t instance = 0;
  for (; instance < kUsbPortMaxInstances; ++instance) {
    status = IoCreateDevice(driver, sizeof(DeviceExtension), usbport_device_name(instance),
                            FILE_DEVICE_UNKNOWN, 0, true, &device);
    if (!NT_SUCCESS(status)) continue;
    status = IoCreateSymbolicLink(usbport_link_name(instance), usbport_device_name(instance));
    if (NT_SUCCESS(status)) break;
    IoDeleteDevice(device);
    device = nullptr;
  }
  if (!device) return status;
  device->Flags |= DO_DIRECT_IO | DO_POWER_PAGABLE;
  device->Flags &= ~DO_DEVICE_INITIALIZING;
  auto* dev = new (device->DeviceExtension) DeviceExtension;
  dev->self = device;
  dev->physical = physical;
  dev->lower = IoAttachDeviceToDeviceStack(device, physical);
  dev->instance = instance;
  KeInitializeEvent(&dev->remove_event, NotificationEvent, false);
  return STATUS_SUCCESS;
}

void unload(DRIVER_OBJECT*) { devicemap_delete_count(); }

}  // namespace

NTSTATUS complete_request(IRP* irp, NTSTATUS status) {
  irp->IoStatus.Status = status;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  return status;
}

NTSTATUS DriverEntry(DRIVER_OBJECT* driver) {
  driver->MajorFunction[IRP_MJ_CREATE] = dispatch_create;
  driver->MajorFunction[IRP_MJ_CLOSE] = dispatch_close;
  driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = dispatch_device_control;
  driver->MajorFunction[IRP_MJ_PNP] = dispatch_pnp;
  driver->MajorFunction[IRP_MJ_POWER] = dispatch_power;
  driver->DriverUnload = unload;
  driver->AddDevice = add_device;
  const NTSTATUS status = devicemap_create();
  if (!NT_SUCCESS(status)) return status;
  std::lock_guard guard(count_lock);
  started_devices = 0;
  return devicemap_write_count(0);
}
