// The bar graph of the bar-graph view: groups of up to ten values drawn as coloured bars on a
// percent axis with a legend of the value names, on the screen and on paper. It is no window:
// the view hands it its device context.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx/afx.h"

// One cluster of bars: a label and ten values, each absent (-999) until set.
class CBarGraphGroup {
 public:
  static constexpr int kValues = 10;
  static constexpr int kAbsent = -999;

  explicit CBarGraphGroup(std::string label = "") : label_(std::move(label)) {
    values_.fill(kAbsent);
  }
  void SetValue(int index, int value);
  int Value(int index) const;
  const std::string& Label() const { return label_; }

 private:
  std::string label_;
  std::array<int, kValues> values_;
};

// The legend's texts, one per series.
class CBarGraphLegend {
 public:
  void SetText(int index, const std::string& text);
  const std::string& Text(int index) const { return texts_[size_t(index)]; }
  bool IsPresent() const { return present_; }
  int LongestText() const { return longest_; }

 private:
  std::array<std::string, CBarGraphGroup::kValues> texts_;
  bool present_ = false;
  int longest_ = 0;
};

class CBarGraph {
 public:
  CBarGraph();

  void SetTitle(const std::string& text) { title_ = text; }
  void SetYAxisLabel(const std::string& text) { yLabel_ = text; }
  void SetTickStep(int step) { tickStep_ = step; }
  void SetYMaximum(int maximum) { yMaximum_ = maximum; }
  void SetGroupLabelAngle(int degrees) { labelAngle_ = degrees; }
  void SetLegendText(int index, const std::string& text);
  void SetColour(int index, COLORREF colour);
  COLORREF Colour(int index) const { return colours_[size_t(index)]; }
  void SetSeriesCount(int count) { series_ = count; }
  int SeriesCount() const { return series_; }
  const CBarGraphLegend& Legend() const { return legend_; }

  // The graph owns the group from now on.
  void AddGroup(std::unique_ptr<CBarGraphGroup> group);
  // Null outside the list.
  CBarGraphGroup* Group(int index) const;

  // Into a client area of the size.
  void Draw(CDC* dc, CSize client);
  // The printed page area in twips; the graph takes 7200 below top, not beyond the page.
  void SetPrintArea(int pageBottom, int left, int right, int top);
  void Print(CDC* dc, const CPrintInfo* info);

  // The screen layout of the last Draw.
  struct Layout {
    int areaHeight = 0, areaWidth = 0;
    int originX = 0, originY = 0;
    int axisHeight = 0, axisWidth = 0;
    // The room of one bar in its group, the legend entry under it too.
    int slotWidth = 0;
    // The legend box's top, the most lines a name takes and the font height; 0 without a
    // legend.
    int legendTop = 0, legendLines = 0, legendFont = 0;
  };
  const Layout& LastLayout() const { return layout_; }

 private:
  // The bars of every group, each in the middle of its slot of the group, with its value
  // labelGap above it in the font selected; perUnit is the length of one unit of the y axis
  // (upwards is negative on the screen, positive on paper).
  void DrawBars(CDC* dc, int originX, int originY, int groupWidth, double perUnit,
                int labelGap) const;
  // The legend names in the font selected, each broken into lines no wider than width where
  // its words allow.
  std::vector<std::vector<std::string>> LegendLines(CDC* dc, int width, int entries) const;

  std::string title_, yLabel_;
  int tickStep_ = 10;
  int yMaximum_ = 100;
  int labelAngle_ = 0;
  int series_ = 0;
  CBarGraphLegend legend_;
  int printLegendWidth_ = 0;  // set by the printed legend, in twips
  std::array<COLORREF, CBarGraphGroup::kValues> colours_;
  static constexpr int kTickFont = 12, kGroupFont = 12, kLegendFont = 12;
  std::vector<std::unique_ptr<CBarGraphGroup>> groups_;
  int longestLabel_ = 0;
  Layout layout_;
  int printLeft_ = 720, printRight_ = 10800, printTop_ = -720, printBottom_ = -7920;
};
