/*
 * Looks up rows of the linked board table by index, name or type, giving the terminating row or
 * null when nothing fits.
 */
#include "hwlayer/boardtable.h"

#include <cstring>

const vx_hwinfo_type& hw_board_at(int row) {
  return row >= 0 && row < HW_BOARD_COUNT ? hw_board_table[row] : hw_board_table[HW_BOARD_COUNT];
}

const vx_hwinfo_type& hw_board_by_name(const char* name) {
  // A null name skips the loop.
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
