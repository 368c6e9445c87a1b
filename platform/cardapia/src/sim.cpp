/*
 * Keeps one card state for the whole process and builds the label records that describe a card's
 * trace. The first use of lock() or state() creates both and places the environment's cards. Label
 * records can point into a card's renamed texts, so describe() has to run again when those or the
 * figures change.
 */
#include "platform/cardapia/src/sim.h"

#include "platform/cardapia/src/render.h"
#include "platform/cardapia/src/simfile.h"

namespace cardapia {

namespace {

struct Library {
  Library() { place_environment_cards(state); }
  std::recursive_mutex lock;
  State state;
};

Library& library() {
  static Library the_library;
  return the_library;
}

}  // namespace

std::recursive_mutex& lock() { return library().lock; }
State& state() { return library().state; }

Card* card_of(int handle) {
  const auto it = state().cards.find(handle);
  return it != state().cards.end() ? &it->second : nullptr;
}

const char* Card::keep(std::string text) {
  texts.push_back(std::move(text));
  // The oldest text goes first, so a returned pointer survives kKeptTexts - 1 further calls.
  if (texts.size() > kKeptTexts) texts.pop_front();
  return texts.back().c_str();
}

b_errtype Card::fail(b_errtype code, std::string text) {
  why = std::move(text);
  return code;
}

void describe(Card& card) {
  card.labels.clear();
  for (const b_trace_label& row : b_trace_layout) {
    if (!described(row, card.fig)) continue;
    const bool kept = stored(row, card.fig);
    auto name = card.renamed.find(row.kind);
    b_param_infotype p{};
    p.name = name != card.renamed.end() ? name->second.c_str() : row.name;
    p.description = p.name;
    p.max = row.width >= 32 ? 0xFFFFFFFFu : (1u << row.width) - 1;
    p.id = static_cast<uint32_t>(row.kind);
    p.bitpos = row.pos;
    // Width 0 marks a label that is listed but not stored.
    p.width = kept ? row.width : 0;
    // Position 37 with scale 2 gives 5 - 2 = 3; a larger scale makes it negative.
    p.shift = static_cast<int32_t>(row.pos % 32) - static_cast<int32_t>(row.scale);
    p.fixed = row.fixed;
    card.labels.push_back(p);
  }
  const uint32_t words = card.fig.bus_width == 64 ? B_TRACE_WORDS_64 : B_TRACE_WORDS_32;
  card.trace_info = {"Trace", card.fig.depth, static_cast<uint32_t>(card.labels.size()), words * 4,
                     0};
}

void analyzer_defaults(Card& card) {
  card.perf_mode = 0;
  card.history = 0;
  card.patterns.fill("1");
}

}  // namespace cardapia
