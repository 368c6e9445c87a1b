// Values of card settings that the driver passes by name and the card
// library's headers do not name.
#pragma once

#include <cstdint>

inline constexpr uint32_t VX_YES = 1;
inline constexpr uint32_t VX_NO = 0;
inline constexpr uint32_t VX_RIGEN_IABORT_SKIP = 1;
inline constexpr uint32_t VX_RIGEN_TABORT_SKIP = 1;
inline constexpr uint32_t VX_RIGEN_REPEATBLK_INFINITE = 0;
inline constexpr uint32_t VX_RIBLK_RESOURCE_DATAMEM = 0;
inline constexpr uint32_t VX_CTSPLIT_CMDS_ALL = 0x4D4D;
inline constexpr uint32_t VX_CTSPLIT_CMDS_NONE = 0;
inline constexpr uint32_t VX_CTSPLIT_DEC_ANY = 0x3F;
inline constexpr uint32_t VX_RIBLK_DATACMP_OFF = 0;
inline constexpr uint32_t VX_RIBLK_BUSCMD_CONFIG_READ = 10;
inline constexpr uint32_t VX_RIBLK_BUSCMD_CONFIG_WRITE = 11;
inline constexpr uint32_t VX_BOARD_TRIGIO_MODE_OPENDRAIN = 2;
inline constexpr uint32_t VX_BOARD_TRIGIO_OUT_TRACETRIG = 1;
inline constexpr uint32_t VX_PERFGEN_CTRAMODE_INCBYTEN = 1;
