// The driver's dispatch routines, registered by DriverEntry.
#pragma once

#include "platform/ntkernel/ntio.h"

NTSTATUS dispatch_device_control(DEVICE_OBJECT* device, IRP* irp);

// Completes the request with status (its information as set) and answers status.
NTSTATUS complete_request(IRP* irp, NTSTATUS status);
