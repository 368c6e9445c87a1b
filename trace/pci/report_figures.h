// Small readers shared by the pair statistics, the pair text and the
// report: counters as doubles, guarded percentages, chart cells of a pair
// that may have no charts, and the report switches of the card settings.
#pragma once

#include <strings.h>

#include <memory>

#include "hwlayer/prop.h"
#include "trace/chart.h"
#include "trace/longz.h"

namespace report_figures {

// x / y in percent; 0 instead of a NaN when y is 0.
inline double Pct(double x, double y) { return y == 0 ? 0 : x / y * 100; }
inline double Pct(LongZ x, LongZ y) { return Pct(D(x), D(y)); }

inline double Cell(const std::unique_ptr<ChartClass>& chart, int row, int bucket) {
  return chart ? D(chart->GetLongZ(row, bucket)) : 0.0;
}
inline double Total(const std::unique_ptr<ChartClass>& chart) {
  return chart ? D(chart->GetTotal()) : 0.0;
}

// "TRUE" in any case; an absent key is off.
inline bool On(Prop* settings, const char* key) {
  const char* v = settings ? settings->get(key) : nullptr;
  return v && strcasecmp(v, "TRUE") == 0;
}

}  // namespace report_figures
