// Card function library for the classic PCI test cards: our own simulated
// replacement. The offline port opens a simulated card of the model its
// port number names; other ports answer B_ERR_NO_CARD unless a test placed
// a card there (cardasim.h).
//
// Conventions: every call that fails records its code and text as the
// handle's last error. Unknown or closed handles answer
// B_ERR_INVALID_HANDLE, null out-pointers B_ERR_NULL_POINTER. Texts
// returned by pointer belong to the library and stay valid at least until
// the next few calls on the same handle. All calls are thread-safe.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_checker.h"
#include "platform/cardapia/b_params.h"
#include "platform/cardapia/b_scan.h"
#include "platform/cardapia/b_trace.h"
#include "platform/cardapia/b_types.h"
#include "platform/cardapia/b_units.h"

// Errors. The generic text of a code: null for 0, a text for any other.
const char* VornErrorStringGet(b_errtype code);
int VornLastErrorGet(int handle);
const char* VornLastErrorStringGet(int handle);
// Records the code (0 too) as the handle's last error and returns it.
b_errtype VornLastErrorSet(int handle, b_errtype code);
// The same with its text, for the maker's companion libraries (the classic
// permutation library leaves its failures here); the text is copied.
b_errtype VornLastErrorRecord(int handle, b_errtype code, const char* text);

// Opening. A port and number already open give back the same handle.
// `capabilities` is not used; any mode opens.
b_errtype VornOpenAdv(int* handle, b_porttype port, uint32_t portnum, void* capabilities, int mode);
b_errtype VornClose(int handle);
b_errtype VornCloseAdv(int handle, int mode);
// Non-zero while the handle is open.
int VornIsOpen(int handle);
// After a lost connection (B_ERR_CONNECTION_LOST) with mode 1: the handle
// works again.
b_errtype VornReopen(int handle, int mode);
b_errtype VornGetPortFromHandle(int handle, b_porttype* port);
b_errtype VornGetPortnumberFromHandle(int handle, uint32_t* portnum);
b_errtype VornPing(int handle);
// 9600, 19200, 38400 or 57600.
b_errtype VornRS232BaudRateSet(int handle, uint32_t baud);
b_errtype VornGetHWFromHandle(int handle, b_hwtype* hw);

// Identity and board.
// Non-zero for the generation whose trace carries decoded bus-state labels.
int VornHasTessaro(int handle);
b_errtype VornVersionGet(int handle, b_versiontype which, const char** text);
b_errtype VornSystemInfoGet(int handle, b_sinfotype which, uint32_t* value);
// *flag 1 once after a board reset, else 0.
b_errtype VornBasicIsBoardReset(int handle, int* flag);
// Analyzer settings back to their defaults; BasicIsBoardReset answers 1 once.
b_errtype VornBoardReset(int handle);

// Analyzer. TraceRun starts a capture: the third read of B_TRC_STAT after
// it ends the capture and stores a fresh trace of the full trace depth,
// triggered B_TRC_TRIG_HISTORY lines before its end. AnalyzerStop ends a
// running capture at once the same way.
b_errtype VornTracePropSet(int handle, b_traceproptype prop, uint32_t value);
b_errtype VornTracePropGet(int handle, b_traceproptype prop, uint32_t* value);
b_errtype VornTracePropDefaultSet(int handle);
b_errtype VornTraceRun(int handle);
b_errtype VornAnalyzerStop(int handle);
// The same for the trace memory alone.
b_errtype VornTraceStop(int handle);
b_errtype VornTraceStatusGet(int handle, b_tracestattype which, uint32_t* value);
// Lines first .. first + count - 1 of the stored trace, 4 words a line on
// a 32-bit card, 6 on a 64-bit card.
b_errtype VornTraceDataRead(int handle, uint32_t first, uint32_t count, uint32_t* buffer);
// Writes the stored trace as a waveform text file: the lines from `before`
// lines before the trigger to `after` lines after it, clipped to the stored
// lines (a negative count: every line on that side). Header "Trigger: t
// Lines: n Hardware: model Mode: word SW: version", the mode word of the
// B_WFM_* bits; then one line per trace line of "%08x" words joined by
// blanks. Bit 3 of mode marks a performance trace. progress (may be null)
// gets percentages 0..100; a non-zero answer cancels (B_ERR_CANCELLED) and
// removes the file.
constexpr uint32_t B_WFM_PERFORMANCE = 0x1;
constexpr uint32_t B_WFM_64BIT = 0x2;
constexpr uint32_t B_WFM_TRIGGERED = 0x4;
constexpr uint32_t B_WFM_MHZ_SHIFT = 3;  // bits 3-10: the bus clock in MHz
constexpr uint32_t B_WFM_GAPCLOCKS = 0x800;
// Every stored line, without progress.
b_errtype VornTraceMemoryFileDump(int handle, const char* file);
b_errtype VornTraceMemoryFileDumpAdv(int handle, const char* file, int32_t before, int32_t after,
                                     int (*progress)(int), int mode);

// Pattern terms: the texts are stored as given.
b_errtype VornPattSet(int handle, uint32_t term, const char* expression);
b_errtype VornPattGet(int handle, uint32_t term, const char** expression);
// Every term "1".
b_errtype VornPattDefaultSet(int handle);

// Trigger sequencer: numbers and condition texts per transition, then the
// program; the card keeps nothing a caller could read back.
b_errtype VornTrigSeqGenPropSet(int handle, b_trigseqgentype prop, uint32_t value);
b_errtype VornTrigSeqPropDefaultSet(int handle);
b_errtype VornTrigSeqTranPropDefaultSet(int handle, uint32_t transition);
b_errtype VornTrigSeqTranPropSet(int handle, uint32_t transition, b_trigseqtype prop,
                                 uint32_t value);
b_errtype VornTrigSeqTranCondPropSet(int handle, uint32_t transition, b_trigseqcondtype prop,
                                     const char* condition);
b_errtype VornTrigSeqProg(int handle);
