/*
 * Expands idle stretches, interrupts and bus transactions into packed trace lines. add() hands a
 * step to idle() or transaction(), which build each line from released() and pass it to emit();
 * emit() adds parity from the line before and packs the values through the slot table made in the
 * constructor. Asserted interrupts, the last command and address and the previous line carry over
 * between steps, so steps must be added in bus order. finish() moves the words out and so comes
 * last.
 */
#include "platform/cardapia/src/render.h"

#include <algorithm>
#include <bit>

namespace cardapia {

namespace {

// Bit 0 gives the direction: 6 counts as a read, 7 as a write, and an interrupt acknowledge, 0, as
// a read.
constexpr bool is_read(uint32_t command) { return (command & 1) == 0; }
constexpr bool is_memory(uint32_t command) {
  return command == 6 || command == 7 || command == 12 || command == 14 || command == 15;
}
// Even parity over a word and four byte enables.
uint32_t parity(uint32_t word, uint32_t enables) {
  // XOR keeps the parity of all 36 bits: word 3 with enables 1 leaves 2, one set bit, so the
  // result is 1, as for three ones.
  return std::popcount(word ^ (enables & 0xF)) & 1;
}
// Width 32 is handled apart because shifting a 32-bit value by 32 is undefined. Width 4 gives 0xF.
constexpr uint32_t ones(uint32_t width) { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1; }
constexpr uint64_t kGapCount = uint64_t{1} << 32;  // a gap line's count 0

}  // namespace

bool described(const b_trace_label& row, const cardasim_figures& fig) {
  const uint32_t generation = fig.decoded ? B_LABEL_DECODED : B_LABEL_RAW;
  return (row.where & generation) && (!(row.where & B_LABEL_OVERFLOW) || fig.overflow_label);
}

// Stricter than described(): a label can be listed for a card that has no bits for it. Values set
// for such a label are dropped when a line is packed.
bool stored(const b_trace_label& row, const cardasim_figures& fig) {
  return described(row, fig) && (!(row.where & B_LABEL_WIDE) || fig.bus_width == 64) &&
         (!(row.where & B_LABEL_GAPCOUNT) || fig.gap_counters);
}

// Keeps a reference to fig, so the figures must outlive the renderer.
Renderer::Renderer(const cardasim_figures& fig, uint32_t seed, bool performance, uint32_t limit)
    : fig_(fig),
      rest_{},
      performance_(performance),
      limit_(limit),
      random_(seed),
      line_words_(fig.bus_width == 64 ? B_TRACE_WORDS_64 : B_TRACE_WORDS_32),
      prev_() {
  for (const b_trace_label& row : b_trace_layout) {
    // Resting values are set for unstored rows too, since emit() reads kinds such as AD64 on every
    // card.
    rest_.v[row.kind] = row.fixed;
    // Position 37 becomes word 1, shift 5. emit() writes one word per slot, so a field must not
    // cross a word boundary.
    if (stored(row, fig_))
      slots_.push_back({row.kind, row.pos / 32, row.pos % 32, ones(row.width), row.scale});
  }
  prev_ = released();
}

Renderer::Clock Renderer::released() const {
  Clock c = rest_;
  // The lines are active low: interrupts_ 2 puts the second line at 0 and the other three at 1.
  for (int n = 0; n < 4; ++n) c.v[B_SIG_INTA + n] = (interrupts_ >> n) & 1 ? 0 : 1;
  c.v[B_SIG_BUSCMD] = command_;
  return c;
}

void Renderer::emit(Clock c) {
  // Counting goes on past the limit, so length() still tells how many lines the steps needed.
  if (++length_ > limit_) return;
  c.v[B_SIG_PAR] = parity(prev_.v[B_SIG_AD32], prev_.v[B_SIG_CBE3_0]);
  c.v[B_SIG_PAR64] = parity(prev_.v[B_SIG_AD64], prev_.v[B_SIG_CBE7_4]);
  // The gap labels share their words with AD.
  if (c.v[B_SIG_GAP]) {
    // Labels that share bits must hold equal values, because packing ORs them together and two
    // different values would mix.
    c.v[B_SIG_AD32] = c.v[B_SIG_GAPCLOCKS];
    c.v[B_SIG_AD64] = c.v[B_SIG_GAPADDR_HI];
  } else {
    c.v[B_SIG_GAPCLOCKS] = c.v[B_SIG_AD32];
    c.v[B_SIG_GAPADDR_HI] = c.v[B_SIG_AD64];
  }
  // FRAME# high during a data phase marks the last one, for which raw cards have a state of their
  // own.
  if (!fig_.decoded && c.v[B_SIG_BSTATE] == B_STATE_DATA && c.v[B_SIG_FRAME])
    c.v[B_SIG_BSTATE] = B_STATE_LAST_DATA;
  const size_t at = words_.size();
  // The new words start at zero, which the ORs below rely on.
  words_.resize(at + line_words_);
  for (const Slot& s : slots_)
    words_[at + s.word] |= ((c.v[s.kind] >> s.scale) & s.mask) << s.shift;
  prev_ = c;
}

void Renderer::idle(uint64_t clocks) {
  // Under 3 clocks nothing lies between the two plain lines that frame a gap, so folding would
  // save nothing.
  if (!(performance_ && fig_.gap_counters) || clocks < 3) {
    for (uint64_t n = 0; n < clocks; ++n) {
      if (length_ >= limit_) {
        length_ += clocks - n;  // counted, not kept
        return;
      }
      emit(released());
    }
    return;
  }
  emit(released());
  // The first and last clocks keep lines of their own: 10 idle clocks become three lines, the
  // middle one counting 8.
  uint64_t folded = clocks - 2;
  auto gap_line = [&](uint32_t count, uint32_t overflow) {
    Clock g = released();
    g.v[B_SIG_GAP] = 1;
    g.v[B_SIG_GAPCLOCKS] = count;
    g.v[B_SIG_OVERFLOW] = overflow;
    g.v[B_SIG_GAPADDR_LO] = static_cast<uint32_t>(address_);
    g.v[B_SIG_GAPADDR_HI] = static_cast<uint32_t>(address_ >> 32);
    emit(g);
  };
  // A full 2^32 does not fit the count, so it is written as 0 with overflow set. With 2^32 + 5
  // folded clocks, one such line is followed by a line counting 5.
  for (; folded >= kGapCount; folded -= kGapCount) gap_line(0, 1);
  if (folded) gap_line(static_cast<uint32_t>(folded), 0);
  emit(released());
}

// Writes the address phases, the wait for DEVSEL#, the data phases or early ending, and one
// released line. The lambdas share frame, which is cleared on the line where FRAME# goes high and
// stays clear.
void Renderer::transaction(const cardasim_xact& x) {
  const uint32_t command = x.command & 0xF;
  const bool wide = x.wide && fig_.bus_width == 64;
  const bool dual = (x.address >> 32) != 0;
  const bool read = is_read(command);
  // I/O cycles enable just the addressed byte, active low: address bits 2 give 0xB.
  const uint32_t enables =
      command == 2 || command == 3 ? 0xF & ~(1u << (x.address & 3)) : x.byte_enables & 0xF;
  const uint32_t enables_hi = (x.byte_enables >> 4) & 0xF;
  // Set before the first line is built, because released() shows command_. Later gap lines show
  // address_.
  command_ = command;
  address_ = x.address;

  // What every line of the transaction shows.
  auto line = [&](uint32_t state) {
    Clock c = released();
    c.v[B_SIG_BSTATE] = state;
    if (x.master >= 1 && x.master <= B_ARB_LINES) c.v[B_SIG_ARB1 + x.master - 1] = 0;
    if (x.master == 1) c.v[B_SIG_REQ] = c.v[B_SIG_GNT] = 0;
    c.v[B_SIG_BURST] = is_memory(command) ? static_cast<uint32_t>(x.address & 3) : 0;
    c.v[B_SIG_NO64] = wide ? 0 : 1;
    return c;
  };
  auto address_phase = [&](uint32_t state, uint32_t ad, uint32_t cbe) {
    Clock c = line(state);
    c.v[B_SIG_FRAME] = 0;
    c.v[B_SIG_AD32] = ad;
    c.v[B_SIG_CBE3_0] = cbe;
    c.v[B_SIG_IDSEL] = command == 10 || command == 11 ? 1 : 0;
    // On the upper lanes a dual address cycle carries the upper address and the real command in
    // both phases, as rules 46 and 47 ask.
    if (wide) {
      c.v[B_SIG_REQ64] = 0;
      c.v[B_SIG_AD64] = static_cast<uint32_t>(x.address >> 32);
      c.v[B_SIG_CBE7_4] = dual ? command : 0xF;
    }
    emit(c);
  };
  // Address 0x100000010 gives 0x10 with command 13, then 1 with the real command.
  if (dual) {
    address_phase(B_STATE_DAC_LO, static_cast<uint32_t>(x.address), 13);
    address_phase(B_STATE_DAC_HI, static_cast<uint32_t>(x.address >> 32), command);
  } else {
    address_phase(B_STATE_ADDR, static_cast<uint32_t>(x.address), command);
  }

  // A line after the address phase; the flags say what is asserted.
  struct Bus {
    uint32_t state;
    bool irdy, trdy, devsel, stop;
    uint32_t dpclass;
    uint32_t term = B_TERM_NONE;
    bool data = false;
  };
  const uint32_t phases = std::max<uint32_t>(x.data, 1);
  bool frame = phases > 1;  // a single data phase is the master's last at once
  auto put = [&](const Bus& b) {
    Clock c = line(b.state);
    c.v[B_SIG_FRAME] = frame ? 0 : 1;
    c.v[B_SIG_IRDY] = b.irdy ? 0 : 1;
    c.v[B_SIG_TRDY] = b.trdy ? 0 : 1;
    c.v[B_SIG_DEVSEL] = b.devsel ? 0 : 1;
    c.v[B_SIG_STOP] = b.stop ? 0 : 1;
    c.v[B_SIG_CBE3_0] = enables;
    c.v[B_SIG_TERM] = b.term;
    c.v[B_SIG_DPCLASS] = b.dpclass;
    // Each data line draws once, or twice when wide. Another draw here would shift everything
    // later taken from the same generator.
    if (b.data) c.v[B_SIG_AD32] = static_cast<uint32_t>(random_());
    if (wide) {
      c.v[B_SIG_REQ64] = c.v[B_SIG_FRAME];
      c.v[B_SIG_ACK64] = c.v[B_SIG_DEVSEL];
      c.v[B_SIG_CBE7_4] = enables_hi;
      if (b.data) c.v[B_SIG_AD64] = static_cast<uint32_t>(random_());
    }
    emit(c);
  };
  // After STOP#: the master deasserts FRAME#, IRDY# still asserted.
  auto release_frame = [&](Bus b) {
    // With FRAME# already high, as for a single data phase, no further line is needed.
    if (!frame) return;
    frame = false;
    b.term = B_TERM_NONE;
    b.irdy = true;
    b.trdy = b.data;
    put(b);
  };
  const uint32_t first = read ? B_DPCLASS_FIRST_READ : B_DPCLASS_FIRST_WRITE;
  const uint32_t later = read ? B_DPCLASS_LATER_READ : B_DPCLASS_LATER_WRITE;

  const uint32_t decode = std::clamp<uint32_t>(x.decode, 1, 4);
  // Decode 3 gives two waiting lines and decode 1 none. A master abort takes four whatever the
  // decode speed, and FRAME# goes high on the last.
  const uint32_t decode_lines = x.end == cardasim_end::master_abort ? 4 : decode - 1;
  for (uint32_t n = 0; n < decode_lines; ++n) {
    const bool gives_up = x.end == cardasim_end::master_abort && n + 1 == decode_lines;
    if (gives_up) frame = false;
    put({B_STATE_DECODE, true, false, false, false, first,
         gives_up ? B_TERM_MASTER_ABORT : B_TERM_NONE});
  }
  switch (x.end) {
    case cardasim_end::master_abort:
      break;
    case cardasim_end::retry: {
      const Bus stop{B_STATE_WAIT, true, false, true, true, first, B_TERM_STOP_2};
      put(stop);
      release_frame(stop);
      break;
    }
    case cardasim_end::target_abort: {
      // DEVSEL# is shown asserted for a clock first; its drop together with STOP# is what tells a
      // target abort from a retry.
      put({B_STATE_WAIT, true, false, true, false, first});
      const Bus abort{B_STATE_WAIT, true, false, false, true, first, B_TERM_TARGET_ABORT};
      put(abort);
      release_frame(abort);
      break;
    }
    default:
      for (uint32_t k = 0; k < phases; ++k) {
        const uint32_t cls = k == 0 ? first : later;
        const bool final_phase = k + 1 == phases;
        if (k > 0)
          for (uint32_t n = 0; n < x.master_waits; ++n)
            put({B_STATE_WAIT, false, false, true, false, cls});
        // Comes after the master's waits, since FRAME# may go high only with IRDY# asserted.
        // Disconnects leave it to release_frame().
        if (final_phase && x.end == cardasim_end::complete) frame = false;
        // A read turns AD around for a clock before the target drives it.
        const uint32_t waits = x.waits + (k == 0 && read && decode == 1 ? 1 : 0);
        for (uint32_t n = 0; n < waits; ++n) put({B_STATE_WAIT, true, false, true, false, cls});
        const bool stop_here = final_phase && (x.end == cardasim_end::disconnect_a ||
                                               x.end == cardasim_end::disconnect_b);
        const uint32_t term = !stop_here                            ? B_TERM_NONE
                              : x.end == cardasim_end::disconnect_a ? B_TERM_DISCONNECT_A
                                                                    : B_TERM_DISCONNECT_B;
        put({B_STATE_DATA, true, true, true, stop_here, cls, term, true});
      }
      if (x.end == cardasim_end::disconnect_a) {
        // After disconnect A another data phase completes while FRAME# goes high; after B the
        // extra line moves no data.
        release_frame({B_STATE_DATA, true, true, true, true, later, B_TERM_NONE, true});
      } else if (x.end == cardasim_end::disconnect_b) {
        release_frame({B_STATE_WAIT, true, false, true, true, later});
      } else if (x.end == cardasim_end::disconnect) {
        const bool ready = x.master_waits == 0;
        // A master that inserts waits meets STOP# with IRDY# still high, and release_frame() then
        // asserts it.
        const Bus stop{
            B_STATE_WAIT, ready, false, true, true, later, ready ? B_TERM_STOP_2 : B_TERM_STOP_1};
        put(stop);
        release_frame(stop);
      }
      break;
  }
  // An interrupt acknowledge serves the lowest waiting interrupt.
  if (command == 0 && x.end == cardasim_end::complete) interrupts_ &= interrupts_ - 1;
  // This line also carries the parity of the last data phase.
  emit(released());
}

bool Renderer::add(const cardasim_step& step) {
  switch (step.kind) {
    case cardasim_step::idle:
      idle(step.clocks);
      break;
    case cardasim_step::interrupt:
      // Takes no line itself; the interrupt shows from the next line on.
      interrupts_ |= step.lines & 0xF;
      break;
    case cardasim_step::xact:
      transaction(step.transaction);
      break;
  }
  return length_ < limit_;
}

Trace Renderer::finish(uint32_t trigger) {
  Trace t;
  t.lines = static_cast<uint32_t>(std::min<uint64_t>(length_, limit_));
  t.trigger = trigger;
  t.words = line_words_;
  t.gap_clocks = performance_ && fig_.gap_counters;
  t.performance = performance_;
  t.data = std::move(words_);
  return t;
}

}  // namespace cardapia
