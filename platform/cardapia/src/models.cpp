/*
 * Keeps the constant table of classic models and derives a card's default figures from it. A model
 * is found by hardware type or by position, and both lookups return a pointer into the table or
 * null. The offline word joins the two uses: its low byte is read as the hardware type, and its
 * flag bits decide bus width, bus speed and trace depth.
 */
#include "platform/cardapia/src/models.h"

#include <iterator>

#include "platform/cardapia/src/sim.h"

namespace cardapia {

namespace {

// clang-format off
constexpr Model kModels[] = {
    {B_HW_T4471A,      "T4471A",      0x8F7201, false, false, false, B_FAMILY_CLASSIC},
    {B_HW_T4471B,      "T4471B",      0x8F720D, true,  true,  false, B_FAMILY_CLASSIC},
    {B_HW_T4471B_DEEP, "T4471B_DEEP", 0x8F7A0E, true,  true,  false, B_FAMILY_CLASSIC},
    {B_HW_T4472A,      "T4472A",      0x9F7202, true,  false, false, B_FAMILY_CLASSIC},
    {B_HW_T4472A_DEEP, "T4472A_DEEP", 0x9F7A03, true,  false, false, B_FAMILY_CLASSIC},
    {B_HW_T4472B,      "T4472B",      0x9F7204, true,  true,  false, B_FAMILY_CLASSIC},
    {B_HW_T4472B_DEEP, "T4472B_DEEP", 0x9F7A05, true,  true,  false, B_FAMILY_CLASSIC},
    {B_HW_T4473A,      "T4473A",      0xFF7206, true,  true,  false, B_FAMILY_CLASSIC},
    {B_HW_T4473A_DEEP, "T4473A_DEEP", 0xFF7A08, true,  true,  false, B_FAMILY_CLASSIC},
    {B_HW_T4474A,      "T4474A",      0xFF6209, true,  true,  false, B_FAMILY_CLASSIC},
    {B_HW_T4474A_DEEP, "T4474A_DEEP", 0xFF6A0A, true,  true,  false, B_FAMILY_CLASSIC},
    {B_HW_T4483A,      "T4483A",      0xFF720B, true,  true,  true,  B_FAMILY_SECOND},
    {B_HW_T4483A_DEEP, "T4483A_DEEP", 0xFF7A0C, true,  true,  true,  B_FAMILY_SECOND},
};
// clang-format on

}  // namespace

const Model* model_of(b_hwtype hw) {
  for (const Model& m : kModels)
    if (m.hw == hw) return &m;
  return nullptr;
}

// Lets a caller walk the table by counting up from 0 until it gets null.
const Model* model_at(uint32_t index) {
  return index < std::size(kModels) ? &kModels[index] : nullptr;
}

}  // namespace cardapia

using namespace cardapia;

// Only the low byte of the argument counts, because the flags are taken from the table's own word:
// 0x0B and 0xFF720B give the same figures.
cardasim_figures cardasim_model_figures(uint32_t offline_word) {
  cardasim_figures fig;
  const Model* m = model_of(static_cast<b_hwtype>(offline_word & 0xFF));
  // An unknown type is no failure here; the caller gets default-constructed figures.
  if (!m) return fig;
  fig.hw = m->hw;
  fig.decoded = m->decoded;
  fig.gap_counters = m->gap_counters;
  fig.overflow_label = m->overflow_label;
  // The & binds tighter than the ?:, so this and the next two lines each test one flag and then
  // pick a value.
  fig.bus_width = m->offline_word & B_OFFLINE_64BIT ? 64 : 32;
  fig.bus_speed_hz = m->offline_word & B_OFFLINE_66MHZ ? 66666666 : 33333333;
  fig.depth = m->offline_word & B_OFFLINE_DEEP ? kDeepDepth : kDepth;
  return fig;
}

uint32_t cardasim_offline_word(b_hwtype hw) {
  const Model* m = model_of(hw);
  return m ? m->offline_word : static_cast<uint32_t>(B_HW_NONE);
}
