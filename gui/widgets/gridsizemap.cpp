/*
 * Stores line sizes as sorted runs that cover every index without gaps. SetSize rebuilds the list
 * and joins equal neighbours, so lookups can use a binary search. The constructor makes at least
 * one run, which the other methods rely on when they read the last one.
 */
#include "gui/widgets/gridsizemap.h"

#include <algorithm>

namespace {
constexpr int kMaxExtent = 32767;
}

GridSizeMap::GridSizeMap(int count, short defaultSize, short lineHeight, short baseHeight)
    : default_(defaultSize), lineHeight_(lineHeight), baseHeight_(baseHeight) {
  runs_.push_back({0, std::max(count, 1) - 1, defaultSize});
}

short GridSizeMap::SizeForLines(int lines) const {
  return lines == 1 ? default_ : short(baseHeight_ + lines * lineHeight_);
}

size_t GridSizeMap::RunOf(int index) const {
  // Finds the first run starting after index; the one before it contains index. A negative index
  // would have none, so callers clamp first.
  const auto it = std::upper_bound(runs_.begin(), runs_.end(), index,
                                   [](int i, const Run& r) { return i < r.first; });
  return size_t(it - runs_.begin()) - 1;
}

void GridSizeMap::SetSize(int first, int count, short size) {
  const int end = runs_.back().last;
  // Computed before first is raised to 0, so a start of -2 with count 5 still ends at 2.
  const int last = std::min(first + count - 1, end);
  first = std::max(first, 0);
  if (count <= 0 || first > last) return;
  std::vector<Run> out;
  out.reserve(runs_.size() + 2);
  for (const Run& r : runs_) {
    if (r.last < first || r.first > last) {
      out.push_back(r);
      continue;
    }
    if (r.first < first) out.push_back({r.first, first - 1, r.size});
    // Just the run that holds first adds the new one. Setting 3 to 4 in a run 0 to 9 gives 0 to 2,
    // 3 to 4 and 5 to 9.
    if (r.first <= first) out.push_back({first, last, size});
    if (r.last > last) out.push_back({last + 1, r.last, r.size});
  }
  runs_.clear();
  for (const Run& r : out) {
    if (!runs_.empty() && runs_.back().size == r.size)
      runs_.back().last = r.last;
    else
      runs_.push_back(r);
  }
}

short GridSizeMap::SizeAt(int index) const {
  index = std::clamp(index, 0, runs_.back().last);
  return runs_[RunOf(index)].size;
}

GridSizeMap::Part GridSizeMap::RunExtent(int index, int count) const {
  index = std::clamp(index, 0, runs_.back().last);
  const Run& r = runs_[RunOf(index)];
  const int n = std::max(0, std::min(r.last - index + 1, count));
  return {index, n, r.size, std::min(n * int(r.size), kMaxExtent)};
}
