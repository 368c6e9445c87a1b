// The managers around a driver: loader, PnP and power manager, user mode.
#include "platform/ntkernel/ntsim.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ntkernel/ntstate.h"

namespace {

// The driver is not called with this lock held, so a request that blocks in one does not stop
// calls on other handles. Numbers start at 1, which leaves 0 to mean no handle.
struct Handles {
  std::mutex lock;
  std::map<int, DEVICE_OBJECT*> open;
  int next = 1;
};

Handles& handles() {
  static Handles h;
  return h;
}

DEVICE_OBJECT* top_of_stack(DEVICE_OBJECT* device) {
  while (device->AttachedDevice) device = device->AttachedDevice;
  return device;
}

// A request of a manager, sent to device and waited for; fill sets up the
// driver's location.
template <class Fill>
IO_STATUS_BLOCK send(DEVICE_OBJECT* device, NTSTATUS initial, Fill fill) {
  // The request, its event and its status block all belong to this frame, so the function must not
  // return before the request has been completed.
  auto irp = std::make_unique<IRP>();
  irp->StackCount = device->StackSize;
  irp->CurrentLocation = device->StackSize;
  irp->Origin = IrpOrigin::Manager;
  KEVENT done;
  KeInitializeEvent(&done, NotificationEvent, false);
  IO_STATUS_BLOCK iosb;
  irp->UserEvent = &done;
  irp->UserIosb = &iosb;
  irp->IoStatus.Status = initial;
  fill(irp.get(), IoGetNextIrpStackLocation(irp.get()));
  // The dispatch result is ignored: the final status is read from iosb after the event is set,
  // which covers drivers that complete at once and those that answer STATUS_PENDING.
  IoCallDriver(device, irp.get());
  KeWaitForSingleObject(&done);
  return iosb;
}

}  // namespace

void ntsim_reset() {
  ntkernel::pool_reset();
  ntkernel::names_reset();
  ntkernel::registry_reset();
  ntkernel::log_reset();
}

DRIVER_OBJECT* ntsim_load_driver(DriverEntryRoutine entry, NTSTATUS* status) {
  auto driver = std::make_unique<DRIVER_OBJECT>();
  *status = entry(driver.get());
  // On success the caller owns the object until ntsim_unload_driver deletes it; on failure the
  // unique_ptr destroys it here.
  return NT_SUCCESS(*status) ? driver.release() : nullptr;
}

void ntsim_unload_driver(DRIVER_OBJECT* driver) {
  if (driver->DriverUnload) driver->DriverUnload(driver);
  delete driver;
}

NTSTATUS ntsim_add_device(DRIVER_OBJECT* driver, DEVICE_OBJECT* physical) {
  return driver->AddDevice(driver, physical);
}

NTSTATUS ntsim_pnp(DEVICE_OBJECT* physical, uint8_t minor, DEVICE_CAPABILITIES* capabilities) {
  // Starts at the top, so that drivers attached above the physical device see the request before
  // it does.
  return send(top_of_stack(physical), STATUS_NOT_SUPPORTED,
              [&](IRP*, IO_STACK_LOCATION* next) {
                next->MajorFunction = IRP_MJ_PNP;
                next->MinorFunction = minor;
                next->Parameters.DeviceCapabilities.Capabilities = capabilities;
              })
      .Status;
}

NTSTATUS ntsim_power(DEVICE_OBJECT* physical, uint8_t minor) {
  return send(top_of_stack(physical), STATUS_SUCCESS,
              [&](IRP*, IO_STACK_LOCATION* next) {
                next->MajorFunction = IRP_MJ_POWER;
                next->MinorFunction = minor;
              })
      .Status;
}

NTSTATUS ntsim_open(const std::string& name, int* handle) {
  *handle = 0;
  DEVICE_OBJECT* device;
  NTSTATUS status = ntkernel::open_device(name, &device);
  if (!NT_SUCCESS(status)) return status;
  status = send(device, STATUS_SUCCESS, [](IRP*, IO_STACK_LOCATION* next) {
             next->MajorFunction = IRP_MJ_CREATE;
           }).Status;
  if (!NT_SUCCESS(status)) {
    // Gives back the reference open_device took; otherwise an exclusive device would count as open
    // after a failed create.
    ntkernel::leave_device(device, &DEVICE_OBJECT::OpenCount);
    return status;
  }
  std::lock_guard guard(handles().lock);
  *handle = handles().next++;
  handles().open[*handle] = device;
  return status;
}

NTSTATUS ntsim_close(int handle) {
  DEVICE_OBJECT* device;
  {
    std::lock_guard guard(handles().lock);
    auto it = handles().open.find(handle);
    if (it == handles().open.end()) return STATUS_INVALID_HANDLE;
    device = it->second;
    // Removed under the lock, so that of two closes of one handle only the first goes on and drops
    // the reference.
    handles().open.erase(it);
  }
  NTSTATUS status = STATUS_SUCCESS;
  // A device the driver has deleted gets no close request, but the handle's reference is still
  // dropped below.
  if (ntkernel::enter_device(device, &DEVICE_OBJECT::Calls)) {
    status = send(device, STATUS_SUCCESS, [](IRP*, IO_STACK_LOCATION* next) {
               next->MajorFunction = IRP_MJ_CLOSE;
             }).Status;
    ntkernel::leave_device(device, &DEVICE_OBJECT::Calls);
  }
  // Comes last because it may free the device.
  ntkernel::leave_device(device, &DEVICE_OBJECT::OpenCount);
  return status;
}

NTSTATUS ntsim_ioctl(int handle, uint32_t code, std::span<const uint8_t> in, std::span<uint8_t> out,
                     uint32_t* information) {
  if (information) *information = 0;
  DEVICE_OBJECT* device;
  {
    std::lock_guard guard(handles().lock);
    auto it = handles().open.find(handle);
    if (it == handles().open.end()) return STATUS_INVALID_HANDLE;
    device = it->second;
  }
  if (!ntkernel::enter_device(device, &DEVICE_OBJECT::Calls)) return STATUS_DELETE_PENDING;

  const uint32_t method = code & 3;
  const bool buffered = method == METHOD_BUFFERED;
  std::vector<uint8_t> system;
  if (method != METHOD_NEITHER) {
    // A buffered code with 3 bytes in and 6 out gets 6 bytes: the input, then three zeros from
    // resize. Direct codes need room for the input alone, as their output goes through the MDL.
    system.resize(buffered ? std::max(in.size(), out.size()) : in.size());
    if (!in.empty()) std::memcpy(system.data(), in.data(), in.size());
  }
  MDL mdl{out.data(), static_cast<uint32_t>(out.size())};
  const bool direct = method == METHOD_IN_DIRECT || method == METHOD_OUT_DIRECT;

  const IO_STATUS_BLOCK done = send(device, STATUS_SUCCESS, [&](IRP* r, IO_STACK_LOCATION* next) {
    r->AssociatedIrp.SystemBuffer = system.empty() ? nullptr : system.data();
    r->MdlAddress = direct && !out.empty() ? &mdl : nullptr;
    r->UserBuffer = method == METHOD_NEITHER ? out.data() : nullptr;
    next->MajorFunction = IRP_MJ_DEVICE_CONTROL;
    next->Parameters.DeviceIoControl.IoControlCode = code;
    next->Parameters.DeviceIoControl.InputBufferLength = static_cast<uint32_t>(in.size());
    next->Parameters.DeviceIoControl.OutputBufferLength = static_cast<uint32_t>(out.size());
    next->Parameters.DeviceIoControl.Type3InputBuffer =
        method == METHOD_NEITHER ? in.data() : nullptr;
  });
  ntkernel::leave_device(device, &DEVICE_OBJECT::Calls);
  const NTSTATUS status = done.Status;
  const uintptr_t info = done.Information;
  // Must come before the copy below, which would otherwise run past both buffers. The caller's
  // information count stays at the 0 set on entry.
  if (NT_SUCCESS(status) && info > out.size()) {
    ntsim_violation("device control reported more bytes than its output buffer holds");
    return status;
  }
  // Copies the reported count, not the whole buffer, so the rest of the caller's output keeps its
  // old bytes.
  if (buffered && NT_SUCCESS(status) && info) std::memcpy(out.data(), system.data(), info);
  if (information) *information = NT_SUCCESS(status) ? static_cast<uint32_t>(info) : 0;
  return status;
}
