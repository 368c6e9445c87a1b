// One record of the classic trace cache's performance reader: a trace line,
// or a run of gap lines standing for the clocks they count.
#pragma once

#include <cstdint>

struct perform_data_type {
  // Bus state: 0 none, 1 idle, 2 first address phase of a dual address
  // cycle, 3 address phase, 4 second address phase, 5 decode wait, 6 wait,
  // 7 and 8 data transfer.
  int32_t state = 0;
  int32_t cbe = 0;     // C/BE#[3:0]: the command in an address phase
  int32_t cbe_hi = 0;  // C/BE#[7:4], 255 when the trace has none
  // Levels, 0 = asserted.
  int32_t stop = 1, frame = 1, devsel = 1, trdy = 1, irdy = 1;
  int32_t req64 = 1, ack64 = 1;  // 1 when the trace has none
  uint32_t ad = 0;               // AD[31:0]
  int32_t int_bits = 0;          // INTA# .. INTD# levels in bits 0 .. 3
  uint32_t arb_bits = 0;         // bit n set while arbitration line n (1-15) is low
  uint32_t ad_next = 0;          // state 2: AD[31:0] of the next line, the upper address
  uint64_t clocks = 0;           // clocks the record stands for
};
