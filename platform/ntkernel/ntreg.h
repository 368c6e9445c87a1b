// The registry, as an in-memory tree of keys with values. Key names are
// case-insensitive; a key is created only under an existing parent, and
// deleted only when it has no subkeys. "\Registry\Machine\Hardware\DeviceMap"
// always exists. Tests read the tree and inject failures through ntsim.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ntkernel/ntstatus.h"

using HANDLE = void*;

constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_OPTION_VOLATILE = 1;  // the key vanishes at reboot

// Opens the key, creating it when it does not exist.
NTSTATUS ZwCreateKey(HANDLE* key, const std::string& path, uint32_t options);
NTSTATUS ZwOpenKey(HANDLE* key, const std::string& path);
NTSTATUS ZwSetValueKey(HANDLE key, const std::string& name, uint32_t type, const void* data,
                       uint32_t size);
NTSTATUS ZwDeleteKey(HANDLE key);
NTSTATUS ZwClose(HANDLE key);
