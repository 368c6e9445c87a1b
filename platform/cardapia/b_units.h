// The card's units as the validation driver programs them: status
// register, interrupts, number display, the exerciser (b_master.h), target
// decoders, data memory, the card's own configuration space, performance
// counters and sequencers, trigger I/O, protocol observer, direct
// registers and resource locks, plus the power-up store.
//
// The simulated master answers configuration cycles (bus commands 10 and
// 11) from the devices a test placed on the card's bus (cardasim.h); a
// cycle that reaches no device ends in a master abort, one that reaches the
// card itself sets B_STATUS_OWN_CONFIG.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_master.h"
#include "platform/cardapia/b_types.h"

// Card status register bits.
constexpr uint32_t B_STATUS_MASTER_BUSY = 0x01;
constexpr uint32_t B_STATUS_OBSERVER = 0x10;  // the observer found a protocol error
constexpr uint32_t B_STATUS_DATA_ERR = 0x20;  // the master's data compare failed
constexpr uint32_t B_STATUS_MASTER_ABORT = 0x80;
constexpr uint32_t B_STATUS_INTA = 0x100;  // to 0x800: INTA# to INTD# asserted
constexpr uint32_t B_STATUS_INTD = 0x800;
constexpr uint32_t B_STATUS_OWN_CONFIG = 0x4000;  // a configuration cycle reached the card

b_errtype VornStatusRegGet(int handle, uint32_t* status);
// Clears the bits of mask.
b_errtype VornStatusRegClear(int handle, uint32_t mask);

// The interrupt lines the card can assert; asserted, each shows as its
// status bit (B_STATUS_INTA shifted by the line's bit) until cleared.
enum b_interrupttype : uint32_t { B_INTA = 1, B_INTB = 2, B_INTC = 4, B_INTD = 8 };
b_errtype VornInterruptGenerate(int handle, b_interrupttype line);

// The number display: the card's own figures or the user's value.
enum b_displaytype : uint32_t { B_DISP_CARD = 0, B_DISP_USER = 1 };
b_errtype VornDisplayPropSet(int handle, b_displaytype mode);
b_errtype VornDisplayWrite(int handle, uint32_t value);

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
// Fills whole dwords (a last partial one is left) with a pattern; an unknown
// pattern or a range beyond the memory changes nothing.
enum b_datapatttype : int {
  B_DATAPATT_CONST = 0,     // the word value1, repeated
  B_DATAPATT_COUNTER = 2,   // words counting from value1, by value2 (0 counts by 1)
  B_DATAPATT_WALKBIT0 = 3,  // a walking 0 in every word
  B_DATAPATT_WALKBIT1 = 4,  // a walking 1 in every word
  B_DATAPATT_RANDOM = 5,    // words of a generator seeded with value1
};
b_errtype VornDataMemPatternFill(int handle, uint32_t address, uint32_t count, uint32_t value1,
                                 uint32_t value2, b_datapatttype pattern);
// One dword of the card's own configuration space (offset dword-aligned,
// below 256); the mask names the bits the system may write (all at
// power-on).
b_errtype VornConfRegGet(int handle, uint32_t offset, uint32_t* value);
b_errtype VornConfRegSet(int handle, uint32_t offset, uint32_t value);
b_errtype VornConfRegMaskSet(int handle, uint32_t offset, uint32_t mask);
b_errtype VornConfRegMaskGet(int handle, uint32_t offset, uint32_t* mask);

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

// Performance measures 0 to B_PERFMEASURES - 1, each counted by its own
// sequencer: per transition two numbers and three conditions in the
// pattern language, then the program. The card keeps nothing a caller
// could read back.
constexpr uint32_t B_PERFMEASURES = 8;
constexpr uint32_t B_PERFSEQ_LINES = 4;
enum b_perfgentype : uint32_t { B_PERFGEN_CAMODE = 0 };
constexpr uint32_t B_CAMODE_INCR = 0;
constexpr uint32_t B_CAMODE_INCRBYTEN = 1;  // counter A counts enabled bytes
enum b_perfseqtype : uint32_t { B_PERFSEQ_STATE = 0, B_PERFSEQ_NEXTSTATE = 1 };
enum b_perfseqcondtype : uint32_t { B_PERFSEQ_XCOND = 0, B_PERFSEQ_CA_EN = 1, B_PERFSEQ_CB_EN = 2 };
b_errtype VornPerfGenPropDefaultSet(int handle, uint32_t measure);
b_errtype VornPerfGenPropSet(int handle, uint32_t measure, b_perfgentype prop, uint32_t value);
b_errtype VornPerfSeqPropDefaultSet(int handle, uint32_t measure);
b_errtype VornPerfSeqTranPropDefaultSet(int handle, uint32_t measure, uint32_t transition);
b_errtype VornPerfSeqTranPropSet(int handle, uint32_t measure, uint32_t transition,
                                 b_perfseqtype prop, uint32_t value);
b_errtype VornPerfSeqTranCondPropSet(int handle, uint32_t measure, uint32_t transition,
                                     b_perfseqcondtype prop, const char* condition);
b_errtype VornPerfSeqProg(int handle, uint32_t measure);

// Trigger I/O: B_TRIGIO_LINES lines shared by the cards. Line n is an
// input or an output of the card (generic property B_TRIGIOSEQGEN_OUT_0 +
// n); an output is driven by the condition B_TRIGIOSEQ_OUT_0 + n of the
// card's trigger I/O sequencer. Like the trigger sequencer, it keeps
// nothing a caller could read back.
constexpr uint32_t B_TRIGIO_LINES = 12;
constexpr uint32_t B_TRIGIOSEQ_LINES = 4;
constexpr uint32_t B_TRIGIOSEQGEN_CTRC_PREL = 0;  // preload of the counter
constexpr uint32_t B_TRIGIOSEQGEN_OUT_0 = 1;
constexpr uint32_t B_TRIGIO_INPONLY = 0;
constexpr uint32_t B_TRIGIO_OPENDRAIN = 1;
enum b_trigioseqtype : uint32_t { B_TRIGIOSEQ_STATE = 0, B_TRIGIOSEQ_NEXTSTATE = 1 };
constexpr uint32_t B_TRIGIOSEQ_XCOND = 0;
constexpr uint32_t B_TRIGIOSEQ_OUT_0 = 1;
constexpr uint32_t B_TRIGIOSEQ_CLOAD = B_TRIGIOSEQ_OUT_0 + B_TRIGIO_LINES;
constexpr uint32_t B_TRIGIOSEQ_CDEC = B_TRIGIOSEQ_CLOAD + 1;
b_errtype VornTrigIORun(int handle);
b_errtype VornTrigIOStop(int handle);
b_errtype VornTrigIOGenPropSet(int handle, uint32_t prop, uint32_t value);
b_errtype VornTrigIOSeqPropDefaultSet(int handle);
b_errtype VornTrigIOSeqTranPropDefaultSet(int handle, uint32_t transition);
b_errtype VornTrigIOSeqTranPropSet(int handle, uint32_t transition, b_trigioseqtype prop,
                                   uint32_t value);
b_errtype VornTrigIOSeqTranCondPropSet(int handle, uint32_t transition, uint32_t condition,
                                       const char* text);
b_errtype VornTrigIOSeqProg(int handle);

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
// Mode 0 the enable registers, mode 1 the mask registers (a set bit masks
// its rule; the card keeps them as its setting).
b_errtype VornObsMaskRegSet(int handle, uint32_t lo, uint32_t hi, uint32_t mode);
// The mask registers.
b_errtype VornObsMaskRegGet(int handle, uint32_t* lo, uint32_t* hi);
// The observer's properties back to their defaults and its errors cleared;
// the masks stay.
b_errtype VornObsPropDefaultSet(int handle);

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
