// Test API of the kernel layer: it plays the parts around a driver that the
// kernel would play (loading it, the PnP and power managers, and user mode
// opening the device and sending it device-control requests), and lets a
// test look inside (registry, pool, debug output, waiting threads) and
// inject failures. Not for drivers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/ntkernel/ntio.h"

// Back to a fresh machine: registry with only its fixed keys, no armed
// failures, empty debug output and violation list, counters at zero.
// Devices, handles and pool blocks still alive are kept.
void ntsim_reset();

// Loading: creates the driver object and calls the entry; null (and the
// entry's status) when it fails. Unloading calls the unload routine.
using DriverEntryRoutine = NTSTATUS (*)(DRIVER_OBJECT* driver);
DRIVER_OBJECT* ntsim_load_driver(DriverEntryRoutine entry, NTSTATUS* status);
void ntsim_unload_driver(DRIVER_OBJECT* driver);

// PnP manager: adds the driver's device for a bus driver's physical device,
// sends PnP and power requests to the top of that device's stack and
// answers their final status. PnP requests start as STATUS_NOT_SUPPORTED.
NTSTATUS ntsim_add_device(DRIVER_OBJECT* driver, DEVICE_OBJECT* physical);
NTSTATUS ntsim_pnp(DEVICE_OBJECT* physical, uint8_t minor,
                   DEVICE_CAPABILITIES* capabilities = nullptr);
NTSTATUS ntsim_power(DEVICE_OBJECT* physical, uint8_t minor);
int ntsim_power_starts();  // PoStartNextPowerIrp calls

// User mode. Open goes by a symbolic link (or a device name) and is refused
// with STATUS_ACCESS_DENIED on an exclusive device already open. Device
// control follows the code's method: buffered codes get one system buffer
// of the larger length, copied back on success for the information count;
// direct codes get the input in the system buffer and the output locked as
// an MDL (none when it is empty). A handle whose device was deleted answers
// STATUS_DELETE_PENDING without reaching the driver.
NTSTATUS ntsim_open(const std::string& name, int* handle);
NTSTATUS ntsim_close(int handle);
NTSTATUS ntsim_ioctl(int handle, uint32_t code, std::span<const uint8_t> in, std::span<uint8_t> out,
                     uint32_t* information = nullptr);

// Object names: devices and symbolic links.
bool ntsim_object_exists(const std::string& name);
// Creating that device or link fails with status until ntsim_reset.
void ntsim_fail_name(const std::string& name, NTSTATUS status);

// Registry.
struct NtsimRegValue {
  uint32_t type = 0;
  std::vector<uint8_t> data;
};
bool ntsim_reg_exists(const std::string& path);
bool ntsim_reg_volatile(const std::string& path);
std::optional<NtsimRegValue> ntsim_reg_value(const std::string& path, const std::string& name);
// Creating or opening the key (empty value name) or setting that value fails
// with status until ntsim_reset.
void ntsim_reg_fail(const std::string& path, const std::string& value_name, NTSTATUS status);

// Pool: the n-th allocation from now (0 = the next one) fails, once.
void ntsim_pool_fail_at(uint64_t n);
uint64_t ntsim_pool_allocations();  // asked for since ntsim_reset
size_t ntsim_pool_outstanding();    // blocks not yet freed
size_t ntsim_pool_outstanding(uint32_t tag);

// What drivers printed with DbgPrint, one entry per call.
std::vector<std::string> ntsim_debug_output();
// Broken contracts seen (a block freed twice, a driver reporting more bytes
// than the buffer holds, a request passed below the bottom of its stack...).
std::vector<std::string> ntsim_violations();
void ntsim_violation(const std::string& what);

// Threads blocked in KeWaitForSingleObject.
int ntsim_waiting_threads();
// Blocks the test until condition holds. It is evaluated again whenever
// kernel state changes (events, waits) or someone calls ntsim_poke; never
// call it, or poke, while holding a lock the condition takes.
void ntsim_wait_for(const std::function<bool()>& condition);
void ntsim_poke();
