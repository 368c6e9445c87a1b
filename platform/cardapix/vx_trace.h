// Layout of one analyzer trace line. The labels group (VX_PARAM_TRACE) is
// built from this table and the trace generator writes lines by it, so this
// is the one place that fixes the layout.
//
// A line is 4 32-bit words (16 bytes) when the reset code (status 35) has
// bit 3 set, and 6 words (24 bytes) in mode 2 (bit 3 clear); mode 2 adds
// the second data words AD32_2 (word 4) and AD64_2 (word 5). A label's value
// is (word[pos / 32] >> (pos % 32)) & mask(width); no label crosses a word.
// On gap lines (gap = 1) word 0 holds gap_count instead of AD32.
// Names are at most 11 characters; a leading '_' hides a label from the
// waveform. The label "overflow" has no VX_SIG code and is found by name.
#pragma once

#include <cstdint>

// Trace signal codes; a label's code is its VX_SIG number.
enum vx_sigtype : int {
  VX_SIG_AD64_2,
  VX_SIG_AD32_2,
  VX_SIG_AD64,
  VX_SIG_AD32,
  VX_SIG_FRAME,
  VX_SIG_IRDY,
  VX_SIG_TRDY,
  VX_SIG_DEVSEL,
  VX_SIG_IDSEL,
  VX_SIG_STOP,
  VX_SIG_REQ,
  VX_SIG_GNT,
  VX_SIG_PERR,
  VX_SIG_SERR,
  VX_SIG_PAR,
  VX_SIG_RST,
  VX_SIG_INTA,
  VX_SIG_INTB,
  VX_SIG_INTC,
  VX_SIG_INTD,
  VX_SIG_CBE3_0,
  VX_SIG_CBE7_4,
  VX_SIG_LOCK,
  VX_SIG_PAR64,
  VX_SIG_REQ64,
  VX_SIG_ACK64,
  VX_SIG_trigio0,
  VX_SIG_trigio1,
  VX_SIG_trigio2,
  VX_SIG_trigio3,
  VX_SIG_bstate,
  VX_SIG_decode,
  VX_SIG_term,
  VX_SIG_xact_cmd,
  VX_SIG_xact_tran64,
  VX_SIG_ri_act,
  VX_SIG_ct_act,
  VX_SIG_ci_act,
  VX_SIG_rt_act,
  VX_SIG_ri_done,
  VX_SIG_proterr,
  VX_SIG_dcomperr,
  VX_SIG_spliterr,
  VX_SIG_c_rule0,
  VX_SIG_c_rule1,
  VX_SIG_c_rule2,
  VX_SIG_c_rule3,
  VX_SIG_ri_split_pending,
  VX_SIG_pcix_men,
  VX_SIG_ad_act,
  VX_SIG_gap,
  VX_SIG_gap_count,
  VX_SIG_addr_phase_occ,
  VX_SIG_NO_LABEL = 255,
};

constexpr uint32_t VX_TRACE_WORDS_MODE1 = 4;
constexpr uint32_t VX_TRACE_WORDS_MODE2 = 6;
constexpr uint32_t VX_TRACE_BYTES_MODE1 = VX_TRACE_WORDS_MODE1 * 4;
constexpr uint32_t VX_TRACE_BYTES_MODE2 = VX_TRACE_WORDS_MODE2 * 4;
// Trace depth in lines: standard and *_DEEP boards.
constexpr uint32_t VX_TRACE_DEPTH = 65536;
constexpr uint32_t VX_TRACE_DEPTH_DEEP = 1048576;

struct vx_trace_label {
  const char* name;
  vx_sigtype code;
  uint32_t pos;    // bit position in the line
  uint32_t width;  // bits
};

// Mode-1 labels first; the last VX_TRACE_MODE2_EXTRA exist only in mode 2.
inline constexpr vx_trace_label vx_trace_layout[] = {
    {"AD32", VX_SIG_AD32, 0, 32},
    {"gap_count", VX_SIG_gap_count, 0, 32},
    {"AD64", VX_SIG_AD64, 32, 32},
    {"CBE3_0", VX_SIG_CBE3_0, 64, 4},
    {"CBE7_4", VX_SIG_CBE7_4, 68, 4},
    {"bstate", VX_SIG_bstate, 72, 4},
    {"term", VX_SIG_term, 76, 3},
    {"xact_tran64", VX_SIG_xact_tran64, 79, 1},
    {"xact_cmd", VX_SIG_xact_cmd, 80, 4},
    {"FRAME", VX_SIG_FRAME, 84, 1},
    {"IRDY", VX_SIG_IRDY, 85, 1},
    {"TRDY", VX_SIG_TRDY, 86, 1},
    {"DEVSEL", VX_SIG_DEVSEL, 87, 1},
    {"STOP", VX_SIG_STOP, 88, 1},
    {"IDSEL", VX_SIG_IDSEL, 89, 1},
    {"REQ64", VX_SIG_REQ64, 90, 1},
    {"ACK64", VX_SIG_ACK64, 91, 1},
    {"PAR", VX_SIG_PAR, 92, 1},
    {"PAR64", VX_SIG_PAR64, 93, 1},
    {"LOCK", VX_SIG_LOCK, 94, 1},
    {"gap", VX_SIG_gap, 95, 1},
    {"INTA", VX_SIG_INTA, 96, 1},
    {"INTB", VX_SIG_INTB, 97, 1},
    {"INTC", VX_SIG_INTC, 98, 1},
    {"INTD", VX_SIG_INTD, 99, 1},
    {"REQ", VX_SIG_REQ, 100, 1},
    {"GNT", VX_SIG_GNT, 101, 1},
    {"PERR", VX_SIG_PERR, 102, 1},
    {"SERR", VX_SIG_SERR, 103, 1},
    {"proterr", VX_SIG_proterr, 104, 1},
    {"dcomperr", VX_SIG_dcomperr, 105, 1},
    {"spliterr", VX_SIG_spliterr, 106, 1},
    {"c_rule0", VX_SIG_c_rule0, 107, 1},
    {"c_rule1", VX_SIG_c_rule1, 108, 1},
    {"c_rule2", VX_SIG_c_rule2, 109, 1},
    {"c_rule3", VX_SIG_c_rule3, 110, 1},
    {"ri_act", VX_SIG_ri_act, 111, 1},
    {"ct_act", VX_SIG_ct_act, 112, 1},
    {"ci_act", VX_SIG_ci_act, 113, 1},
    {"rt_act", VX_SIG_rt_act, 114, 1},
    {"ri_done", VX_SIG_ri_done, 115, 1},
    {"trigio0", VX_SIG_trigio0, 116, 1},
    {"trigio1", VX_SIG_trigio1, 117, 1},
    {"trigio2", VX_SIG_trigio2, 118, 1},
    {"trigio3", VX_SIG_trigio3, 119, 1},
    {"addr_ph_occ", VX_SIG_addr_phase_occ, 120, 1},
    {"decode", VX_SIG_decode, 121, 2},
    {"RST", VX_SIG_RST, 123, 1},
    {"ad_act", VX_SIG_ad_act, 124, 1},
    {"pcix_men", VX_SIG_pcix_men, 125, 1},
    {"overflow", VX_SIG_NO_LABEL, 126, 1},
    {"_ri_spl_pnd", VX_SIG_ri_split_pending, 127, 1},
    {"AD32_2", VX_SIG_AD32_2, 128, 32},
    {"AD64_2", VX_SIG_AD64_2, 160, 32},
};

constexpr uint32_t VX_TRACE_LABELS_MODE2 = sizeof(vx_trace_layout) / sizeof(vx_trace_layout[0]);
constexpr uint32_t VX_TRACE_MODE2_EXTRA = 2;
constexpr uint32_t VX_TRACE_LABELS_MODE1 = VX_TRACE_LABELS_MODE2 - VX_TRACE_MODE2_EXTRA;

// The layout entry of a code (the first one: AD32 before gap_count share
// word 0), or null.
constexpr const vx_trace_label* vx_trace_label_of(vx_sigtype code) {
  for (const auto& l : vx_trace_layout)
    if (l.code == code) return &l;
  return nullptr;
}
