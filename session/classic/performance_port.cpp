// The session's performance port over the classic trace library's analysis,
// with its bus activity lister.
#include "session/performance_adapter.h"
#include "trace/pci/performance_data.h"

namespace {

class ClassicPerformance : public PerformanceAdapter<PerformanceData> {
 public:
  using PerformanceAdapter::PerformanceAdapter;
  // The classic report is written into a buffer the analysis owns.
  const char* ReportFile(const char** text, int html) override {
    char* report = nullptr;
    const char* error = data_->ReportFile(&report, html);
    if (text) *text = report;
    return error;
  }
  const char* ChartData(int chart, int* count, double** values, int* valid) override {
    return data_->ChartData(static_cast<p_charttype>(chart), count, values, valid);
  }
  const char* BusActLines(int32_t* lines) override { return data_->BusActLines(lines); }
  const char* BusActivityLister(uint32_t line, char** text) override {
    return data_->BusActivityLister(line, text, nullptr);
  }
};

}  // namespace

std::unique_ptr<PerformancePort> make_performance_port(LogicAnalyzer* analyzer,
                                                       Prop* card_settings) {
  return std::make_unique<ClassicPerformance>(analyzer, card_settings);
}
