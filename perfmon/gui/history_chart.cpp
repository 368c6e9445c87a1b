/*
 * Keeps samples in a ring of time stamps with parallel slots per series and draws them as lines
 * over a scrolling time axis. InitialSetting sizes the ring; for each sample, StoreValue fills the
 * slot given by NextSlot and AddTimeStamp then commits it and scrolls the x range. Layout asks
 * RoomBelowPlot which texts fit, and the drawing methods obey the flags it leaves. DrawData needs
 * the dc_ set by BeginPaint and belongs after DrawStatic, whose background would cover it.
 */
#include "perfmon/gui/history_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// More ring slots than any interval the options allow can ask for.
constexpr double kMaxCapacity = 10'000'000;

// Hours are not wrapped at 24; 3725 seconds give "01:02:05".
std::string ClockText(int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                int(seconds % 60));
  return text;
}

}  // namespace

bool CHistoryChart::SetRange(double xMin, double yMin, double xMax, double yMax) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(yMax > yMin)) return false;
  xMin_ = xMin;
  xMax_ = xMax;
  yMin_ = yMin;
  yMax_ = yMax;
  UpdateScales();
  return true;
}

bool CHistoryChart::InitialSetting(double samplesPerSecond, uint32_t startMs, int spanSeconds,
                                   int historySeconds, int labels) {
  if (!(samplesPerSecond > 0) || !std::isfinite(samplesPerSecond) || spanSeconds <= 0 ||
      historySeconds <= 0 || labels <= 0)
    return false;
  // The history is cut to whole spans, and a single span gets one more second so that the ring
  // holds more than is on show. At 1 sample per second, a span of 60 and a history of 600 give 601
  // slots; a history of 100 gives 61 seconds and 62 slots.
  int history = spanSeconds * (historySeconds / spanSeconds);
  if (history == spanSeconds) ++history;
  const double capacity = std::floor(samplesPerSecond * history + 1.5);
  if (capacity > kMaxCapacity) return false;
  // All checks are done by here, so a refused call changes nothing. Existing series stay but lose
  // their samples, as their slots must match the stamps in number.
  stamps_.assign(size_t(capacity), 0);
  for (Series& s : series_) s.samples.assign(stamps_.size(), Slot{});
  samplesPerSecond_ = samplesPerSecond;
  span_ = spanSeconds;
  labels_ = labels;
  start_ = startMs;
  xMin_ = startMs;
  xMax_ = startMs + 1000.0 * spanSeconds;
  // One more than the steps in a span, since both ends count: 61 points for 60 seconds at 1 sample
  // per second.
  visible_ = int(std::floor(samplesPerSecond * 1000.0 * spanSeconds * 0.001 + 1.5));
  samplesPerSpan_ = int(std::lround(samplesPerSecond * spanSeconds));
  stored_ = 0;
  write_ = 0;
  cursor_ = 0;
  elapsed_ = 0;
  // Takes effect at the next Layout; UpdateScales below still uses the present plot.
  belowPlotRoom_ = true;
  UpdateScales();
  return true;
}

bool CHistoryChart::AddSeries(COLORREF colour, const std::string& name, int penStyle,
                              int penWidth) {
  series_.push_back({colour, std::clamp(penStyle, int(PS_SOLID), int(PS_DOT)), penWidth, name,
                     std::vector<Slot>(stamps_.size())});
  return true;
}

bool CHistoryChart::SetSeries(int index, const std::string& name, COLORREF colour) {
  if (series_.empty() || index < 0 || index >= kMaxSeries) return false;
  // With two series, index 4 adds "Name 3" to "Name 6", all in the given colour, before the wanted
  // one is named.
  if (index >= SeriesCount())
    for (int n = SeriesCount(); n < kMaxSeries; ++n)
      AddSeries(colour, "Name " + std::to_string(n + 1));
  series_[size_t(index)].name = name;
  series_[size_t(index)].colour = colour;
  return true;
}

bool CHistoryChart::RemoveSeriesFrom(int index) {
  if (index < 0 || index >= SeriesCount()) return false;
  series_.resize(size_t(index));
  return true;
}

int CHistoryChart::NextSlot() const {
  if (stamps_.empty()) return -1;
  // Until the ring is full the next slot is the count; then it is the oldest one. write_ may stand
  // one past the end, so the wrap happens here. Nothing advances, which lets all series of one
  // sample share the slot.
  if (!Full()) return stored_;
  return write_ >= Capacity() ? 0 : write_;
}

bool CHistoryChart::PresentAt(int series, int slot) const {
  return series_[size_t(series)].samples[size_t(slot)].present;
}

double CHistoryChart::ValueAt(int series, int slot) const {
  return series_[size_t(series)].samples[size_t(slot)].value;
}

void CHistoryChart::StoreValue(int series, double value) {
  const int slot = NextSlot();
  if (slot < 0 || series < 0 || series >= SeriesCount()) return;
  // AddTimeStamp does not clear slots, so in a full ring a series left out of a sample keeps the
  // slot's older value. Callers need to store each series before the stamp.
  series_[size_t(series)].samples[size_t(slot)] = {true, value};
}

void CHistoryChart::AddTimeStamp(uint32_t ms) {
  const int slot = NextSlot();
  if (slot < 0) return;
  stamps_[size_t(slot)] = ms;
  if (!Full())
    ++stored_;
  else
    write_ = slot + 1;
  // Scrolls by moving both ends, so the width stays: 0 to 60000 becomes 1000 to 61000 at stamp
  // 61000.
  if (ms > xMax_) {
    const double width = xMax_ - xMin_;
    xMin_ = ms - width;
    xMax_ = ms;
    UpdateScales();
  }
}

void CHistoryChart::Clear() {
  // The ring's size and time base survive, but series must be added again, as SetSeries fails on
  // an empty list.
  series_.clear();
  std::fill(stamps_.begin(), stamps_.end(), 0);
  stored_ = 0;
  write_ = 0;
  cursor_ = 0;
  elapsed_ = 0;
  xMin_ = start_;
  xMax_ = start_ + 1000.0 * span_;
  UpdateScales();
}

std::vector<int> CHistoryChart::VisibleSlots() const {
  std::vector<int> shown;
  const int visible = std::min(visible_, Capacity());
  if (!Full()) {
    for (int i = std::max(0, stored_ - visible); i < stored_; ++i) shown.push_back(i);
  } else {
    // One past the newest sample, wrapped. With 5 slots, 3 on show and write_ at 1, the result is
    // 3, 4, 0.
    const int end = write_ % Capacity();
    for (int j = visible; j > 0; --j) shown.push_back((end - j + Capacity()) % Capacity());
  }
  return shown;
}

int CHistoryChart::RoomBelowPlot(int frameWidth, int frameHeight) const {
  const int room = CChart::RoomBelowPlot(frameWidth, frameHeight);
  axisTitle_ = legend_ = true;
  if (!belowPlotRoom_) return room;
  // In a small frame the least font height and the fixed offsets need more than the share:
  // the time labels, the axis title, the legend's two rows in their box and the elapsed time,
  // one under another. The room grows then, but leaves the plot at least half the frame: what
  // does not fit then is left out, first the axis title (the clock labels tell it is time),
  // then the legend (its names and colours are the bar graph's too).
  const auto lines = [](int fontHeight) { return std::abs(fontHeight) * 5 / 4 + 1; };
  // The tests below repeat the offsets used in DrawStatic, DrawTimeAxis and DrawLegend, so a
  // change there belongs here too. A larger room shrinks the plot and perhaps its fonts, hence the
  // search by single pixels. On the screen an 800 by 600 frame starts at 150 and may go to 240; it
  // settles at 160, where the axis title clears both the time labels and the legend box.
  const int plotWidth = frameWidth - 2 * (frameWidth / 8);
  const int most = frameHeight - frameHeight / 10 - frameHeight / 2;
  const int labelsTop = frameHeight / 6 / 5;
  for (int leaveOut = 0; leaveOut < 3; ++leaveOut) {
    for (int d = room; d <= most; ++d) {
      const int minSide = std::min(plotWidth, frameHeight - frameHeight / 10 - d);
      const int label = lines(LabelHeight(minSide)), title = lines(TitleHeight(minSide));
      const int elapsedTop = d - Scaled(5) - 1 - label;
      const int b = d / 20 + 1;
      bool fits;
      if (leaveOut == 0)
        fits = labelsTop + label < d / 3 - title / 2 && d / 3 + title / 2 < 8 * b &&
               4 * b > label && 14 * b < elapsedTop;
      else if (leaveOut == 1)
        fits = labelsTop + label < 8 * b && 4 * b > label && 14 * b < elapsedTop;
      else
        fits = labelsTop + label < elapsedTop;
      if (!fits) continue;
      axisTitle_ = leaveOut == 0;
      legend_ = leaveOut < 2;
      return d;
    }
  }
  // Too small for the labels even: they are drawn on the share of the room.
  axisTitle_ = legend_ = false;
  return room;
}

template <class Mark>
void CHistoryChart::ForEachStep(Mark mark) const {
  // Times are counted from the left end instead of read from the stamps, and there are no more of
  // them than stored samples, so the axis grows with the data at first.
  const int n = std::min(visible_, stored_);
  const double step = 1000.0 / samplesPerSecond_;
  for (int i = 0; i < n; ++i) {
    const int64_t t = std::llround(xMin_ + i * step);
    const int x = plot_.left + int(std::lround((t - xMin_) / xScale_));
    mark(i, n, t, x);
  }
}

void CHistoryChart::DrawTimeAxis() {
  const int below = frame_.Height() / 6;
  // At least 1, as it is a divisor below when there are more labels than seconds.
  const int every = std::max(1, span_ / labels_);
  // In a narrow plot only every so many labels are written, so that an eighth of a label's
  // width stays free between two.
  const int width = int(dc_->GetTextExtent(ClockText(int64_t(xMax_ / 1000))).cx);
  const double apart = every * 1000.0 / xScale_;
  // Labels 56 pixels wide and 25 apart give ceil(63 / 25) = 3, so every third is written. Counting
  // by absolute time below keeps a label on its moment while the chart scrolls.
  const int thin = apart > 0 ? std::max(1, int(std::ceil(width * 1.125 / apart))) : 1;
  SelectPen(PS_SOLID, 0, frameColour_);
  ForEachStep([&](int i, int n, int64_t t, int x) {
    if (t % 1000 != 0) return;
    const int64_t second = t / 1000;
    const bool labelled = second % every == 0;
    if (i > 0 && i < n - 1) {
      dc_->MoveTo(x, plot_.bottom);
      dc_->LineTo(x, plot_.bottom + (labelled ? below / 7 : below / 14));
    }
    if (!labelled || second / every % thin != 0) return;
    // The labels at the ends are centred like the others while they stay inside the frame.
    HAlign align = kCentre;
    if (i == 0 && x - width / 2 < frame_.left)
      align = kLeft;
    else if (stored_ >= visible_ && i + samplesPerSecond_ + 1 >= n && x + width / 2 > frame_.right)
      align = kRight;
    SetAlign(align, kTop);
    AlignedText(x, plot_.bottom + below / 5, ClockText(second));
  });
  SetAlign(kRight, kBottom);
  AlignedText(plot_.right, frame_.bottom - Scaled(5) - 1,
              "Elapsed time (" + ClockText(elapsed_) + ")");
}

void CHistoryChart::DrawGrid() {
  const int every = std::max(1, span_ / labels_);
  SelectPen(PS_DOT, 0, gridColour_);
  ForEachStep([&](int, int, int64_t t, int x) {
    // The same test as for the long tick marks, without the thinning, so lines remain where a
    // label is left out.
    if (t % 1000 != 0 || (t / 1000) % every != 0) return;
    const int gx = x == plot_.left ? plot_.left + 1 : x;
    dc_->MoveTo(gx, plot_.top + 1);
    dc_->LineTo(gx, plot_.bottom - 1);
  });
  CChart::DrawGrid();
}

void CHistoryChart::DrawData() {
  // This draws the series lines as well; the cursor follows so that it lies on top.
  DrawLegend();
  DrawCursor();
}

void CHistoryChart::DrawSeriesLine(const Series& s) const {
  if (stored_ < 2) return;
  std::vector<CPoint> points;
  for (int slot : VisibleSlots()) {
    const Slot& v = s.samples[size_t(slot)];
    // Absent samples are skipped, so the line runs straight from one neighbour to the other.
    if (!v.present) continue;
    // xMin_ is a double, so a stamp left of the plot gives a negative distance instead of an
    // unsigned wrap; the range test then drops it.
    const int x = plot_.left + int(std::lround((stamps_[size_t(slot)] - xMin_) / xScale_));
    const int y = plot_.bottom - int(std::lround((v.value - yMin_) / yScale_));
    if (x >= plot_.left && x <= plot_.right) points.push_back({x, y});
  }
  if (points.size() < 2) return;
  CPen pen(s.penStyle, s.penWidth, s.colour);
  dc_->SelectObject(&pen);
  dc_->Polyline(points.data(), int(points.size()));
  dc_->SelectObject(static_cast<CPen*>(nullptr));
}

// Three entries a row, each row centred on the frame's middle; the box leaves half a column
// free on either side.
void CHistoryChart::DrawLegend() {
  if (series_.empty()) return;
  // Without room for the legend the series lines still have to be drawn.
  if (!legend_) {
    for (const Series& s : series_) DrawSeriesLine(s);
    return;
  }
  const int count = SeriesCount();
  const int b = (frame_.bottom - plot_.bottom) / 20 + 1;
  const int c = frame_.left + frame_.Width() / 2;
  // With a plot 600 wide a column is 133. Five entries start at -199, -66 and 67 from the middle
  // in the first row and at -133 and 0 in the second; the box reaches 266 to either side.
  const int w = plot_.Width() * 2 / 9;
  const int rows = (count + 2) / 3;
  const int half = count > 3 ? 2 * w : std::min(count, 3) * w / 2 + w / 2;
  static CBrush hollow;
  SelectPen(series_.front().penStyle, series_.front().penWidth, RGB(0, 0, 0));
  dc_->SelectObject(&hollow);
  dc_->Rectangle(c - half, plot_.bottom + 8 * b, c + half, plot_.bottom + (rows > 1 ? 14 : 12) * b);
  for (int k = 1; k <= count; ++k) {
    const Series& s = series_[size_t(k - 1)];
    DrawSeriesLine(s);
    const int row = (k + 2) / 3;
    const int column = (k - 1) % 3;
    const int columns = std::min(3, count - 3 * (row - 1));
    const int x = column * w - columns * w / 2 + c;
    const int y = plot_.bottom + 2 * b * (row + 4);
    DrawLegendEntry(x, y, CPen(s.penStyle, s.penWidth, s.colour), s.name);
  }
}

void CHistoryChart::DrawCursor() {
  // The divisor visible_ - 1 would be 0 with a single point.
  if (visible_ < 2) return;
  int x;
  if (stored_ < visible_) {
    if (cursor_ == 0) return;
    // While the span fills, cursor_ counts from 1 and 0 means no cursor; afterwards it counts from
    // 0. With 61 points on a plot 600 wide, the middle is 31 before and 30 after.
    x = (cursor_ - 1) * plot_.Width() / (visible_ - 1) + plot_.left;
  } else {
    x = cursor_ * plot_.Width() / (visible_ - 1) + plot_.left;
  }
  if (x == plot_.left) ++x;
  SelectPen(PS_SOLID, 2, RGB(0, 0, 0));
  // Black and red lie side by side; at the right edge red moves left so that black stays on the
  // edge.
  const int black = x == plot_.right ? x : x + 1;
  dc_->MoveTo(black, plot_.top + 1);
  dc_->LineTo(black, plot_.bottom - 1);
  SelectPen(PS_SOLID, 2, RGB(255, 0, 0));
  const int red = x == plot_.right ? x - 1 : x;
  dc_->MoveTo(red, plot_.top + 1);
  dc_->LineTo(red, plot_.bottom - 1);
}

CRect CHistoryChart::TickRect() const {
  // The frame's whole width: the time labels at the ends stick out of the plot.
  return {frame_.left, plot_.top - 1, frame_.right, frame_.bottom};
}

void CHistoryChart::InvalidatePlot(CWnd* window) const {
  const CRect r = TickRect();
  // The background is not erased, because DrawStatic fills it anyway and erasing first would
  // flicker.
  window->InvalidateRect(&r, false);
}
