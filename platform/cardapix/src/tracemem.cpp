/*
 * Answers the size of the trace memory and computes its lines on request from the seed, trigger
 * and errors kept in the card, so no line contents are stored. Callers run check_lines before
 * read_lines.
 */
#include "platform/cardapix/src/tracemem.h"

#include <string>

#include "platform/cardapix/src/bus.h"
#include "platform/cardapix/src/descriptors.h"

namespace cardapix {

uint32_t trace_words(const Card& card) {
  return mode2(card) ? VX_TRACE_WORDS_MODE2 : VX_TRACE_WORDS_MODE1;
}

uint32_t trace_depth(const Card& card) { return card_group(card, VX_PARAM_TRACE).info->size; }

vx_errtype check_lines(Card& card, uint32_t first, uint32_t count) {
  // In 32 bits, first 0xFFFFFFFF plus count 2 would wrap to 1 and pass the test.
  const uint64_t end = uint64_t{first} + count;
  if (end <= card.trace.stored) return VX_OK;
  return card.fail(VX_ERR_RANGE, "Reading " + std::to_string(count) + " trace lines from line " +
                                     std::to_string(first) + " goes past the " +
                                     std::to_string(card.trace.stored) + " stored lines");
}

void read_lines(const Card& card, uint32_t first, uint32_t count, uint32_t* out) {
  const bus::Shape shape{card.trace.seed, card.trace.trigger, mode2(card), card.trace.errors};
  const uint32_t words = trace_words(card);
  for (uint32_t i = 0; i < count; ++i) bus::line(shape, first + i, out + uint64_t{i} * words);
}

}  // namespace cardapix
