// What the kernel layer's parts share among themselves.
#pragma once

#include <string>

#include "platform/ntkernel/ntio.h"

namespace ntkernel {

std::string lower_case(const std::string& text);

void pool_reset();
void names_reset();
void registry_reset();
void log_reset();

// Opens the device by its name or a symbolic link to it, taking a handle's
// reference: STATUS_OBJECT_NAME_NOT_FOUND without one, STATUS_ACCESS_DENIED
// on an exclusive device already open.
NTSTATUS open_device(const std::string& name, DEVICE_OBJECT** device);
// References of the I/O manager: a handle, or a call through one. Enter
// fails once the driver deleted the device; the last leave of a deleted
// device frees it.
bool enter_device(DEVICE_OBJECT* device, int DEVICE_OBJECT::*count);
void leave_device(DEVICE_OBJECT* device, int DEVICE_OBJECT::*count);

}  // namespace ntkernel
