// Small PCI-X traces for the performance analysis tests, written as
// waveform files of the trace fixture.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "hwlayer/functionptr.h"
#include "hwlayer/prop.h"
#include "trace/performance_data.h"
#include "trace/tests/perf_fixture.h"
#include "trace/tests/trace_fixture.h"

// One bus line of a PCI-X transaction.
inline TraceLine Phase(uint32_t bstate, uint32_t cmd, uint32_t ad = 0, uint32_t be = 0,
                       uint32_t term = 0) {
  TraceLine l = TraceLine::idle();
  l.set(VX_SIG_bstate, bstate)
      .set(VX_SIG_xact_cmd, cmd)
      .set(VX_SIG_AD32, ad)
      .set(VX_SIG_CBE3_0, be)
      .set(VX_SIG_term, term);
  return l;
}

// What the host was asked, and the button it answers with.
struct HostLog {
  static std::vector<std::string>& questions() {
    static std::vector<std::string> q;
    return q;
  }
  static int& answer() {
    static int a = 1;
    return a;
  }
  static int& cancel_at() {  // progress reports before the host cancels; -1 never
    static int n = -1;
    return n;
  }
  static int Question(const char* text, const char*, const char*, const char*) {
    questions().push_back(text);
    return answer();
  }
  static int Progress(double, char*) { return cancel_at() >= 0 && cancel_at()-- == 0; }
};

class PerfTraceTest : public TraceTest {
 public:
  // Appends a memory write of the given data phases to address, requester attr.
  static void Write(std::vector<TraceLine>& t, uint32_t address, uint32_t attr, uint32_t bytes,
                    int phases) {
    t.push_back(Phase(3, 7, address, 7));
    t.push_back(Phase(5, 7, attr | (bytes & 255), (bytes >> 8) & 15));
    t.push_back(Phase(6, 7));
    for (int i = 0; i < phases; ++i) t.push_back(Phase(8, 7, i, 0, i + 1 == phases ? 7 : 0));
    t.push_back(TraceLine::idle());
  }

 protected:
  void SetUp() override {
    TraceTest::SetUp();
    HostLog::questions().clear();
    HostLog::answer() = 1;
    HostLog::cancel_at() = -1;
    la_ = std::make_unique<LogicAnalyzer>(&host_cb_, nullptr, hw_.get(), &host_, &card_);
  }
  void TearDown() override {
    perf_.reset();
    TraceTest::TearDown();
  }

  // Takes the trace with the performance bit and calculates over it.
  const char* Calculate(const std::vector<TraceLine>& lines, int32_t* aborted = nullptr) {
    const std::string file = wfm(lines, 0);
    const char* e = analyzer().vorn_result(file.c_str(), nullptr, 1);
    EXPECT_EQ(e, nullptr) << e;
    if (!perf_) perf_ = std::make_unique<PerformanceData>(&analyzer(), &card_);
    perf_->reset(0);
    int32_t stop = -1;
    return perf_->restart_and_calc(0, aborted ? aborted : &stop, &card_);
  }
  // Every report section on and the All/All pair selected.
  void AllKeys(const char* value = "TRUE") {
    for (const char* key : {"GeneralInformationSet", "GeneralInformationBase", "BasicBusStat",
                            "Throughput", "Efficiency", "EfficiencyChart", "Efficiency64Bit",
                            "Utilization", "UtilizationChart", "OrderedList", "InterruptChart"})
      card_.set((std::string("PerfSetup.Report.") + key).c_str(), value);
  }
  std::string Report(int html = 0) {
    const char* text = nullptr;
    EXPECT_EQ(perf_->ReportFile(&text, html), nullptr);
    // The date is the only line that changes from run to run.
    return std::regex_replace(std::string(text), std::regex("Date:  [0-9/]+ at [0-9:]+ h"),
                              "Date:  MM/DD at hh:mm h");
  }
  FunctionPtr host_cb_{nullptr, HostLog::Question, nullptr, nullptr,
                       nullptr, nullptr,           nullptr, HostLog::Progress};
  std::unique_ptr<PerformanceData> perf_;
};
