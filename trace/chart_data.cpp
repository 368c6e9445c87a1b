// Chart arrays of the selected pair and the bus-activity lookup for the
// performance windows.
#include <algorithm>

#include "trace/performance_data.h"

namespace {

// Serves the performance windows with chart arrays for the selected pair and with a two-way lookup
// between trace lines and bus-activity entries. ChartData takes length and idle values from Shape
// and, once clocks were counted, has Fill compute the real values; both switches must agree on how
// many slots a chart type has.
const char kOutOfBound[] = "Value is out of bound, sorry.";
constexpr int kEmptyChart = 16;

// Length of a chart's array and the values it shows before any clock.
struct ChartShape {
  int length;
  // Holds the first four values only; entries not named in an initialiser are 0.
  double no_data[4];
};

ChartShape Shape(int type) {
  switch (type) {
    case P_CHART_UTILIZATION:
      return {4, {1.0, 0, 0, 0}};
    case P_CHART_EFFICIENCY:
      return {2, {0, 0}};
    case P_CHART_64BIT_USAGE:
      // Idle shares that add up to 1, as 0.001 + 0.001 + 0.998.
      return {3, {0.001, 0.001, 0.998}};
    case P_CHART_COMMAND_USAGE:
      return {RequesterCompleterPair::kCmdUsageValues, {}};
    case P_CHART_COMMAND_OVER_BURST:
      return {RequesterCompleterPair::kCmdOverBurstValues, {}};
    case P_CHART_BURST_USAGE:
      return {RequesterCompleterPair::kBurstUsageValues, {}};
    case P_CHART_LATENCIES:
      return {RequesterCompleterPair::kLatencyValues, {}};
    case P_CHART_THROUGHPUT:
      return {2, {0, 0}};
    default:
      // Length 0 marks an unknown type, for which ChartData reports no values.
      return {0, {}};
  }
}

void Fill(const RequesterCompleterPair& p, int type, double* out) {
  switch (type) {
    case P_CHART_UTILIZATION:
      // The last two slots are crossed: the third result goes to out[3] and the fourth to out[2].
      p.PCI_util(&out[0], &out[1], &out[3], &out[2]);
      break;
    case P_CHART_EFFICIENCY:
      p.PCI_eff(&out[0], &out[1]);
      break;
    case P_CHART_64BIT_USAGE:
      p.PCI_64usage(&out[0], &out[1], &out[2]);
      break;
    case P_CHART_COMMAND_USAGE:
      p.Cmd_usage(out);
      break;
    case P_CHART_COMMAND_OVER_BURST:
      p.CmdOverBurst_usage(out);
      break;
    case P_CHART_BURST_USAGE:
      p.Burst_usage(out);
      break;
    case P_CHART_LATENCIES:
      p.Latencies(out);
      break;
    case P_CHART_THROUGHPUT:
      p.PCI_throughput(&out[0], &out[1]);
      break;
    default:
      break;
  }
}

}  // namespace

const char* PerformanceData::ChartData(int type, int* count, double** values, int* valid) {
  // The object owns the array, so a pointer from an earlier call dies here. An unknown type still
  // gets this zeroed array, with count 0.
  chart_buffer = std::make_unique<double[]>(kEmptyChart);
  *count = 0;
  *valid = 0;
  const ChartShape shape = Shape(type);
  if (shape.length > 0) {
    chart_buffer = std::make_unique<double[]>(static_cast<size_t>(shape.length));
    *count = shape.length;
    // Without clocks or a selected pair the idle values are shown and valid stays 0.
    if (cycle_count == LongZ() || !selected_pair) {
      // At most four values are copied, the size of no_data; the rest of a longer array is already
      // zero from make_unique.
      std::copy(shape.no_data, shape.no_data + std::min(shape.length, 4), chart_buffer.get());
    } else {
      *valid = 1;
      Fill(*selected_pair, type, chart_buffer.get());
    }
  }
  *values = chart_buffer.get();
  return nullptr;
}

const char* PerformanceData::GiveBusActHash(int to_line, int32_t value, int32_t* out) {
  *out = 0;
  if (to_line) {
    if (value < 0 || value > busact_count) return kOutOfBound;
    *out = value == busact_count ? trace_lines : busact_line[value];
    return nullptr;
  }
  // Compared in 64 bits so that adding 1 cannot overflow.
  if (value < 0 || static_cast<int64_t>(value) > static_cast<int64_t>(trace_lines) + 1)
    return kOutOfBound;
  int entries = 0;
  while (entries < busact_count && value >= busact_line[entries]) ++entries;
  *out = entries;
  return nullptr;
}
