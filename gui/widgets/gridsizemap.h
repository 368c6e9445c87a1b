// Pixel sizes of a grid's rows or columns, kept as runs of equal size over the indices
// 0..count-1, so that a table of millions of lines with default sizes costs one run.
#pragma once

#include <cstddef>
#include <vector>

class GridSizeMap {
 public:
  struct Run {
    int first;
    int last;
    short size;
    bool operator==(const Run&) const = default;
  };
  // A stretch of equal size: count indices from first, extent = count x size (at most 32767).
  struct Part {
    int first;
    int count;
    short size;
    int extent;
  };

  // lineHeight and baseHeight give the sizes of multi-line rows (SizeForLines).
  GridSizeMap(int count, short defaultSize, short lineHeight, short baseHeight);

  // The default size for one line, else baseHeight + lines x lineHeight.
  short SizeForLines(int lines) const;
  void SetLineHeight(short h) { lineHeight_ = h; }
  // Makes [first, first + count - 1] one run of size (clipped to the indices covered).
  void SetSize(int first, int count, short size);
  short SizeAt(int index) const;
  // The part of the run containing index, from index on, at most count indices.
  Part RunExtent(int index, int count) const;
  const std::vector<Run>& Runs() const { return runs_; }

 private:
  size_t RunOf(int index) const;

  std::vector<Run> runs_;
  short default_;
  short lineHeight_;
  short baseHeight_;
};
