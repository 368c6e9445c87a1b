/*
 * Decides whether the programmed trigger sequencer would fire on the simulated bus. A Sequencer
 * copies its transitions and counter preloads from the card, then is fed one trace line at a time,
 * carrying its state and two counters from clock to clock. The clean bus runs first; only if that
 * does not fire and errors are present does one marked line follow.
 */
#include "platform/cardapix/src/trigger.h"

#include <array>
#include <string>
#include <vector>

#include "platform/cardapix/src/bus.h"
#include "platform/cardapix/src/settings.h"
#include "platform/cardapix/src/terms.h"

namespace cardapix {

namespace {

namespace s = settings;

// Rounds of the bus the sequencer watches before an error comes.
constexpr uint32_t kWatchRounds = 4;
// Line of a round that the error falls on: a data phase of its first write.
constexpr uint32_t kErrorLine = 3;

using Line = std::array<uint32_t, VX_TRACE_WORDS_MODE2>;

class Sequencer {
 public:
  // Both counters start at their preloads and the state starts at 0. The card is kept by reference
  // and must outlive the sequencer.
  explicit Sequencer(const Card& c) : m_card(c) {
    m_fba = m_preload_a = s::card_value(c, VX_PARAM_TRIGGEN, 0, VX_TRIGGEN_FBA);
    m_fbb = m_preload_b = s::card_value(c, VX_PARAM_TRIGGEN, 0, VX_TRIGGEN_FBB);
    for (uint32_t l = 0; l < c.trig_lines; ++l) {
      Transition t{s::card_value(c, VX_PARAM_TRIGTRAN, l, VX_TRIGTRAN_STATE),
                   s::card_value(c, VX_PARAM_TRIGTRAN, l, VX_TRIGTRAN_NEXTSTATE),
                   {}};
      for (int cond = VX_TRIGCOND_X; cond <= VX_TRIGCOND_FBBLOAD; ++cond)
        t.cond[cond] = s::card_text(c, VX_PARAM_TRIGCOND, l, static_cast<uint32_t>(cond));
      m_lines.push_back(std::move(t));
    }
  }

  // One clock; true when it triggers.
  bool clock(const uint32_t* line, const uint32_t* previous) {
    expr::Clock clock = bus_clock(m_card, line, previous);
    // Both flags are fixed before the counters move, so a counter that reaches zero on this clock
    // is seen as zero only on the next.
    clock.tc_fba = m_fba == 0;
    clock.tc_fbb = m_fbb == 0;
    for (const Transition& t : m_lines) {
      // The first line that matches the state and whose X condition holds takes the clock; later
      // lines are not tried. If none does, state and counters stay as they are.
      if (t.state != m_state || !expr::holds(t.cond[VX_TRIGCOND_X], clock)) continue;
      const bool fires = expr::holds(t.cond[VX_TRIGCOND_TRIG], clock);
      count(m_fba, m_preload_a, t.cond[VX_TRIGCOND_FBALOAD], t.cond[VX_TRIGCOND_FBADEC], clock);
      count(m_fbb, m_preload_b, t.cond[VX_TRIGCOND_FBBLOAD], t.cond[VX_TRIGCOND_FBBDEC], clock);
      m_state = t.next;
      return fires;
    }
    return false;
  }

 private:
  struct Transition {
    uint32_t state, next;
    std::array<std::string, VX_TRIGCOND_FBBLOAD + 1> cond;
  };

  // A load wins over a decrement on the same clock, and the counter stops at zero instead of
  // wrapping. From 2, three decrements give 1, 0, 0.
  static void count(uint32_t& counter, uint32_t preload, const std::string& load,
                    const std::string& dec, const expr::Clock& clock) {
    if (expr::holds(load, clock))
      counter = preload;
    else if (counter != 0 && expr::holds(dec, clock))
      --counter;
  }

  const Card& m_card;
  std::vector<Transition> m_lines;
  uint32_t m_state = 0;
  uint32_t m_fba, m_fbb, m_preload_a, m_preload_b;
};

}  // namespace

uint32_t bus_errors(const Card& c) {
  uint32_t errors = 0;
  if (status_value(c, VX_STAT_OBS_ERR) != 0) errors |= bus::kProtocolError;
  if (status_value(c, VX_STAT_CMP_FAIL) != 0) errors |= bus::kCompareError;
  if (status_value(c, VX_STAT_SPLITFAIL) != 0) errors |= bus::kSplitError;
  return errors;
}

bool sequencer_triggers(const Card& c, uint32_t errors) {
  Sequencer seq(c);
  // The shape names no errors, so these rounds are clean.
  const bus::Shape shape{c.trace.seed, 0, mode2(c)};
  Line line{}, previous{};
  for (uint32_t i = 0; i < kWatchRounds * bus::kRoundLines; ++i) {
    bus::line(shape, i, line.data());
    take_trigger_io(c, line.data());
    // The first clock has no line before it, hence null.
    if (seq.clock(line.data(), i ? previous.data() : nullptr)) return true;
    previous = line;
  }
  if (errors == 0) return false;
  bus::line(shape, kWatchRounds * bus::kRoundLines + kErrorLine, line.data());
  take_trigger_io(c, line.data());
  // Marked last, after the trigger I/O bits are in, on the line the sequencer is about to see.
  bus::mark_errors(line.data(), errors);
  return seq.clock(line.data(), previous.data());
}

}  // namespace cardapix
