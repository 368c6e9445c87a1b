#include "permute/report_bytecount.h"

#include <algorithm>
#include <bitset>
#include <vector>

namespace zqt {

namespace {

constexpr long long kIterations = 1000;
constexpr uint32_t kAlignments = 128;

// Data phases of a transfer of b bytes from start offset i on a bus of
// 2^shift bytes; a zero length at offset 0 takes none.
long long phases(long long b, long long i, int shift) { return ((b + i - 1) >> shift) + 1; }

void phase_lines(ReportText& out, const std::vector<long long>& counts) {
  // Sorted and unique instead of a table: counts have no upper bound.
  std::vector<long long> seen;
  for (long long b : counts) {
    out.putf("%4lld (32 bit):", b);
    for (long long i = 0; i < 4; ++i) seen.push_back(phases(b, i, 2));
    for (long long i = 0; i < 4; ++i) out.putf(" %5lld", phases(b, i, 2));
    out.put("\n     (64 bit):");
    for (long long i = 0; i < 8; ++i) seen.push_back(phases(b, i, 3));
    for (long long i = 0; i < 8; ++i) out.putf(" %5lld", phases(b, i, 3));
    out.put("\n");
  }
  seen.erase(std::remove(seen.begin(), seen.end(), 0), seen.end());
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  out.put("All possible number of data phases:\n");
  for (long long p : seen) out.putf("%5lld", p);
  out.put("\n");
  out.putf("Total number of different transfer lengths: %zu\n", seen.size());
  out.put("\n");
}

// Walks the running total until it repeats at the list's end on a
// 128-byte boundary; returns the total at which every alignment was
// reached, or 0.
unsigned long long period_walk(ReportText& out, const std::vector<long long>& counts) {
  std::bitset<kAlignments> reached;
  reached.set(0);
  unsigned long long total = 0, all_total = 0;
  long long period_at = -1, all_at = -1;
  const size_t p = counts.size();
  for (long long n = 0; n < kIterations; ++n) {
    const size_t pos = static_cast<size_t>(n) % p;
    total += static_cast<unsigned long long>(counts[pos]);
    if (total % kAlignments == 0 && pos == p - 1) {
      period_at = n;
      break;
    }
    if (reached.test(total % kAlignments)) continue;
    reached.set(total % kAlignments);
    if (reached.all()) all_at = n, all_total = total;
  }
  if (period_at >= 0)
    out.putf("Period Byte Count: %llx\\h\nPeriod Iterations: %lld\n\n", total, period_at);
  else
    out.putf("No Period found within %lld iterations.\n\n", kIterations);
  if (all_at >= 0)
    out.putf(
        "Minimum Byte Count to reach all alignments: %llx\\h\n"
        "Minimum Iterations to reach all alignments: %lld\n\n",
        all_total, all_at);
  else
    out.putf("Not all alignments covered after %lld iterations.\n\n", kIterations);
  return all_at >= 0 ? all_total : 0;
}

// The alignments reached by adding the counts while the total stays at
// most limit.
void coverage_walk(ReportText& out, const std::vector<long long>& counts,
                   unsigned long long limit) {
  std::bitset<kAlignments> reached;
  reached.set(0);
  unsigned long long total = 0;
  long long added = 0;
  for (; added < kIterations; ++added) {
    const unsigned long long next =
        total + static_cast<unsigned long long>(counts[static_cast<size_t>(added) % counts.size()]);
    if (next > limit) break;
    total = next;
    reached.set(total % kAlignments);
  }
  out.putf("Minimum Byte count %llx\\h reached after %lld iterations.\n\n", limit, added);
  for (bool covered : {true, false}) {
    out.putf(covered ? "After %lld iterations possible alignments are\n "
                     : "After %lld iterations alignments not covered are\n ",
             added);
    for (uint32_t a = 0; a < kAlignments; ++a)
      if (reached.test(a) == covered) out.putf("%u,", a);
    out.put("\n");
  }
}

}  // namespace

void bytecount_section(ReportText& out, const ZqtListSlot& bytes) {
  out.heading("Bytecount/Alignment Information");
  // A list in no list group is not varied: it shows its first value.
  const uint32_t period = bytes.period ? bytes.period : 1;
  std::vector<long long> counts;
  for (uint32_t p = 1; p <= period; ++p) counts.push_back(slot_value(bytes, p));
  out.putf("Length of bytecount list %u\n", period);
  out.put("Bytecount List: ");
  for (size_t i = 0; i < counts.size(); ++i) out.putf(i ? ", %lld" : "%lld", counts[i]);
  out.put("\n");
  phase_lines(out, counts);
  coverage_walk(out, counts, period_walk(out, counts));
}

}  // namespace zqt
