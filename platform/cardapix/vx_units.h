// Settings of the card's units. Each unit keeps a library copy (Set, Get,
// DefaultSet act on it) and a card copy: Prog copies library -> card, Read
// card -> library. A value never set reads as its descriptor's default;
// a value outside the descriptor's limits is refused with VX_ERR_RANGE and
// changes nothing. Memories take a line below their group's size.
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_params.h"

// Board.
vx_errtype VornXBoardSet(int handle, vx_boardtype prop, uint32_t value);
vx_errtype VornXBoardGet(int handle, vx_boardtype prop, uint32_t* value);
vx_errtype VornXBoardDefaultSet(int handle);
vx_errtype VornXBoardProg(int handle);
vx_errtype VornXBoardRead(int handle);
// Board settings back to their power-up state, in both copies.
vx_errtype VornXBoardInit(int handle, uint32_t softforce);
// Every library setting of every unit to its default.
vx_errtype VornXAllDefaultSet(int handle);
// Stores the library copy as the card's power-up data; Restore takes it back.
vx_errtype VornXPUProg(int handle);
vx_errtype VornXPURestore(int handle);

// Exerciser generic, and the whole exerciser (generics and all memories).
vx_errtype VornXExerciserGenSet(int handle, vx_egentype prop, uint32_t value);
vx_errtype VornXExerciserGenGet(int handle, vx_egentype prop, uint32_t* value);
vx_errtype VornXExerciserGenDefaultSet(int handle);
vx_errtype VornXExerciserGenProg(int handle);
vx_errtype VornXExerciserGenRead(int handle);
vx_errtype VornXExerciserDefaultSet(int handle);
vx_errtype VornXExerciserProg(int handle);
vx_errtype VornXExerciserRead(int handle, uint32_t option);
// Run control; status 47 shows the state (VX_STAT_TEST_*). A run reads
// RUNNING for two reads of status 47, then DONE | STOPPED. Stop, Break and
// Reset stop at once; Pause waits, Continue goes on from waiting. Clear
// clears the compare, error and abort status items.
// A run sends the requester's programmed block lines 0 .. NUMBLK - 1 once,
// while the card's command register enables bus mastering. Configuration
// cycles (bus commands 10 read, 11 write; resource data memory) reach the
// functions on the card's bus: the bus address selects device d by its
// select line (bit 16 + d, so devices 0-15 only), d in bits 11-15, the
// function in bits 8-10, the register offset in bits 0-7; NUMBYTES bytes
// move between the configuration space and data memory at INTADDR (a write
// changes only the function's writable bits; byte enables, active low,
// choose the bytes of a single dword). No function there: master abort
// (status 45); a function that aborts: target abort (46); the cycle is then
// skipped or the run ends, as VX_RIGEN_IABORT / VX_RIGEN_TABORT say. The
// card's target does not answer its own requester: such a cycle moves
// nothing.
vx_errtype VornXExerciserRun(int handle);
vx_errtype VornXExerciserStop(int handle);
vx_errtype VornXExerciserPause(int handle);
vx_errtype VornXExerciserContinue(int handle);
vx_errtype VornXExerciserBreak(int handle);
vx_errtype VornXExerciserReset(int handle);
vx_errtype VornXExerciserClear(int handle);

// Requester initiator: generic, block memory, behaviour memory, whole unit.
vx_errtype VornXRIGenSet(int handle, vx_rigentype prop, uint32_t value);
vx_errtype VornXRIGenGet(int handle, vx_rigentype prop, uint32_t* value);
vx_errtype VornXRIGenDefaultSet(int handle);
vx_errtype VornXRIGenProg(int handle);
vx_errtype VornXRIGenRead(int handle);
vx_errtype VornXRIBlockSet(int handle, uint32_t line, vx_riblktype prop, uint32_t value);
vx_errtype VornXRIBlockGet(int handle, uint32_t line, vx_riblktype prop, uint32_t* value);
vx_errtype VornXRIBlockDefaultSet(int handle, uint32_t line);
vx_errtype VornXRIBlockCopyLine(int handle, uint32_t src, uint32_t dst);
vx_errtype VornXRIBlockMemInit(int handle);
vx_errtype VornXRIBlockProg(int handle);
vx_errtype VornXRIBlockRead(int handle, uint32_t option);
vx_errtype VornXRIBehSet(int handle, uint32_t line, vx_ribehtype prop, uint32_t value);
vx_errtype VornXRIBehGet(int handle, uint32_t line, vx_ribehtype prop, uint32_t* value);
vx_errtype VornXRIBehDefaultSet(int handle, uint32_t line);
vx_errtype VornXRIBehCopyLine(int handle, uint32_t src, uint32_t dst);
vx_errtype VornXRIBehMemInit(int handle);
vx_errtype VornXRIBehProg(int handle);
vx_errtype VornXRIBehRead(int handle, uint32_t option);
vx_errtype VornXRIProg(int handle);
vx_errtype VornXRIRead(int handle, uint32_t option);

// Completer target: generic and behaviour memory (decoders come later).
vx_errtype VornXCTGenSet(int handle, vx_ctgentype prop, uint32_t value);
vx_errtype VornXCTGenGet(int handle, vx_ctgentype prop, uint32_t* value);
vx_errtype VornXCTGenDefaultSet(int handle);
vx_errtype VornXCTGenProg(int handle);
vx_errtype VornXCTGenRead(int handle);
vx_errtype VornXCTBehSet(int handle, uint32_t line, vx_ctbehtype prop, uint32_t value);
vx_errtype VornXCTBehGet(int handle, uint32_t line, vx_ctbehtype prop, uint32_t* value);
vx_errtype VornXCTBehDefaultSet(int handle, uint32_t line);
vx_errtype VornXCTBehCopyLine(int handle, uint32_t src, uint32_t dst);
vx_errtype VornXCTBehMemInit(int handle);
vx_errtype VornXCTBehProg(int handle);
vx_errtype VornXCTBehRead(int handle, uint32_t option);

// Completer initiator.
vx_errtype VornXCIGenSet(int handle, vx_cigentype prop, uint32_t value);
vx_errtype VornXCIGenGet(int handle, vx_cigentype prop, uint32_t* value);
vx_errtype VornXCIGenDefaultSet(int handle);
vx_errtype VornXCIGenProg(int handle);
vx_errtype VornXCIGenRead(int handle);
vx_errtype VornXCIBehSet(int handle, uint32_t line, vx_cibehtype prop, uint32_t value);
vx_errtype VornXCIBehGet(int handle, uint32_t line, vx_cibehtype prop, uint32_t* value);
vx_errtype VornXCIBehDefaultSet(int handle, uint32_t line);
vx_errtype VornXCIBehCopyLine(int handle, uint32_t src, uint32_t dst);
vx_errtype VornXCIBehMemInit(int handle);
vx_errtype VornXCIBehProg(int handle);
vx_errtype VornXCIBehRead(int handle, uint32_t option);
vx_errtype VornXCIProg(int handle);
vx_errtype VornXCIRead(int handle, uint32_t option);

// Requester target.
vx_errtype VornXRTGenSet(int handle, vx_rtgentype prop, uint32_t value);
vx_errtype VornXRTGenGet(int handle, vx_rtgentype prop, uint32_t* value);
vx_errtype VornXRTGenDefaultSet(int handle);
vx_errtype VornXRTGenProg(int handle);
vx_errtype VornXRTGenRead(int handle);
vx_errtype VornXRTBehSet(int handle, uint32_t line, vx_rtbehtype prop, uint32_t value);
vx_errtype VornXRTBehGet(int handle, uint32_t line, vx_rtbehtype prop, uint32_t* value);
vx_errtype VornXRTBehDefaultSet(int handle, uint32_t line);
vx_errtype VornXRTBehCopyLine(int handle, uint32_t src, uint32_t dst);
vx_errtype VornXRTBehMemInit(int handle);
vx_errtype VornXRTBehProg(int handle);
vx_errtype VornXRTBehRead(int handle, uint32_t option);
vx_errtype VornXRTProg(int handle);
vx_errtype VornXRTRead(int handle, uint32_t option);

// Data memory: the bytes of group 18's size; a range past its end is
// refused and changes nothing.
enum vx_datapatttype : int {
  VX_DATAPATT_CONST = 0,     // the word value1, repeated
  VX_DATAPATT_COUNTER = 2,   // words counting from value1, by value2 (0 counts by 1)
  VX_DATAPATT_WALKBIT0 = 3,  // a walking 0 in every word
  VX_DATAPATT_WALKBIT1 = 4,  // a walking 1 in every word
  VX_DATAPATT_RANDOM = 5,    // words of a generator seeded with value1
};
vx_errtype VornXDataMemRead(int handle, uint32_t addr, uint32_t numbytes, uint8_t* buffer);
vx_errtype VornXDataMemWrite(int handle, uint32_t addr, uint32_t numbytes, const uint8_t* data);
vx_errtype VornXDataMemInit(int handle);
// Words are written little-endian; a last partial word is cut.
vx_errtype VornXDataMemPatternFill(int handle, uint32_t addr, uint32_t numbytes, uint32_t value1,
                                   uint32_t value2, vx_datapatttype pattern);
