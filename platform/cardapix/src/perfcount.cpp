#include "platform/cardapix/src/perfcount.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/cardapix/src/bus.h"
#include "platform/cardapix/src/settings.h"
#include "platform/cardapix/src/terms.h"

namespace cardapix {

namespace {

namespace s = settings;

// Intervals from one peak of the bus load to the next; the load swings by
// this much around its middle, plus a little noise.
constexpr uint32_t kLoadPeriod = 40;
constexpr double kLoadMiddle = 0.45, kLoadSwing = 0.25, kLoadNoise = 0.05;
// The card's own share of the bus traffic, the rest being other masters'
// transactions of the same kinds, rises and falls on its own period.
constexpr uint32_t kSharePeriod = 26;
constexpr double kShareMiddle = 0.55, kShareSwing = 0.2;

struct Counts {
  uint64_t a = 0;
  uint64_t b = 0;
};

// Bytes a data phase moves with its byte enables (active low).
uint32_t enabled_bytes(const uint32_t* w, bool mode2) {
  if (label_of(w, VX_SIG_bstate) != 8) return 0;
  const uint32_t lanes = label_of(w, VX_SIG_xact_tran64) ? 8 : 4;
  const uint32_t be = label_of(w, VX_SIG_CBE3_0) | label_of(w, VX_SIG_CBE7_4) << 4;
  uint32_t n = 0;
  for (uint32_t i = 0; i < lanes; ++i) n += (be >> i & 1) ? 0 : 1;
  const uint32_t cmd = label_of(w, VX_SIG_xact_cmd);
  return mode2 && (cmd == 12 || cmd == 15) ? 2 * n : n;
}

bool idle(const uint32_t* w) { return label_of(w, VX_SIG_bstate) <= 1; }

void put_label(uint32_t* w, vx_sigtype code, uint32_t value) {
  const vx_trace_label* l = vx_trace_label_of(code);
  const uint32_t mask = ((1u << l->width) - 1) << (l->pos % 32);
  w[l->pos / 32] = (w[l->pos / 32] & ~mask) | (value << (l->pos % 32) & mask);
}

// A transaction of another master: none of the card's units takes part. The
// other masters are 32-bit agents that leave the top byte lane off, so their
// data phases move fewer bytes than the card's and the bus's efficiency differs
// from the card's.
void as_other_master(uint32_t* w) {
  for (vx_sigtype unit : {VX_SIG_ri_act, VX_SIG_ct_act, VX_SIG_ci_act, VX_SIG_rt_act})
    put_label(w, unit, 0);
  if (label_of(w, VX_SIG_bstate) != 8) return;
  put_label(w, VX_SIG_xact_tran64, 0);
  put_label(w, VX_SIG_CBE3_0, label_of(w, VX_SIG_CBE3_0) | 0x8);
}

// The sequencer of one measure as the card holds it.
class Sequencer {
 public:
  Sequencer(const Card& c, uint32_t meas) : m_card(c), m_mode2(mode2(c)) {
    m_bytes = s::card_value(c, VX_PARAM_PERFGEN, meas, VX_PERFGEN_CTRAMODE) == 1;
    for (uint32_t l = 0; l < VX_PERF_LINES; ++l) {
      const uint32_t at = meas * VX_PERF_LINES + l;
      m_lines.push_back({s::card_value(c, VX_PARAM_PERFTRAN, at, VX_PERFTRAN_STATE),
                         s::card_value(c, VX_PARAM_PERFTRAN, at, VX_PERFTRAN_NEXTSTATE),
                         s::card_text(c, VX_PARAM_PERFCOND, at, VX_PERFCOND_X),
                         s::card_text(c, VX_PARAM_PERFCOND, at, VX_PERFCOND_CTRAINC),
                         s::card_text(c, VX_PARAM_PERFCOND, at, VX_PERFCOND_CTRBINC)});
    }
  }

  // One clock: the first line of the present state whose condition holds
  // counts and moves on.
  Counts clock(const uint32_t* line, const uint32_t* previous) {
    const expr::Clock clock = bus_clock(m_card, line, previous);
    for (const Line& l : m_lines) {
      if (l.state != m_state || !expr::holds(l.x, clock)) continue;
      Counts counts;
      if (expr::holds(l.a, clock)) counts.a = m_bytes ? enabled_bytes(line, m_mode2) : 1;
      if (expr::holds(l.b, clock)) counts.b = 1;
      m_state = l.next;
      return counts;
    }
    return {};
  }

  uint32_t state() const { return m_state; }

 private:
  struct Line {
    uint32_t state, next;
    std::string x, a, b;
  };
  const Card& m_card;
  bool m_mode2;
  bool m_bytes = false;
  std::vector<Line> m_lines;
  uint32_t m_state = 0;
};

uint64_t mix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double wave(uint32_t interval, uint32_t period) {
  return std::sin(2 * std::numbers::pi * interval / period);
}

// The share of busy clocks the bus aims at in an interval.
double load(uint32_t seed, uint32_t interval) {
  const double noise = static_cast<double>(mix(uint64_t{seed} << 32 | interval) % 10001) / 10000;
  return kLoadMiddle + kLoadSwing * wave(interval, kLoadPeriod) + kLoadNoise * (2 * noise - 1);
}

// One round of the bus as the sequencer counts it, with the busy clocks
// and the clocks that are not gap lines.
struct RoundCounts {
  Counts counts;
  uint64_t clocks = 0, busy = 0;
};

// own: the round's transactions are the card's, else another master's. rest
// gets an idle line of the round.
RoundCounts count_round(const Card& c, Sequencer& seq, const bus::Shape& shape, uint32_t base,
                        bool own, uint32_t* rest) {
  uint32_t line[VX_TRACE_WORDS_MODE2] = {};
  uint32_t previous[VX_TRACE_WORDS_MODE2] = {};
  bool first = true;
  RoundCounts r;
  for (uint32_t i = 0; i < bus::kRoundLines; ++i) {
    bus::line(shape, base + i, line);
    take_trigger_io(c, line);
    if (label_of(line, VX_SIG_gap)) continue;
    if (!own) as_other_master(line);
    if (idle(line)) std::copy(std::begin(line), std::end(line), rest);
    const Counts n = seq.clock(line, first ? nullptr : previous);
    r.counts.a += n.a;
    r.counts.b += n.b;
    ++r.clocks;
    r.busy += idle(line) ? 0 : 1;
    std::copy(std::begin(line), std::end(line), previous);
    first = false;
  }
  return r;
}

}  // namespace

std::array<uint64_t, 3> perf_interval(const Card& c, uint32_t meas, uint32_t interval) {
  Sequencer seq(c, meas);
  const uint32_t seed = 0x5EED0000u ^ static_cast<uint32_t>(c.handle);
  const bus::Shape shape{seed, 0, mode2(c)};
  // One round of the bus without its gap, as the card's traffic and as the
  // other masters': the busy lines and those between.
  const uint32_t base = interval % (0xFFFFFFFFu / bus::kRoundLines) * bus::kRoundLines;
  uint32_t rest[VX_TRACE_WORDS_MODE2] = {};
  const RoundCounts own = count_round(c, seq, shape, base, true, rest);
  Sequencer others_seq(c, meas);
  const RoundCounts others = count_round(c, others_seq, shape, base, false, rest);
  const double mine = kShareMiddle + kShareSwing * wave(interval, kSharePeriod);
  const double round_a = mine * double(own.counts.a) + (1 - mine) * double(others.counts.a);
  const double round_b = mine * double(own.counts.b) + (1 - mine) * double(others.counts.b);
  const uint64_t clocks = own.clocks, busy = own.busy;
  // The idle clocks that fill the rest of the interval count alike once
  // the sequencer has settled.
  Counts per_idle;
  for (uint32_t k = 0; k <= VX_PERF_LINES; ++k) {
    const uint32_t before = seq.state();
    per_idle = seq.clock(rest, rest);
    if (seq.state() == before) break;
  }
  const double share = std::clamp(load(seed, interval), 0.05, double(busy) / double(clocks));
  const double idle_clocks = std::max(0.0, double(busy) / share - double(clocks));
  const double total = double(status_value(c, VX_STAT_BUSSPEED)) * kPerfIntervalSeconds;
  const double rounds = total / (double(clocks) + idle_clocks);
  const auto count = [&](double in_round, uint64_t per_idle_clock) {
    return static_cast<uint64_t>(
        std::llround(rounds * (in_round + idle_clocks * double(per_idle_clock))));
  };
  return {count(round_a, per_idle.a), count(round_b, per_idle.b), static_cast<uint64_t>(total)};
}

}  // namespace cardapix
