#include "platform/ndtk/ndchart.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr int kMargin = 4;
constexpr int kAxisW = 40;  // left of the bars: y-axis label and scale
}  // namespace

void NDChartView::paintEvent(QPaintEvent*) {
  if (owner_) owner_->Draw();
}

NDChart::NDChart(const NDWgtInit& init) : NDWgt(init) {
  static_cast<NDChartView*>(QtWidget())->SetOwner(this);
}

void NDChart::SetDataAccess(const void* data, int type, int size) {
  data_ = type == Float64 && size == 8 ? static_cast<const double*>(data) : nullptr;
  Invalidate();
}

void NDChart::SetCols(int n) {
  cols_ = std::max(1, n);
  Invalidate();
}

void NDChart::SetRows(int n) {
  rows_ = std::max(1, n);
  Invalidate();
}

void NDChart::SetColLabel(int col, const std::string& text) {
  colLabels_[col] = text;
  Invalidate();
}

void NDChart::SetRowLabel(int row, const std::string& text) {
  rowLabels_[row] = text;
  Invalidate();
}

void NDChart::SetYLabel(const std::string& text) {
  yLabel_ = text;
  Invalidate();
}

void NDChart::SetOptions(int bits) {
  options_ = bits;
  Invalidate();
}

void NDChart::SetBounds(int axis, double min, double max) {
  bounds_[axis] = {min, max};
  Invalidate();
}

void NDChart::SetText(const std::string& text) {
  label_ = text;
  Invalidate();
}

double NDChart::QueryValue(int col, int row) const {
  return data_ ? data_[(col - 1) * rows_ + (row - 1)] : 0.0;
}

void NDChart::Draw() {
  QPainter p(QtWidget());
  PaintWith(&p);
  const NDExt e = QueryExt();
  const int lineH = QueryTextExt("0").h;
  DrawFillRect({0, 0, e.w, e.h}, NDColor::Id(1));
  int top = kMargin;
  if ((options_ & ShowLabel) && !label_.empty()) {
    const int h = QueryTextExt(label_).h;
    DrawText({0, top, e.w, h}, label_, 20);
    top += h;
  }
  const NDBox plot{kAxisW, top, e.w - kAxisW - kMargin, e.h - top - lineH - kMargin};
  double lo = 0, hi = 0;
  if (const auto b = bounds_.find(1); (options_ & FixedBounds) && b != bounds_.end()) {
    std::tie(lo, hi) = b->second;
  } else {
    for (int c = 1; c <= cols_; ++c)
      for (int r = 1; r <= rows_; ++r) {
        lo = std::min(lo, QueryValue(c, r));
        hi = std::max(hi, QueryValue(c, r));
      }
  }
  SetFgColor(NDColor::Id(0));
  DrawText({0, plot.y, kAxisW - 2, plot.h}, yLabel_, 64);
  DrawRect(plot);
  if (hi <= lo || plot.w <= 0 || plot.h <= 0) {
    PaintWith(nullptr);
    return;
  }
  const int groupW = plot.w / cols_;
  const int barW = std::max(1, (groupW - 2) / rows_);
  auto yOf = [&](double v) {
    return plot.y + plot.h - int((std::clamp(v, lo, hi) - lo) / (hi - lo) * plot.h);
  };
  const int base = yOf(0);
  for (int c = 1; c <= cols_; ++c) {
    const int gx = plot.x + (c - 1) * groupW;
    for (int r = 1; r <= rows_; ++r) {
      const int y = yOf(QueryValue(c, r));
      DrawFillRect({gx + 1 + (r - 1) * barW, std::min(y, base), barW, std::abs(base - y)},
                   NDColor::Id(2 + (r - 1) % 6));
    }
    if (const auto l = colLabels_.find(c); l != colLabels_.end())
      DrawText({gx, plot.y + plot.h, groupW, lineH}, l->second, 20);
  }
  int legendY = plot.y + 2;  // row labels in their bars' colours
  for (const auto& [row, text] : rowLabels_) {
    SetFgColor(NDColor::Id(2 + (row - 1) % 6));
    DrawText({plot.x, legendY, plot.w - 2, lineH}, text, 18);
    legendY += lineH;
  }
  PaintWith(nullptr);
}
