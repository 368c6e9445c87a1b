// The analyzer as data source of the waveform viewers: signal list, trace
// geometry, sample values and gap information. Sample s is trace line s - 1.
#include <cstdlib>
#include <cstring>

#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "platform/cardapix/vx_trace.h"
#include "trace/gap_samples.h"
#include "trace/logic_analyzer.h"

namespace {

// Label codes of the eight ECC bits, in the order of the index members, and
// the bit of the "ECC" signal each one gives.
constexpr int kEccCodes[8] = {23, 24, 25, 14, 43, 44, 45, 46};
constexpr int kEccBit[8] = {7, 6, 1, 0, 2, 3, 4, 5};
constexpr const char* kEccNames[4] = {"ECC", "ECC_2", "ECC_3", "ECC_4"};

// Where this holds in mode 2, signal_value gives the byte-enable labels out as ECC_2 and shows the
// byte enables themselves as 255.
bool double_rate(uint32_t command, uint32_t phase) {
  return (command == 15 || command == 9 || command == 12 || command == 5) &&
         (phase == 6 || phase == 8);
}

}  // namespace

// The count must go back to 0 with the array, since prepare_label_info uses it as its write
// position.
void LogicAnalyzer::free_signals() {
  delete[] sig_array;
  sig_array = nullptr;
  sig_count = 0;
}

// Counts the shown labels, allocates, then fills, so both passes must apply the same test. A
// signal's id is its position in the label table, which makes earlier ids invalid once the table
// changes.
void LogicAnalyzer::prepare_label_info() {
  free_signals();
  idx_ = LabelIndices();
  const Label_Info* labels = cache_->labels();
  const int count = cache_->label_count();
  const bool orvel = card_->HwIsOrvel();
  const bool mode2 = card_->HwIsMode2();
  const bool qdr = card_->HwIsQDR();
  // ECC_2 .. ECC_4 widen the Orvel board's ECC signal.
  const int ecc = orvel ? 1 + (mode2 ? 1 : 0) + (qdr ? 2 : 0) : 0;
  int shown = 0;
  for (int j = 0; j < count; ++j)
    if (labels[j].mask && labels[j].name && labels[j].name[0] != '_') ++shown;
  sig_array = new dig_sig_t[shown + ecc];
  for (int j = 0; j < count; ++j) {
    const Label_Info& l = labels[j];
    if (!l.mask) continue;
    switch (l.code) {
      case VX_SIG_bstate:
        idx_.phase = j;
        break;
      case VX_SIG_gap:
        idx_.gap = j;
        break;
      case VX_SIG_gap_count:
        idx_.gap_length = j;
        break;
      case VX_SIG_CBE3_0:
        idx_.be_lo = j;
        break;
      case VX_SIG_CBE7_4:
        idx_.be_hi = j;
        break;
      case VX_SIG_xact_cmd:
        idx_.command = j;
        break;
      default:
        for (int k = 0; k < 8; ++k)
          if (l.code == kEccCodes[k]) idx_.ecc_bits[k] = j;
        break;
    }
    if (l.name && std::strcmp(l.name, "overflow") == 0) idx_.overflow = j;
    // A label whose name starts with an underscore is not listed, but its index is already noted
    // above and can still feed other signals.
    if (l.name && l.name[0] != '_') sig_array[sig_count++] = dig_signal(l.name, l.width, j);
  }
  const int ecc_names[4] = {orvel, orvel && mode2, orvel && qdr, orvel && qdr};
  for (int k = 0; k < 4; ++k) {
    if (!ecc_names[k]) continue;
    // These ids start just after the label table, so they cannot clash with a label's position;
    // signal_value handles them before any direct lookup.
    idx_.ecc[k] = count + k;
    sig_array[sig_count++] = dig_signal(kEccNames[k], 8, count + k);
  }
  describe_gap_channel();
}

void LogicAnalyzer::get_data_info(int32_t& trigger, double& clock_ns, int32_t& lines) {
  uint32_t trigger_line = 0, line_count = 0;
  cache_->trace_figures(&trigger_line, &line_count, nullptr);
  trigger = static_cast<int32_t>(trigger_line + 1);
  lines = static_cast<int32_t>(line_count);
  const char* speed = card_settings_ ? card_settings_->get("PCIBus.BusSpeed") : nullptr;
  const double mhz = speed ? std::strtod(speed, nullptr) : 0.0;
  // 50 MHz gives 20 ns; a missing, zero or non-numeric speed gives 30 ns.
  clock_ns = mhz != 0.0 ? 1000.0 / mhz : 30.0;
}

// Answers 0 and the value, or -1. It relies on mode2_, which the caller get_data sets first.
int LogicAnalyzer::signal_value(int sig, uint32_t line, uint32_t* value) {
  if (sig < 0) return -1;
  if (sig == idx_.ecc[0]) {
    uint32_t ecc = 0;
    for (int k = 0; k < 8; ++k) {
      uint32_t bit = 0;
      if (cache_->lookup(idx_.ecc_bits[k], line, &bit) != 0) return -1;
      // With only codes 23 and 14 reading 1, bits 7 and 0 are set and the value is 129. One failed
      // bit fails the whole signal.
      ecc |= (bit & 1) << kEccBit[k];
    }
    *value = ecc;
    return 0;
  }
  // No line is read for these two, so they do not fail past the end of the trace.
  if (sig == idx_.ecc[2] || sig == idx_.ecc[3]) {
    *value = 255;
    return 0;
  }
  const bool ecc2 = sig == idx_.ecc[1];
  if (ecc2 || sig == idx_.be_lo || sig == idx_.be_hi) {
    uint32_t command = 0, phase = 0;
    bool doubled = false;
    if (mode2_) {
      if (cache_->lookup(idx_.command, line, &command) != 0 ||
          cache_->lookup(idx_.phase, line, &phase) != 0)
        return -1;
      doubled = double_rate(command, phase);
    }
    if (ecc2) {
      uint32_t lo = 0, hi = 0;
      // The upper enables form the high four bits: hi 10 and lo 5 give 160 + 5 = 165. On lines
      // that are not doubled ECC_2 reads 0.
      if (doubled && (cache_->lookup(idx_.be_hi, line, &hi) != 0 ||
                      cache_->lookup(idx_.be_lo, line, &lo) != 0))
        return -1;
      *value = doubled ? (hi << 4) + lo : 0;
      return 0;
    }
    if (doubled) {
      *value = 255;
      return 0;
    }
  }
  // The gap length shares AD32's bits: it is only one on gap lines.
  if (sig == idx_.gap_length && idx_.gap >= 0) {
    uint32_t gap = 0;
    if (cache_->lookup(idx_.gap, line, &gap) != 0) return -1;
    if (!gap) {
      *value = 0;
      return 0;
    }
  }
  return cache_->lookup(sig, line, value);
}

void LogicAnalyzer::get_data(int16_t sig, int32_t first, int32_t& count, uint32_t** values) {
  mode2_ = card_->HwIsMode2();
  int32_t n = 0;
  for (; n < count; ++n) {
    uint32_t v = 0;
    if (signal_value(sig, static_cast<uint32_t>(first + n - 1), &v) != 0) break;
    values[n][0] = v;
  }
  count = n;
}

// Reads the label directly, without the ECC and byte-enable handling of signal_value, and keeps
// only the low eight bits of the value.
void LogicAnalyzer::get_data(int16_t sig, int32_t first, int32_t& count, uint8_t* bits) {
  int32_t n = 0;
  for (; n < count; ++n) {
    uint32_t v = 0;
    if (cache_->lookup(sig, static_cast<uint32_t>(first + n - 1), &v) != 0) break;
    bits[n] = static_cast<uint8_t>(v);
  }
  count = n;
}

void LogicAnalyzer::get_gap(int32_t first, int32_t& count, uint32_t** values, gap_mode_type& mode) {
  mode = static_cast<gap_mode_type>(cache_->gap_mode());
  const GapLabels labels{idx_.gap, idx_.gap_length, idx_.overflow};
  // The support bit tested here is the one fold_gaps uses to take gap continuation from the
  // overflow label. count goes in as the number wanted and is replaced by the result.
  count = gap_samples(
      [&](int label, uint32_t line, uint32_t* v) { return cache_->lookup(label, line, v) == 0; },
      labels, cache_->hw_support() & 0x40000, mode, first, count, values);
}
