/*
 * Holds a table of fixed board facts, read through a lookup by board type, and a separate list
 * giving the order in which callers enumerate the types.
 */
#include "platform/cardapix/src/hardware.h"

#include <iterator>

namespace cardapix {

namespace {
// The position in this table is the board type, so rows must keep the order of the vx_hwtype
// values.
constexpr HwInfo kBoards[] = {
    {"T4475A", 0, false, true, VX_HWSERIES_A},     {"T4475A_DEEP", 0, true, true, VX_HWSERIES_A},
    {"T4466A", 1, false, true, VX_HWSERIES_A},     {"T4475B", 2, false, true, VX_HWSERIES_B},
    {"T4475B_DEEP", 2, true, true, VX_HWSERIES_B}, {"T4466B", 3, false, true, VX_HWSERIES_B},
    {"T4481A", 4, false, false, VX_HWSERIES_A},    {"T4467A", 5, false, false, VX_HWSERIES_A},
    {"T4481B", 6, false, false, VX_HWSERIES_B},    {"T4467B", 7, false, false, VX_HWSERIES_B},
};
}  // namespace

const vx_hwtype kModelOrder[10] = {
    VX_HW_T4475A, VX_HW_T4475A_DEEP, VX_HW_T4475B, VX_HW_T4475B_DEEP, VX_HW_T4481A,
    VX_HW_T4481B, VX_HW_T4466A,      VX_HW_T4466B, VX_HW_T4467A,      VX_HW_T4467B,
};
// The catalogue lists every board once.
static_assert(std::size(kModelOrder) == std::size(kBoards));

const HwInfo* hw_info(int type) {
  // The type comes as a plain int, so both ends are tested before indexing.
  if (type < 0 || type >= static_cast<int>(std::size(kBoards))) return nullptr;
  return &kBoards[type];
}

}  // namespace cardapix
