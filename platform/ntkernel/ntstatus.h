// Status codes of the kernel services, the values a kernel driver answers
// with. A status is a success when its top bit is clear.
#pragma once

#include <cstdint>

using NTSTATUS = uint32_t;

// clang-format off
constexpr NTSTATUS STATUS_SUCCESS                  = 0x00000000;
constexpr NTSTATUS STATUS_PENDING                  = 0x00000103;
constexpr NTSTATUS STATUS_DEVICE_BUSY              = 0x80000011;
constexpr NTSTATUS STATUS_UNSUCCESSFUL             = 0xC0000001;
constexpr NTSTATUS STATUS_INVALID_HANDLE           = 0xC0000008;
constexpr NTSTATUS STATUS_INVALID_PARAMETER        = 0xC000000D;
constexpr NTSTATUS STATUS_INVALID_DEVICE_REQUEST   = 0xC0000010;
constexpr NTSTATUS STATUS_MORE_PROCESSING_REQUIRED = 0xC0000016;
constexpr NTSTATUS STATUS_NO_MEMORY                = 0xC0000017;
constexpr NTSTATUS STATUS_ACCESS_DENIED            = 0xC0000022;
constexpr NTSTATUS STATUS_OBJECT_NAME_NOT_FOUND    = 0xC0000034;
constexpr NTSTATUS STATUS_OBJECT_NAME_COLLISION    = 0xC0000035;
constexpr NTSTATUS STATUS_DELETE_PENDING           = 0xC0000056;
constexpr NTSTATUS STATUS_INSUFFICIENT_RESOURCES   = 0xC000009A;
constexpr NTSTATUS STATUS_DEVICE_NOT_CONNECTED     = 0xC000009D;
constexpr NTSTATUS STATUS_NOT_SUPPORTED            = 0xC00000BB;
constexpr NTSTATUS STATUS_CANCELLED                = 0xC0000120;
constexpr NTSTATUS STATUS_CANNOT_DELETE            = 0xC0000121;
// clang-format on

constexpr bool NT_SUCCESS(NTSTATUS status) { return static_cast<int32_t>(status) >= 0; }
