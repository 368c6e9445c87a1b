// Target side of the card: target decoders, configuration registers and
// their write masks, split conditions of the completer target. Each keeps
// a library copy and a card copy like every unit (see vx_units.h); Check
// answers 1 when the two differ.
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_params.h"

// Target decoders (decoder x VX_DECP property).
vx_errtype VornXTDecoderSet(int handle, vx_dectype dec, vx_decproptype prop, uint32_t value);
vx_errtype VornXTDecoderGet(int handle, vx_dectype dec, vx_decproptype prop, uint32_t* value);
vx_errtype VornXTDecoderDefaultSet(int handle);
vx_errtype VornXTDecoderAllSet(int handle, vx_dectype dec, uint32_t location, uint32_t size,
                               uint32_t prefetch, uint32_t baselo, uint32_t basehi,
                               uint32_t resource, uint32_t resbase, uint32_t ressize,
                               uint32_t compare);
vx_errtype VornXTDecoderProg(int handle);
vx_errtype VornXTDecoderRead(int handle);
vx_errtype VornXTDecoderCheck(int handle, uint32_t* result);

// Configuration registers by byte offset (a multiple of 4 below 0x100):
// Set/Get and MaskSet/MaskGet work on the library copy, Write/Read and
// MaskWrite/MaskRead on the card's registers. Both start as the card's
// type-0 header with its BARs and capabilities (tables/target.cpp); the
// Default calls give that header.
//
// A card opens as the system's start-up leaves it, in both copies (and as
// its power-up data): I/O, memory and bus mastering enabled (0x04 bits 0-2)
// and three decoders sized and placed: memory BAR0 of 4 KB at 0xF0000000,
// prefetchable memory BAR2 of 1 MB at 0xF0100000 (resource size 128 KB),
// I/O BAR4 of 256 bytes at 0xE000. BAR1 and BAR3 stay off: callers looking
// for a target take a memory decoder and the one after it as a pair. The
// rest of the header, the ids and BAR registers included, keeps its
// defaults.
vx_errtype VornXConfRegSet(int handle, uint32_t offset, uint32_t value);
vx_errtype VornXConfRegGet(int handle, uint32_t offset, uint32_t* value);
vx_errtype VornXConfRegMaskSet(int handle, uint32_t offset, uint32_t mask);
vx_errtype VornXConfRegMaskGet(int handle, uint32_t offset, uint32_t* mask);
vx_errtype VornXConfRegDefaultGet(int handle, uint32_t offset, uint32_t* value);
vx_errtype VornXConfRegMaskDefaultGet(int handle, uint32_t offset, uint32_t* mask);
vx_errtype VornXConfRegWrite(int handle, uint32_t offset, uint32_t value);
vx_errtype VornXConfRegRead(int handle, uint32_t offset, uint32_t* value);
vx_errtype VornXConfRegMaskWrite(int handle, uint32_t offset, uint32_t mask);
vx_errtype VornXConfRegMaskRead(int handle, uint32_t offset, uint32_t* mask);
vx_errtype VornXTConfigProg(int handle);
vx_errtype VornXTConfigRead(int handle);
vx_errtype VornXTConfigCheck(int handle, uint32_t* result);

// Split conditions 0-3 of the completer target.
enum vx_ctsplittype : int {
  VX_CTSPLIT_ADDRMASK_HI,
  VX_CTSPLIT_ADDRMASK_LO,
  VX_CTSPLIT_ADDRVAL_HI,
  VX_CTSPLIT_ADDRVAL_LO,
  VX_CTSPLIT_CMDS,  // bit n: bus command n
  VX_CTSPLIT_DEC,   // bits 2n, 2n+1: decoder n
  VX_CTSPLIT_QUEUE,
};
// Values of VX_CTSPLIT_CMDS (every command a split completion may answer, or
// none) and of VX_CTSPLIT_DEC (any decoder).
constexpr uint32_t VX_CTSPLIT_CMDS_ALL = 0x4D4D;
constexpr uint32_t VX_CTSPLIT_CMDS_NONE = 0;
constexpr uint32_t VX_CTSPLIT_DEC_ANY = 0x3F;
vx_errtype VornXCTSplitCondSet(int handle, uint32_t cond, vx_ctsplittype prop, uint32_t value);
vx_errtype VornXCTSplitCondGet(int handle, uint32_t cond, vx_ctsplittype prop, uint32_t* value);
vx_errtype VornXCTSplitCondDefaultSet(int handle, uint32_t cond);
vx_errtype VornXCTSplitCondProg(int handle);
vx_errtype VornXCTSplitCondRead(int handle);

// The whole completer target: generics, behaviours, decoders, split
// conditions.
vx_errtype VornXCTProg(int handle);
vx_errtype VornXCTRead(int handle, uint32_t option);

// Base address (low and high word) of the decoder in the card copy.
vx_errtype VornXTDecoderAddrRead(int handle, vx_dectype dec, uint32_t* addr, uint32_t* addr_hi);
