// The kernel's I/O model, as small as a device driver over a bus driver
// needs: driver and device objects with names and symbolic links, device
// stacks, requests (IRPs) with one stack location per driver, completion
// routines, and the power and debug calls. Everything runs in user space;
// "dispatch level" is simply another thread.
//
// Stack locations: Stack[0] belongs to the lowest driver. IoCallDriver
// moves to the next lower location and calls the device's dispatch routine
// for that location's major function. IoCompleteRequest walks back up,
// calling each completion routine that the driver above set in the
// completing driver's location; a routine answering
// STATUS_MORE_PROCESSING_REQUIRED stops the walk and owns the request again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ntkernel/ntevent.h"
#include "platform/ntkernel/ntstatus.h"

struct DEVICE_OBJECT;
struct DRIVER_OBJECT;
struct IRP;

// clang-format off
constexpr uint32_t FILE_DEVICE_UNKNOWN = 0x22;
constexpr uint32_t METHOD_BUFFERED     = 0;
constexpr uint32_t METHOD_IN_DIRECT    = 1;
constexpr uint32_t METHOD_OUT_DIRECT   = 2;
constexpr uint32_t METHOD_NEITHER      = 3;
constexpr uint32_t FILE_ANY_ACCESS     = 0;

constexpr uint8_t IRP_MJ_CREATE                  = 0x00;
constexpr uint8_t IRP_MJ_CLOSE                   = 0x02;
constexpr uint8_t IRP_MJ_DEVICE_CONTROL          = 0x0E;
constexpr uint8_t IRP_MJ_INTERNAL_DEVICE_CONTROL = 0x0F;
constexpr uint8_t IRP_MJ_POWER                   = 0x16;
constexpr uint8_t IRP_MJ_PNP                     = 0x1B;
constexpr uint8_t IRP_MJ_MAXIMUM_FUNCTION        = 0x1B;

constexpr uint8_t IRP_MN_START_DEVICE       = 0x00;
constexpr uint8_t IRP_MN_QUERY_REMOVE_DEVICE = 0x01;
constexpr uint8_t IRP_MN_REMOVE_DEVICE      = 0x02;
constexpr uint8_t IRP_MN_STOP_DEVICE        = 0x04;
constexpr uint8_t IRP_MN_QUERY_CAPABILITIES = 0x09;
constexpr uint8_t IRP_MN_SURPRISE_REMOVAL   = 0x17;
constexpr uint8_t IRP_MN_SET_POWER          = 0x02;

// Device object flags.
constexpr uint32_t DO_EXCLUSIVE           = 0x0008;
constexpr uint32_t DO_DIRECT_IO           = 0x0010;
constexpr uint32_t DO_DEVICE_INITIALIZING = 0x0080;
constexpr uint32_t DO_POWER_PAGABLE       = 0x2000;

// Stack location control bits.
constexpr uint8_t SL_PENDING_RETURNED = 0x01;
constexpr uint8_t SL_INVOKE_ON_CANCEL = 0x20;
constexpr uint8_t SL_INVOKE_ON_SUCCESS = 0x40;
constexpr uint8_t SL_INVOKE_ON_ERROR  = 0x80;

constexpr int8_t IO_NO_INCREMENT = 0;
constexpr int kMaxStackSize = 8;
// clang-format on

constexpr uint32_t CTL_CODE(uint32_t device_type, uint32_t function, uint32_t method,
                            uint32_t access) {
  return device_type << 16 | access << 14 | function << 2 | method;
}

using PDRIVER_DISPATCH = NTSTATUS (*)(DEVICE_OBJECT* device, IRP* irp);
using PDRIVER_ADD_DEVICE = NTSTATUS (*)(DRIVER_OBJECT* driver, DEVICE_OBJECT* physical);
using PDRIVER_UNLOAD = void (*)(DRIVER_OBJECT* driver);
using PIO_COMPLETION_ROUTINE = NTSTATUS (*)(DEVICE_OBJECT* device, IRP* irp, void* context);

struct DRIVER_OBJECT {
  DRIVER_OBJECT();  // every major function answers STATUS_INVALID_DEVICE_REQUEST
  PDRIVER_DISPATCH MajorFunction[IRP_MJ_MAXIMUM_FUNCTION + 1];
  PDRIVER_UNLOAD DriverUnload = nullptr;
  PDRIVER_ADD_DEVICE AddDevice = nullptr;
};

struct DEVICE_OBJECT {
  DRIVER_OBJECT* DriverObject = nullptr;
  DEVICE_OBJECT* AttachedDevice = nullptr;  // the device above this one in its stack
  void* DeviceExtension = nullptr;          // the driver's own, of the size it asked for
  uint32_t Flags = 0;
  uint32_t DeviceType = 0;
  uint32_t Characteristics = 0;
  int8_t StackSize = 1;
  std::string Name;  // empty: unnamed
  // Kept by the I/O manager: open handles, calls in progress through them,
  // and whether the driver deleted it. A deleted device object, with its
  // extension, lives on until the last handle and call are gone.
  int OpenCount = 0;
  int Calls = 0;
  bool Deleted = false;
};

struct IO_STATUS_BLOCK {
  NTSTATUS Status = STATUS_SUCCESS;
  uintptr_t Information = 0;
};

// The caller's buffer of a direct-I/O request, locked for the request.
struct MDL {
  uint8_t* StartVa = nullptr;
  uint32_t ByteCount = 0;
};

struct DEVICE_CAPABILITIES {
  uint16_t Size = sizeof(DEVICE_CAPABILITIES);
  uint16_t Version = 1;
  bool Removable = false;
  bool SurpriseRemovalOK = false;
};

struct IO_STACK_LOCATION {
  uint8_t MajorFunction = 0;
  uint8_t MinorFunction = 0;
  uint8_t Control = 0;
  struct {
    struct {
      uint32_t OutputBufferLength = 0;
      uint32_t InputBufferLength = 0;
      uint32_t IoControlCode = 0;
      const void* Type3InputBuffer = nullptr;
    } DeviceIoControl;
    struct {
      void* Argument1 = nullptr;  // internal requests: the request block
    } Others;
    struct {
      DEVICE_CAPABILITIES* Capabilities = nullptr;
    } DeviceCapabilities;
  } Parameters;
  DEVICE_OBJECT* DeviceObject = nullptr;
  PIO_COMPLETION_ROUTINE CompletionRoutine = nullptr;
  void* Context = nullptr;
};

enum class IrpOrigin { Driver, Built, Manager };

struct IRP {
  IO_STATUS_BLOCK IoStatus;
  struct {
    uint8_t* SystemBuffer = nullptr;
  } AssociatedIrp;
  MDL* MdlAddress = nullptr;
  void* UserBuffer = nullptr;
  bool PendingReturned = false;
  int8_t StackCount = 0;
  int8_t CurrentLocation = 0;  // StackCount while no driver holds it
  IO_STACK_LOCATION Stack[kMaxStackSize];
  // Who finishes the request at the top of its stack: requests built by
  // IoBuildDeviceIoControlRequest and those of the I/O and PnP managers set
  // UserEvent and UserIosb there; built ones are then freed.
  IrpOrigin Origin = IrpOrigin::Driver;
  KEVENT* UserEvent = nullptr;
  IO_STATUS_BLOCK* UserIosb = nullptr;
};

// Devices, names and stacks. Deleting a device takes its name at once; the
// object and its extension go once no handle refers to it.
NTSTATUS IoCreateDevice(DRIVER_OBJECT* driver, size_t extension_size, const std::string& name,
                        uint32_t device_type, uint32_t characteristics, bool exclusive,
                        DEVICE_OBJECT** device);
void IoDeleteDevice(DEVICE_OBJECT* device);
NTSTATUS IoCreateSymbolicLink(const std::string& link, const std::string& device_name);
NTSTATUS IoDeleteSymbolicLink(const std::string& link);
// Attaches source on top of target's stack; answers the device it now sits on.
DEVICE_OBJECT* IoAttachDeviceToDeviceStack(DEVICE_OBJECT* source, DEVICE_OBJECT* target);
void IoDetachDevice(DEVICE_OBJECT* lower);

// Requests.
IRP* IoAllocateIrp(int8_t stack_size);  // from the pool; null when it refuses
void IoFreeIrp(IRP* irp);
void IoReuseIrp(IRP* irp, NTSTATUS status);
// A device-control request to device, its next location filled; null when
// the pool refuses. Completion sets *iosb and the event and frees it.
IRP* IoBuildDeviceIoControlRequest(uint32_t code, DEVICE_OBJECT* device, void* in,
                                   uint32_t in_length, void* out, uint32_t out_length,
                                   bool internal, KEVENT* event, IO_STATUS_BLOCK* iosb);
IO_STACK_LOCATION* IoGetCurrentIrpStackLocation(IRP* irp);
IO_STACK_LOCATION* IoGetNextIrpStackLocation(IRP* irp);
void IoSkipCurrentIrpStackLocation(IRP* irp);
void IoCopyCurrentIrpStackLocationToNext(IRP* irp);
// Nothing is cancelled here: a request that ends early completes with an
// error status, so on_cancel has no effect of its own.
void IoSetCompletionRoutine(IRP* irp, PIO_COMPLETION_ROUTINE routine, void* context,
                            bool on_success, bool on_error, bool on_cancel);
void IoMarkIrpPending(IRP* irp);
NTSTATUS IoCallDriver(DEVICE_OBJECT* device, IRP* irp);
void IoCompleteRequest(IRP* irp, int8_t priority_boost);

// The caller's locked buffer in system space.
uint8_t* MmGetSystemAddressForMdlSafe(MDL* mdl);

// Power requests travel down like any other; the power manager is told
// when the next one may start.
void PoStartNextPowerIrp(IRP* irp);
NTSTATUS PoCallDriver(DEVICE_OBJECT* device, IRP* irp);

// Debug output, kept for tests (ntsim_debug_output).
void DbgPrint(const char* text);
