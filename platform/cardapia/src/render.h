// Turns bus transactions into trace lines of a card's layout, clock by
// clock: address, dual address, decode wait, wait and data phases, the
// terminations, parity one line later, 64-bit transfers, arbitration and
// interrupt lines, and in performance traces gap lines for idle stretches.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/cardapia/src/sim.h"

namespace cardapia {

// Whether a layout row is described, and stored, on a card of these figures.
bool described(const b_trace_label& row, const cardasim_figures& fig);
bool stored(const b_trace_label& row, const cardasim_figures& fig);

class Renderer {
 public:
  // Lines beyond `limit` are not kept.
  Renderer(const cardasim_figures& fig, uint32_t seed, bool performance, uint32_t limit);
  // False once the limit is reached.
  bool add(const cardasim_step& step);
  // Lines the steps took, kept or not.
  uint64_t length() const { return length_; }
  Trace finish(uint32_t trigger);
  std::mt19937_64& random() { return random_; }

 private:
  struct Clock {
    uint32_t v[B_SIG_KINDS];
  };
  Clock released() const;
  void emit(Clock c);
  void idle(uint64_t clocks);
  void transaction(const cardasim_xact& x);

  // Where the card stores a kind.
  struct Slot {
    int kind;
    uint32_t word, shift, mask, scale;
  };

  const cardasim_figures& fig_;
  std::vector<Slot> slots_;
  Clock rest_;  // every label at its fixed value
  bool performance_;
  uint32_t limit_;
  uint64_t length_ = 0;
  std::mt19937_64 random_;
  std::vector<uint32_t> words_;
  uint32_t line_words_;
  uint32_t interrupts_ = 0;  // asserted INTx# lines, bit 0 INTA#
  uint32_t command_ = 0;     // the last address phase's command
  uint64_t address_ = 0;     // the last address phase's address
  Clock prev_;               // the line before, for its parity
};

// A trace of `lines` lines of traffic drawn from the seed: memory, I/O,
// configuration and interrupt-acknowledge cycles of several masters, bursts,
// waits, dual address cycles, 64-bit transfers on 64-bit cards, every kind
// of termination, interrupts, idle stretches.
Trace generate(const cardasim_figures& fig, uint32_t lines, uint32_t trigger, uint32_t seed,
               bool performance);

}  // namespace cardapia
