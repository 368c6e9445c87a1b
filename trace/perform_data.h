// One record of the trace cache's performance scan: a trace line, or a run of
// gap lines folded into one record that counts their clocks.
#pragma once

#include <cstdint>

#include "trace/longz.h"

struct perform_data_type {
  int32_t phase;       // 1 for a folded gap record
  int32_t be_lo;       // byte enables 3:0
  int32_t be_hi;       // byte enables 7:4; 255 on a 32-bit bus
  int32_t label9;      // label code 9
  int32_t label4;      // label code 4
  int32_t devsel;      // active low
  int32_t trdy;        // active low
  int32_t irdy;        // active low
  int32_t req64;       // active low; 1 when the trace has none
  int32_t ack64;       // active low; 1 when the trace has none
  uint32_t ad;         // lower address/data word
  int32_t interrupts;  // bit 0 INTA# .. bit 3 INTD#
  int32_t errors;      // always 0
  uint32_t next_ad;    // lower address/data word of the next line when the phase is 2
  LongZ clocks;        // 1 for a line, the gap length for a folded gap
  int32_t term;        // observer termination code
  int32_t cmd;         // bus command
  int32_t tran64;      // 64-bit transfer
};
