// The classic analyzer as data source of the waveform viewers. Sample s is
// line s - 1 of the visible trace.
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "hwlayer/boardtable.h"
#include "hwlayer/hwclass.h"
#include "hwlayer/prop.h"
#include "trace/gap_samples.h"
#include "trace/pci/logic_analyzer.h"

void LogicAnalyzer::prepare_label_info() {
  delete[] sig_array;
  sig_array = nullptr;
  sig_count = 0;
  idx_ = LabelIndices();
  const Label_Record* labels = cache_->labels();
  const int count = cache_->label_count();
  // Stored labels are signals, but for the hidden ones ('_'); labels a card
  // only describes still answer their fixed value.
  auto shown = [&](const Label_Record& l) { return l.mask && l.name && l.name[0] != '_'; };
  int signals = 0;
  for (int j = 0; j < count; ++j) signals += shown(labels[j]) ? 1 : 0;
  sig_array = new dig_sig_t[signals];
  for (int j = 0; j < count; ++j) {
    const Label_Record& l = labels[j];
    if (!l.name) continue;
    // The bus state is named "b_state"; a card that writes it in capitals
    // passes the inverse assembler's label check, so it is found here too.
    if (strcasecmp(l.name, "b_state") == 0) idx_.state = j;
    if (std::strcmp(l.name, "gap") == 0) idx_.gap = j;
    if (std::strcmp(l.name, "overflow") == 0) idx_.overflow = j;
    if (std::strcmp(l.name, "_gap_clocks") == 0) idx_.gap_clocks = j;
    if (shown(l)) sig_array[sig_count++] = dig_signal(l.name, l.width, j);
  }
  describe_gap_channel();
}

namespace {

// The clock period in ns of a bus speed setting in MHz; 30 ns without one.
double period_ns(const char* mhz) { return mhz && std::atoi(mhz) ? 1000.0 / std::atof(mhz) : 30.0; }

}  // namespace

void LogicAnalyzer::get_data_info(int32_t& trigger, double& clock_ns, int32_t& lines) {
  uint32_t figures[2] = {};
  cache_->trigger_figures(&figures[0], &figures[1], nullptr);
  trigger = static_cast<int32_t>(figures[0]) + 1;
  lines = static_cast<int32_t>(figures[1]);
  clock_ns = period_ns(card_settings_ ? card_settings_->get("PCIBus.BusSpeed") : nullptr);
}

template <class Put>
int32_t LogicAnalyzer::read_samples(int16_t sig, int32_t first, int32_t count, Put put) {
  int32_t n = 0;
  uint32_t v = 0;
  while (n < count && cache_->read(sig, static_cast<uint32_t>(first + n - 1), &v) == 0) put(n++, v);
  return n;
}

void LogicAnalyzer::get_data(int16_t sig, int32_t first, int32_t& count, uint32_t** values) {
  count = read_samples(sig, first, count, [&](int32_t i, uint32_t v) { values[i][0] = v; });
}

void LogicAnalyzer::get_data(int16_t sig, int32_t first, int32_t& count, uint8_t* bits) {
  count = read_samples(sig, first, count,
                       [&](int32_t i, uint32_t v) { bits[i] = static_cast<uint8_t>(v); });
}

void LogicAnalyzer::get_gap(int32_t first, int32_t& count, uint32_t** values, gap_mode_type& mode) {
  mode = static_cast<gap_mode_type>(cache_->gap_mode());
  uint32_t support = 0;
  card_->CurrHwSupport(&support);
  const GapLabels labels{idx_.gap, idx_.gap_clocks, idx_.overflow};
  count = gap_samples(
      [&](int label, uint32_t line, uint32_t* v) { return cache_->read(label, line, v) == 0; },
      labels, (support & HW_SUPPORT_GAP_OVERFLOW) && idx_.overflow >= 0, mode, first, count,
      values);
}
