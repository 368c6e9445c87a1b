// The classic family of the hardware layer: its boards and trace figures.
#include <iterator>

#include "hwlayer/boardtable.h"
#include "hwlayer/card_family.h"
#include "hwlayer/classic/classic_trace.h"
#include "hwlayer/hwclass.h"
#include "platform/cardapia/cardapia.h"

namespace {

// Analyzer, exerciser, performance; the card answers its bus figures.
constexpr uint32_t kBase = 0x7 | HW_SUPPORT_LIVE_SYSTEM_INFO;
// Each set contains the one before it, so a kCompact row also reports gap lines and gap overflow.
// What a row claims has to match the card's label table, which the hwlayp tests compare board by
// board.
constexpr uint32_t kGaps = kBase | HW_SUPPORT_GAP_LINES;
constexpr uint32_t kOverflow = kGaps | HW_SUPPORT_GAP_OVERFLOW;
constexpr uint32_t kCompact = kOverflow | HW_SUPPORT_COMPACT_PCI;

// The number is kept unchanged, because cardbind.cpp casts the type a card reports in the same way
// and looks up its board name with it.
constexpr vx_hwtype classic(b_hwtype hw) { return static_cast<vx_hwtype>(hw); }

}  // namespace

// clang-format off
const vx_hwinfo_type hw_board_table[] = {
    {"T4471A", "T4471A", "T4471A (32 Bit, 33 MHz)", "T4471A PCI Exerciser and Analyzer",
     classic(B_HW_T4471A), 0x8F7200, kBase, 0},
    {"T4471B", "T4471B", "T4471B (32 Bit, 33 MHz)", "T4471B PCI Exerciser and Analyzer",
     classic(B_HW_T4471B), 0x8F7200, kGaps, 0},
    {"T4471B_DEEP", "T4471B_DEEP", "T4471B Deep (32 Bit, 33 MHz)",
     "T4471B Deep PCI Exerciser and Analyzer", classic(B_HW_T4471B_DEEP), 0x8F7A00, kGaps, 0},
    {"T4472A", "T4472A", "T4472A (64 Bit, 33 MHz)", "T4472A PCI Exerciser and Analyzer",
     classic(B_HW_T4472A), 0x9F7200, kBase, 0},
    {"T4472A_DEEP", "T4472A_DEEP", "T4472A Deep (64 Bit, 33 MHz)",
     "T4472A Deep PCI Exerciser and Analyzer", classic(B_HW_T4472A_DEEP), 0x9F7A00, kBase, 0},
    {"T4472B", "T4472B", "T4472B (64 Bit, 33 MHz)", "T4472B PCI Exerciser and Analyzer",
     classic(B_HW_T4472B), 0x9F7200, kGaps, 0},
    {"T4472B_DEEP", "T4472B_DEEP", "T4472B Deep (64 Bit, 33 MHz)",
     "T4472B Deep PCI Exerciser and Analyzer", classic(B_HW_T4472B_DEEP), 0x9F7A00, kGaps, 0},
    {"T4473A", "T4473A", "T4473A (64 Bit, 66 MHz)", "T4473A PCI Exerciser and Analyzer",
     classic(B_HW_T4473A), 0xFF7200, kGaps, 0},
    {"T4473A_DEEP", "T4473A_DEEP", "T4473A Deep (64 Bit, 66 MHz)",
     "T4473A Deep PCI Exerciser and Analyzer", classic(B_HW_T4473A_DEEP), 0xFF7A00, kGaps, 0},
    {"T4474A", "T4474A", "T4474A (64 Bit, 66 MHz)", "T4474A PCI Exerciser and Analyzer",
     classic(B_HW_T4474A), 0xFF6200, kGaps, 0},
    {"T4474A_DEEP", "T4474A_DEEP", "T4474A Deep (64 Bit, 66 MHz)",
     "T4474A Deep PCI Exerciser and Analyzer", classic(B_HW_T4474A_DEEP), 0xFF6A00, kGaps, 0},
    {"T4483A", "T4483A", "T4483A (64 Bit, 66 MHz)", "T4483A CompactPCI Exerciser and Analyzer",
     classic(B_HW_T4483A), 0xFF7200, kCompact, 0},
    {"T4483A_DEEP", "T4483A_DEEP", "T4483A Deep (64 Bit, 66 MHz)",
     "T4483A Deep CompactPCI Exerciser and Analyzer", classic(B_HW_T4483A_DEEP), 0xFF7A00,
     kCompact, 0},
    {nullptr, nullptr, nullptr, nullptr, VX_HW_NONE, 0, 0, 0},
};
// clang-format on

const int HW_BOARD_COUNT = static_cast<int>(std::size(hw_board_table)) - 1;

// Both figures are updated in place. For a file the mode word is translated and may add the gap
// bit to the flags; for a live trace the mode word stays as the caller gave it.
void family_trace_figures(Hwclass& card, bool from_file, int* flags, int* mode) {
  if (from_file) {
    // The header word is copied before *mode is overwritten below. With a null mode there is no
    // word to look at, so the gap bit is not added.
    const int word = mode ? *mode : 0;
    if (flags && (word & B_WFM_GAPCLOCKS)) *flags |= HW_TRC_GAP_CLOCKS;
    // The file's bits become the layer's bits, and other header bits are dropped. A word with just
    // B_WFM_64BIT set becomes 0x10.
    if (mode) {
      *mode = (word & B_WFM_PERFORMANCE ? HW_PMODE_PERFORMANCE : 0) |
              (word & B_WFM_64BIT ? HW_PMODE_64BIT : 0);
    }
    // A file's figures rest on its header alone; going on would mix in the status of whatever
    // trace the card holds.
    return;
  }
  // A stored trace says itself whether its gap lines count clocks.
  uint32_t status = 0;
  // The tests run left to right, so a running trace costs no status read. If the read fails, the
  // flags stay as they were.
  if (flags && !(*flags & HW_TRC_RUNNING) &&
      VornTraceStatusGet(card.handle(), B_TRC_STAT, &status) == B_OK &&
      (status & B_TRCSTAT_GAPCLOCKS))
    *flags |= HW_TRC_GAP_CLOCKS;
}
