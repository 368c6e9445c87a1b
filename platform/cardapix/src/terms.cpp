/*
 * Serves the evaluation of expressions on a bus clock: it ties the card's pattern terms to a pair
 * of trace lines, and reads or patches labelled bit fields in such lines.
 */
#include "platform/cardapix/src/terms.h"

#include "platform/cardapix/src/settings.h"

namespace cardapix {

// The clock keeps pointers to both lines and a reference to card, so all three must outlive it.
expr::Clock bus_clock(const Card& card, const uint32_t* line, const uint32_t* previous) {
  expr::Clock clock;
  clock.line = line;
  clock.previous = previous;
  clock.term = [&card](int term) {
    return settings::card_text(card, VX_PARAM_PATTERNS, 0, static_cast<uint32_t>(term));
  };
  return clock;
}

void take_trigger_io(const Card& card, uint32_t* line) {
  const uint32_t lines = status_value(card, VX_STAT_TRIGIO);
  const vx_sigtype io[] = {VX_SIG_trigio0, VX_SIG_trigio1, VX_SIG_trigio2, VX_SIG_trigio3};
  for (uint32_t i = 0; i < 4; ++i) {
    const vx_trace_label* l = vx_trace_label_of(io[i]);
    // Position 37, for example, is bit 5 of word 1.
    const uint32_t bit = 1u << (l->pos % 32);
    line[l->pos / 32] = (line[l->pos / 32] & ~bit) | ((lines >> i & 1) ? bit : 0);
  }
}

uint32_t label_of(const uint32_t* line, vx_sigtype code) {
  const vx_trace_label* l = vx_trace_label_of(code);
  // Shifting a 32-bit value by 32 is undefined, so a full-width label gets its mask directly.
  const uint32_t mask = l->width >= 32 ? 0xFFFFFFFFu : (1u << l->width) - 1;
  return (line[l->pos / 32] >> (l->pos % 32)) & mask;
}

}  // namespace cardapix
