// Base types of the classic card function library: result codes, ports,
// hardware types, version and system-information kinds.
#pragma once

#include <cstdint>

// Result of every card operation: 0 success, anything else an error whose
// text VornErrorStringGet gives.
enum b_errtype : int {
  B_OK = 0,
  B_ERR_CONNECTION_LOST = 1,  // VornReopen(handle, 1) may bring the card back
  // The simulator's own codes.
  B_ERR_INVALID_HANDLE = 100,
  B_ERR_NO_CARD = 101,  // nothing answers on that port
  B_ERR_NULL_POINTER = 102,
  B_ERR_RANGE = 103,
  B_ERR_UNKNOWN_GROUP = 104,
  B_ERR_BAD_ARGUMENT = 105,
  B_ERR_FILE = 107,
  B_ERR_CANCELLED = 112,    // the caller's progress callback asked to stop
  B_ERR_RUNNING = 115,      // the analyzer is capturing: no trace to read
  B_ERR_NOT_OFFERED = 116,  // the card's model has no such unit
};

enum b_porttype : int {
  B_PORT_RS232 = 0,
  B_PORT_PARALLEL = 1,
  B_PORT_FASTHIF = 2,
  B_PORT_PCI = 3,  // port number: bus << 8 | device << 3 | function
  B_PORT_PCI_IO = 4,
  B_PORT_OFFLINE = 5,  // port number: the model's offline hardware word
  B_PORT_CURRENT = 7,  // resource locks: the port of the asking host
  B_PORT_NONE = 255,
};

// The classic models; the code is the low byte of a model's offline
// hardware word.
enum b_hwtype : int {
  B_HW_T4471A = 0x01,  // records raw PCI signals only
  B_HW_T4472A = 0x02,
  B_HW_T4472A_DEEP = 0x03,
  B_HW_T4472B = 0x04,
  B_HW_T4472B_DEEP = 0x05,
  B_HW_T4473A = 0x06,
  B_HW_T4473A_DEEP = 0x08,
  B_HW_T4474A = 0x09,
  B_HW_T4474A_DEEP = 0x0A,
  B_HW_T4483A = 0x0B,
  B_HW_T4483A_DEEP = 0x0C,
  B_HW_T4471B = 0x0D,
  B_HW_T4471B_DEEP = 0x0E,
  B_HW_NONE = 0xFF,
};

// Offline hardware word: bits 0-7 the model code, bit 11 a deep trace
// memory, bit 20 a 64-bit bus, bits 21-22 a 66 MHz bus.
constexpr uint32_t B_OFFLINE_DEEP = 1u << 11;
constexpr uint32_t B_OFFLINE_64BIT = 1u << 20;
constexpr uint32_t B_OFFLINE_66MHZ = 3u << 21;

// The handle callers use for "no card"; never handed out.
constexpr int B_NO_HANDLE = 128;

// VornCloseAdv's mode.
constexpr int B_CLOSE_RESERVED = 0;
// The baud rate validation hosts use on the serial port.
constexpr uint32_t B_BD_57600 = 57600;

enum b_versiontype : int {
  B_VER_PRODUCT = 0,
  B_VER_SERIAL = 1,
  B_VER_FIRMWARE = 2,
  B_VER_CARDAPI = 3,
};

enum b_sinfotype : int {
  B_SINFO_BUSSPEED = 0,  // Hz
  B_SINFO_BUSWIDTH = 1,  // bits
  B_SINFO_GEOADDR = 2,   // CompactPCI models: the slot's geographic address
};
