// Calls that only the command language reaches: service and test functions
// of the card, direct register access, the mailbox and the expansion ROM.
// What a Set stores its Get answers; the rest is logged and accepted.
#pragma once

#include <cstdint>

#include "platform/cardapix/vx_types.h"

// Analyzer generics (0 SEM10, 1 SEM11) and the program/run modes of the
// analyzer, the performance unit and the exerciser: *mode 1 after ProgMode,
// 0 after RunMode; a card starts in run mode.
vx_errtype VornXAnalyzerGenSet(int handle, uint32_t prop, uint32_t value);
vx_errtype VornXAnalyzerGenGet(int handle, uint32_t prop, uint32_t* value);
vx_errtype VornXAnalyzerGenDefaultSet(int handle);
vx_errtype VornXAnalyzerGenProg(int handle);
vx_errtype VornXAnalyzerGenRead(int handle);
vx_errtype VornXAnalyzerProgMode(int handle, uint32_t softforce);
vx_errtype VornXAnalyzerRunMode(int handle, uint32_t softforce);
vx_errtype VornXAnalyzerIsInProgMode(int handle, uint32_t* mode);
vx_errtype VornXPerfProgMode(int handle, uint32_t softforce);
vx_errtype VornXPerfRunMode(int handle, uint32_t softforce);
vx_errtype VornXPerfIsInProgMode(int handle, uint32_t* mode);
vx_errtype VornXExerciserProgMode(int handle, uint32_t softforce);
vx_errtype VornXExerciserRunMode(int handle, uint32_t softforce);
vx_errtype VornXExerciserIsInProgMode(int handle, uint32_t* mode);

// Power management event register and display.
vx_errtype VornXPMEWrite(int handle, uint32_t value);
vx_errtype VornXPMERead(int handle, uint32_t* value);
vx_errtype VornXLedSet(int handle, uint32_t value);
vx_errtype VornXDisplayWrite(int handle, uint32_t value);
vx_errtype VornXDisplayStringWrite(int handle, const char* text);

vx_errtype VornXSMReset(int handle);
vx_errtype VornXBoardSoftReset(int handle);
// As VornXBoardReset.
vx_errtype VornXBoardRestart(int handle);

// Library properties: 0 block maximum (default 0x10000), 1 quick update.
vx_errtype VornXCardapiPropSet(int handle, uint32_t prop, uint32_t value);
vx_errtype VornXCardapiPropGet(int handle, uint32_t prop, uint32_t* value);
vx_errtype VornXLoaderDecode(int handle, const char* file, uint32_t addr);
vx_errtype VornXClockSet(int handle, uint32_t value);
// Takes the clock value as input and answers nothing.
vx_errtype VornXClockGet(int handle, uint32_t value);

// Host PCI registers by (space, address), 0 until written.
vx_errtype VornXHostPCIRegWrite(int handle, uint32_t space, uint32_t addr, uint32_t value,
                                uint8_t size);
vx_errtype VornXHostPCIRegRead(int handle, uint32_t space, uint32_t addr, uint32_t* value,
                               uint8_t size);

// Direct card registers, 0 until written. A block read answers the bytes
// of the registers from addr on (autoinc 0: the one register repeated).
vx_errtype VornXDirectRegLogOpen(int handle, const char* file);
vx_errtype VornXDirectRegWrite(int handle, uint32_t addr, uint32_t size, uint32_t value);
vx_errtype VornXDirectRegRead(int handle, uint32_t addr, uint32_t size, uint32_t* value);
vx_errtype VornXDirectRegOrvelFlashRead(int handle, uint32_t addr, uint32_t* value);
vx_errtype VornXDirectBlockRead(int handle, uint32_t addr, uint32_t size, uint32_t autoinc,
                                uint32_t datatype, uint32_t numbytes, uint8_t* buffer);
vx_errtype VornXDirectRegMaskWrite(int handle, uint32_t addr, uint32_t size, uint32_t mask,
                                   uint32_t value);

// Mailbox loop-back: a value sent is received back in order; *status 1
// when a value was delivered (or, on send, is pending), else 0.
vx_errtype VornXMailboxSendRegWrite(int handle, uint32_t value, uint32_t* status);
vx_errtype VornXMailboxReceiveRegRead(int handle, uint32_t* value, uint32_t* status);

// Cards named by their PCI location (bus << 8 | device << 3 | function),
// without a handle, as the system-under-test agent reaches them.
// The index-th card (from 0) with the vendor and device id;
// VX_ERR_NO_FURTHER_CARD after the last.
vx_errtype VornXDevIdentifierGet(uint32_t vendor, uint32_t device, uint32_t index, uint32_t* devid);
// Offers a word to the card's configuration-space mailbox; *taken 1 when
// the card accepted it.
vx_errtype VornXPCICfgMailboxSendRegWrite(uint32_t devid, uint32_t word, uint32_t* taken);
// *present 1 when the card had a word waiting, which is then in *word.
vx_errtype VornXPCICfgMailboxReceiveRegRead(uint32_t devid, uint32_t* word, uint32_t* present);
// One configuration dword of the card; the offset is dword-aligned, below 256.
vx_errtype VornXGenericPCIDWGet(uint32_t devid, uint32_t offset, uint32_t* value);

// Expansion ROM of at most VX_EXPROM_SIZE bytes; bytes never written read
// 0xFF. A write or read past the end is refused.
constexpr uint32_t VX_EXPROM_SIZE = 16u << 20;
vx_errtype VornXExpRomWrite(int handle, uint32_t numbytes, const uint8_t* data);
vx_errtype VornXExpRomRead(int handle, uint32_t offset, uint32_t numbytes, uint8_t* buffer);

// Service: firmware debug properties, terminal, test patterns.
vx_errtype VornXDebugPropSet(int handle, uint32_t prop, uint32_t value);
vx_errtype VornXDbgTerminalWrite(int handle, const char* text);
vx_errtype VornXKnightRider(int handle, uint32_t speed);
vx_errtype VornXUnknownCommand(int handle);
vx_errtype VornXEEPromProg(int handle);
vx_errtype VornXCoreSwitch(int handle);
vx_errtype VornXBiosSwitch(int handle, uint32_t boot);
vx_errtype VornXPrintDefaults(int handle, const char* file);
vx_errtype VornXRunRam(int handle, uint32_t addr, uint32_t immediate);
vx_errtype VornXRequestAssert(int handle, uint32_t clocks);
vx_errtype VornXDBInit(int handle);
vx_errtype VornXSelfTest(int handle, const char* file, uint32_t rows, uint32_t start,
                         uint32_t device);
