// Card function library for the PCI-X test cards: our own simulated
// replacement. Every call answers as a card would; the offline port opens a
// simulated card. Plain functions callable from C++ with the library's names.
//
// Conventions: every call that fails records its code and text as the
// handle's last error. Unknown or closed handles (256, 128 and 32 are never
// handed out) answer VX_ERR_INVALID_HANDLE; null out-pointers answer
// VX_ERR_NULL_POINTER. Texts returned by pointer belong to the library and
// stay valid at least until the next few calls on the same handle.
// All calls are thread-safe (one lock inside the library).
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_analyzer.h"
#include "platform/cardapix/vx_firmware.h"
#include "platform/cardapix/vx_observer.h"
#include "platform/cardapix/vx_params.h"
#include "platform/cardapix/vx_perf.h"
#include "platform/cardapix/vx_resources.h"
#include "platform/cardapix/vx_service.h"
#include "platform/cardapix/vx_target.h"
#include "platform/cardapix/vx_trace.h"
#include "platform/cardapix/vx_types.h"
#include "platform/cardapix/vx_units.h"

// Library, versions, operating system. No handle needed.
// which 0: this library (3.0.0.6); 1, 2: further records; else null.
const vx_vertype* xcardapi_version(int which);
// 0 equal; 1 only the fourth byte differs and actual is newer; 2 otherwise.
unsigned VornXVersionCompare(const vx_vertype* expected, const vx_vertype* actual, int unused = 0);
// Null: the operating system is supported.
const char* VornXOSCheck();
// 0 UNIX.
int GetOsVersionShort(int unused);

// Errors and the per-handle last-error record {code, text, five params}.
// Generic text of a code: null for 0, a non-empty text for every other code.
const char* VornXErrorStringGet(vx_errtype code);
int VornXLastErrorGet(int handle);
// The last error's text, followed by the text set by ParamStringSet.
const char* VornXLastErrorStringGet(int handle);
// VX_OK and the five params of the last error.
vx_errtype VornXLastErrorAllParamsGet(int handle, int* p0, int* p1, int* p2, int* p3, int* p4);
// Records code (0 too) and returns it, also for a handle without a card;
// 0 also clears params and param text.
vx_errtype VornXLastErrorSet(int handle, vx_errtype code);
vx_errtype VornXLastErrorParamSet(int handle, int index, long value);
vx_errtype VornXLastErrorParamStringSet(int handle, const char* text);
vx_errtype VornXLastErrorAllParamsSet(int handle, int p0, int p1, int p2, int p3, int p4);

// Opening. Port VX_PORT_OFFLINE opens a simulated card whose vx_hwtype is
// the port number's low 4 bits (a number naming no board gives the offline
// figures' type); other ports answer VX_ERR_NO_CARD unless a
// simulated card was placed there. Opening an open port and number again
// gives back the same handle. A state record, when given, gets word 0
// cleared (bit 16 clear: card not initialised yet). Any mode and flag open.
vx_errtype VornXOpenAdv(int* handle, vx_porttype port, uint32_t portnum, void* staterecord,
                        int mode, int flag);
vx_errtype VornXOpen(int* handle, vx_porttype port, uint32_t portnum);
vx_errtype VornXClose(int handle);
vx_errtype VornXCloseAdv(int handle, int reserved);
// Restores a lost session on the same handle.
vx_errtype VornXReopen(int handle, int mode);
int VornXIsOpen(int handle);
// Connect/Disconnect nest; Disconnect without Connect is refused.
vx_errtype VornXConnect(int handle);
vx_errtype VornXConnectEx(int handle);
vx_errtype VornXDisconnect(int handle);
using vx_fmtprintfunc = void (*)(char*, ...);
using vx_printfunc = void (*)(char*);
using vx_queryfunc = int (*)(void);
// Stores the host callbacks of the handle (any may be null).
vx_errtype VornXCallBack(int handle, vx_fmtprintfunc fmtprint, vx_printfunc print,
                         vx_queryfunc query);
// 2400, 4800, 9600, 19200, 38400 or 57600.
constexpr uint32_t VX_BD_57600 = 57600;
vx_errtype VornXRS232BaudRateSet(int handle, uint32_t baud);
vx_errtype VornXPing(int handle);
// VX_OK and *out filled when a card answers on that port.
vx_errtype VornXPortQuickPing(vx_porttype port, uint32_t portnum, vx_device_data* out);
// The cards placed on ports; the array belongs to the library and lasts
// until the next scan.
vx_errtype VornXPortScan(uint32_t* count, vx_device_data** records);
vx_errtype VornXGetPortFromHandle(int handle, vx_porttype* port);
vx_errtype VornXGetPortnumberFromHandle(int handle, uint32_t* portnum);
vx_errtype VornXGetHWFromHandle(int handle, vx_hwtype* hw);
// Product text, e.g. "T4475A".
vx_errtype VornXGetProductstringFromHandle(int handle, const char** text);
// The PCI-X models: entry name = model, value = vx_hwtype.
vx_errtype VornXGetCardTypeCount(uint32_t* count);
vx_errtype VornXGetCardTypeAtIndex(vx_param_stringlisttype* entry, uint32_t index);
vx_errtype VornXDummySet(int handle, uint32_t value);
vx_errtype VornXDummyGet(int handle, uint32_t* value);

// Identity. Int answers are 0 for an unknown handle.
int VornXHasQuandrel(int handle);
int VornXHasOrvel(int handle);
int VornXIsCore(int handle);
int VornXIsDeep(int handle);
// 1 when the reset code (status 35) has bit 3 clear.
int VornXIsMode2(int handle);
vx_hwseriestype VornXHwSeriesGet(int handle);
vx_errtype VornXVersionRead(int handle, vx_versiontype which, const char** text);
// Replaces the text VersionRead answers for that kind.
vx_errtype VornXVersionSet(int handle, vx_versiontype which, const char* text);

// Status items 0-61. Clear sets latched items to 0; other items and 128
// are accepted without effect.
vx_errtype VornXStatusRead(int handle, vx_statustype item, uint32_t* value);
vx_errtype VornXStatusClear(int handle, vx_statustype item);
// Writes "item value" lines of all items to the file.
vx_errtype VornXStatusDump(int handle, const char* path);
// *answer 1 once after a board reset, else 0.
vx_errtype VornXBasicIsBoardReset(int handle, int* answer);
// Resets the board: status 36 set, BasicIsBoardReset answers 1 once, every
// unit setting back to its default.
vx_errtype VornXBoardReset(int handle);
// Stores the card's debug switch.
vx_errtype VornXDebug(int handle, int on);
// Devices of the PCI system, no handle: *list holds *count records of three
// words (slot number, vendor id, device id), library-owned until the next
// scan or change of the simulated system.
vx_errtype VornXScanPCIDevices(uint32_t* count, const uint32_t** list);
// VX_OK when the card has every unit of the VX_CAPABILITY_* bits.
vx_errtype VornXCapabilityCheck(int handle, uint32_t capability);
vx_errtype VornXCapabilityRead(int handle, uint32_t* capability);

// Trace line geometry in the card's current mode (see vx_trace.h): bytes
// per line, and the bit position and width of a VX_SIG signal.
vx_errtype VornXTraceBytePerLineGet(int handle, uint32_t* bytes);
vx_errtype VornXTraceBitPosGet(int handle, int signal, uint32_t* position, uint32_t* length);
// Lines first .. first + count - 1 of the current trace, count x 4 words
// (6 in mode 2). A range past the stored lines writes nothing.
vx_errtype VornXTraceDataRead(int handle, uint32_t first, uint32_t count, uint32_t* buffer);
// The same lines for a continuing read; first_read 1 marks the first read
// of a new trace; *state is kept for the library between calls.
vx_errtype VornXTraceDataReadAdv(int handle, uint32_t first, uint32_t count, uint32_t* buffer,
                                 int first_read, uint32_t* state);
// Writes a waveform file of the current trace: the lines from `before`
// lines before the trigger to `after` lines after it, clipped to the
// stored lines (a negative count: every line on that side). Header
// "Trigger: t Lines: n Hardware: board Mode: word SW: version[ COMP_1]";
// mode word bit 0 = bit 0 of mode, bit 1 64-bit bus, bit 2 triggered,
// bits 3-10 bus MHz, bits 11-14 reset code. compress 0: lines of "%08x"
// words joined by blanks; 1: raw little-endian records. progress (may be
// null) gets percentages 0..100; a non-zero answer cancels the dump
// (VX_ERR_CANCELLED) and removes the file.
vx_errtype VornXTraceDumpAdv(int handle, const char* file, int32_t before, int32_t after,
                             int (*progress)(int), int mode, int compress);

// Memory, mutexes and critical sections for the permutation library.
void* VornXMemCalloc(uint32_t count, uint32_t size);
void* VornXMemRealloc(void* p, uint32_t size);
// Frees *p and sets it to null.
void VornXMemFree(void** p);
struct vx_lock;
using vx_mutextype = vx_lock*;
using vx_critsectype = vx_lock*;
// Both are recursive: the owner may take them again.
vx_errtype VornXCreateMutex(vx_mutextype* mutex);
vx_errtype VornXLockMutex(vx_mutextype mutex);
vx_errtype VornXUnlockMutex(vx_mutextype mutex);
vx_errtype VornXDeleteMutex(vx_mutextype mutex);
vx_errtype VornXCreateCriticalSection(vx_critsectype* cs);
vx_errtype VornXEnterCriticalSection(vx_critsectype* cs);
vx_errtype VornXLeaveCriticalSection(vx_critsectype* cs);
// Destroys *cs and sets it to null.
vx_errtype VornXDeleteCriticalSection(vx_critsectype* cs);
