/*
 * Draws a table of doubles as bars, stacked bars or lines with Qt Charts. The constructor reads
 * the layout's properties and makes the axes; after that the setters store their value and call
 * Rebuild, which reads the program's array again and updates the whole chart in place. Rebuild
 * also records what is shown in shape_, which QueryShape hands out. The view calls Rebuild on a
 * resize, because label spacing and value labels depend on the width.
 */
#include "platform/ndtk/ndchart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kBarWidth = 0.8;  // of a column's room
constexpr int kAxisRoom = 80;      // what the y axis and the margins take of the width
constexpr int kLabelGap = 6;       // between two x labels
// Ascending, so the first stride that fits is the one that shows the most labels.
constexpr int kStrides[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 500, 1000};

// Empty text gives no parts, but a trailing separator gives an empty last one: "a;" becomes "a"
// and "".
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    const size_t end = std::min(text.find(';', start), text.size());
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Property(const QWidget* w, const char* name) {
  return w->property(name).toString().toStdString();
}

// Line breaks of a caption; the rest as plain text.
QString Caption(const std::string& text) {
  return QString::fromStdString(text).toHtmlEscaped().replace('\n', "<br>");
}

// A vertical label of one character per line reads as a word.
std::string AxisTitle(const std::string& text) {
  std::string word;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    // One line longer than a single character marks ordinary text, which is returned unchanged
    // with its breaks.
    if (end - start > 1) return text;
    word += text.substr(start, end - start);
    start = end + 1;
  }
  return word;
}

}  // namespace

// Holds a plain pointer to its NDChart, null until the chart attaches itself and again after the
// chart is destroyed.
class NDChartView : public QChartView {
 public:
  explicit NDChartView(QWidget* parent) : QChartView(new QChart, parent) {
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    chart()->setAnimationOptions(QChart::NoAnimation);
    chart()->setBackgroundRoundness(0);
    chart()->setMargins(QMargins(2, 2, 2, 2));
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
  }
  void SetOwner(NDChart* owner) { owner_ = owner; }

 protected:
  // A chart changed since the last pass of the event loop is laid out before it paints, so
  // that a picture taken at once shows all of it.
  void paintEvent(QPaintEvent* e) override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QChartView::paintEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QChartView::resizeEvent(e);
    if (owner_) owner_->Rebuild();
  }

 private:
  NDChart* owner_ = nullptr;
};

QWidget* NDNewChartView(QWidget* parent) { return new NDChartView(parent); }

// The widget must come from NDNewChartView, since the cast is unchecked. Rebuild uses both axes
// and the bar series, so it runs only after they exist.
NDChart::NDChart(const NDWgtInit& init) : NDWgt(init) {
  auto* view = static_cast<NDChartView*>(QtWidget());
  view->SetOwner(this);
  chart_ = view->chart();
  const QWidget* w = QtWidget();
  title_ = Property(w, "chartTitle");
  xTitle_ = Property(w, "chartXTitle");
  yLabel_ = Property(w, "chartYTitle");
  const std::string kind = Property(w, "chartKind");
  chartKind_ = kind == "stacked" ? ChartKind::kStacked
               : kind == "lines" ? ChartKind::kLines
                                 : ChartKind::kBars;
  if (const QVariant v = w->property("chartScale"); v.isValid()) scale_ = v.toDouble();
  if (const QVariant v = w->property("chartFirstCol"); v.isValid()) firstCol_ = v.toInt();
  if (const QVariant v = w->property("chartRows"); v.isValid()) rows_ = std::max(1, v.toInt());
  if (const QVariant v = w->property("chartCols"); v.isValid()) layoutCols_ = v.toInt();
  int col = 1;
  for (const std::string& l : SplitList(Property(w, "chartColLabels"))) colLabels_[col++] = l;
  // Names can widen the layout: chartCols 3 with five names gives 5 columns.
  layoutCols_ = std::max(layoutCols_, col - 1);
  cols_ = std::max(1, layoutCols_);
  int row = 1;
  for (const std::string& l : SplitList(Property(w, "chartRowLabels"))) rowLabels_[row++] = l;

  x_ = new QCategoryAxis;
  x_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  x_->setGridLineVisible(false);
  // Column c is centred on c - 1, so the first column's room begins at -0.5; four columns span
  // -0.5 to 3.5.
  x_->setStartValue(-0.5);
  chart_->addAxis(x_, Qt::AlignBottom);
  y_ = new QValueAxis;
  y_->setLabelFormat("%g");
  chart_->addAxis(y_, Qt::AlignLeft);
  if (chartKind_ != ChartKind::kLines) {
    bars_ = chartKind_ == ChartKind::kStacked
                ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                : new QBarSeries;
    bars_->setBarWidth(kBarWidth);
    bars_->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    bars_->setLabelsFormat("@value");
    bars_->setLabelsPrecision(3);
    chart_->addSeries(bars_);
    bars_->attachAxis(x_);
    bars_->attachAxis(y_);
  }
  chart_->legend()->setAlignment(Qt::AlignBottom);
  Rebuild();
}

NDChart::~NDChart() {
  // A view that outlives this object must not call Rebuild on it at a later resize.
  if (auto* view = dynamic_cast<NDChartView*>(QtWidget())) view->SetOwner(nullptr);
}

// Keeps the pointer without copying. The array must stay alive and hold at least rows * columns
// elements at every Rebuild, including the one between a SetRows and a SetCols, so the order of
// these calls matters when the table's size changes.
void NDChart::SetDataAccess(const void* data, int type, int size) {
  data_ = type == Float64 && size == 8 ? static_cast<const double*>(data) : nullptr;
  Rebuild();
}

void NDChart::SetCols(int n) {
  cols_ = std::max(1, n);
  Rebuild();
}

void NDChart::SetRows(int n) {
  rows_ = std::max(1, n);
  Rebuild();
}

// Ten values in 3 rows fill 3 whole columns; a layout of 2 columns cuts that to 2. rows_ is kept
// at 1 or more, so the division is defined.
int NDChart::FitCols(int count) const {
  const int whole = count / rows_;
  return layoutCols_ > 0 ? std::min(whole, layoutCols_) : whole;
}

void NDChart::SetColLabel(int col, const std::string& text) {
  // A single name switches the axis from numbers to names, leaving the unnamed columns blank.
  // Names beyond cols_ are kept and appear if the table grows.
  colLabels_[col] = text;
  Rebuild();
}

void NDChart::SetRowLabel(int row, const std::string& text) {
  rowLabels_[row] = text;
  Rebuild();
}

void NDChart::SetYLabel(const std::string& text) {
  yLabel_ = text;
  Rebuild();
}

void NDChart::SetOptions(int bits) {
  options_ = bits;
  Rebuild();
}

void NDChart::SetBounds(int axis, double min, double max) {
  bounds_[axis] = {min, max};
  Rebuild();
}

void NDChart::SetText(const std::string& text) {
  label_ = text;
  Rebuild();
}

// Both indices are the caller's to keep in range. With 3 rows, column 2 row 1 is element 3.
double NDChart::QueryValue(int col, int row) const {
  return data_ ? data_[(col - 1) * rows_ + (row - 1)] : 0.0;
}

bool NDChart::ValuesFit() const {
  if (chartKind_ != ChartKind::kBars) return false;
  const QFontMetrics fm(QtWidget()->font());
  // A width of 480 leaves 400; 5 columns get 80 each, bars use 64 of that, and 2 rows leave 32
  // pixels per bar.
  const double room = double(QtWidget()->width() - kAxisRoom) / cols_ * kBarWidth / rows_;
  return room >= fm.horizontalAdvance("00.0") + 2;
}

void NDChart::Rebuild() {
  shape_ = {};
  shape_.title = (options_ & ShowLabel) && !label_.empty() ? label_ : title_;
  chart_->setTitle(Caption(shape_.title));
  shape_.xTitle = xTitle_;
  shape_.yTitle = AxisTitle(yLabel_);

  // Values, and the range they need.
  double lo = 0, hi = 0;
  shape_.values.assign(size_t(rows_), std::vector<double>(size_t(cols_)));
  for (int c = 1; c <= cols_; ++c) {
    double sum = 0;
    for (int r = 1; r <= rows_; ++r) {
      const double v = QueryValue(c, r) * scale_;
      shape_.values[size_t(r - 1)][size_t(c - 1)] = v;
      sum += v;
      lo = std::min(lo, v);
      // Stacked bars reach the running sum: rows of 3 and 4 need a top of 7, not 4.
      hi = std::max(hi, chartKind_ == ChartKind::kStacked ? sum : v);
    }
  }
  for (int r = 1; r <= rows_; ++r) {
    const auto l = rowLabels_.find(r);
    shape_.series.push_back(l != rowLabels_.end() ? l->second : "");
  }

  // The x axis: a label under every column, or under every so many when they do not fit.
  for (const QString& label : x_->categoriesLabels()) x_->remove(label);
  x_->setRange(-0.5, cols_ - 0.5);
  x_->setTitleText(QString::fromStdString(xTitle_));
  const bool named = !colLabels_.empty();
  std::vector<std::string> names;
  int widest = 0;
  const QFontMetrics fm(x_->labelsFont());
  for (int c = 1; c <= cols_; ++c) {
    const auto l = colLabels_.find(c);
    names.push_back(l != colLabels_.end() ? l->second
                    : named               ? std::string()
                                          : std::to_string(firstCol_ + c - 1));
    widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(names.back())));
  }
  const int room = std::max(1, QtWidget()->width() - kAxisRoom);
  int stride = kStrides[std::size(kStrides) - 1];
  // Thirty columns with labels 24 wide in a room of 400: stride 1 needs 30 * 30 = 900, stride 2
  // needs 450, stride 5 needs 180 and is taken. If none fits, the largest stride stays.
  for (int s : kStrides)
    if ((cols_ + s - 1) / s * (widest + kLabelGap) <= room) {
      stride = s;
      break;
    }
  for (int c = 1; c <= cols_; ++c) {
    // Names count from 0 so that the first one is shown; numbers are tested themselves, so stride
    // 5 labels 5, 10, 15.
    const int number = named ? c - 1 : firstCol_ + c - 1;
    const std::string& name = names[size_t(c - 1)];
    if (name.empty() || number % stride != 0) continue;
    x_->append(QString::fromStdString(name), c - 1);
    shape_.xLabels.push_back(name);
  }

  if (const auto b = bounds_.find(1); (options_ & FixedBounds) && b != bounds_.end()) {
    y_->setRange(b->second.first, b->second.second);
  } else {
    // Both limits start at 0, so zero is always in range; a table of zeros gets 0 to 1 instead of
    // an empty range. The limits are read back below because rounding may move them.
    y_->setRange(lo, hi > lo ? hi : lo + 1);
    y_->applyNiceNumbers();
  }
  y_->setTitleText(QString::fromStdString(shape_.yTitle));
  shape_.yMin = y_->min();
  shape_.yMax = y_->max();

  if (bars_) {
    // The sets are kept while the table keeps its size: the chart changes in place.
    if (bars_->count() != rows_) {
      bars_->clear();
      for (int r = 1; r <= rows_; ++r) {
        auto* set = new QBarSet(QString());
        set->setLabelColor(QtWidget()->palette().color(QPalette::WindowText));
        bars_->append(set);
      }
    }
    const QList<QBarSet*> sets = bars_->barSets();
    for (int r = 1; r <= rows_; ++r) {
      QBarSet* set = sets[r - 1];
      set->setLabel(QString::fromStdString(shape_.series[size_t(r - 1)]));
      const std::vector<double>& v = shape_.values[size_t(r - 1)];
      // A changed column count refills the set, since replace works only on values that are
      // already there.
      if (set->count() != cols_) {
        set->remove(0, set->count());
        for (double value : v) set->append(value);
      } else {
        for (int c = 0; c < cols_; ++c) set->replace(c, v[size_t(c)]);
      }
    }
    shape_.valueLabels = ValuesFit();
    bars_->setLabelsVisible(shape_.valueLabels);
  } else {
    while (int(lines_.size()) > rows_) {
      chart_->removeSeries(lines_.back());
      // removeSeries hands ownership back, so the series must be deleted here.
      delete lines_.back();
      lines_.pop_back();
    }
    while (int(lines_.size()) < rows_) {
      lines_.push_back(new QLineSeries);
      chart_->addSeries(lines_.back());
      lines_.back()->attachAxis(x_);
      lines_.back()->attachAxis(y_);
    }
    for (int r = 1; r <= rows_; ++r) {
      QList<QPointF> points;
      for (int c = 1; c <= cols_; ++c)
        points.append(QPointF(c - 1, shape_.values[size_t(r - 1)][size_t(c - 1)]));
      lines_[size_t(r - 1)]->setName(QString::fromStdString(shape_.series[size_t(r - 1)]));
      lines_[size_t(r - 1)]->replace(points);
    }
  }
  shape_.legend = rows_ > 1;
  chart_->legend()->setVisible(shape_.legend);
}
