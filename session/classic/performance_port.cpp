// The session's performance port over the classic trace library's analysis.
#include "session/performance_port.h"

#include "trace/pci/performance_data.h"

namespace {

class PerformanceAdapter : public PerformancePort {
 public:
  PerformanceAdapter(LogicAnalyzer* analyzer, Prop* card_settings)
      : data_(std::make_unique<PerformanceData>(analyzer, card_settings)) {}

  void reset(int keep_sets) override { data_->reset(keep_sets); }
  const char* restart_and_calc(int continue_run, int32_t* aborted, Prop* pair_settings) override {
    return data_->restart_and_calc(continue_run, aborted, pair_settings);
  }
  // The classic report is written into a buffer the analysis owns.
  const char* ReportFile(const char** text, int html) override {
    char* report = nullptr;
    const char* error = data_->ReportFile(&report, html);
    if (text) *text = report;
    return error;
  }
  const char* GiveBusActHash(int to_line, int32_t value, int32_t* out) override {
    return data_->GiveBusActHash(to_line, value, out);
  }
  const char* ChartData(int chart, int* count, double** values, int* valid) override {
    return data_->ChartData(static_cast<p_charttype>(chart), count, values, valid);
  }
  const char* BusActLines(int32_t* lines) override { return data_->BusActLines(lines); }
  const char* BusActivityLister(uint32_t line, char** text) override {
    return data_->BusActivityLister(line, text, nullptr);
  }

 private:
  std::unique_ptr<PerformanceData> data_;
};

}  // namespace

std::unique_ptr<PerformancePort> make_performance_port(LogicAnalyzer* analyzer,
                                                       Prop* card_settings) {
  return std::make_unique<PerformanceAdapter>(analyzer, card_settings);
}
