#include "hwlayer/boardtable.h"

#include <cstring>

const vx_hwinfo_type hw_board_table[] = {
    {"T4475A", "T4475A", "T4475A (64 Bit, 133 MHz)", "T4475A PCI-X Exerciser and Analyzer",
     VX_HW_T4475A, 0x73000, 0x7F17, 0},
    {"T4475A_DEEP", "T4475A_DEEP", "T4475A Deep (64 Bit, 133 MHz)",
     "T4475A Deep PCI-X Exerciser and Analyzer", VX_HW_T4475A_DEEP, 0x73000, 0x7F17, 0},
    {"T4475B", "T4475B", "T4475B (64 Bit, 133 MHz)", "T4475B PCI-X Exerciser and Analyzer",
     VX_HW_T4475B, 0x73000, 0x7F17, 0},
    {"T4475B_DEEP", "T4475B_DEEP", "T4475B Deep (64 Bit, 133 MHz)",
     "T4475B Deep PCI-X Exerciser and Analyzer", VX_HW_T4475B_DEEP, 0x73000, 0x7F17, 0},
    {"T4481A", "T4481A", "T4481A (64 Bit, 266 MHz)", "T4481A PCI-X Exerciser and Analyzer",
     VX_HW_T4481A, 0x73000, 0x7F13, 0},
    {nullptr, nullptr, nullptr, nullptr, VX_HW_NONE, 0, 0, 0},
};

const vx_hwinfo_type& hw_board_at(int row) {
  return row >= 0 && row < HW_BOARD_COUNT ? hw_board_table[row] : hw_board_table[HW_BOARD_COUNT];
}

const vx_hwinfo_type& hw_board_by_name(const char* name) {
  for (int i = 0; name && i < HW_BOARD_COUNT; ++i) {
    if (std::strcmp(hw_board_table[i].name, name) == 0) return hw_board_table[i];
  }
  return hw_board_table[HW_BOARD_COUNT];
}

const char* hw_board_name(vx_hwtype type) {
  for (int i = 0; i < HW_BOARD_COUNT; ++i) {
    if (hw_board_table[i].type == type) return hw_board_table[i].name;
  }
  return nullptr;
}
