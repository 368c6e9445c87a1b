/*
 * Turns raw bus counts into ratios and keeps the current value, maximum and minimum of each. Init
 * sets the bus width and resets the extremes; after it, each Update or Simulate replaces current
 * values and widens the extremes through Track. The measure type passed to Update selects which
 * ratios are computed, and the same type has to be passed to the reading methods to get them back.
 * Values are stored as fractions and become percentages only in the display texts.
 */
#include "service/bperformance.h"

#include <cmath>
#include <iterator>
#include <ostream>

#include "service/brandom.h"

namespace {

// A quotient whose divisor is 0 is 0.
double Ratio(double a, double b) { return b == 0 ? 0 : a / b; }

// 0 gives a comma, 2 a space, and any other kind a tab.
char Separator(int kind) { return kind == 0 ? ',' : kind == 2 ? ' ' : '\t'; }

// Only a leading of exactly 1 puts a separator in front, which leaves an empty first column. An
// empty line gets it too.
BString WithLeading(const BString& line, int separatorKind, int leading) {
  if (leading != 1) return line;
  BString out;
  out.Format("%c%s", Separator(separatorKind), static_cast<const char*>(line));
  return out;
}

// Whole percent, truncated toward zero.
int Percent(double fraction) { return static_cast<int>(fraction * 100); }

// One step of the random walk of a value within 0 to 1.
double Walk(double x) {
  // Scales the random number to -1 to 1, taking BRandom to yield 0 to BRANDOM_MAX.
  const double r = BRandom() * 2.0 / BRANDOM_MAX - 1;
  // At 0 or 1 the root below would be 0 and the walk would stay there for good, and further
  // outside its argument would be negative; so the walk restarts at a random place.
  if (x <= 0 || x >= 1) return std::fabs(r);
  // The seventh power makes most steps tiny while keeping their sign: from x = 0.5, r = 0.5 moves
  // by 0.0078 * 0.707, about 0.0055, and r = 1 by 0.707. A step past either end is reflected back
  // inside, so 1.1 becomes 0.9.
  const double y = x + std::pow(r, 7) * std::sqrt(0.5 - std::fabs(x - 0.5));
  if (y < 0) return -y;
  if (y > 1) return 2 - y;
  return y;
}

// Red sits in the lowest byte: Rgb(230, 255, 0) is 0x00FFE6.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// The position of an entry in the table below is its public index: GetValueNames hands it out and
// GetValueColor takes it, so reordering entries means changing the index rows too.
struct ValueName {
  const char* name;
  uint32_t color;
};
// clang-format off
constexpr ValueName kValueNames[] = {
    {"Card Utilization",   Rgb(255, 0, 0)},   {"Card Efficiency",   Rgb(0, 255, 0)},
    {"Card Throughput",    Rgb(0, 0, 255)},   {"System Utilization", Rgb(255, 0, 255)},
    {"System Efficiency",  Rgb(230, 255, 0)}, {"System Throughput", Rgb(0, 255, 255)},
    {"Card Retry Rate",    Rgb(0, 90, 90)},   {"System Retry Rate", Rgb(0, 192, 192)},
    {"Card Split Rate",    Rgb(64, 0, 64)},   {"System Split Rate", Rgb(192, 0, 192)},
};
// clang-format on
constexpr int kValueCount = static_cast<int>(std::size(kValueNames));

}  // namespace

// Init comes first because it clears the values set here. The extremes keep their starting values,
// since nothing is tracked.
BPerformance::BPerformance(double utilization, double throughput, double efficiency) {
  Init(1.0);
  m_utilization = utilization;
  m_throughput = throughput;
  m_efficiency = efficiency;
}

void BPerformance::Init(double busWidthBits) {
  m_utilization = m_throughput = m_utilization2 = m_efficiency = m_retryRate = m_splitRate = 0;
  m_maxUtilization = m_maxThroughput = m_maxEfficiency = m_maxRetryRate = m_maxSplitRate =
      m_maxUtilization2 = 0;
  // Minima start at 1 and maxima at 0, so that the first value between them sets both.
  m_minUtilization = m_minUtilization2 = m_minThroughput = m_minEfficiency = m_minRetryRate =
      m_minSplitRate = 1.0;
  // Bits to bytes: a 32-bit bus gives 4, the amount of data one transfer moves.
  m_widthFactor = busWidthBits * 0.125;
}

void BPerformance::Track(double value, double& max, double& min) {
  if (value > max) max = value;
  if (value < min) min = value;
}

void BPerformance::Update(double data, double busy, double total, int measureType) {
  switch (measureType) {
    case mt_CARD_PERFORMANCE:
    case mt_SYSTEM_PERFORMANCE: {
      // With a factor of 4, data 400, busy 200 and total 400 make 100 transfers: utilization 0.5,
      // throughput 0.25, efficiency 0.5. Throughput is thus utilization times efficiency. A zero
      // total or busy count gives 0 instead of a division by zero.
      const double transfers = Ratio(data, m_widthFactor);
      m_utilization = Ratio(busy, total);
      m_throughput = Ratio(transfers, total);
      m_efficiency = Ratio(transfers, busy);
      Track(m_utilization, m_maxUtilization, m_minUtilization);
      Track(m_throughput, m_maxThroughput, m_minThroughput);
      Track(m_efficiency, m_maxEfficiency, m_minEfficiency);
      break;
    }
    case mt_CARD_RETRY:
    case mt_SYSTEM_RETRY:
      // For retries and splits, busy carries the event count and data the base it is related to;
      // total is not used.
      m_retryRate = Ratio(busy, data);
      Track(m_retryRate, m_maxRetryRate, m_minRetryRate);
      break;
    case mt_CARD_SPLIT:
    case mt_SYSTEM_SPLIT:
      m_splitRate = Ratio(busy, data);
      Track(m_splitRate, m_maxSplitRate, m_minSplitRate);
      break;
    case mt_UTILIZATIONS:
      // Here data is the first busy count and busy the second, both over the same total. The first
      // shares its field and extremes with the performance types, so feeding both kinds into one
      // object mixes their figures.
      m_utilization = Ratio(data, total);
      m_utilization2 = Ratio(busy, total);
      Track(m_utilization, m_maxUtilization, m_minUtilization);
      Track(m_utilization2, m_maxUtilization2, m_minUtilization2);
      break;
    default:
      break;
  }
}

// Each value walks on its own, so the relation between throughput, utilization and efficiency that
// Update yields does not hold here.
void BPerformance::Simulate() {
  m_utilization = Walk(m_utilization);
  m_utilization2 = Walk(m_utilization2);
  m_throughput = Walk(m_throughput);
  m_efficiency = Walk(m_efficiency);
  m_retryRate = Walk(m_retryRate);
  m_splitRate = Walk(m_splitRate);
  Track(m_utilization, m_maxUtilization, m_minUtilization);
  Track(m_utilization2, m_maxUtilization2, m_minUtilization2);
  Track(m_throughput, m_maxThroughput, m_minThroughput);
  Track(m_efficiency, m_maxEfficiency, m_minEfficiency);
  Track(m_retryRate, m_maxRetryRate, m_minRetryRate);
  Track(m_splitRate, m_maxSplitRate, m_minSplitRate);
}

// The maxima become the current values of the result, whose own extremes are fresh. They may stem
// from different updates. Retry, split and second utilization are 0 in it.
const BPerformance BPerformance::GetMaxPerformance() const {
  return BPerformance(m_maxUtilization, m_maxThroughput, m_maxEfficiency);
}

// The caller provides room for up to three values. Their order, efficiency before throughput,
// matches the names from GetValueNames and the report columns; GetText uses another order.
void BPerformance::GetValues(int measureType, double values[], int* count) const {
  switch (measureType) {
    case mt_CARD_PERFORMANCE:
    case mt_SYSTEM_PERFORMANCE:
      values[0] = m_utilization;
      values[1] = m_efficiency;
      values[2] = m_throughput;
      *count = 3;
      return;
    case mt_CARD_RETRY:
    case mt_SYSTEM_RETRY:
      values[0] = m_retryRate;
      *count = 1;
      return;
    case mt_CARD_SPLIT:
    case mt_SYSTEM_SPLIT:
      values[0] = m_splitRate;
      *count = 1;
      return;
    case mt_UTILIZATIONS:
      values[0] = m_utilization;
      values[1] = m_utilization2;
      *count = 2;
      return;
    default:
      *count = 0;
  }
}

BString BPerformance::GetText() const {
  BString text;
  text.Format("Utilization %6.2lf%% / Throughput %6.2lf%% / Efficiency %6.2lf%%",
              m_utilization * 100, m_throughput * 100, m_efficiency * 100);
  return text;
}

// Each pair shows the maximum first, then the minimum. Percent truncates, so 0.999 shows as 99.
// Before the first update a pair reads 0/100%.
BString BPerformance::GetMinMaxText(int measureType) const {
  BString text;
  switch (measureType) {
    case mt_CARD_PERFORMANCE:
    case mt_SYSTEM_PERFORMANCE: {
      const char* prefix = measureType == mt_CARD_PERFORMANCE ? "c" : "";
      text.Format("%su %d/%d%%, %se %d/%d%%, %st %d/%d%%", prefix, Percent(m_maxUtilization),
                  Percent(m_minUtilization), prefix, Percent(m_maxEfficiency),
                  Percent(m_minEfficiency), prefix, Percent(m_maxThroughput),
                  Percent(m_minThroughput));
      break;
    }
    case mt_CARD_RETRY:
    case mt_SYSTEM_RETRY:
      text.Format("%sr %d/%d%%", "", Percent(m_maxRetryRate), Percent(m_minRetryRate));
      break;
    case mt_CARD_SPLIT:
    case mt_SYSTEM_SPLIT:
      text.Format("%ss %d/%d%%", "", Percent(m_maxSplitRate), Percent(m_minSplitRate));
      break;
    case mt_UTILIZATIONS:
      text.Format("u1 %d/%d%% u2 %d/%d%%", Percent(m_maxUtilization), Percent(m_minUtilization),
                  Percent(m_maxUtilization2), Percent(m_minUtilization2));
      break;
    default:
      break;
  }
  return text;
}

// Writes raw fractions, not percentages: 0.5 appears as 0.500000. Columns line up with
// GetReportHeader when both get the same type, separator and leading, so a change of order has to
// be made in both.
BString BPerformance::GetReportLine(int measureType, int separatorKind, int leading) const {
  const char sep = Separator(separatorKind);
  BString line;
  switch (measureType) {
    case mt_CARD_PERFORMANCE:
    case mt_SYSTEM_PERFORMANCE:
      line.Format("%f%c%f%c%f", m_utilization, sep, m_efficiency, sep, m_throughput);
      break;
    case mt_CARD_RETRY:
    case mt_SYSTEM_RETRY:
      line.Format("%f", m_retryRate);
      break;
    case mt_CARD_SPLIT:
    case mt_SYSTEM_SPLIT:
      line.Format("%f", m_splitRate);
      break;
    case mt_UTILIZATIONS:
      line.Format("%f%c%f", m_utilization, sep, m_utilization2);
      break;
    default:
      break;
  }
  return WithLeading(line, separatorKind, leading);
}

BString BPerformance::GetReportHeader(int measureType, int separatorKind, int leading) const {
  const char sep = Separator(separatorKind);
  BString header;
  switch (measureType) {
    case mt_CARD_PERFORMANCE:
    case mt_SYSTEM_PERFORMANCE:
      header.Format("Utilization%cEfficiency%cThroughput", sep, sep);
      break;
    case mt_CARD_RETRY:
    case mt_SYSTEM_RETRY:
      header = "Retryrate";
      break;
    case mt_CARD_SPLIT:
    case mt_SYSTEM_SPLIT:
      header = "Splitrate";
      break;
    case mt_UTILIZATIONS:
      header.Format("Utilization1%cUtilization2", sep);
      break;
    default:
      break;
  }
  return WithLeading(header, separatorKind, leading);
}

std::ostream& operator<<(std::ostream& os, const BPerformance& p) { return os << p.GetText(); }

// Both arrays need room for three entries. An unknown type leaves them untouched and gives a count
// of 0.
void GetValueNames(int measureType, BString names[], int indices[], int* count) {
  // clang-format off
  struct Row { int type; int indices[3]; int count; };
  // The numbers are positions in kValueNames; the utilization pair {0, 3} picks the card and the
  // system utilization.
  static const Row kRows[] = {
      {mt_CARD_PERFORMANCE, {0, 1, 2}, 3}, {mt_CARD_RETRY, {6}, 1},   {mt_CARD_SPLIT, {8}, 1},
      {mt_SYSTEM_PERFORMANCE, {3, 4, 5}, 3}, {mt_SYSTEM_RETRY, {7}, 1}, {mt_SYSTEM_SPLIT, {9}, 1},
      {mt_UTILIZATIONS, {0, 3}, 2},
  };
  // clang-format on
  *count = 0;
  for (const Row& row : kRows) {
    if (row.type != measureType) continue;
    for (int i = 0; i < row.count; ++i) {
      names[i] = kValueNames[row.indices[i]].name;
      indices[i] = row.indices[i];
    }
    *count = row.count;
  }
}

// An index outside the table gives 0, the same value as black.
uint32_t GetValueColor(int index) {
  return index >= 0 && index < kValueCount ? kValueNames[index].color : 0;
}
