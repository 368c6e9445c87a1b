/*
 * Publishes the driver's devices in the registry: one key for the map, one for the device count
 * and one for each device instance. Each function opens or creates its key, works on it and closes
 * it again, so no handle outlives a call and no state is kept here.
 */
#include "usbdriver/devicemap.h"

#include <vector>

#include "platform/ntkernel/ntreg.h"
#include "usbdriver/usbport.h"

namespace {

// Volatile keys live in memory only and are gone after a restart of the system.
constexpr uint32_t kKeyOptions = REG_OPTION_VOLATILE;

void delete_key(const std::string& path) {
  HANDLE key;
  // A key that is not there needs no deleting, so this is no error.
  if (!NT_SUCCESS(ZwOpenKey(&key, path))) return;
  ZwDeleteKey(key);
  ZwClose(key);
}

// A REG_SZ value: the text and a NUL, which the stored length includes.
NTSTATUS write_text(HANDLE key, const char* name, std::span<const uint8_t> text) {
  std::vector<uint8_t> data(text.begin(), text.end());
  // The terminator is one UTF-16 unit: 8 bytes of text are stored as 10, and empty text as 2.
  data.resize(data.size() + 2, 0);
  return ZwSetValueKey(key, name, REG_SZ, data.data(), static_cast<uint32_t>(data.size()));
}

}  // namespace

NTSTATUS devicemap_create() {
  HANDLE key;
  NTSTATUS status = ZwCreateKey(&key, kUsbPortDeviceMap, kKeyOptions);
  if (NT_SUCCESS(status)) ZwClose(key);
  return status;
}

NTSTATUS devicemap_write_count(int32_t count) {
  HANDLE key;
  NTSTATUS status = ZwCreateKey(&key, usbport_count_key(), kKeyOptions);
  if (NT_SUCCESS(status)) {
    status = ZwSetValueKey(key, kUsbPortDeviceCountValue, REG_DWORD, &count, sizeof count);
    ZwClose(key);
  }
  if (!NT_SUCCESS(status)) devicemap_delete_count();
  return status;
}

void devicemap_delete_count() { delete_key(usbport_count_key()); }

NTSTATUS devicemap_write_device(uint16_t instance, const DeviceStrings& strings) {
  HANDLE key;
  NTSTATUS status = ZwCreateKey(&key, usbport_device_key(instance), kKeyOptions);
  if (!NT_SUCCESS(status)) return status;
  const uint32_t number = instance;
  // All four values are attempted before a status is looked at, so one failure does not keep the
  // others out; the first failure is returned.
  const NTSTATUS writes[] = {
      write_text(key, kUsbPortVendorValue, strings.vendor),
      write_text(key, kUsbPortDeviceValue, strings.device),
      write_text(key, kUsbPortSerialValue, strings.serial),
      ZwSetValueKey(key, kUsbPortNumberValue, REG_DWORD, &number, sizeof number),
  };
  ZwClose(key);
  for (NTSTATUS s : writes)
    if (!NT_SUCCESS(s)) return s;
  return STATUS_SUCCESS;
}

void devicemap_delete_device(uint16_t instance) { delete_key(usbport_device_key(instance)); }
