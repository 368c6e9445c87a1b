// The gap words of waveform samples, as the analyzers of both card families
// read them from their trace labels.
#pragma once

#include <cstdint>

#include "trace/dig_data_access.h"

// Label numbers; -1 when the trace has none.
struct GapLabels {
  int gap = -1;
  int clocks = -1;
  int overflow = -1;
};

// Two words per sample from sample `first` (line first - 1) on: (0, 0) on a
// line without a gap; in clock mode the gap's clocks and its continuation,
// which is the overflow label's value when `overflow_counts` (and the trace
// has the label) and else 1 for a count of 0; (1, 0) in marker mode. A
// failing read (bool read(label, line, uint32_t*)) ends it; the result is
// the number of samples filled.
template <class Read>
int32_t gap_samples(Read read, const GapLabels& labels, bool overflow_counts, gap_mode_type mode,
                    int32_t first, int32_t count, uint32_t** values) {
  int32_t n = 0;
  for (; n < count; ++n) {
    const uint32_t line = static_cast<uint32_t>(first + n - 1);
    uint32_t gap = 0, clocks = 0, more = 0;
    if (!read(labels.gap, line, &gap) || !read(labels.clocks, line, &clocks)) break;
    if (overflow_counts) {
      if (labels.overflow >= 0 && !read(labels.overflow, line, &more)) break;
    } else {
      more = clocks == 0 ? 1 : 0;
    }
    uint32_t* w = values[n];
    if (!gap) {
      w[0] = w[1] = 0;
    } else if (mode == gap_clocks) {
      w[0] = clocks;
      w[1] = more;
    } else {
      w[0] = 1;
      w[1] = 0;
    }
  }
  return n;
}
