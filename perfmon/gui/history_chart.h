// The strip chart of the history view: up to six series of percentages over the elapsed time.
// The samples of a little more than one time span sit in a ring; the time axis, labelled
// hh:mm:ss, scrolls with the newest sample; a legend sits below the plot, a cursor line marks
// the newest sample and the elapsed time stands at the bottom right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "perfmon/gui/chart.h"

class CHistoryChart : public CChart {
 public:
  static constexpr int kMaxSeries = 6;

  bool SetRange(double xMin, double yMin, double xMax, double yMax) override;
  // The time base: samples per second, start (ms), the time span S and the history span H
  // (seconds) and the labels per span; the ring holds a little more than H. The chart draws
  // forwards: time runs to the right.
  bool InitialSetting(double samplesPerSecond, uint32_t startMs, int spanSeconds,
                      int historySeconds, int labels);
  // A series with a slot per ring slot; the pen style is taken into solid, dash or dot.
  bool AddSeries(COLORREF colour, const std::string& name, int penStyle = PS_SOLID,
                 int penWidth = 2);
  // Series index gets the name and colour; placeholders are added first so that six exist
  // when index is beyond them. Fails without any series.
  bool SetSeries(int index, const std::string& name, COLORREF colour);
  // Removes the series index and above; fails when index is not below the count.
  bool RemoveSeriesFrom(int index);
  int SeriesCount() const { return int(series_.size()); }
  const std::string& SeriesName(int index) const { return series_[size_t(index)].name; }
  COLORREF SeriesColour(int index) const { return series_[size_t(index)].colour; }

  // One sample: StoreValue for each series, then AddTimeStamp.
  void StoreValue(int series, double value);
  void AddTimeStamp(uint32_t ms);
  void SetElapsed(uint32_t seconds) { elapsed_ = seconds; }
  void SetCursor(int index) { cursor_ = index; }
  // Every series and sample gone, the time counters back to the start.
  void Clear();

  void DrawData();
  // The plot, the time axis, the legend and the elapsed time are painted again: TickRect.
  void InvalidatePlot(CWnd* window) const;
  CRect TickRect() const;

  int Capacity() const { return int(stamps_.size()); }
  int Stored() const { return stored_; }
  int VisiblePoints() const { return visible_; }
  int SamplesPerSpan() const { return samplesPerSpan_; }
  // The ring slot the next sample goes to.
  int NextSlot() const;
  uint32_t StampAt(int slot) const { return stamps_[size_t(slot)]; }
  bool PresentAt(int series, int slot) const;
  double ValueAt(int series, int slot) const;

 protected:
  int RoomBelowPlot(int frameWidth, int frameHeight) const override;
  bool XTitleShown() const override { return axisTitle_; }
  void DrawTimeAxis() override;
  void DrawGrid() override;

 private:
  // Whether the axis title and the legend have room below the plot, set by the layout.
  mutable bool axisTitle_ = true, legend_ = true;
  struct Slot {
    bool present = false;
    double value = 0;
  };
  struct Series {
    COLORREF colour;
    int penStyle;
    int penWidth;
    std::string name;
    std::vector<Slot> samples;
  };
  // The ring slots of the samples on show, oldest first.
  std::vector<int> VisibleSlots() const;
  // The time stamps the axis and the grid mark: min(V, stored) steps from the left end.
  template <class Mark>
  void ForEachStep(Mark mark) const;
  void DrawSeriesLine(const Series& s) const;
  void DrawLegend();
  void DrawCursor();
  bool Full() const { return stored_ == Capacity() && Capacity() > 0; }

  double samplesPerSecond_ = 1;
  int span_ = 60;
  int labels_ = 6;
  uint32_t start_ = 0;
  std::vector<uint32_t> stamps_;
  int stored_ = 0;
  int write_ = 0;
  int visible_ = 0;
  int samplesPerSpan_ = 0;
  std::vector<Series> series_;
  int cursor_ = 0;
  uint32_t elapsed_ = 0;
};
