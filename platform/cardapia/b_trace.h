// The classic analyzer trace: signal kinds, bus states, termination codes
// and the one line layout that the trace-memory group (B_PARAM_TRACE) and
// the trace generator are both built from.
//
// A line is 4 32-bit words (16 bytes) on a 32-bit card and 6 (24 bytes) on
// a 64-bit card. Which labels a card describes depends on its generation:
// the raw generation (VornHasTessaro 0) records PCI signals only, the
// decoded generation adds decoded bus-state, command and termination labels.
// Labels a card describes but does not store (64-bit signals of a 32-bit
// card, gap counts of a card without gap counters) have width 0 and read
// their fixed value. Control signals are active low: 0 = asserted.
#pragma once

#include <cstdint>

enum b_sigkind : int {
  B_SIG_AD32 = 0,
  B_SIG_AD64 = 1,
  B_SIG_CBE3_0 = 2,
  B_SIG_CBE7_4 = 3,
  B_SIG_FRAME = 4,
  B_SIG_IRDY = 5,
  B_SIG_TRDY = 6,
  B_SIG_DEVSEL = 7,
  B_SIG_STOP = 8,
  B_SIG_IDSEL = 9,
  B_SIG_PERR = 10,
  B_SIG_SERR = 11,
  B_SIG_REQ = 12,  // the card's own REQ# and GNT#
  B_SIG_GNT = 13,
  B_SIG_LOCK = 14,
  B_SIG_SDONE = 15,
  B_SIG_SBO = 16,
  B_SIG_PAR = 17,
  B_SIG_PAR64 = 18,
  B_SIG_PROTERR = 20,  // the card's protocol-error flag
  B_SIG_ACK64 = 21,
  B_SIG_REQ64 = 22,
  B_SIG_INTA = 23,  // to 26 INTD#
  B_SIG_BSTATE = 27,
  B_SIG_MARKER0 = 28,
  B_SIG_MARKER1 = 29,
  B_SIG_BUSCMD = 32,  // the command of the current transaction
  B_SIG_ARB1 = 34,    // to 48: arbitration line n low while master n owns the bus
  B_SIG_TERM = 51,
  B_SIG_CARRY = 53,  // the burst address carried into the upper 32 bits
  B_SIG_BURST = 54,  // burst address order: 0 linear, 2 cache-line wrap
  B_SIG_NO64 = 56,   // 1 unless the transaction moves 64-bit data
  B_SIG_DPCLASS = 61,
  B_SIG_GAP = 64,
  B_SIG_OVERFLOW = 65,
  B_SIG_GAPCLOCKS = 66,  // clocks a gap line stands for; 0 = 2^32
  B_SIG_GAPADDR_LO = 67,
  B_SIG_GAPADDR_HI = 68,
  B_SIG_KINDS = 69,
};

constexpr int B_ARB_LINES = 15;

// Bus state (kind 27). The decoded generation uses 0-7; the raw generation
// 1-8, marking a data transfer with FRAME# deasserted 8.
enum b_busstate : uint32_t {
  B_STATE_OUT_OF_SYNC = 0,
  B_STATE_IDLE = 1,
  B_STATE_DAC_LO = 2,
  B_STATE_ADDR = 3,
  B_STATE_DAC_HI = 4,
  B_STATE_DECODE = 5,  // no DEVSEL# yet
  B_STATE_WAIT = 6,
  B_STATE_DATA = 7,
  B_STATE_LAST_DATA = 8,
};

// Termination code (kind 51), on the line where the target or master ends
// the transaction.
enum b_termcode : uint32_t {
  B_TERM_NONE = 0,
  B_TERM_MASTER_ABORT = 1,
  B_TERM_DISCONNECT_A = 3,  // STOP# with TRDY#: this and one more data phase
  B_TERM_DISCONNECT_B = 4,  // STOP# with TRDY#: this data phase only
  B_TERM_STOP_1 = 5,        // STOP# without data, IRDY# not asserted
  B_TERM_STOP_2 = 6,        // STOP# without data, IRDY# asserted
  B_TERM_TARGET_ABORT = 7,
};
// STOP# without data is a retry on the first data phase, a disconnect later.

// Data-phase class (kind 61) of the wait and data lines of a transaction.
enum b_dpclass : uint32_t {
  B_DPCLASS_FIRST_READ = 1,
  B_DPCLASS_FIRST_WRITE = 2,
  B_DPCLASS_LATER_READ = 3,
  B_DPCLASS_LATER_WRITE = 4,
};

// Where a layout row applies.
constexpr uint32_t B_LABEL_RAW = 0x1;        // the raw generation has it
constexpr uint32_t B_LABEL_DECODED = 0x2;    // the decoded generation has it
constexpr uint32_t B_LABEL_WIDE = 0x4;       // stored on 64-bit cards only
constexpr uint32_t B_LABEL_GAPCOUNT = 0x8;   // stored on cards with gap counters only
constexpr uint32_t B_LABEL_OVERFLOW = 0x10;  // described on cards with an overflow label only
constexpr uint32_t B_LABEL_BOTH = B_LABEL_RAW | B_LABEL_DECODED;

struct b_trace_label {
  const char* name;  // at most 11 characters; a leading '_' hides it from waveforms
  b_sigkind kind;
  uint32_t pos;    // bit position in the line; no label crosses a word
  uint32_t width;  // bits when stored
  uint32_t scale;  // the value is the stored bits shifted left by this
  uint32_t fixed;  // value when not stored
  uint32_t where;  // B_LABEL_*
};

constexpr uint32_t B_TRACE_WORDS_32 = 4;
constexpr uint32_t B_TRACE_WORDS_64 = 6;

// Label numbers are the order of the rows a card describes.
// clang-format off
inline constexpr b_trace_label b_trace_layout[] = {
    {"AD32",        B_SIG_AD32,        0, 32, 0, 0,   B_LABEL_BOTH},
    {"AD64",        B_SIG_AD64,      128, 32, 0, 0,   B_LABEL_BOTH | B_LABEL_WIDE},
    {"CBE3_0",      B_SIG_CBE3_0,     32,  4, 0, 0xF, B_LABEL_BOTH},
    {"CBE7_4",      B_SIG_CBE7_4,    160,  4, 0, 0xF, B_LABEL_BOTH | B_LABEL_WIDE},
    {"FRAME",       B_SIG_FRAME,      36,  1, 0, 1,   B_LABEL_BOTH},
    {"IRDY",        B_SIG_IRDY,       37,  1, 0, 1,   B_LABEL_BOTH},
    {"TRDY",        B_SIG_TRDY,       38,  1, 0, 1,   B_LABEL_BOTH},
    {"DEVSEL",      B_SIG_DEVSEL,     39,  1, 0, 1,   B_LABEL_BOTH},
    {"STOP",        B_SIG_STOP,       40,  1, 0, 1,   B_LABEL_BOTH},
    {"IDSEL",       B_SIG_IDSEL,      41,  1, 0, 0,   B_LABEL_BOTH},
    {"PERR",        B_SIG_PERR,       42,  1, 0, 1,   B_LABEL_BOTH},
    {"SERR",        B_SIG_SERR,       43,  1, 0, 1,   B_LABEL_BOTH},
    {"REQ",         B_SIG_REQ,        44,  1, 0, 1,   B_LABEL_BOTH},
    {"GNT",         B_SIG_GNT,        45,  1, 0, 1,   B_LABEL_BOTH},
    {"LOCK",        B_SIG_LOCK,       46,  1, 0, 1,   B_LABEL_BOTH},
    {"SDONE",       B_SIG_SDONE,      54,  1, 0, 1,   B_LABEL_DECODED},
    {"SBO",         B_SIG_SBO,        55,  1, 0, 1,   B_LABEL_DECODED},
    {"PAR",         B_SIG_PAR,        47,  1, 0, 0,   B_LABEL_BOTH},
    {"PAR64",       B_SIG_PAR64,      61,  1, 0, 0,   B_LABEL_BOTH | B_LABEL_WIDE},
    {"proterr",     B_SIG_PROTERR,    56,  1, 0, 0,   B_LABEL_DECODED},
    {"ACK64",       B_SIG_ACK64,      59,  1, 0, 1,   B_LABEL_BOTH | B_LABEL_WIDE},
    {"REQ64",       B_SIG_REQ64,      60,  1, 0, 1,   B_LABEL_BOTH | B_LABEL_WIDE},
    {"INTA",        B_SIG_INTA,       48,  1, 0, 1,   B_LABEL_BOTH},
    {"INTB",        b_sigkind(24),    49,  1, 0, 1,   B_LABEL_BOTH},
    {"INTC",        b_sigkind(25),    50,  1, 0, 1,   B_LABEL_BOTH},
    {"INTD",        b_sigkind(26),    51,  1, 0, 1,   B_LABEL_BOTH},
    {"b_state",     B_SIG_BSTATE,     64,  4, 0, 1,   B_LABEL_BOTH},
    {"marker0",     B_SIG_MARKER0,    57,  1, 0, 0,   B_LABEL_DECODED},
    {"marker1",     B_SIG_MARKER1,    58,  1, 0, 0,   B_LABEL_DECODED},
    {"bus_cmd",     B_SIG_BUSCMD,     68,  4, 0, 0,   B_LABEL_DECODED},
    {"ARB1",        B_SIG_ARB1,       80,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB2",        b_sigkind(35),    81,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB3",        b_sigkind(36),    82,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB4",        b_sigkind(37),    83,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB5",        b_sigkind(38),    84,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB6",        b_sigkind(39),    85,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB7",        b_sigkind(40),    86,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB8",        b_sigkind(41),    87,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB9",        b_sigkind(42),    88,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB10",       b_sigkind(43),    89,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB11",       b_sigkind(44),    90,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB12",       b_sigkind(45),    91,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB13",       b_sigkind(46),    92,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB14",       b_sigkind(47),    93,  1, 0, 1,   B_LABEL_BOTH},
    {"ARB15",       b_sigkind(48),    94,  1, 0, 1,   B_LABEL_BOTH},
    {"term",        B_SIG_TERM,       72,  3, 0, 0,   B_LABEL_DECODED},
    {"carry",       B_SIG_CARRY,      63,  1, 0, 0,   B_LABEL_DECODED},
    {"burst",       B_SIG_BURST,      78,  2, 0, 0,   B_LABEL_DECODED},
    {"no64",        B_SIG_NO64,       62,  1, 0, 1,   B_LABEL_DECODED},
    {"dp_class",    B_SIG_DPCLASS,    75,  3, 0, 0,   B_LABEL_DECODED},
    {"gap",         B_SIG_GAP,        52,  1, 0, 0,   B_LABEL_BOTH},
    {"overflow",    B_SIG_OVERFLOW,   53,  1, 0, 0,   B_LABEL_BOTH | B_LABEL_OVERFLOW},
    {"_gap_clocks", B_SIG_GAPCLOCKS,   0, 32, 0, 0,   B_LABEL_BOTH | B_LABEL_GAPCOUNT},
    {"_gapaddr_lo", B_SIG_GAPADDR_LO, 96, 30, 2, 0,   B_LABEL_DECODED},
    {"_gapaddr_hi", B_SIG_GAPADDR_HI,128, 32, 0, 0,   B_LABEL_DECODED | B_LABEL_WIDE},
};
// clang-format on

// Trace memory properties.
enum b_traceproptype : int {
  B_TRC_TRIG_HISTORY = 2,       // lines kept after the trigger
  B_TRC_PERFANALYZER_MODE = 3,  // B_PERFORMANCE: fold idle stretches into gap lines
};
constexpr uint32_t B_PERFORMANCE = 1;

// What VornTraceStatusGet reads.
enum b_tracestattype : int {
  B_TRC_STAT = 0,     // B_TRCSTAT_* bits
  B_TRC_TRIGPOS = 1,  // trigger line of the stored trace
  B_TRC_LINES = 2,    // lines stored
};
constexpr uint32_t B_TRCSTAT_RUNNING = 0x1;
constexpr uint32_t B_TRCSTAT_TRIGGERED = 0x2;
constexpr uint32_t B_TRCSTAT_GAPCLOCKS = 0x4;  // gap lines carry clock counts
constexpr uint32_t B_TRCSTAT_PERFORMANCE = 0x8;

// Pattern terms 0 to B_PATT_TERMS - 1; texts in the pattern language.
constexpr uint32_t B_PATT_TERMS = 16;

// Trigger sequencer: a counter preloaded from a generic property, and per
// transition two numbers and five conditions.
enum b_trigseqgentype : int { B_TRIGSEQGEN_CTRC_PREL = 0 };
enum b_trigseqtype : int { B_TRIGSEQ_STATE = 0, B_TRIGSEQ_NEXTSTATE = 1 };
enum b_trigseqcondtype : int {
  B_TRIGSEQ_XCOND = 0,
  B_TRIGSEQ_TRIGCOND = 1,
  B_TRIGSEQ_SQCOND = 2,
  B_TRIGSEQ_CE = 3,     // the counter counts
  B_TRIGSEQ_CLOAD = 4,  // the counter is loaded with its preload
};
constexpr uint32_t B_TRIGSEQ_LINES = 16;
