// The mix of bus traffic of a generated trace.
#include "platform/cardapia/src/render.h"

namespace cardapia {

namespace {

// Every entry is equally likely, so the doubled 6 and 7 come up in 2 of 11 draws each.
constexpr uint32_t kCommands[] = {6, 7, 6, 7, 12, 14, 15, 2, 3, 10, 11};

class Mix {
 public:
  // The generator is the renderer's own, held by reference. An added, removed or moved roll
  // therefore changes every later step of the trace for a given seed.
  Mix(std::mt19937_64& random, bool wide_bus, bool folds)
      : random_(random), wide_bus_(wide_bus), folds_(folds) {}

  cardasim_step next() {
    cardasim_step s;
    // No new interrupt starts while one still waits for its acknowledge.
    if (pending_ < 0 && roll(12) == 0) {
      s.kind = cardasim_step::interrupt;
      s.lines = 1u << roll(4);
      // Two to five ordinary transactions run before the acknowledge.
      pending_ = 2 + static_cast<int>(roll(4));
      return s;
    }
    if (roll(3) == 0) {
      // Long stretches only where they fold into gap lines.
      s.clocks = folds_ && roll(20) == 0 ? 1000 + roll(100000) : 1 + roll(4);
      return s;
    }
    s.kind = cardasim_step::xact;
    if (pending_ == 0) {
      s.transaction = interrupt_acknowledge();
    } else {
      s.transaction = transaction();
    }
    // Idle steps return earlier and do not count. From 2 the countdown gives two transactions, the
    // acknowledge at 0, and then -1, which allows the next interrupt.
    if (pending_ >= 0) --pending_;
    return s;
  }

 private:
  uint32_t roll(uint32_t n) { return static_cast<uint32_t>(random_() % n); }

  cardasim_xact interrupt_acknowledge() {
    cardasim_xact x;
    x.command = 0;
    x.address = 0;
    x.decode = 1 + roll(3);
    x.master = 1;
    return x;
  }

  cardasim_xact transaction() {
    cardasim_xact x;
    x.command = kCommands[roll(sizeof kCommands / sizeof kCommands[0])];
    x.decode = roll(40) == 0 ? 4 : 1 + roll(3);
    x.waits = roll(3);
    x.master = 1 + roll(4);
    // One draw decides both early endings below: under 20 for a disconnect, 90 and above for the
    // rest, so they cannot meet.
    const uint32_t r = roll(100);
    if (x.command == 2 || x.command == 3) {
      x.address = 0x1000 + roll(0x1000);
    } else if (x.command == 10 || x.command == 11) {
      x.address = roll(64) * 4;
    } else {
      // Multiples of 16 from 0x10000000 to 0x1FFFFFF0, which leaves the low bits free for the wrap
      // order.
      x.address = 0x10000000 + roll(0x1000000) * 16;
      // One in ten gets an upper half of 1 to 15 and so an address above 4 GB.
      if (roll(10) == 0) x.address |= uint64_t{1 + roll(15)} << 32;
      // Cache-line wrap order for some reads; a write-and-invalidate moves
      // whole lines in linear order.
      if (x.command == 15) {
        x.data = 4;
      } else {
        x.data = 1 + roll(8);
        if ((x.command == 6 || x.command == 12) && roll(8) == 0) x.address |= 2;
        x.byte_enables = roll(4) == 0 ? roll(16) : 0;
      }
      x.wide = wide_bus_ && roll(2) == 0;
      x.master_waits = roll(10) == 0 ? 1 : 0;
      // A disconnect needs more than one data phase, so single transfers skip it.
      if (x.data > 1 && r < 20) {
        static constexpr cardasim_end kStops[] = {
            cardasim_end::disconnect_a, cardasim_end::disconnect_b, cardasim_end::disconnect};
        x.end = kStops[r % 3];
        return x;
      }
    }
    if (r >= 90) {
      static constexpr cardasim_end kEnds[] = {
          cardasim_end::retry,        cardasim_end::retry,        cardasim_end::retry,
          cardasim_end::retry,        cardasim_end::retry,        cardasim_end::retry,
          cardasim_end::target_abort, cardasim_end::master_abort, cardasim_end::master_abort,
          cardasim_end::complete};
      // 90 to 99 index the ten entries: six retries, one target abort, two master aborts and one
      // normal end.
      x.end = kEnds[r - 90];
    }
    return x;
  }

  std::mt19937_64& random_;
  bool wide_bus_;
  bool folds_;
  int pending_ = -1;  // transactions before the interrupt acknowledge
};

}  // namespace

Trace generate(const cardasim_figures& fig, uint32_t lines, uint32_t trigger, uint32_t seed,
               bool performance) {
  Renderer r(fig, seed, performance, lines);
  Mix mix(r.random(), fig.bus_width == 64, performance && fig.gap_counters);
  // The renderer says when the trace is full; the mix itself has no end.
  while (r.add(mix.next())) {
  }
  return r.finish(trigger);
}

}  // namespace cardapia
