// Interface through which a waveform viewer reads a captured trace: signal
// list, trace geometry, sample values and gap information. Samples are
// numbered from 1; every count is in/out (wanted on entry, delivered on
// return) and delivery stops at the first sample that cannot be read.
#pragma once

#include <cstdint>

// One signal description; the viewer keeps its own copies.
struct dig_sig_t {
  char sig_name[12];  // NUL-terminated
  int32_t sig_type;   // representation code: 0 bit, 1 bus, 2 tri-state,
                      // 3 to 5 their status forms, 6 text
  int16_t sig_index;  // handed back as the first argument of get_data
  int16_t sig_bits;
  double sig_offset_ns;  // drawing shift of the signal
  uint32_t sig_reserved[2];
  int32_t sig_flag;
  int16_t sig_reserved2;
};

// Meaning of the two gap words per sample.
enum gap_mode_type : int {
  gap_markers = 0,  // {1, 0} marks a gap before the sample
  gap_clocks = 1,   // {gap length in clocks, counter overflow}
};

// Per-sample status records; their members belong to an implementer that
// produces them. The viewer only allocates them and hands them over.
struct dig_status_bit_t {};
struct dig_status_bus_t {
  uint32_t* words;  // caller-owned, ceil(sig_bits / 32) words
};
struct dig_status_tri_state_t {};

// The record of a trace label shown as a signal: a bus when wider than one
// bit; every signal but the first is flagged.
dig_sig_t dig_signal(const char* name, int width, int index);

class dig_data_access {
 public:
  dig_data_access() = default;
  // Copies share the signal array: the implementer owns it.
  dig_data_access(const dig_data_access&) = default;
  dig_data_access& operator=(const dig_data_access&) = default;
  virtual ~dig_data_access() = default;

  virtual int16_t get_num_sig() { return sig_count; }
  virtual dig_sig_t* get_sig_info() { return sig_array; }
  virtual dig_sig_t* get_gsig_info() { return &gsig; }

  // Trigger sample (0 = none), sample period in ns, number of samples.
  virtual void get_data_info(int32_t& trigger, double& clock_ns, int32_t& lines) = 0;

  // Representations this system's traces never produce: deliver nothing and
  // leave count and buffer as they are.
  virtual void get_data(int16_t /*sig*/, int32_t /*first*/, int32_t& /*count*/, char** /*texts*/) {}
  virtual void get_data(int16_t /*sig*/, int32_t /*first*/, int32_t& /*count*/,
                        dig_status_tri_state_t* /*states*/) {}
  virtual void get_data(int16_t /*sig*/, int32_t /*first*/, int32_t& /*count*/,
                        dig_status_bus_t* /*states*/) {}
  virtual void get_data(int16_t /*sig*/, int32_t /*first*/, int32_t& /*count*/,
                        dig_status_bit_t* /*states*/) {}
  virtual void get_data(int16_t /*sig*/, int32_t /*first*/, int32_t& /*count*/,
                        int16_t* /*tri_states*/) {}

  // Bus values: one caller-owned word array per sample, low 32 bits first.
  virtual void get_data(int16_t sig, int32_t first, int32_t& count, uint32_t** values) = 0;
  // Bit values: one byte per sample, 1 = high.
  virtual void get_data(int16_t sig, int32_t first, int32_t& count, uint8_t* bits) = 0;
  // Two words per sample; sets mode first, so count 0 only reports the mode.
  virtual void get_gap(int32_t first, int32_t& count, uint32_t** values, gap_mode_type& mode) = 0;
  // Why samples of this trace could not be read; null when none failed.
  virtual const char* read_error() const { return nullptr; }

 protected:
  // The global record: the 64-bit gap channel.
  void describe_gap_channel();

  dig_sig_t* sig_array = nullptr;
  dig_sig_t gsig = {};  // describes the gap channel, not a displayable signal
  int16_t sig_count = 0;
};
