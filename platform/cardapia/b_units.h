// The card's units as the validation driver programs them: status
// register, number display, master (generic, block and attribute
// properties, block runs), target decoders, data memory, the card's own
// configuration space, performance counters, trigger I/O, protocol
// observer, direct registers and resource locks, plus the power-up store.
//
// The simulated master answers configuration cycles (bus commands 10 and
// 11) from the devices a test placed on the card's bus (cardasim.h); a
// cycle that reaches no device ends in a master abort, one that reaches the
// card itself sets B_STATUS_OWN_CONFIG.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_types.h"

// Card status register bits.
constexpr uint32_t B_STATUS_MASTER_BUSY = 0x01;
constexpr uint32_t B_STATUS_OBSERVER = 0x10;  // the observer found a protocol error
constexpr uint32_t B_STATUS_DATA_ERR = 0x20;  // the master's data compare failed
constexpr uint32_t B_STATUS_MASTER_ABORT = 0x80;
constexpr uint32_t B_STATUS_OWN_CONFIG = 0x4000;  // a configuration cycle reached the card

b_errtype VornStatusRegGet(int handle, uint32_t* status);
// Clears the bits of mask.
b_errtype VornStatusRegClear(int handle, uint32_t mask);

// The number display: the card's own figures or the user's value.
enum b_displaytype : uint32_t { B_DISP_CARD = 0, B_DISP_USER = 1 };
b_errtype VornDisplayPropSet(int handle, b_displaytype mode);
b_errtype VornDisplayWrite(int handle, uint32_t value);

// Master generic properties.
enum b_mastergentype : uint32_t {
  B_MGEN_REPEATMODE = 1,
  B_MGEN_MASTERENABLE = 6,  // read only: bus master bit of the command register
  B_MGEN_ATTRMODE = 7,
};
constexpr uint32_t B_REPEATMODE_INFINITE = 0;
constexpr uint32_t B_REPEATMODE_SINGLE = 1;
constexpr uint32_t B_ATTRMODE_SEQUENTIAL = 1;
constexpr uint32_t B_ATTRMODE_PAGE = 2;

// Master block properties (of the block the next VornMasterBlockRun runs).
enum b_blkproptype : uint32_t {
  B_BLK_BUSADDR = 0,
  B_BLK_BUSCMD = 1,
  B_BLK_BYTEN = 2,  // active low: 0 enables all four bytes
  B_BLK_INTADDR = 3,
  B_BLK_NOFDWORDS = 4,
  B_BLK_ATTRPAGE = 5,
  B_BLK_COMPFLAG = 6,
  B_BLK_COMPOFFS = 7,
  B_BLK_BUSDAC = 8,
  B_BLK_BUSADDR_HI = 9,
  B_BLK_CONTATTR = 10,
  B_BLK_RESERVED11 = 11,
  B_BLK_RESERVED12 = 12,
};
constexpr uint32_t B_CMD_CONFIG_READ = 10;
constexpr uint32_t B_CMD_CONFIG_WRITE = 11;

// Master attribute properties.
enum b_mattrproptype : uint32_t { B_M_DOLOOP = 0, B_M_LAST = 2, B_M_RESERVED12 = 12 };

b_errtype VornMasterGenPropSet(int handle, b_mastergentype prop, uint32_t value);
b_errtype VornMasterGenPropGet(int handle, b_mastergentype prop, uint32_t* value);
b_errtype VornMasterBlockPropSet(int handle, b_blkproptype prop, uint32_t value);
b_errtype VornMasterAttrPageInit(int handle, uint32_t page);
b_errtype VornMasterAttrPropDefaultSet(int handle);
b_errtype VornMasterAttrPropSet(int handle, b_mattrproptype prop, uint32_t value);
b_errtype VornMasterAttrLineProg(int handle, uint32_t page, uint32_t line);
// Runs the block of the block properties once.
b_errtype VornMasterBlockRun(int handle);
// Runs a block page: once (B_REPEATMODE_SINGLE) or until stopped.
b_errtype VornMasterBlockPageRun(int handle, uint32_t page);
b_errtype VornMasterStop(int handle);

// Target decoders 1 to the decoder group's count. Each has a host copy
// (Read fetches it from the card, PropSet/PropGet work on it, Prog writes
// it back) and the card's own.
enum b_decproptype : uint32_t {
  B_DEC_SIZE = 0,  // size code: 2^code bytes; 0 disabled
  B_DEC_BASEADDR = 1,
  B_DEC_LOCATION = 4,
  B_DEC_PREFETCH = 5,
  B_DEC_RESSIZE = 10,
  B_DEC_BASEADDR_HI = 18,
};
enum b_dectype : uint32_t {
  B_DEC_STANDARD_1 = 1,
  B_DEC_STANDARD_2 = 2,
  B_DEC_STANDARD_3 = 3,
  B_DEC_STANDARD_4 = 4,
};
constexpr uint32_t B_LOC_SPACE32 = 0;
constexpr uint32_t B_LOC_IO = 1;
constexpr uint32_t B_LOC_SPACE64 = 4;

b_errtype VornTargetDecoderRead(int handle, uint32_t decoder);
b_errtype VornTargetDecoderPropSet(int handle, uint32_t decoder, b_decproptype prop,
                                   uint32_t value);
b_errtype VornTargetDecoderPropGet(int handle, uint32_t decoder, b_decproptype prop,
                                   uint32_t* value);
b_errtype VornTargetDecoderPropDefaultSet(int handle, uint32_t decoder);
b_errtype VornTargetDecoderProg(int handle, uint32_t decoder);

// Every property back to its default (host copies), and the card's
// programming kept as its power-up setting.
b_errtype VornAllPropDefaultLoad(int handle);
b_errtype VornAllPropStore(int handle);

// Data memory: bytes at an internal address, within its size.
b_errtype VornDataMemRead(int handle, uint32_t address, uint32_t count, void* buffer);
b_errtype VornDataMemWrite(int handle, uint32_t address, uint32_t count, const void* buffer);
// One dword of the card's own configuration space (offset dword-aligned,
// below 256).
b_errtype VornConfRegGet(int handle, uint32_t offset, uint32_t* value);

// Performance counters: two counters and a reference counter, each read as
// a low and a high half.
enum b_perfctrtype : uint32_t {
  B_PERFCTR_A = 0,
  B_PERFCTR_B = 1,
  B_REFCTR = 3,
  B_PERFCTR_A_HI = 4,
  B_PERFCTR_B_HI = 5,
  B_REFCTR_HI = 7,
};
b_errtype VornPerfRun(int handle);
b_errtype VornPerfStop(int handle);
// Latches the counters so that the reads see one moment.
b_errtype VornPerfUpdate(int handle);
b_errtype VornPerfStatusGet(int handle, uint32_t measure, uint32_t* status);
b_errtype VornPerfCtrRead(int handle, uint32_t measure, b_perfctrtype counter, uint32_t* value);

b_errtype VornTrigIORun(int handle);
b_errtype VornTrigIOStop(int handle);

// The protocol observer: bit n of a first word stands for rule n, of a
// second word for rule 32 + n.
enum b_obsstattype : uint32_t {
  B_OBS_FIRSTERR = 0,
  B_OBS_ACCUERR = 1,
  B_OBS_FIRSTERR2 = 3,
  B_OBS_ACCUERR2 = 4,
};
b_errtype VornObsStatusGet(int handle, b_obsstattype which, uint32_t* value);
b_errtype VornObsStatusClear(int handle);
// The rule's name.
b_errtype VornObsErrStringGet(int handle, uint32_t rule, const char** text);
// Mode 0 the enable registers, mode 1 the mask registers.
b_errtype VornObsMaskRegSet(int handle, uint32_t lo, uint32_t hi, uint32_t mode);

// A 16-bit register of the card (the data compare unit's among them).
b_errtype VornDirectRegRead(int handle, uint32_t reg, uint32_t* value);

// Resources of a card that several hosts share; a lock is held by a port,
// B_PORT_CURRENT when the asking host holds it.
enum b_resourcetype : uint32_t {
  B_RES_EXERCISER = 3,
  B_RES_TRACEMEM = 4,
  B_RES_OBSERVER = 5,
  B_RES_PERFORMANCE = 6,
  B_RES_PATT_TERM_1 = 9,  // to 17: pattern terms 1 to 9
  B_RES_LAST = 17,
};
b_errtype VornResourceIsLocked(int handle, b_resourcetype resource, uint32_t* count,
                               uint32_t* port);
b_errtype VornResourceLock(int handle, b_resourcetype resource);
