// Whole generated traces of the simulated classic card against golden
// files: every row of both listers on the decoded and the raw generation,
// with and without gap lines, and the performance run's report and bus
// activity lines, so that any change of what a long trace lists shows as a
// diff.

#include "trace/pci/tests/decoded_fixture.h"
#include "trace/pci/tests/perf_fixture.h"
#include "trace/pci/tests/report_fixture.h"
#include "trace/tests/golden.h"

namespace {

std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& r : rows) text += r + "\n";
  return text;
}

struct Generated {
  const char* name;
  const char* board;
  uint32_t lines;
  bool performance;  // idle stretches folded into gap lines
  uint32_t damage;   // lines whose signals are changed, so that rules break
};

constexpr Generated kTraces[] = {{"decoded", "T4472B", 3000, false, 0},
                                 {"decoded_gaps", "T4472B", 2000, true, 0},
                                 {"decoded_damaged", "T4472B", 3000, false, 600},
                                 {"decoded_gaps_damaged", "T4472B", 2000, true, 400},
                                 {"raw", "T4471A", 1000, false, 0},
                                 {"raw_damaged", "T4471A", 1000, false, 200}};

// Control signals, byte enables, parity and now and then the bus state
// set to values drawn from a fixed sequence.
void Damage(int handle, uint32_t lines, uint32_t count, bool wide) {
  struct Signal {
    b_sigkind kind;
    uint32_t values;
  };
  static constexpr Signal kSignals[] = {
      {B_SIG_FRAME, 2}, {B_SIG_IRDY, 2},    {B_SIG_TRDY, 2},   {B_SIG_DEVSEL, 2}, {B_SIG_STOP, 2},
      {B_SIG_LOCK, 2},  {B_SIG_PERR, 2},    {B_SIG_PAR, 2},    {B_SIG_SDONE, 2},  {B_SIG_SBO, 2},
      {B_SIG_INTA, 2},  {B_SIG_CBE3_0, 16}, {B_SIG_BSTATE, 9}, {B_SIG_REQ64, 2},  {B_SIG_ACK64, 2},
      {B_SIG_PAR64, 2}, {B_SIG_CBE7_4, 16}};
  const size_t kinds = wide ? std::size(kSignals) : std::size(kSignals) - 4;
  uint64_t seed = 12345;
  auto next = [&] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(seed >> 33);
  };
  for (uint32_t n = 0; n < count; ++n) {
    const Signal& s = kSignals[next() % kinds];
    // The raw generation has no SDONE and SBO: those patches are refused.
    cardasim_trace_patch(handle, next() % lines, s.kind, next() % s.values);
  }
}

class GoldenGenerated : public DecodedTest, public ::testing::WithParamInterface<Generated> {
 protected:
  void SetUp() override {
    DecodedTest::SetUp();
    open(GetParam().board);
    ASSERT_EQ(cardasim_trace_generate(handle(), GetParam().lines, GetParam().lines / 2, 7,
                                      GetParam().performance),
              B_OK);
    uint32_t width = 0;
    ASSERT_EQ(VornSystemInfoGet(handle(), B_SINFO_BUSWIDTH, &width), B_OK);
    Damage(handle(), GetParam().lines, GetParam().damage, width == 64);
    analyzer();
  }
  std::string file(const char* lister) const {
    return std::string("gen_") + GetParam().name + "_" + lister + ".txt";
  }
  // The listing read forward in requests of `chunk` lines.
  template <class Read>
  std::vector<std::string> by(uint32_t chunk, Read read) {
    std::vector<std::string> all;
    for (uint32_t first = 0; first < lines(); first += chunk) {
      const std::vector<std::string> part = read(first, chunk);
      all.insert(all.end(), part.begin(), part.end());
    }
    all.resize(lines());
    return all;
  }
  std::vector<std::string> transactions_by(uint32_t chunk) {
    return by(chunk, [&](uint32_t first, uint32_t n) { return transactions(first, n); });
  }
  std::vector<std::string> bus_cycles_by(uint32_t chunk) {
    return by(chunk, [&](uint32_t first, uint32_t n) { return bus_cycles(first, n); });
  }
};

TEST_P(GoldenGenerated, BusCycleListing) {
  EXPECT_GOLDEN(file("bus_cycles"), Joined(bus_cycles_by(LogicAnalyzer::kMaxListerLines)));
}

TEST_P(GoldenGenerated, TransactionListing) {
  EXPECT_GOLDEN(file("transactions"), Joined(transactions_by(LogicAnalyzer::kMaxListerLines)));
}

INSTANTIATE_TEST_SUITE_P(Traces, GoldenGenerated, ::testing::ValuesIn(kTraces),
                         [](const auto& info) { return std::string(info.param.name); });

// A request may start or end inside a transaction: every way of cutting a
// sound trace gives the same rows. (On a damaged trace the rules of a row
// near a request's end see only the lines up to it.)
using GeneratedCuts = GoldenGenerated;

TEST_P(GeneratedCuts, RequestsOfAnySizeGiveTheSameRows) {
  const std::vector<std::string> whole = transactions_by(LogicAnalyzer::kMaxListerLines);
  for (uint32_t chunk : {7u, 50u, 333u}) EXPECT_EQ(transactions_by(chunk), whole) << chunk;
  std::vector<std::string> backwards(lines());
  for (uint32_t last = lines(); last > 0; last = last > 97 ? last - 97 : 0) {
    const uint32_t count = last < 97 ? last : 97;
    std::vector<char*> rows(count, nullptr);
    ASSERT_EQ(la_->read_transaction_lister(last - 1, count, 0, rows.data()), nullptr);
    const std::vector<std::string> part = texts(rows);
    std::copy(part.begin(), part.end(), backwards.begin() + (last - count));
  }
  EXPECT_EQ(backwards, whole);
  const std::vector<std::string> cycles = bus_cycles_by(LogicAnalyzer::kMaxListerLines);
  for (uint32_t chunk : {1u, 77u}) EXPECT_EQ(bus_cycles_by(chunk), cycles) << chunk;
}

// A window that ends before its count of lines has no row in its first
// slots, whatever they held before; its last slots hold the first lines'.
TEST_P(GeneratedCuts, WindowBeforeTheFirstLineEmptiesItsFirstSlots) {
  const std::vector<std::string> whole = transactions_by(LogicAnalyzer::kMaxListerLines);
  static char stale[] = "stale";
  constexpr uint32_t kSlots = 40, kLast = 9, kListed = kLast + 1;
  std::vector<char*> rows(kSlots, stale);
  ASSERT_EQ(la_->read_transaction_lister(kLast, kSlots, 0, rows.data()), nullptr);
  for (uint32_t i = 0; i < kSlots - kListed; ++i) EXPECT_EQ(rows[i], nullptr) << i;
  std::vector<char*> listed(rows.end() - kListed, rows.end());
  EXPECT_EQ(texts(listed), std::vector<std::string>(whole.begin(), whole.begin() + kListed));
}

INSTANTIATE_TEST_SUITE_P(Traces, GeneratedCuts,
                         ::testing::Values(kTraces[0], kTraces[1], kTraces[4]),
                         [](const auto& info) { return std::string(info.param.name); });

class GoldenGeneratedRun : public PerfTest, public UtcClock {};

// The performance run over a generated performance trace with two masters
// and two targets, every part of the report on.
TEST_F(GoldenGeneratedRun, ReportAndBusActivity) {
  SetKeys(card_, kReportKeys);
  SetKeys(card_, kPairKeys);
  card_.set("PerfSetup.MasterSet.Master1", "CPU,3,3");
  card_.set("PerfSetup.MasterSet.Master2", "DMA,5,5");
  card_.set("PerfSetup.TargetSet.Target1", "RAM,10000000,00800000,MEM");
  card_.set("PerfSetup.TargetSet.Target2", "IO,1000,1000,IO");
  card_.set("PerfSetup.PairSelect.Pair", "CPU,RAM,READWRITE");
  ASSERT_EQ(cardasim_trace_generate(handle(), 5000, 2500, 7, true), B_OK);
  perf();
  ASSERT_EQ(perf_->restart_and_calc(0, &aborted_, nullptr), nullptr);
  char* text = nullptr;
  ASSERT_EQ(perf_->ReportFile(&text, 0), nullptr);
  EXPECT_GOLDEN("gen_performance_report.txt", std::string(text));
  std::string lines;
  for (int32_t i = 0; i < perf_->busact_lines; ++i) lines += line(i) + "\n";
  EXPECT_GOLDEN("gen_bus_activity_lines.txt", lines);
}

}  // namespace
