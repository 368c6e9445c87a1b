// The cross-reference that the trace windows hand each other (through the frame's
// CrossRef... services): a stretch of the trace as first and last trace line, 1-based and
// inclusive. The waveform window's markers A and B are 1-based lines too (0: not set); the
// transaction lister keeps 0-based lines and converts at its edge.
#pragma once

#include <algorithm>

// What a lister says when asked for a cross-reference without a selection.
constexpr const char* kXrefNoSelection = "For Crossreference you first have to select some lines";

struct TraceXref {
  int first = 0, last = -1;  // last < first: empty

  bool Empty() const { return last < first; }

  // Both markers set: the smaller to the larger; otherwise empty.
  static TraceXref FromMarkers(int a, int b) {
    if (a == 0 || b == 0) return {};
    return {std::min(a, b), std::max(a, b)};
  }
  // Transactions from 0-based line first0 up to the line before next0, the 0-based line where
  // the next transaction begins (or the line count when none follows).
  static TraceXref FromTransactions(int first0, int next0) { return {first0 + 1, next0}; }
  // 0-based lines first0..last0.
  static TraceXref FromLines0(int first0, int last0) { return {first0 + 1, last0 + 1}; }

  int First0() const { return first - 1; }
  int Last0() const { return last - 1; }
};
