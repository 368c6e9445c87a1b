// The performance analysis's setup from the card settings, and the readers
// of a run's bus-activity table and chart arrays.
#include "trace/pci/performance_data.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hwlayer/prop.h"
#include "trace/pci/logic_analyzer.h"
#include "trace/pci/setting_tokens.h"

namespace {

const char kOutOfBound[] = "Value is out of bound, sorry.";

// Names longer than the record's field are cut; none gives the empty name.
void SetName(char* name, const char* text) {
  // strncpy writes no terminator when the text fills the field, hence the explicit one in the last
  // place.
  std::strncpy(name, text ? text : "", kNameSize - 1);
  name[kNameSize - 1] = '\0';
}

// The bit of an arbitration pin: 1 << ((pin - 1) / 2), so pins 0, 1 and 2
// all give bit 0. A pin whose bit lies outside the 32 gives no mask.
uint32_t PinMask(const char* token) {
  if (!token) return 0;
  // Division truncates toward zero, which is why pin 0 lands on bit 0. Pins 3 and 4 share bit 1.
  // Text without a number reads as 0 and gives bit 0 as well.
  const long shift = (std::strtol(token, nullptr, 10) - 1) / 2;
  return shift >= 0 && shift < 32 ? 1u << shift : 0;
}

// An address or size: "%08x %08x" as high and low word, else one hex number.
LongZ Address(const char* token) {
  if (!token) return LongZ();
  constexpr size_t kWords = 17, kLow = 9;
  // Length alone selects the two-word form: eight digits, one separator that is not checked, eight
  // digits from offset 9. "00000001 80000000" gives high word 1 and low word 80000000.
  if (std::strlen(token) == kWords) {
    const std::string high(token, 8);
    return LongZ(static_cast<uint32_t>(std::strtoul(high.c_str(), nullptr, 16)),
                 static_cast<uint32_t>(std::strtoul(token + kLow, nullptr, 16)));
  }
  return LongZ(static_cast<uint32_t>(std::strtoul(token, nullptr, 16)));
}

int Space(const char* token) {
  if (!token) return TARGET_SPACE_NONE;
  if (strcasecmp(token, "IO") == 0) return TARGET_SPACE_IO;
  if (strcasecmp(token, "MEM") == 0) return TARGET_SPACE_MEMORY;
  if (strcasecmp(token, "ANY") == 0) return TARGET_SPACE_ANY;
  return TARGET_SPACE_NONE;
}

// An empty value counts as missing, so callers have to test for null only.
const char* Setting(Prop* settings, const char* key) {
  const char* v = settings ? settings->get(key) : nullptr;
  return v && *v ? v : nullptr;
}

}  // namespace

PerformanceData::PerformanceData(LogicAnalyzer* la, Prop* card_settings)
    : analyzer(la), settings(card_settings) {
  reset(0);
}

PerformanceData::~PerformanceData() { reset(1); }

// Drops the results of the last run, then, unless release_only is set, rebuilds the setup from the
// settings. The masters and targets must be loaded before the pairs, which take their counts and
// record addresses.
void PerformanceData::reset(int release_only) {
  report_text.reset();
  chart_values.reset();
  int_latency_chart.reset();
  busact_lines = 0;
  if (release_only) return;
  samples_analysed = 0;
  selected_pair = nullptr;
  Data_Container* cache = analyzer ? analyzer->give_data_container() : nullptr;
  uint32_t width = 0, clock = 0;
  // Without an answer the previous bus figures stay.
  if (cache && !cache->bus_info(&width, &clock).Error()) {
    bus_speed = clock / 1000000.0;
    bus_width = static_cast<int32_t>(width);
  }
  int_latency_chart = std::make_unique<ChartClass>(0, kIntLatencyMax, 1, ChartClass::kPowerOfTwo,
                                                   kInterruptLines, ChartClass::kIntCells);
  load_masters();
  load_targets();
  for (int m = 0; m < master_count; ++m) {
    for (int t = 0; t < target_count; ++t) {
      MasterTargetPair& p = pairs[m][t];
      p.reset();
      // Pairs are stored in reverse: with three masters, row 0 gets masters[2] and row 2 gets
      // masters[0]. The "All" records therefore sit in the last row and column in use, and
      // select_pair mirrors its indexes the same way.
      p.set(settings, &masters[master_count - 1 - m], &targets[target_count - 1 - t], bus_speed,
            bus_width);
      p.setmode(P_M_T_NOT_SELECTED);
    }
  }
  // Must follow the loop, which sets each pair to P_M_T_NOT_SELECTED and would wipe the chosen
  // mode.
  select_pair();
}

// Slot 0 is the catch-all, slot 1 the "Other" entry, and configured masters start at slot 2.
// Missing numbers are skipped, so the settings may have holes.
void PerformanceData::load_masters() {
  for (master_data_type& m : masters) m = master_data_type();
  SetName(masters[0].name, "All Masters");
  master_count = 1;
  for (int n = 1; n <= kSetEntries; ++n) {
    const std::string key = "PerfSetup.MasterSet.Master" + std::to_string(n);
    const char* value = Setting(settings, key.c_str());
    if (!value) continue;
    if (master_count == 1) {
      SetName(masters[1].name, "Other Master");
      master_count = 2;
    }
    const std::vector<std::string> t = setting_tokens(value);
    master_data_type& m = masters[master_count];
    SetName(m.name, setting_token(t, 0));
    m.gnt_mask = PinMask(setting_token(t, 1));
    m.req_mask = PinMask(setting_token(t, 2));
    // The record is filled in place but counted only with a grant mask; a rejected one is
    // overwritten by the next entry.
    if (m.gnt_mask != 0) ++master_count;
  }
  // A count of 2 means that no configured master was accepted, so "Other Master" is dropped too.
  if (master_count == 2) master_count = 1;
}

void PerformanceData::load_targets() {
  for (target_data_type& t : targets) t = target_data_type();
  SetName(targets[0].name, "All Targets");
  targets[0].size = LongZ(0xFFFFFFFFu);
  targets[0].space = TARGET_SPACE_ANY;
  target_count = 1;
  for (int n = 1; n <= kSetEntries; ++n) {
    const std::string key = "PerfSetup.TargetSet.Target" + std::to_string(n);
    const char* value = Setting(settings, key.c_str());
    if (!value) continue;
    if (target_count == 1) {
      SetName(targets[1].name, "Other Target");
      targets[1].space = TARGET_SPACE_ANY;
      target_count = 2;
    }
    const std::vector<std::string> t = setting_tokens(value);
    target_data_type& r = targets[target_count];
    SetName(r.name, setting_token(t, 0));
    r.base = Address(setting_token(t, 1));
    r.size = Address(setting_token(t, 2));
    r.space = Space(setting_token(t, 3));
    // A missing or unknown space word leaves the entry uncounted, and its slot is reused as in
    // load_masters.
    if (r.space != TARGET_SPACE_NONE) ++target_count;
  }
  if (target_count == 2) target_count = 1;
}

void PerformanceData::select_pair() {
  const char* value = Setting(settings, "PerfSetup.PairSelect.Pair");
  if (!value) {
    // Without a setting this is the "All Masters" and "All Targets" pair, still in the
    // not-selected mode that reset gave it.
    selected_pair = &pairs[master_count - 1][target_count - 1];
    return;
  }
  const std::vector<std::string> t = setting_tokens(value);
  const auto find = [&](const char* name, const auto& records, int count) {
    // The first match wins, ignoring case; a missing or unknown name falls back to index 0, the
    // "All" record.
    for (int i = 0; name && i < count; ++i)
      if (strcasecmp(records[i].name, name) == 0) return i;
    return 0;
  };
  const int i = find(setting_token(t, 0), masters, master_count);
  const int j = find(setting_token(t, 1), targets, target_count);
  const char* dir = setting_token(t, 2) ? setting_token(t, 2) : "READWRITE";
  // A missing direction counts as READWRITE, but an unknown word leaves the pair not selected.
  p_m_t_task mode = P_M_T_NOT_SELECTED;
  if (strcasecmp(dir, "READWRITE") == 0) mode = P_M_T_READ_WRITE;
  if (strcasecmp(dir, "READ") == 0) mode = P_M_T_READ;
  if (strcasecmp(dir, "WRITE") == 0) mode = P_M_T_WRITE;
  selected_pair = &pairs[master_count - 1 - i][target_count - 1 - j];
  selected_pair->setmode(mode);
}

const char* PerformanceData::GiveBusActHash(int direction, int32_t value, int32_t* result) const {
  *result = 0;
  if (direction != 0) {
    if (value < 0 || value > busact_lines) return kOutOfBound;
    *result =
        value == busact_lines ? static_cast<int32_t>(samples_analysed) : busact_first_line[value];
    return nullptr;
  }
  // The sum is formed in 64 bits so that adding 1 cannot overflow.
  if (value < 0 || static_cast<int64_t>(value) > int64_t{samples_analysed} + 1) return kOutOfBound;
  int32_t n = 0;
  while (n < busact_lines && busact_first_line[n] <= value) ++n;
  *result = n;
  return nullptr;
}

// The array handed out belongs to this object and is freed by the next call or by reset. The
// return value is null on every path, even for an unknown kind, so callers must look at count and
// valid.
const char* PerformanceData::ChartData(p_charttype kind, int* count, double** values, int* valid) {
  chart_values.reset();
  *count = 0;
  *valid = 0;
  *values = nullptr;
  int n = 0;
  switch (kind) {
    case P_CHART_UTILIZATION:
      n = 4;
      break;
    case P_CHART_EFFICIENCY:
      n = 2;
      break;
    case P_CHART_64BIT_USAGE:
      n = 3;
      break;
    case P_CHART_COMMAND_USAGE:
      n = MasterTargetPair::kCmdUsageValues;
      break;
    case P_CHART_COMMAND_OVER_BURST:
      n = MasterTargetPair::kCmdOverBurstValues;
      break;
    case P_CHART_BURST_USAGE:
      n = MasterTargetPair::kBurstUsageValues;
      break;
    case P_CHART_LATENCIES:
      n = MasterTargetPair::kLatencyValues;
      break;
    case P_CHART_FULL_CLOCKS:
      n = MasterTargetPair::kFullClocksValues;
      break;
    default:
      return nullptr;
  }
  chart_values = std::make_unique<double[]>(static_cast<size_t>(n));
  double* v = chart_values.get();
  *count = n;
  *values = v;
  const MasterTargetPair* p = selected_pair;
  // With no clocks counted or no pair, valid stays 0 but the array is still filled: zeros, except
  // that utilization shows all idle and 64-bit usage gets 0.001, 0.001 and 0.998, which add up to
  // 1.
  if (total_clocks == LongZ() || !p) {
    if (kind == P_CHART_UTILIZATION) v[0] = 1.0;
    if (kind == P_CHART_64BIT_USAGE) {
      v[0] = v[1] = 0.001;
      v[2] = 0.998;
    }
    return nullptr;
  }
  *valid = 1;
  switch (kind) {
    case P_CHART_UTILIZATION:
      // The last two arguments are crossed: data goes to v[3] and retry to v[2], so the array
      // reads idle, overhead, retry, data.
      p->PCI_util(&v[0], &v[1], &v[3], &v[2]);  // idle, overhead, data, retry
      break;
    case P_CHART_EFFICIENCY:
      p->PCI_eff(&v[0], &v[1]);
      break;
    case P_CHART_64BIT_USAGE:
      p->PCI_64usage(&v[0], &v[1], &v[2]);
      break;
    case P_CHART_COMMAND_USAGE:
      p->Cmd_usage(v);
      break;
    case P_CHART_COMMAND_OVER_BURST:
      p->CmdOverBurst_usage(v);
      break;
    case P_CHART_BURST_USAGE:
      p->Burst_usage(v);
      break;
    case P_CHART_LATENCIES:
      p->Latencies(v);
      break;
    // Only P_CHART_FULL_CLOCKS gets here, as the first switch has already returned for unknown
    // kinds.
    default:
      p->FullClocks(v);
  }
  return nullptr;
}
