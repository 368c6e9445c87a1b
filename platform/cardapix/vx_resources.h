// Resource locks and interrupt lines.
//
// A resource is held by one connection at a time (process-wide); its
// holder may lock it again (VX_ERR_RESOURCE_OWN_LOCK, count + 1), another
// connection is refused with VX_ERR_RESOURCE_LOCKED. Closing a handle
// releases its locks.
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_types.h"

enum vx_resourcetype : int {
  VX_RES_EXERCISER,
  VX_RES_OBSERVER,
  VX_RES_PERFORMANCE,
  VX_RES_ANALYZER,
  VX_RES_COUNT,
};
// The same resources by the names the validation driver uses.
constexpr vx_resourcetype VX_RESLOCK_EXERCISER = VX_RES_EXERCISER;
constexpr vx_resourcetype VX_RESLOCK_OBSERVER = VX_RES_OBSERVER;
constexpr vx_resourcetype VX_RESLOCK_PERFORMANCE = VX_RES_PERFORMANCE;
constexpr vx_resourcetype VX_RESLOCK_ANALYZER = VX_RES_ANALYZER;

vx_errtype VornXResourceLock(int handle, vx_resourcetype res);
vx_errtype VornXResourceUnlock(int handle, vx_resourcetype res);
vx_errtype VornXAllResourceUnlock(int handle);
// *count 0: free (port VX_PORT_UNKNOWN); else the holder's port, or
// VX_PORT_CURRENT when this handle holds it.
vx_errtype VornXResourceIsLocked(int handle, vx_resourcetype res, uint32_t* count,
                                 vx_porttype* port);

// Interrupt lines: bit 0 INTA, 1 INTB, 2 INTC, 3 INTD. Asserted lines read
// 1 in status 22-25 until cleared.
constexpr uint32_t VX_INTA = 0x1;
constexpr uint32_t VX_INTB = 0x2;
constexpr uint32_t VX_INTC = 0x4;
constexpr uint32_t VX_INTD = 0x8;
vx_errtype VornXInterruptGenerate(int handle, uint32_t mask);
vx_errtype VornXInterruptClear(int handle, uint32_t mask);
vx_errtype VornXInterruptStatus(int handle, uint32_t* mask);
