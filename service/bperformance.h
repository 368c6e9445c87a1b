// The ratios of one bus-performance measurement (utilization, throughput,
// efficiency, retry rate, split rate and a second utilization, all as
// fractions: 1.0 is 100 %), with the largest and smallest value of each
// since the last Init, and their texts for logs, reports, chart legends and
// report files.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "service/bstring.h"

// Measure types: what the three counters of one Update measure.
enum EMeasureType : int {
  mt_CARD_PERFORMANCE = 2,  // utilization, throughput, efficiency
  mt_CARD_RETRY = 3,
  mt_CARD_SPLIT = 4,
  mt_SYSTEM_PERFORMANCE = 7,
  mt_SYSTEM_RETRY = 8,
  mt_SYSTEM_SPLIT = 9,
  mt_UTILIZATIONS = 10,  // card utilization and system (second) utilization
};

class BPerformance {
 public:
  BPerformance() { Init(1.0); }
  // Init (1.0), then the three current values: the record of maxima.
  BPerformance(double utilization, double throughput, double efficiency);

  // Current values and maxima 0, minima 1.0; busWidthBits / 8 bytes per
  // data transfer.
  void Init(double busWidthBits);
  // The values of one measure type from three counters (a division by a
  // zero counter gives 0), then maxima and minima of the values computed.
  // Types outside the table change nothing.
  void Update(double data, double busy, double total, int measureType = mt_CARD_PERFORMANCE);
  // The performance monitor's form: only the first measure type counts.
  void Update(double data, double busy, double total, int measureType, int, int) {
    Update(data, busy, total, measureType);
  }
  // Offline mode: one step of a random walk within 0 to 1 for each current value.
  void Simulate();

  const BPerformance GetMaxPerformance() const;
  // The current values of a type in chart order; count 0 for other types.
  void GetValues(int measureType, double values[], int* count) const;

  BString GetText() const;
  // Maxima and minima in whole percent.
  BString GetMinMaxText(int measureType) const;
  // One report-file line of the current values and its column header. The
  // separator is ',' for kind 0, ' ' for kind 2, a tab otherwise; with
  // leading 1 it also stands in front.
  BString GetReportLine(int measureType, int separatorKind, int leading) const;
  BString GetReportHeader(int measureType, int separatorKind, int leading) const;

 private:
  void Track(double value, double& max, double& min);

  double m_utilization, m_throughput, m_utilization2, m_efficiency, m_retryRate, m_splitRate;
  double m_maxUtilization, m_maxThroughput, m_maxEfficiency, m_maxRetryRate, m_maxSplitRate,
      m_maxUtilization2;
  double m_minUtilization, m_minUtilization2, m_minThroughput, m_minEfficiency, m_minRetryRate,
      m_minSplitRate;
  double m_widthFactor;
};

std::ostream& operator<<(std::ostream& os, const BPerformance& p);

// Chart names and value indices of a measure type, in GetValues order; count 0
// for other types. The arrays hold at least three entries.
void GetValueNames(int measureType, BString names[], int indices[], int* count);
// The chart colour of a value index 0-9: red in the low byte, green in the
// next, blue in the third; 0 outside.
uint32_t GetValueColor(int index);
