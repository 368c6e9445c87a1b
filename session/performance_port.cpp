// The session's performance port over the trace library's analysis.
#include "session/performance_adapter.h"
#include "trace/performance_data.h"

namespace {

// Passes report and chart requests to the trace library's PerformanceData; the adapter base
// handles reset, calculation and bus lookups. The bus activity lister calls are not overridden
// here, so they return null and leave their outs alone.
class PcixPerformance : public PerformanceAdapter<PerformanceData> {
 public:
  using PerformanceAdapter::PerformanceAdapter;
  const char* ReportFile(const char** text, int html) override {
    return data_->ReportFile(text, html);
  }
  const char* ChartData(int chart, int* count, double** values, int* valid) override {
    return data_->ChartData(chart, count, values, valid);
  }
};

}  // namespace

// The caller becomes sole owner of the result.
std::unique_ptr<PerformancePort> make_performance_port(LogicAnalyzer* analyzer,
                                                       Prop* card_settings) {
  return std::make_unique<PcixPerformance>(analyzer, card_settings);
}
