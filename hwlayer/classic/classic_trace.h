// What the classic trace library and the classic hardware layer agree on:
// how a trace label travels through Hwclass::DynamicDataGet, and the trace
// mode word the analyzer gives Hwclass::set_pmode.
#pragma once

#include <cstdint>

#include "platform/cardapia/b_params.h"
#include "platform/cardapix/vx_params.h"

// Mode word bits: a trace recorded in performance mode, a 64-bit bus.
constexpr int HW_PMODE_PERFORMANCE = 0x8;
constexpr int HW_PMODE_64BIT = 0x10;

// A label of the classic card library, carried in the parameter record;
// both directions are written here only.
struct hw_trace_label {
  int kind;         // signal kind (b_sigkind)
  uint32_t bitpos;  // bit position in the line
  uint32_t width;   // 0: not stored, reads `fixed`
  int32_t shift;    // positive right, negative left
  uint32_t fixed;
  const char* name;  // owned by the card library
};

inline vx_param_infotype hw_label_record(const b_param_infotype& p) {
  vx_param_infotype r{};
  r.longname = r.shortname = r.definename = p.name;
  r.min = p.fixed;
  r.max = p.max;
  r.defaultval = p.width;
  r.propid = p.id;
  r.groupbits = p.bitpos;
  r.further = static_cast<uint32_t>(p.shift);
  return r;
}

inline hw_trace_label hw_label_of(const vx_param_infotype& r) {
  return {static_cast<int>(r.propid),      r.groupbits, r.defaultval,
          static_cast<int32_t>(r.further), r.min,       r.longname};
}
