/*
 * Holds the one global state and its lock, and gives the entry helpers their handle look-up, error
 * recording and armed faults.
 */
#include "platform/cardapix/src/sim.h"

#include <algorithm>
#include <utility>

#include "platform/cardapix/src/simfile.h"

namespace cardapix {

std::recursive_mutex& lock() {
  static std::recursive_mutex m;
  return m;
}

// The initialiser runs once, on the first call. The loader must work on the State it is given,
// since calling state() from there would re-enter this initialisation.
State& state() {
  static State s = [] {
    State first;
    load_sim_file_from_environment(first);
    return first;
  }();
  return s;
}

Card* find_card(int handle) {
  auto& cards = state().cards;
  auto it = cards.find(handle);
  return it == cards.end() ? nullptr : &it->second;
}

void record(Card& card, vx_errtype code, const std::string& detail) {
  card.err = LastError{code, detail, {}, {}};
}

// Slots are reused in turn: the 17th text overwrites the first, ending the life of its pointer.
const char* Card::keep(std::string text) {
  std::string& slot = texts[next_text++ % texts.size()];
  slot = std::move(text);
  return slot.c_str();
}

vx_errtype Card::fail(vx_errtype code, std::string why) {
  detail = std::move(why);
  return code;
}

// A one-shot fault is erased here, so its code is copied out first.
std::optional<vx_errtype> take_fault(const char* fn) {
  auto& faults = state().faults;
  auto it = faults.find(std::string_view(fn));
  if (it == faults.end()) return std::nullopt;
  vx_errtype code = it->second.code;
  if (!it->second.always) faults.erase(it);
  return code;
}

}  // namespace cardapix
