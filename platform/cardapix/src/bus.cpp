#include "platform/cardapix/src/bus.h"

#include <algorithm>
#include <cstring>

#include "platform/cardapix/vx_trace.h"

namespace cardapix::bus {

namespace {

// Writes a label's value into a line at the place vx_trace.h gives it.
template <vx_sigtype S>
void put(uint32_t* w, uint32_t value) {
  constexpr vx_trace_label l = *vx_trace_label_of(S);  // no label: no constant
  constexpr uint32_t shift = l.pos % 32;
  constexpr uint32_t mask = l.width >= 32 ? 0xFFFFFFFFu : (1u << l.width) - 1;
  w[l.pos / 32] = (w[l.pos / 32] & ~(mask << shift)) | ((value & mask) << shift);
}

template <vx_sigtype... S>
void deassert(uint32_t* w) {
  (put<S>(w, 1), ...);
}

// Every active-low line released.
void at_rest(uint32_t* w) {
  deassert<VX_SIG_FRAME, VX_SIG_IRDY, VX_SIG_TRDY, VX_SIG_DEVSEL, VX_SIG_STOP, VX_SIG_REQ64,
           VX_SIG_ACK64, VX_SIG_LOCK, VX_SIG_PERR, VX_SIG_SERR, VX_SIG_RST, VX_SIG_REQ, VX_SIG_GNT,
           VX_SIG_INTA, VX_SIG_INTB, VX_SIG_INTC, VX_SIG_INTD>(w);
}

constexpr uint32_t kSplitResponse = 2, kRetry = 5, kDisconnectAdb = 6, kCompletion = 7;
constexpr uint32_t kAdb = 128;  // allowable disconnect boundary

enum Kind {
  kWriteXact,
  kReadXact,
  kRetryXact,
  kCompletionXact,
  kDisconnectXact,
  kContinueXact,
  kIdle,
  kGap
};

// Fixed shape of a transaction kind.
struct Form {
  uint32_t cmd;
  uint32_t waits;  // wait lines after the response
  uint32_t data;   // data lines
  uint32_t term;   // on the last data line, else on the response or termination line
  void (*agent)(uint32_t*, uint32_t);  // the card's part that takes part
};

constexpr Form kForms[] = {
    {7, 0, 4, kCompletion, put<VX_SIG_ri_act>},     {14, 0, 0, kSplitResponse, put<VX_SIG_ri_act>},
    {15, 0, 0, kRetry, put<VX_SIG_ct_act>},         {12, 0, 8, kCompletion, put<VX_SIG_rt_act>},
    {15, 2, 2, kDisconnectAdb, put<VX_SIG_ct_act>}, {15, 0, 1, kCompletion, put<VX_SIG_ct_act>},
};

// Address, attribute, response, waits, data, a termination line when the
// target ends without data or split response, and a last line: recover
// after data, else the termination's turnaround.
constexpr uint32_t lines_of(Kind k) {
  const Form& f = kForms[k];
  return 3 + f.waits + f.data + (f.data == 0 && f.term != kSplitResponse ? 1 : 0) + 1;
}

struct Segment {
  Kind kind;
  uint32_t lines;
};

constexpr Segment kRound[] = {
    {kWriteXact, lines_of(kWriteXact)},
    {kIdle, 2},
    {kReadXact, lines_of(kReadXact)},
    {kIdle, 2},
    {kGap, 1},
    {kRetryXact, lines_of(kRetryXact)},
    {kIdle, 2},
    {kCompletionXact, lines_of(kCompletionXact)},
    {kIdle, 1},
    {kDisconnectXact, lines_of(kDisconnectXact)},
    {kIdle, 1},
    {kContinueXact, lines_of(kContinueXact)},
    {kIdle, 5},
};

constexpr uint32_t round_lines() {
  uint32_t n = 0;
  for (const Segment& s : kRound) n += s.lines;
  return n;
}
static_assert(round_lines() == kRoundLines);

uint64_t splitmix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The values one round draws from the seed.
struct Round {
  uint32_t seed;
  int64_t n;
  uint32_t draw(uint32_t salt) const {
    return static_cast<uint32_t>(
        splitmix(splitmix(seed ^ splitmix(static_cast<uint64_t>(n))) ^ salt));
  }
};

// Bytes a data line moves: 64-bit, twice that for double-rate commands
// in mode 2.
uint32_t lane_bytes(uint32_t cmd, bool mode2) { return mode2 && (cmd == 12 || cmd == 15) ? 16 : 8; }

uint32_t attribute(uint32_t tag, uint32_t id, uint32_t bytes) {
  return (tag & 0x1F) << 24 | id << 8 | (bytes & 0xFF);
}

struct Values {
  uint32_t addr;   // address phase AD[31:0]
  uint32_t attr;   // attribute phase AD[31:0]
  uint32_t bytes;  // byte count
};

Values values_of(Kind k, const Round& r, bool mode2) {
  switch (k) {
    case kWriteXact: {
      const uint32_t bytes = 25 + r.draw(1) % 8;
      return {0x10000000 | (r.draw(2) & 0xFFFF8), attribute(r.draw(3), kCardId, bytes), bytes};
    }
    case kReadXact: {
      const uint32_t bytes = kForms[kCompletionXact].data * lane_bytes(12, mode2);
      return {0x20000000 | (r.draw(4) & 0xFFFF0), attribute(r.draw(5), kCardId, bytes), bytes};
    }
    case kRetryXact:
      return {0x10100000 | (r.draw(6) & 0xFFFF8), attribute(r.draw(7), kHostId, 64), 64};
    case kCompletionXact: {
      // Addressed back to the read's requester and tag.
      const Values read = values_of(kReadXact, r, mode2);
      return {(read.attr & 0x1FFFFF00) | (read.addr & 0x7F), kHostId << 8 | (read.bytes & 0xFF),
              read.bytes};
    }
    case kDisconnectXact: {
      // Starts two data lines before a disconnect boundary, with one line
      // more to move.
      const uint32_t lane = lane_bytes(15, mode2);
      const uint32_t start = 0x10200000 | ((r.draw(8) & 0xFFF) * kAdb);
      return {start + kAdb - 2 * lane, attribute(r.draw(9), kHostId, 3 * lane), 3 * lane};
    }
    default: {
      // The disconnected write's rest, from the boundary, under its tag.
      const uint32_t lane = lane_bytes(15, mode2);
      const Values d = values_of(kDisconnectXact, r, mode2);
      return {d.addr + 2 * lane, attribute(r.draw(9), kHostId, lane), lane};
    }
  }
}

// Byte enables (asserted low) of a Memory Write data line: the bytes past
// the byte count are masked.
uint32_t byte_enables(uint32_t bytes, uint32_t line) {
  const uint32_t valid = std::min<uint32_t>(8, bytes > 8 * line ? bytes - 8 * line : 0);
  return (0xFFu << valid) & 0xFF;
}

void transaction_line(Kind k, const Round& r, bool mode2, uint32_t step, uint32_t* w) {
  const Form& f = kForms[k];
  const Values v = values_of(k, r, mode2);
  const uint32_t data_first = 3 + f.waits;
  at_rest(w);
  put<VX_SIG_xact_cmd>(w, f.cmd);
  f.agent(w, 1);
  if (step < data_first) {
    // The initiator holds FRAME# and REQ64# through address, attribute,
    // response and waits.
    put<VX_SIG_FRAME>(w, 0);
    put<VX_SIG_REQ64>(w, 0);
  }
  if (step == 0) {
    put<VX_SIG_bstate>(w, 3);
    put<VX_SIG_AD32>(w, v.addr);
    put<VX_SIG_CBE3_0>(w, f.cmd);
  } else if (step == 1) {
    put<VX_SIG_bstate>(w, 5);
    put<VX_SIG_AD32>(w, v.attr);
    put<VX_SIG_CBE3_0>(w, v.bytes >> 8);
  } else if (step < data_first) {
    put<VX_SIG_bstate>(w, step == 2 ? 6 : 7);
    put<VX_SIG_IRDY>(w, 0);
    put<VX_SIG_DEVSEL>(w, 0);
    put<VX_SIG_ACK64>(w, 0);
    if (step == 2 && f.term == kSplitResponse) put<VX_SIG_term>(w, kSplitResponse);
  } else if (step < data_first + f.data) {
    const uint32_t d = step - data_first;
    const bool last = d + 1 == f.data;
    put<VX_SIG_bstate>(w, 8);
    put<VX_SIG_FRAME>(w, last);
    put<VX_SIG_REQ64>(w, last);
    put<VX_SIG_IRDY>(w, 0);
    put<VX_SIG_TRDY>(w, 0);
    put<VX_SIG_DEVSEL>(w, 0);
    put<VX_SIG_ACK64>(w, 0);
    put<VX_SIG_xact_tran64>(w, 1);
    const uint32_t salt = 1000 * (k + 1) + 8 * d;
    put<VX_SIG_AD32>(w, r.draw(salt));
    put<VX_SIG_AD64>(w, r.draw(salt + 1));
    if (lane_bytes(f.cmd, mode2) == 16) {
      put<VX_SIG_AD32_2>(w, r.draw(salt + 2));
      put<VX_SIG_AD64_2>(w, r.draw(salt + 3));
    }
    if (f.cmd == 7) {
      const uint32_t be = byte_enables(v.bytes, d);
      put<VX_SIG_CBE3_0>(w, be);
      put<VX_SIG_CBE7_4>(w, be >> 4);
    }
    if (last) {
      put<VX_SIG_term>(w, f.term);
      if (f.term == kDisconnectAdb) put<VX_SIG_STOP>(w, 0);
    }
  } else if (step == data_first && f.data == 0 && f.term != kSplitResponse) {
    put<VX_SIG_bstate>(w, 11);
    put<VX_SIG_IRDY>(w, 0);
    put<VX_SIG_DEVSEL>(w, 0);
    put<VX_SIG_STOP>(w, 0);
    put<VX_SIG_term>(w, f.term);
  } else {
    put<VX_SIG_bstate>(w, f.data > 0 ? 9 : 11);
  }
}

// Idle clocks the storage qualifier did not keep, as one line.
void gap_line(const Round& r, uint32_t* w) {
  put<VX_SIG_gap>(w, 1);
  put<VX_SIG_gap_count>(w, 1 + r.draw(10) % 200);
  put<VX_SIG_bstate>(w, 1);
  put<VX_SIG_addr_phase_occ>(w, r.draw(11) % 4 == 0);
}

}  // namespace

void line(const Shape& shape, uint32_t index, uint32_t* out) {
  const int64_t d = static_cast<int64_t>(index) - shape.trigger;
  const int64_t n = d >= 0 ? d / kRoundLines : -((-d + kRoundLines - 1) / kRoundLines);
  uint32_t pos = static_cast<uint32_t>(d - n * kRoundLines);
  const Round r{shape.seed, n};

  uint32_t w[VX_TRACE_WORDS_MODE2] = {};
  for (const Segment& s : kRound) {
    if (pos >= s.lines) {
      pos -= s.lines;
      continue;
    }
    if (s.kind == kGap) {
      gap_line(r, w);
    } else if (s.kind == kIdle) {
      at_rest(w);
      put<VX_SIG_bstate>(w, 1);
    } else {
      transaction_line(s.kind, r, shape.mode2, pos, w);
    }
    break;
  }
  if (index == shape.trigger) mark_errors(w, shape.errors);
  const uint32_t words = shape.mode2 ? VX_TRACE_WORDS_MODE2 : VX_TRACE_WORDS_MODE1;
  std::memcpy(out, w, words * sizeof(uint32_t));
}

void mark_errors(uint32_t* w, uint32_t errors) {
  if (errors & kProtocolError) put<VX_SIG_proterr>(w, 1);
  if (errors & kCompareError) put<VX_SIG_dcomperr>(w, 1);
  if (errors & kSplitError) put<VX_SIG_spliterr>(w, 1);
}

}  // namespace cardapix::bus
