// The boards that the hardware layer knows: their names, descriptions,
// hardware type, the bits that make a simulated card of that type, and what
// each supports. The rows are the card family's: each build links one set
// (card_family.h).
#pragma once

#include <cstdint>

#include "platform/cardapix/cardapix.h"

struct vx_hwinfo_type {
  const char* name;
  const char* identity;
  const char* short_descr;
  const char* long_descr;
  vx_hwtype type;
  uint32_t offline_port;  // or'ed with the type: port number of a simulated card
  uint32_t support;       // hardware-support mask
  uint32_t spare;
};

// Bits of the hardware-support mask.
constexpr uint32_t HW_SUPPORT_LIVE_SYSTEM_INFO = 0x800;  // the card answers system values itself
constexpr uint32_t HW_SUPPORT_GAP_LINES = 0x1000;
constexpr uint32_t HW_SUPPORT_COMPACT_PCI = 0x80000;   // a CompactPCI card with hot swap control
constexpr uint32_t HW_SUPPORT_GAP_OVERFLOW = 0x40000;  // gap counts carry an overflow label

// The rows, then a terminating row with null names and type 255.
extern const vx_hwinfo_type hw_board_table[];
extern const int HW_BOARD_COUNT;

// Row of that name (exact case), else the terminating row.
const vx_hwinfo_type& hw_board_by_name(const char* name);
// Row of that index; the terminating row outside 0..count-1.
const vx_hwinfo_type& hw_board_at(int row);
// Name of the first row of that type; null when none.
const char* hw_board_name(vx_hwtype type);
