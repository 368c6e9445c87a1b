// The PCI-X family of the hardware layer: its boards and trace figures.
#include <iterator>

#include "hwlayer/boardtable.h"
#include "hwlayer/card_family.h"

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

const int HW_BOARD_COUNT = static_cast<int>(std::size(hw_board_table)) - 1;

void family_trace_figures(Hwclass&, bool from_file, int*, int* mode) {
  // A file's mode word carries the bus figures too; the trace mode is its two low bits.
  if (from_file && mode) *mode &= 0x3;
}
