// The setup records and enumerations of the classic performance analysis,
// shared by the run, its master/target pairs and their texts.
#pragma once

#include <cstdint>

#include "trace/longz.h"

// Phase of the current transaction.
enum p_state_type : int32_t {
  P_STATE_NONE = 0,
  P_STATE_ADDRESS = 1,
  P_STATE_WAIT = 2,  // decode wait or wait
  P_STATE_DATA = 3,
};

// How a transaction ended.
enum p_term_type : int32_t {
  P_TERM_NONE = 0,
  P_TERM_NORMAL = 1,
  P_TERM_RETRY = 2,
  P_TERM_MASTER_ABORT = 3,
  P_TERM_TARGET_ABORT = 4,
  P_TERM_DISCONNECT_A = 5,
  P_TERM_DISCONNECT_B = 6,
  P_TERM_DISCONNECT_1 = 7,
  P_TERM_DISCONNECT_2 = 8,
};

// Which tests a pair applies to a transaction before it counts it.
enum p_override_type : int32_t {
  P_OVERRIDE_MASTER_TARGET = 0,
  P_OVERRIDE_NEVER = 1,
  P_OVERRIDE_ANY_MASTER = 2,  // the target only
  P_OVERRIDE_ANY_TARGET = 3,  // the master only
  P_OVERRIDE_ANY = 4,
};

// The command filter of a pair.
enum p_m_t_task : int32_t {
  P_M_T_READ = 0,
  P_M_T_WRITE = 1,
  P_M_T_READ_WRITE = 2,
  P_M_T_NOT_SELECTED = 3,  // no charts, no text
};

// The chart kinds of PerformanceData::ChartData.
enum p_charttype : int32_t {
  P_CHART_UTILIZATION = 0,
  P_CHART_EFFICIENCY = 1,
  P_CHART_64BIT_USAGE = 2,
  P_CHART_COMMAND_USAGE = 5,
  P_CHART_COMMAND_OVER_BURST = 6,
  P_CHART_BURST_USAGE = 7,
  P_CHART_LATENCIES = 9,
  P_CHART_FULL_CLOCKS = 10,
};

// A counter as one 64-bit number.
inline uint64_t as_u64(LongZ v) { return (uint64_t{v.msw()} << 32) | v.lsw(); }

constexpr int kNameSize = 64;

// A master by its arbitration lines: bits of a record's arb_bits.
struct master_data_type {
  char name[kNameSize] = {};
  uint32_t req_mask = 0;
  uint32_t gnt_mask = 0;  // tested against the previous record's bits
};

// Command classes of a target's address space.
enum target_space : int32_t {
  TARGET_SPACE_MEMORY = 0,
  TARGET_SPACE_IO = 1,
  TARGET_SPACE_ANY = 2,
  TARGET_SPACE_NONE = 3,
};

// A target by its address range and command class.
struct target_data_type {
  char name[kNameSize] = {};
  LongZ base;
  LongZ size;
  int32_t space = TARGET_SPACE_NONE;
};

// The previous record's arb_bits while a run walks the trace: whether a
// master was granted on the line before its address phase.
extern uint32_t prev_arb_bits;
