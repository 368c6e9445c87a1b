// The registry device map in which the driver publishes its devices.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ntkernel/ntstatus.h"

NTSTATUS devicemap_create();
// Writes "DeviceCount"; deletes the count key when that fails.
NTSTATUS devicemap_write_count(int32_t count);
void devicemap_delete_count();

// The device key: strings as UTF-16 text, without a terminator.
struct DeviceStrings {
  std::span<const uint8_t> vendor, device, serial;
};
NTSTATUS devicemap_write_device(uint16_t instance, const DeviceStrings& strings);
void devicemap_delete_device(uint16_t instance);
