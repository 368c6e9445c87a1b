// Performance operations of the session: the analyzer takes the trace, the
// performance object calculates and reports over it.
#include "session/family_trace.h"
#include "session/vornclass.h"

namespace {

// Runs performance measurements: start and stop are those of the analyzer, a reset loads the trace
// and calculates over it, and the report, chart and lister calls then read the result from perf_.
// Counter tasks go to the hardware layer instead.
const char kNoPerformance[] = "Performance data not available.";
// Flags of performance_reset that reuse the trace already held.
constexpr int kKeepTrace = 0x64;
// Flags of performance_reset the calculation takes.
constexpr int kCalcFlags = 0x32;

}  // namespace

const char* Vornclass::performance_start() { return start_la(); }

const char* Vornclass::performance_stop() { return stop_la(); }

const char* Vornclass::performance_reset(const char* read_file, const char* save_file, int flags,
                                         int32_t* result) {
  // Any one bit of kKeepTrace skips the load. Flags 0x20 keep the trace and reach the calculation
  // as 0x20, since both masks hold that bit; flags 0x01 load a trace and calculate with 0.
  if (!(flags & kKeepTrace)) {
    if (const char* text = analyzer_->vorn_result(read_file, save_file, flags)) return text;
  }
  if (!perf_) return kNoPerformance;
  // Earlier results are cleared before the calculation starts again.
  perf_->reset(0);
  return perf_->restart_and_calc(flags & kCalcFlags, result, &card_);
}

const char* Vornclass::performance_report(int html, const char** text) {
  return perf_ ? perf_->ReportFile(text, html) : kNoPerformance;
}

const char* Vornclass::performance_busacthash(int direction, int32_t value, int32_t* result) {
  return perf_ ? perf_->GiveBusActHash(direction, value, result) : kNoPerformance;
}

const char* Vornclass::performance_chartdata(int chart, int* count, double** values, int* valid) {
  return perf_ ? perf_->ChartData(chart, count, values, valid) : kNoPerformance;
}

const char* Vornclass::performance_lister(uint32_t line, char** text) {
  // A missing object or target gives null and writes nothing, so null alone does not prove that
  // text was filled in.
  return perf_ && text ? perf_->BusActivityLister(line, text) : nullptr;
}

const char* Vornclass::performance_busactlines(int32_t* lines) {
  return perf_ && lines ? perf_->BusActLines(lines) : nullptr;
}

const char* Vornclass::performance_ctr_control(vx_perfcntprogtype task, int value1, uint32_t value2,
                                               uint32_t* result) {
  // Every task but P_CTRRUN goes straight to the hardware layer. P_CTRRUN is handled by the
  // session, after a successful support query, and reports 0 in result.
  if (task != P_CTRRUN) {
    return session_text(
        hw_->PerformanceControl(task, static_cast<uint32_t>(value1), value2, result));
  }
  uint32_t support = 0;
  if (session_text(hw_->CurrHwSupport(&support))) return error_text();
  if (result) *result = 0;
  return session_text(update_perf_counter_run());
}
