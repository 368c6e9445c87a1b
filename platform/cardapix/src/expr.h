// Pattern expressions of the analyzer and the sequencers (the language
// vx_analyzer.h describes), evaluated on one bus clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cardapix::expr {

// What an expression can look at on one clock.
struct Clock {
  const uint32_t* line = nullptr;      // the trace line of the clock (6 words)
  const uint32_t* previous = nullptr;  // the clock before, or null
  // The expression of a pattern term (vx_patttype), as the card holds it.
  std::function<std::string(int term)> term;
  bool tc_fba = false;
  bool tc_fbb = false;
};

bool holds(std::string_view text, const Clock& clock);

}  // namespace cardapix::expr
