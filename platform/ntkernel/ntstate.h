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

// A device by its name or by a symbolic link to it; null when none.
DEVICE_OBJECT* find_device(const std::string& name);
// Frees a deleted device object once its last handle is gone.
void release_device(DEVICE_OBJECT* device);

}  // namespace ntkernel
