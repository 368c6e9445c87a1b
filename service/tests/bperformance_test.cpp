/*
 * Feeds small counter values into BPerformance and checks the ratios, the extremes kept since
 * Init, and the report and chart texts built from them. Card and system types of the same measure
 * share their stored values, so several tests update through one type and read through the other.
 * The simulation test depends on the generator shared by the whole process, so it seeds that
 * before each of its two runs. The last test covers the free functions for chart names and
 * colours.
 */
#include "service/bperformance.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "service/brandom.h"

namespace {

// GetValues sets n, which is 0 for types without values and then gives an empty vector. Type 2
// yields utilization, efficiency, throughput, not the order of the constructor.
std::vector<double> Values(const BPerformance& p, int type) {
  double v[3] = {-1, -1, -1};
  int n = -1;
  p.GetValues(type, v, &n);
  return std::vector<double>(v, v + n);
}

TEST(BPerformance, CardPerformanceFromThreeCounters) {
  BPerformance p;
  p.Init(64);
  EXPECT_STREQ(p.GetMinMaxText(2), "cu 0/100%, ce 0/100%, ct 0/100%");
  p.Update(800, 50, 100);  // 100 transfers of 8 bytes in 50 busy of 100 cycles
  // Utilization 50 / 100 = 0.5, efficiency 100 transfers / 50 busy = 2.0, throughput 100 / 100 =
  // 1.0.
  EXPECT_EQ(Values(p, 2), (std::vector<double>{0.5, 2.0, 1.0}));
  EXPECT_STREQ(p.GetText(), "Utilization  50.00% / Throughput 100.00% / Efficiency 200.00%");
  // Minima start at 1.0, so an efficiency of 2.0 raises the maximum to 200 % but leaves the
  // minimum at 100 %.
  EXPECT_STREQ(p.GetMinMaxText(2), "cu 50/50%, ce 200/100%, ct 100/100%");
  EXPECT_STREQ(p.GetMinMaxText(7), "u 50/50%, e 200/100%, t 100/100%");
  EXPECT_EQ(Values(p.GetMaxPerformance(), 2), (std::vector<double>{0.5, 2.0, 1.0}));

  // Zero counters still count as a measurement: the zeros they give pull the minima down while the
  // maxima stay.
  p.Update(0, 0, 0, 2);
  EXPECT_EQ(Values(p, 2), (std::vector<double>{0, 0, 0}));
  EXPECT_STREQ(p.GetMinMaxText(2), "cu 50/0%, ce 200/0%, ct 100/0%");
  EXPECT_EQ(Values(p.GetMaxPerformance(), 2), (std::vector<double>{0.5, 2.0, 1.0}));

  std::ostringstream os;
  os << p.GetMaxPerformance();
  EXPECT_EQ(os.str(), "Utilization  50.00% / Throughput 100.00% / Efficiency 200.00%");
}

TEST(BPerformance, EachMeasureTypeComputesItsOwnValues) {
  BPerformance p;
  p.Init(32);
  p.Update(200, 50, 0, 3);  // retry rate busy / data
  p.Update(100, 10, 0, 9);  // split rate
  // 30 / 120 and 60 / 120: for this type the total divides both other counters.
  p.Update(30, 60, 120, 10);
  EXPECT_EQ(Values(p, 8), (std::vector<double>{0.25}));
  EXPECT_EQ(Values(p, 4), (std::vector<double>{0.1}));
  EXPECT_EQ(Values(p, 10), (std::vector<double>{0.25, 0.5}));
  EXPECT_STREQ(p.GetMinMaxText(3), "r 25/25%");
  EXPECT_STREQ(p.GetMinMaxText(4), "s 10/10%");
  EXPECT_STREQ(p.GetMinMaxText(10), "u1 25/25% u2 50/50%");

  // The line of type 10 serves as a snapshot of both utilizations.
  const std::string before = std::string(p.GetReportLine(10, 0, 0));
  for (int type : {0, 1, 5, 6, 11, -3}) {
    p.Update(1, 1, 1, type);
    EXPECT_TRUE(Values(p, type).empty()) << type;
    EXPECT_STREQ(p.GetMinMaxText(type), "") << type;
  }
  EXPECT_EQ(std::string(p.GetReportLine(10, 0, 0)), before) << "other types change nothing";

  // The monitor's form counts only its first measure type.
  p.Update(400, 100, 0, 3, 4, 10);
  EXPECT_EQ(Values(p, 3), (std::vector<double>{0.25}));
  EXPECT_EQ(Values(p, 4), (std::vector<double>{0.1}));
  p.Update(0, 5, 0, 4);
  EXPECT_EQ(Values(p, 4), (std::vector<double>{0})) << "a zero counter divides to 0";
}

TEST(BPerformance, ReportLinesAndHeaders) {
  BPerformance p;
  p.Update(100, 25, 0, 3);
  EXPECT_STREQ(p.GetReportLine(3, 0, 1), ",0.250000");
  EXPECT_STREQ(p.GetReportLine(3, 0, 0), "0.250000");
  // Eight bits make one byte per transfer, so 3 bytes are 3 transfers, and the line below shows 2
  // / 4, 3 / 2 and 3 / 4.
  p.Init(8);
  p.Update(3, 2, 4, 2);  // 3 transfers in 2 busy of 4 cycles
  EXPECT_STREQ(p.GetReportLine(2, 0, 0), "0.500000,1.500000,0.750000");
  EXPECT_STREQ(p.GetReportLine(7, 2, 1), " 0.500000 1.500000 0.750000");
  // The second utilization is 0, since Init cleared it and no update of type 10 followed.
  EXPECT_STREQ(p.GetReportLine(10, 1, 0), "0.500000\t0.000000");
  EXPECT_STREQ(p.GetReportLine(5, 0, 0), "");
  EXPECT_STREQ(p.GetReportLine(5, 0, 1), ",") << "the leading separator stands alone";

  EXPECT_STREQ(p.GetReportHeader(2, 0, 0), "Utilization,Efficiency,Throughput");
  EXPECT_STREQ(p.GetReportHeader(7, 3, 1), "\tUtilization\tEfficiency\tThroughput");
  EXPECT_STREQ(p.GetReportHeader(8, 0, 0), "Retryrate");
  EXPECT_STREQ(p.GetReportHeader(4, 0, 0), "Splitrate");
  EXPECT_STREQ(p.GetReportHeader(10, 2, 0), "Utilization1 Utilization2");
  EXPECT_STREQ(p.GetReportHeader(12, 0, 0), "");
}

TEST(BPerformance, SimulatedValuesStayWithinZeroAndOne) {
  BRandomSeed(4711);
  BPerformance p;
  bool moved = false;
  for (int i = 0; i < 2000; ++i) {
    p.Simulate();
    for (int type : {2, 3, 4, 10}) {
      for (double v : Values(p, type)) {
        ASSERT_GE(v, 0.0);
        ASSERT_LE(v, 1.0);
        // Guards against a walk that stays at 0 and would still pass the range checks.
        moved |= v > 0;
      }
    }
  }
  EXPECT_TRUE(moved);
  BRandomSeed(4711);
  BPerformance again;
  for (int i = 0; i < 2000; ++i) again.Simulate();
  EXPECT_EQ(std::string(again.GetReportLine(2, 0, 0)), std::string(p.GetReportLine(2, 0, 0)))
      << "one seed, one sequence";
}

TEST(BPerformance, ChartNamesIndicesAndColours) {
  struct Case {
    int type;
    std::vector<std::string> names;
    std::vector<int> indices;
  };
  // A value keeps its index, and with it its colour, across charts: type 10 reuses 0 and 3, the
  // utilizations of types 2 and 7.
  const Case cases[] = {
      {2, {"Card Utilization", "Card Efficiency", "Card Throughput"}, {0, 1, 2}},
      {7, {"System Utilization", "System Efficiency", "System Throughput"}, {3, 4, 5}},
      {3, {"Card Retry Rate"}, {6}},
      {8, {"System Retry Rate"}, {7}},
      {4, {"Card Split Rate"}, {8}},
      {9, {"System Split Rate"}, {9}},
      {10, {"Card Utilization", "System Utilization"}, {0, 3}},
      {6, {}, {}},
  };
  for (const Case& c : cases) {
    BString names[3];
    int indices[3] = {};
    int count = -1;
    GetValueNames(c.type, names, indices, &count);
    ASSERT_EQ(count, static_cast<int>(c.names.size())) << c.type;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(std::string(names[i]), c.names[i]);
      EXPECT_EQ(indices[i], c.indices[i]);
    }
  }
  EXPECT_EQ(GetValueColor(0), 0x0000FFu);
  EXPECT_EQ(GetValueColor(4), 0x00FFE6u);  // 230, 255, 0
  EXPECT_EQ(GetValueColor(6), 0x5A5A00u);
  EXPECT_EQ(GetValueColor(9), 0xC000C0u);
  EXPECT_EQ(GetValueColor(10), 0u);
}

}  // namespace
