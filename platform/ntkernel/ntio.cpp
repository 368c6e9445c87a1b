/*
 * Simulates the I/O manager: a namespace of devices and links, device stacks, and requests that
 * travel down and complete back up. IoCallDriver lowers a request's CurrentLocation and calls that
 * driver; IoCompleteRequest raises it again, running completion routines, until finish hands over
 * the result. Names, armed failures and device lifetimes share one lock, the test log has another.
 * Neither lock is recursive, so helpers such as armed_failure and free_if_unused rely on the
 * caller holding it.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "platform/ntkernel/ntpool.h"
#include "platform/ntkernel/ntsim.h"
#include "platform/ntkernel/ntstate.h"

namespace {

constexpr uint32_t kIrpTag = pool_tag("Irp ");

// The object namespace: named devices, symbolic links and armed failures,
// all by lower-case name.
struct Names {
  // Also guards Deleted, OpenCount and Calls of the device objects.
  std::mutex lock;
  std::map<std::string, DEVICE_OBJECT*> devices;
  std::map<std::string, std::string> links;  // link -> device name
  std::map<std::string, NTSTATUS> failures;
};

Names& names() {
  static Names n;
  return n;
}

struct Log {
  std::mutex lock;
  std::vector<std::string> debug;
  std::vector<std::string> violations;
  int power_starts = 0;
};

Log& log() {
  static Log l;
  return l;
}

// The default dispatch routine. Completing may free the request, so the status is returned as a
// constant and not read back from it.
NTSTATUS invalid_request(DEVICE_OBJECT*, IRP* irp) {
  irp->IoStatus.Status = STATUS_INVALID_DEVICE_REQUEST;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  return STATUS_INVALID_DEVICE_REQUEST;
}

// Call with the namespace lock held. STATUS_SUCCESS means that nothing is armed for the name.
NTSTATUS armed_failure(const std::string& key) {
  auto it = names().failures.find(key);
  return it == names().failures.end() ? STATUS_SUCCESS : it->second;
}

void init_irp(IRP* irp, int8_t stack_size, IrpOrigin origin) {
  // CurrentLocation starts one past the top: with two locations it is 2, and the first
  // IoCallDriver moves it to Stack[1].
  irp->StackCount = stack_size;
  irp->CurrentLocation = stack_size;
  irp->Origin = origin;
}

// The request has left its topmost driver.
void finish(IRP* irp) {
  // A driver that allocated a request must stop the walk with a completion routine answering
  // STATUS_MORE_PROCESSING_REQUIRED. The request is not freed here, as it still belongs to that
  // driver.
  if (irp->Origin == IrpOrigin::Driver) {
    ntsim_violation("a driver's own request was completed past its top");
    return;
  }
  if (irp->UserIosb) *irp->UserIosb = irp->IoStatus;
  // Read out before the request is freed. The event is set last because the waiter may return at
  // once, and its status block must be filled by then.
  KEVENT* event = irp->UserEvent;
  if (irp->Origin == IrpOrigin::Built) IoFreeIrp(irp);
  if (event) KeSetEvent(event);
}

}  // namespace

std::string ntkernel::lower_case(const std::string& text) {
  std::string out = text;
  // Goes through unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

DRIVER_OBJECT::DRIVER_OBJECT() {
  std::fill(std::begin(MajorFunction), std::end(MajorFunction), invalid_request);
}

NTSTATUS IoCreateDevice(DRIVER_OBJECT* driver, size_t extension_size, const std::string& name,
                        uint32_t device_type, uint32_t characteristics, bool exclusive,
                        DEVICE_OBJECT** device) {
  *device = nullptr;
  const std::string key = ntkernel::lower_case(name);
  std::lock_guard guard(names().lock);
  // Unnamed devices skip the armed failures and the collision check, and are not entered in the
  // namespace.
  if (!name.empty()) {
    if (NTSTATUS failure = armed_failure(key)) return failure;
    // Devices and links share one set of names, compared without regard to case.
    if (names().devices.count(key) || names().links.count(key)) return STATUS_OBJECT_NAME_COLLISION;
  }
  auto* d = new DEVICE_OBJECT;
  d->DriverObject = driver;
  // Raw memory: no constructor runs here and no destructor when free_if_unused releases it.
  d->DeviceExtension = extension_size ? ::operator new(extension_size) : nullptr;
  d->Flags = DO_DEVICE_INITIALIZING | (exclusive ? DO_EXCLUSIVE : 0);
  d->DeviceType = device_type;
  d->Characteristics = characteristics;
  d->Name = name;
  if (!name.empty()) names().devices[key] = d;
  *device = d;
  return STATUS_SUCCESS;
}

namespace {

// With the namespace lock held.
void free_if_unused(DEVICE_OBJECT* device) {
  // A device deleted with one handle open stays until leave_device brings OpenCount to 0; with no
  // handle or call it goes within IoDeleteDevice.
  if (!device->Deleted || device->OpenCount || device->Calls) return;
  ::operator delete(device->DeviceExtension);
  delete device;
}

}  // namespace

void IoDeleteDevice(DEVICE_OBJECT* device) {
  std::lock_guard guard(names().lock);
  // The name is free for a new device at once, even while the old object lives on.
  if (!device->Name.empty()) names().devices.erase(ntkernel::lower_case(device->Name));
  device->Deleted = true;
  free_if_unused(device);
}

NTSTATUS ntkernel::open_device(const std::string& name, DEVICE_OBJECT** device) {
  std::string key = lower_case(name);
  std::lock_guard guard(names().lock);
  // One step only: the target of a link is looked up among the devices, not among further links.
  if (auto link = names().links.find(key); link != names().links.end()) key = link->second;
  auto it = names().devices.find(key);
  if (it == names().devices.end()) return STATUS_OBJECT_NAME_NOT_FOUND;
  DEVICE_OBJECT* d = it->second;
  if ((d->Flags & DO_EXCLUSIVE) && d->OpenCount > 0) return STATUS_ACCESS_DENIED;
  ++d->OpenCount;
  *device = d;
  return STATUS_SUCCESS;
}

// The caller picks the counter, OpenCount or Calls, and owes a leave_device with the same one only
// when the answer is true. Deleted is read from the object itself, so something must still keep
// the device alive.
bool ntkernel::enter_device(DEVICE_OBJECT* device, int DEVICE_OBJECT::*count) {
  std::lock_guard guard(names().lock);
  if (device->Deleted) return false;
  ++(device->*count);
  return true;
}

// May free the device, so the caller must not use it afterwards unless it holds another count.
void ntkernel::leave_device(DEVICE_OBJECT* device, int DEVICE_OBJECT::*count) {
  std::lock_guard guard(names().lock);
  --(device->*count);
  free_if_unused(device);
}

NTSTATUS IoCreateSymbolicLink(const std::string& link, const std::string& device_name) {
  const std::string key = ntkernel::lower_case(link);
  std::lock_guard guard(names().lock);
  if (NTSTATUS failure = armed_failure(key)) return failure;
  if (names().devices.count(key) || names().links.count(key)) return STATUS_OBJECT_NAME_COLLISION;
  // The target need not exist yet; it is looked up when the link is opened.
  names().links[key] = ntkernel::lower_case(device_name);
  return STATUS_SUCCESS;
}

NTSTATUS IoDeleteSymbolicLink(const std::string& link) {
  std::lock_guard guard(names().lock);
  return names().links.erase(ntkernel::lower_case(link)) ? STATUS_SUCCESS
                                                         : STATUS_OBJECT_NAME_NOT_FOUND;
}

bool ntsim_object_exists(const std::string& name) {
  const std::string key = ntkernel::lower_case(name);
  std::lock_guard guard(names().lock);
  return names().devices.count(key) || names().links.count(key);
}

// Stays armed for each later attempt to create a device or link of that name, until names_reset.
void ntsim_fail_name(const std::string& name, NTSTATUS status) {
  std::lock_guard guard(names().lock);
  names().failures[ntkernel::lower_case(name)] = status;
}

// Clears the armed failures only; devices and links remain.
void ntkernel::names_reset() {
  std::lock_guard guard(names().lock);
  names().failures.clear();
}

DEVICE_OBJECT* IoAttachDeviceToDeviceStack(DEVICE_OBJECT* source, DEVICE_OBJECT* target) {
  // The new device goes above whatever is already attached. On a target of stack size 1 that has
  // one device of size 2 above it, source gets size 3 and the middle device is returned.
  DEVICE_OBJECT* top = target;
  while (top->AttachedDevice) top = top->AttachedDevice;
  top->AttachedDevice = source;
  source->StackSize = static_cast<int8_t>(top->StackSize + 1);
  return top;
}

// Takes the device below, as returned by IoAttachDeviceToDeviceStack, not the one being detached.
void IoDetachDevice(DEVICE_OBJECT* lower) { lower->AttachedDevice = nullptr; }

IRP* IoAllocateIrp(int8_t stack_size) {
  if (stack_size < 1 || stack_size > kMaxStackSize) return nullptr;
  void* block = ExAllocatePoolWithTag(NonPagedPool, sizeof(IRP), kIrpTag);
  if (!block) return nullptr;
  // Built in place in a pool block, so IoFreeIrp has to run the destructor itself before giving
  // the block back.
  IRP* irp = new (block) IRP;
  init_irp(irp, stack_size, IrpOrigin::Driver);
  return irp;
}

void IoFreeIrp(IRP* irp) {
  irp->~IRP();
  ExFreePool(irp);
}

void IoReuseIrp(IRP* irp, NTSTATUS status) {
  // Size and origin are saved because rebuilding the request resets every field. The status is
  // stored last for the same reason.
  const int8_t stack_size = irp->StackCount;
  const IrpOrigin origin = irp->Origin;
  irp->~IRP();
  new (irp) IRP;
  init_irp(irp, stack_size, origin);
  irp->IoStatus.Status = status;
}

IRP* IoBuildDeviceIoControlRequest(uint32_t code, DEVICE_OBJECT* device, void* in,
                                   uint32_t in_length, void* out, uint32_t out_length,
                                   bool internal, KEVENT* event, IO_STATUS_BLOCK* iosb) {
  IRP* irp = IoAllocateIrp(device->StackSize);
  if (!irp) return nullptr;
  // IoAllocateIrp marks requests as a driver's own; this origin makes finish free the request on
  // completion.
  irp->Origin = IrpOrigin::Built;
  irp->UserEvent = event;
  irp->UserIosb = iosb;
  irp->UserBuffer = out;
  // No driver holds the request yet, so the next location is that of the top driver.
  IO_STACK_LOCATION* next = IoGetNextIrpStackLocation(irp);
  next->MajorFunction = internal ? IRP_MJ_INTERNAL_DEVICE_CONTROL : IRP_MJ_DEVICE_CONTROL;
  next->Parameters.DeviceIoControl.IoControlCode = code;
  next->Parameters.DeviceIoControl.InputBufferLength = in_length;
  next->Parameters.DeviceIoControl.OutputBufferLength = out_length;
  next->Parameters.DeviceIoControl.Type3InputBuffer = in;
  return irp;
}

IO_STACK_LOCATION* IoGetCurrentIrpStackLocation(IRP* irp) {
  // Valid only after IoCallDriver has given the request to a driver; before that the index equals
  // StackCount.
  return &irp->Stack[irp->CurrentLocation];
}

IO_STACK_LOCATION* IoGetNextIrpStackLocation(IRP* irp) {
  return &irp->Stack[irp->CurrentLocation - 1];
}

// Cancels out the decrement in IoCallDriver: from 1 up to 2 and back to 1. The lower driver reuses
// this location, including the completion routine set by the driver above.
void IoSkipCurrentIrpStackLocation(IRP* irp) { ++irp->CurrentLocation; }

void IoCopyCurrentIrpStackLocationToNext(IRP* irp) {
  IO_STACK_LOCATION* next = IoGetNextIrpStackLocation(irp);
  *next = *IoGetCurrentIrpStackLocation(irp);
  // The copied routine belongs to the driver above. Left in the lower location, it would run a
  // second time during completion.
  next->Control = 0;
  next->CompletionRoutine = nullptr;
  next->Context = nullptr;
}

void IoSetCompletionRoutine(IRP* irp, PIO_COMPLETION_ROUTINE routine, void* context,
                            bool on_success, bool on_error, bool on_cancel) {
  // Stored in the lower driver's location, so call this after IoCopyCurrentIrpStackLocationToNext,
  // which clears the routine there.
  IO_STACK_LOCATION* next = IoGetNextIrpStackLocation(irp);
  next->CompletionRoutine = routine;
  next->Context = context;
  next->Control = (on_success ? SL_INVOKE_ON_SUCCESS : 0) | (on_error ? SL_INVOKE_ON_ERROR : 0) |
                  (on_cancel ? SL_INVOKE_ON_CANCEL : 0);
}

void IoMarkIrpPending(IRP* irp) {
  IoGetCurrentIrpStackLocation(irp)->Control |= SL_PENDING_RETURNED;
}

NTSTATUS IoCallDriver(DEVICE_OBJECT* device, IRP* irp) {
  // Location 0 is the lowest driver's, so there is nothing further down.
  if (irp->CurrentLocation <= 0) {
    ntsim_violation("a request was passed below the bottom of its stack");
    irp->IoStatus.Status = STATUS_INVALID_PARAMETER;
    return STATUS_INVALID_PARAMETER;
  }
  // Moves first, so that the called driver finds its own parameters as the current location.
  --irp->CurrentLocation;
  IO_STACK_LOCATION* location = IoGetCurrentIrpStackLocation(irp);
  location->DeviceObject = device;
  return device->DriverObject->MajorFunction[location->MajorFunction](device, irp);
}

void IoCompleteRequest(IRP* irp, int8_t) {
  // Starts at the completing driver. With two locations, completion at 0 runs the routine in
  // Stack[0] for the upper driver, then the one in Stack[1] for the sender, then finish.
  for (int at = irp->CurrentLocation; at < irp->StackCount; ++at) {
    IO_STACK_LOCATION& location = irp->Stack[at];
    irp->PendingReturned = location.Control & SL_PENDING_RETURNED;
    const NTSTATUS status = irp->IoStatus.Status;
    const bool wanted =
        location.Control & (NT_SUCCESS(status) ? SL_INVOKE_ON_SUCCESS : SL_INVOKE_ON_ERROR);
    PIO_COMPLETION_ROUTINE routine = wanted ? location.CompletionRoutine : nullptr;
    void* context = location.Context;
    // Makes the upper driver's location current before its routine runs. Routine, context and
    // device are read beforehand, as the routine may free or reuse the request.
    irp->CurrentLocation = static_cast<int8_t>(at + 1);
    // Null above the top location, since the sender of the request has no location of its own.
    DEVICE_OBJECT* upper = at + 1 < irp->StackCount ? irp->Stack[at + 1].DeviceObject : nullptr;
    if (routine) {
      // The routine has taken the request back and may even have freed it, so it is not touched
      // again.
      if (routine(upper, irp, context) == STATUS_MORE_PROCESSING_REQUIRED) return;
    } else if (irp->PendingReturned && at + 1 < irp->StackCount) {
      // With no routine to pass the pending mark on, it is carried up here. A routine that runs
      // has to call IoMarkIrpPending itself when PendingReturned is set.
      irp->Stack[at + 1].Control |= SL_PENDING_RETURNED;
    }
  }
  finish(irp);
}

uint8_t* MmGetSystemAddressForMdlSafe(MDL* mdl) { return mdl->StartVa; }

void PoStartNextPowerIrp(IRP*) {
  std::lock_guard guard(log().lock);
  // Only counted; no power request is held back or started.
  ++log().power_starts;
}

NTSTATUS PoCallDriver(DEVICE_OBJECT* device, IRP* irp) { return IoCallDriver(device, irp); }

void DbgPrint(const char* text) {
  std::lock_guard guard(log().lock);
  log().debug.emplace_back(text);
}

std::vector<std::string> ntsim_debug_output() {
  std::lock_guard guard(log().lock);
  // Returns a copy made under the lock, so a test can read it while other threads go on logging.
  return log().debug;
}

std::vector<std::string> ntsim_violations() {
  std::lock_guard guard(log().lock);
  return log().violations;
}

void ntsim_violation(const std::string& what) {
  std::lock_guard guard(log().lock);
  log().violations.push_back(what);
}

int ntsim_power_starts() {
  std::lock_guard guard(log().lock);
  return log().power_starts;
}

void ntkernel::log_reset() {
  std::lock_guard guard(log().lock);
  log().debug.clear();
  log().violations.clear();
  log().power_starts = 0;
}
