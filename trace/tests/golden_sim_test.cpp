// Whole traces of the simulated card against golden files: every row of
// both listers in each data rate, and the performance report, so that any
// change of what a long trace lists shows as a diff.
#include <regex>

#include "trace/performance_data.h"
#include "trace/tests/golden.h"
#include "trace/tests/trace_fixture.h"

namespace {

struct DataRate {
  const char* name;
  uint32_t reset_code;  // bit 3 clear: mode 2; bits 0 and 3 clear: QDR
  uint32_t lines;
};

constexpr DataRate kRates[] = {{"mode1", 0x8, 3000}, {"ddr", 0x1, 1000}, {"qdr", 0x0, 1000}};

class GoldenSimulated : public TraceTest, public ::testing::WithParamInterface<DataRate> {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    // Offline the card connection answers the reset code from the settings.
    const uint32_t code = GetParam().reset_code;
    ASSERT_EQ(cardsim_status_set(hw_->handle(), VX_STAT_RESETCODE, code), VX_OK);
    card_.set("PCIBus.ResetCode", std::to_string(code).c_str());
    card_trace(GetParam().lines, kTrigger, 7);
    take();
  }
  std::string file(const char* lister) const {
    return std::string("sim_") + GetParam().name + "_" + lister + ".txt";
  }
  // The transaction lister read forward in requests of `chunk` lines.
  std::vector<std::string> transactions_by(uint32_t chunk) {
    std::vector<std::string> all;
    for (uint32_t first = 0; first < GetParam().lines; first += chunk) {
      const std::vector<std::string> part = transactions(first, chunk);
      all.insert(all.end(), part.begin(), part.end());
    }
    all.resize(GetParam().lines);
    return all;
  }
  static constexpr uint32_t kTrigger = 500;
};

TEST_P(GoldenSimulated, BusCycleListing) {
  EXPECT_GOLDEN(file("bus_cycles"), golden::Joined(bus_cycles(0, GetParam().lines)));
}

TEST_P(GoldenSimulated, TransactionListing) {
  EXPECT_GOLDEN(file("transactions"),
                golden::Joined(transactions_by(LogicAnalyzer::kMaxListerLines)));
}

// A request may start or end inside a transaction, and backwards requests
// end at their line: every way of cutting the trace gives the same rows.
TEST_P(GoldenSimulated, RequestsOfAnySizeGiveTheSameRows) {
  const std::vector<std::string> whole = transactions_by(LogicAnalyzer::kMaxListerLines);
  for (uint32_t chunk : {1u, 7u, 50u, 333u}) EXPECT_EQ(transactions_by(chunk), whole) << chunk;
  std::vector<std::string> backwards(GetParam().lines);
  for (uint32_t last = GetParam().lines; last > 0; last = last > 97 ? last - 97 : 0) {
    const uint32_t count = last < 97 ? last : 97;
    const std::vector<std::string> part = transactions(last - 1, count, 0);
    std::copy(part.begin(), part.end(), backwards.begin() + (last - count));
  }
  EXPECT_EQ(backwards, whole);
  const std::vector<std::string> cycles = bus_cycles(0, GetParam().lines);
  std::vector<std::string> cut;
  for (uint32_t first = 0; first < GetParam().lines; first += 77) {
    const std::vector<std::string> part = bus_cycles(first, 77);
    cut.insert(cut.end(), part.begin(), part.end());
  }
  cut.resize(GetParam().lines);
  EXPECT_EQ(cut, cycles);
}

INSTANTIATE_TEST_SUITE_P(Rates, GoldenSimulated, ::testing::ValuesIn(kRates),
                         [](const auto& info) { return std::string(info.param.name); });

class GoldenSimulatedReport : public TraceTest {};

// The performance report over a whole simulated trace with the
// performance bit, every section on.
TEST_F(GoldenSimulatedReport, EverySection) {
  card_trace(3000, 500, 7);
  for (const char* key : {"GeneralInformationSet", "GeneralInformationBase", "BasicBusStat",
                          "Throughput", "Efficiency", "EfficiencyChart", "Efficiency64Bit",
                          "Utilization", "UtilizationChart", "OrderedList", "InterruptChart"})
    card_.set((std::string("PerfSetup.Report.") + key).c_str(), "TRUE");
  card_.set("PerfSetup.PairSelect.Pair", "All Requesters,All Completers,ReadWrite");
  const char* e = analyzer().vorn_result(nullptr, nullptr, 1);
  ASSERT_EQ(e, nullptr) << e;
  PerformanceData perf(&analyzer(), &card_);
  perf.reset(0);
  int32_t aborted = -1;
  ASSERT_EQ(perf.restart_and_calc(0, &aborted, &card_), nullptr);
  const char* text = nullptr;
  ASSERT_EQ(perf.ReportFile(&text, 0), nullptr);
  EXPECT_GOLDEN("sim_performance_report.txt",
                std::regex_replace(std::string(text), std::regex("Date:  [0-9/]+ at [0-9:]+ h"),
                                   "Date:  MM/DD at hh:mm h"));
}

}  // namespace
