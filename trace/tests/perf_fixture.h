// Hand-built PCI-X transactions and sequences for the tests of the
// performance statistics.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "trace/longz.h"
#include "trace/measure.h"
#include "trace/sequence.h"

inline LongZ Z(uint64_t v) {
  return LongZ(static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v));
}

inline uint64_t U(const LongZ& v) { return (uint64_t{v.msw()} << 32) | v.lsw(); }

// Attribute word of a requester: bus, device, function and tag.
constexpr uint32_t Attr(uint32_t bus, uint32_t device, uint32_t function, uint32_t tag) {
  return (tag << 24) | (bus << 16) | (device << 11) | (function << 8);
}

// One finished transaction as the calculation hands it over.
struct TxFields {
  int command = 7;
  p_term_type termination = P_TERM_M_COMPL;
  uint32_t requester = Attr(1, 2, 0, 3);
  uint32_t completer = 0;  // attribute of a split completion
  uint64_t start = 0;
  uint32_t idle = 0;
  uint32_t addr = 2;
  uint32_t wait = 0;
  uint32_t data = 0;
  uint32_t term = 0;
  uint32_t recover = 0;
  uint32_t bytes = 0;
  uint32_t byte_count = 0;
  int cbe = 7;
  uint64_t address = 0x1000;
  int bcm = 0;
  uint64_t line = 0;
};

inline std::unique_ptr<MeasureClass> MakeTx(const TxFields& s) {
  auto m = std::make_unique<MeasureClass>();
  m->command = s.command;
  m->termination = s.termination;
  m->sequence_id.Set(s.requester);
  m->completer_id.Set(s.completer);
  m->start_clock = Z(s.start);
  m->start_line = Z(s.line);
  m->idle_before = Z(s.idle);
  m->addr_clocks = Z(s.addr);
  m->wait_clocks = Z(s.wait);
  m->data_clocks = Z(s.data);
  m->term_clocks = Z(s.term);
  m->recover_clocks = Z(s.recover);
  m->bytes = Z(s.bytes);
  m->byte_lanes = Z(s.bytes);
  m->byte_count = Z(s.byte_count);
  m->cbe_command = s.cbe;
  m->address = Z(s.address);
  m->bcm = s.bcm;
  return m;
}

// A sequence of the given transactions, stored in order without a
// processor, so that idle_before keeps the given values.
inline std::unique_ptr<SequenceClass> MakeSequence(const std::vector<TxFields>& txs) {
  auto seq = std::make_unique<SequenceClass>();
  for (const TxFields& fields : txs) {
    std::unique_ptr<MeasureClass> t = MakeTx(fields);
    seq->Store(t.get());
  }
  return seq;
}
